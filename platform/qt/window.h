// The Qt widgets behind a top-level or popup window, for the back end and the control code.
#pragma once

#include "platform.h"
#include "platform/kernel/resources.h"
#include "platform/user/backend.h"

#include <QMargins>
#include <QWidget>

#include <span>
#include <string_view>

class QMenuBar;

namespace zelk::qt {

// Shows the window's client surface, one surface pixel per device-independent pixel, and
// turns resizes and keys into the core's events.
class ClientWidget final : public QWidget {
public:
    explicit ClientWidget(HWND hwnd, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    HWND hwnd_;
};

// The native window: an optional menu bar above the client widget.
class TopLevel final : public QWidget {
public:
    explicit TopLevel(const user::NativeWindowDesc& desc);

    HWND hwnd() const { return hwnd_; }
    ClientWidget* client() const { return client_; }
    QMenuBar* menuBar() const { return menuBar_; }
    bool inputEnabled() const { return inputEnabled_; }
    void setInputEnabled(bool enabled) { inputEnabled_ = enabled; }
    void setMenu(std::span<const kernel::MenuItemTemplate> items);
    // Opens the bar's first pop-up with its first item chosen, as Alt and its mnemonic does.
    void openMenuBar();
    // Sizes the window so that its outer size, frame included, is the one asked for.
    void fitOuterSize();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    HWND hwnd_;
    int outerX_, outerY_, outerWidth_, outerHeight_;
    int drawnFrame_;
    bool resizable_;
    QMargins fittedMargins_;
    bool frameKnown_ = false;
    bool inputEnabled_ = true;
    QMenuBar* menuBar_ = nullptr;
    ClientWidget* client_ = nullptr;
};

// A window without a caption draws its own frame, inside the window: a dialog frame is 4
// pixels, a border 1, and any other 0.
int drawnFrameWidth(DWORD style);

// The window title Qt is given for a text, shown exactly as the text stands.
QString titleFor(std::string_view text);

TopLevel* topLevelOf(user::BackendWindow w);
// The widget that shows the client surface: where a window's controls go.
QWidget* clientWidgetOf(user::BackendWindow w);

}  // namespace zelk::qt
