// Driving real dialogs as a user does, on Qt's offscreen platform. A test queues steps and then
// calls DialogBox; each step runs from inside the running dialog's own message loop, once the
// innermost dialog is shown and active and the program is idle (nothing posted, nothing left
// to paint), so the loop has handled everything the step before caused. A step that opens a
// nested dialog blocks in its loop, and the steps after it run there.
#pragma once

#include "platform.h"
#include "platform/qt/app.h"
#include "platform/qt/controls.h"
#include "platform/qt/testing.h"
#include "platform/qt/window.h"
#include "platform/user/controls.h"
#include "platform/user/core.h"
#include "platform/user/dialog.h"
#include "platform/user/queue.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zelk::test {

class DialogDriver {
public:
    // Steps wait this many turns at most for the dialog to be ready: a guard against a hang.
    static constexpr int kPatience = 5000;

    DialogDriver() { schedule(); }
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    void then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    std::size_t stepsLeft() const { return steps_.size(); }

private:
    void schedule() {
        // A fresh timer for every turn: Qt never fires a timer again while its handler runs,
        // and a step that opens a nested dialog is still inside its handler.
        // Bound to `context_`, a turn never comes after the driver has gone.
        QTimer::singleShot(1, &context_, [this] { tick(); });
    }

    static bool idle() {
        if (user::testing::pendingPostedCount() != 0) return false;
        for (const user::Window& w : user::core::windowSlots())
            if (w.handle && w.visible && w.hasUpdate) return false;
        return true;
    }

    static bool dialogReady(HWND hDlg) {
        const user::Window* w = user::findWindow(hDlg);
        const qt::TopLevel* top = w ? qt::topLevelOf(w->backend) : nullptr;
        return top && top->isVisible() && top->isActiveWindow();
    }

    void tick() {
        const HWND hDlg = user::activeDialog();
        if (gaveUp_) {
            // Every dialog still to come ends at once, so the test ends instead of hanging.
            if (hDlg) EndDialog(hDlg, -98);
            schedule();
            return;
        }
        if (!hDlg) {
            waited_ = 0;
            schedule();
            return;
        }
        if (!idle() || !dialogReady(hDlg)) {
            if (++waited_ > kPatience) {
                ADD_FAILURE() << "the dialog never became ready for the next step";
                gaveUp_ = true;
            }
            schedule();
            return;
        }
        waited_ = 0;
        schedule();
        if (steps_.empty()) {
            ADD_FAILURE() << "the steps ran out while a dialog was still open";
            EndDialog(hDlg, -99);
            return;
        }
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
    }

    std::deque<std::function<void()>> steps_;
    int waited_ = 0;
    bool gaveUp_ = false;
    QObject context_;
};

// What a user sees and touches in the innermost running dialog.
inline HWND item(int id) { return user::findChild(user::activeDialog(), static_cast<WORD>(id)); }

inline QWidget* widget(int id) { return qt::controlWidget(item(id)); }

template <typename W>
W* widgetAs(int id) {
    return dynamic_cast<W*>(widget(id));
}

// The identifier of the control whose widget has the keyboard focus; -2 when none has.
inline int focusedId() {
    const HWND hDlg = user::activeDialog();
    const QWidget* focus = QApplication::focusWidget();
    const user::Window* d = user::findWindow(hDlg);
    for (const user::Window* c = d ? user::findWindow(d->firstChild) : nullptr; c;
         c = user::findWindow(c->nextSibling)) {
        if (focus && qt::controlWidget(c->handle) == focus) return static_cast<int16_t>(c->id);
    }
    return -2;
}

// Keys go where a user's keys go: to the widget with the focus.
inline void typeText(const char* text) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
}

inline void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), k, mods);
}

inline void click(int id) {
    QWidget* w = widget(id);
    ASSERT_NE(w, nullptr) << id;
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

inline void clickListItem(int id, int row, bool twice = false) {
    auto* list = widgetAs<QListWidget>(id);
    ASSERT_NE(list, nullptr);
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// A field's text as the program reads it.
inline std::string fieldText(int id, int count = 256) {
    std::vector<char> buffer(static_cast<std::size_t>(count), '\0');
    GetDlgItemText(user::activeDialog(), id, buffer.data(), count);
    return buffer.data();
}

inline std::vector<std::string> listShown(int id) {
    std::vector<std::string> out;
    if (auto* list = widgetAs<QListWidget>(id))
        for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
}

// Real windows on the offscreen platform, and an owner window whose paints are counted.
class QtDialogTest : public ::testing::Test {
protected:
    static inline int s_ownerPaints = 0;
    static inline std::function<void()> s_onOwnerPaint;  // what the owner's paint looks at
    HWND owner = 0;

    static LONG OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_PAINT) {
            ++s_ownerPaints;
            if (s_onOwnerPaint) s_onOwnerPaint();
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }

    static void SetUpTestSuite() { qt::start(); }
    static void TearDownTestSuite() { qt::stop(); }

    void SetUp() override {
        s_ownerPaints = 0;
        s_onOwnerPaint = nullptr;
        WNDCLASS wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = 0x0E00;
        wc.hbrBackground = COLOR_APPWORKSPACE + 1;
        wc.lpszClassName = "DLGOWNER";
        ASSERT_TRUE(RegisterClass(&wc));
        owner = CreateWindow("DLGOWNER", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 565, 375, 0, 0, 0x0E00, nullptr);
        ASSERT_NE(owner, 0);
        ShowWindow(owner, SW_SHOWNORMAL);
        settle();
    }
    void TearDown() override {
        s_onOwnerPaint = nullptr;
        user::destroyAllWindows();
        user::testing::unregisterAllClasses();
        user::testing::resetQueue();
        settle();
    }

    // Lets the window system and the queue finish what they have to do.
    static void settle() {
        for (int i = 0; i < 5; ++i) {
            user::testing::pumpWindowSystem();
            MSG msg;
            while (user::takeMessage(msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    }
};

}  // namespace zelk::test
