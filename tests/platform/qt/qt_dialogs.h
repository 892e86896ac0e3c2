// Answering the layer's Qt dialogs as a user does: a whole path typed into a file dialog's name
// field and Enter, a message box's button pressed. Each acts on the innermost modal dialog, which
// the layer's modal runner (platform/qt/modal.h) shows, or one that Qt opens over it (the file
// dialog's own "already exists" question).
#pragma once

#include "platform/qt/modal.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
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
inline std::string commonTitle() {
    return commonDialog() ? commonDialog()->windowTitle().toStdString() : std::string();
}

// Types the path (UTF-8) over whatever the name field holds and presses Enter.
inline void typeFileName(const std::string& path) {
    QFileDialog* dialog = fileDialog();
    ASSERT_NE(dialog, nullptr) << "no file dialog is open";
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    // QTest has keys for ASCII only; a character beyond it comes as a key press's text, as a
    // keyboard layout that has it gives it.
    for (const QChar c : QString::fromStdString(path)) {
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, static_cast<char>(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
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

// Steps that run one at a time once a Qt dialog of the layer is shown and active, from inside
// the modal loop that runs it.
class CommonDriver {
public:
    void then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    std::size_t stepsLeft() const { return steps_.size(); }
    CommonDriver() { schedule(); }

private:
    void schedule() {
        QTimer::singleShot(1, &context_, [this] { tick(); });
    }
    void tick() {
        schedule();
        QDialog* d = commonDialog();
        if (!d || !d->isVisible() || steps_.empty()) return;
        if (!d->isActiveWindow()) {
            d->activateWindow();
            return;
        }
        if (++turns_ < 2) return;  // what the step before caused is handled first
        turns_ = 0;
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
    }
    std::deque<std::function<void()>> steps_;
    int turns_ = 0;
    QObject context_;
};

}  // namespace zelk::test
