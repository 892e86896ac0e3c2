// Answering the print and page setup dialogs as a user does, through their own fields and
// buttons, while the layer's modal runner shows them.
#pragma once

#include "tests/platform/qt/qt_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>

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
    auto* d = qobject_cast<QPrintDialog*>(commonDialog());
    ASSERT_NE(d, nullptr) << "no print dialog is open";
    auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_TRUE(printers && file);
    const int pdfEntry = printers->findText(QStringLiteral("Print to File (PDF)"));
    ASSERT_GE(pdfEntry, 0) << "Qt offers no PDF file";
    printers->setCurrentIndex(pdfEntry);
    file->setFocus();
    QTest::keyClick(file, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(file, Qt::Key_Delete);
    QTest::keyClicks(file, pdf);
    if (press) pressOk();
}

// In the page setup dialog: the paper by its name, the orientation and the margins in
// millimetres, then OK.
inline void setUpPage(const QString& paper, bool landscape, QMarginsF mm) {
    auto* d = qobject_cast<QPageSetupDialog*>(commonDialog());
    ASSERT_NE(d, nullptr) << "no page setup dialog is open";
    auto* units = d->findChild<QComboBox*>(QStringLiteral("unitCombo"));
    auto* sizes = d->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    auto* turn = d->findChild<QRadioButton*>(landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    ASSERT_TRUE(units && sizes && turn);
    units->setCurrentIndex(units->findData(QVariant::fromValue(QPageLayout::Millimeter)));
    ASSERT_GE(sizes->findText(paper), 0) << paper.toStdString();
    sizes->setCurrentIndex(sizes->findText(paper));
    turn->click();
    const std::pair<const char*, double> margins[] = {
        {"leftMargin", mm.left()}, {"topMargin", mm.top()}, {"rightMargin", mm.right()}, {"bottomMargin", mm.bottom()}};
    for (auto [name, value] : margins) {
        auto* box = d->findChild<QDoubleSpinBox*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        box->setValue(value);
    }
    pressOk();
}

}  // namespace zelk::test
