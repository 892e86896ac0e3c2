// Answering the layer's Qt dialogs as a user does: a whole path typed into a file dialog's name
// field and Enter, a message box's button pressed. Each acts on the innermost modal dialog, which
// the layer's modal runner (platform/qt/modal.h) shows, or one that Qt opens over it (the file
// dialog's own "already exists" question).
#pragma once

#include "platform/qt/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace zelk::test {

// The innermost modal Qt dialog on screen, or nullptr.
inline QDialog* commonDialog() {
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    return modal ? modal : qt::activeModalDialog();
}

inline QFileDialog* fileDialog() { return qobject_cast<QFileDialog*>(commonDialog()); }
inline QMessageBox* messageBox() { return qobject_cast<QMessageBox*>(commonDialog()); }

// The title of the innermost dialog, UTF-8.
inline std::string commonTitle() { return commonDialog() ? commonDialog()->windowTitle().toStdString() : std::string(); }

// Types the path (UTF-8) over whatever the name field holds and presses Enter.
inline void typeFileName(const std::string& path) {
    QFileDialog* dialog = fileDialog();
    ASSERT_NE(dialog, nullptr) << "no file dialog is open";
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromStdString(path));
    QTest::keyClick(edit, Qt::Key_Return);
}

inline void pressEscape() {
    ASSERT_NE(commonDialog(), nullptr);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : commonDialog();
    QTest::keyClick(target, Qt::Key_Escape);
}

// The message box's text as it shows it (UTF-8), or "(no message box)".
inline std::string messageText() {
    return messageBox() ? messageBox()->text().toStdString() : std::string("(no message box)");
}

inline void pressButton(QMessageBox::StandardButton which) {
    QMessageBox* box = messageBox();
    ASSERT_NE(box, nullptr) << "no message box is open";
    QAbstractButton* button = box->button(which);
    ASSERT_NE(button, nullptr) << "the message box has no such button";
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

}  // namespace zelk::test
