// The print dialog answered as a user does, through its own widgets: Print to File (PDF) and the
// file's path. Qt's print dialog class is never named, so a test using only this does not link
// Qt's print support in.
#pragma once

#include "tests/platform/qt/qt_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

namespace zelk::test {

inline void pressOk() {
    QDialog* d = commonDialog();
    ASSERT_NE(d, nullptr) << "no dialog is open";
    auto* box = d->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QPushButton* ok = box->button(QDialogButtonBox::Ok);
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
}

// In the print (or printer setup) dialog: Print to File (PDF), the file's whole path typed over
// the one shown; then Print (or OK) when `press` says so.
inline void printToFile(const QString& pdf, bool press = true) {
    QDialog* d = commonDialog();
    ASSERT_NE(d, nullptr) << "no dialog is open";
    auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_TRUE(printers && file) << "no print dialog is open";
    const int pdfEntry = printers->findText(QStringLiteral("Print to File (PDF)"));
    ASSERT_GE(pdfEntry, 0) << "Qt offers no PDF file";
    printers->setCurrentIndex(pdfEntry);
    file->setFocus();
    QTest::keyClick(file, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(file, Qt::Key_Delete);
    QTest::keyClicks(file, pdf);
    if (press) pressOk();
}

}  // namespace zelk::test
