/*
 * Puts a window of the core on the screen as two Qt widgets: an outer one with the title, menu bar
 * and frame, and inside it one that paints the core's surface. Input, resizes, exposure and close
 * requests go the other way, as user::events calls carrying the window's handle. The outer size
 * asked for includes the frame, which may be known only after showing, so the fit can be made
 * again later.
 */
#include "platform/qt/window.h"

#include "platform/qt/app_internal.h"
#include "platform/qt/convert.h"
#include "platform/qt/keys.h"
#include "platform/qt/menu.h"
#include "platform/qt/modal.h"
#include "platform/user/syscolor.h"
#include "platform/user/window.h"

#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace zelk::qt {
namespace {

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set: a popup with a plain
// border has no caption.
bool hasCaption(const user::NativeWindowDesc& d) {
    // An overlapped window always has a caption on the platform; a popup only when asked.
    return d.kind == user::WindowKind::TopLevel || (d.style & WS_CAPTION) == WS_CAPTION;
}

Qt::WindowFlags flagsFor(const user::NativeWindowDesc& d) {
    Qt::WindowFlags f = d.kind == user::WindowKind::Popup ? Qt::Dialog : Qt::Window;
    if (!hasCaption(d)) return f | Qt::FramelessWindowHint;
    // CustomizeWindowHint turns off Qt's default title bar buttons, so a window gets just the ones
    // its style names below.
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (d.style & WS_SYSMENU) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (d.kind == user::WindowKind::TopLevel && (d.style & WS_MINIMIZEBOX)) f |= Qt::WindowMinimizeButtonHint;
    if (d.kind == user::WindowKind::TopLevel && (d.style & WS_MAXIMIZEBOX)) f |= Qt::WindowMaximizeButtonHint;
    return f;
}

// With a caption the frame comes from the window system, so nothing is drawn here and the layout
// margin is 0.
int drawnFrameOf(const user::NativeWindowDesc& d) { return hasCaption(d) ? 0 : drawnFrameWidth(d.style); }

QColor sysQColor(int index) {
    // A COLORREF has red in its low byte: 0x00FF8000 gives red 0, green 128, blue 255.
    const COLORREF c = user::sysColor(index);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

bool isResizable(const user::NativeWindowDesc& d) { return (d.style & WS_THICKFRAME) != 0; }

// The MK_ bits of the buttons held and of Shift and Ctrl.
WORD mouseKeysOf(const QMouseEvent& e) {
    WORD keys = 0;
    if (e.buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
    if (e.buttons() & Qt::RightButton) keys |= MK_RBUTTON;
    if (e.modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (e.modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
    return keys;
}

// The message of a left or right button going down or up; 0 for the other buttons.
UINT buttonMessage(Qt::MouseButton b, bool down) {
    if (b == Qt::LeftButton) return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    if (b == Qt::RightButton) return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    return 0;
}

}  // namespace

int drawnFrameWidth(DWORD style) {
    // The dialog frame is tested first, so a style that has WS_BORDER as well gets 4 pixels and
    // not 1.
    if (style & (WS_DLGFRAME | DS_MODALFRAME)) return 4;
    return (style & WS_BORDER) ? 1 : 0;
}

QString titleFor(std::string_view text) {
    // Qt reads "[*]" in a title as the place of a modified mark; doubled, it stands for itself.
    return toQString(text).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

ClientWidget::ClientWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
    // Qt then does not clear the background before a paint, which would flicker under the
    // surface's pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // moves without a button held come too
}

void ClientWidget::paintEvent(QPaintEvent* e) {
    const user::view::Frame frame = user::view::frameOf(hwnd_);
    if (!frame.surface) return;
    const gdi::Surface& s = *frame.surface;
    // The surface's own pixels, wrapped without a copy; only the part asked for is drawn.
    const QImage image(reinterpret_cast<const uchar*>(s.pixels.data()), s.width, s.height,
                       static_cast<qsizetype>(s.width) * 4, QImage::Format_RGB32);
    QPainter p(this);
    // Source and target share their coordinates, so each rectangle of the region is copied from
    // the same place in the surface.
    for (const QRect& r : e->region()) p.drawImage(r.topLeft(), image, r);
}

void ClientWidget::resizeEvent(QResizeEvent*) { user::events::resized(hwnd_, width(), height()); }

void ClientWidget::keyPressEvent(QKeyEvent* e) {
    user::events::key(hwnd_, true, virtualKeyOf(*e), characterOf(*e), e->isAutoRepeat(), modifiersOf(*e));
}

void ClientWidget::keyReleaseEvent(QKeyEvent* e) {
    if (e->isAutoRepeat()) return;  // the platform repeats key-downs only
    // A release carries no character: the 0 stands where a key-down passes characterOf().
    user::events::key(hwnd_, false, virtualKeyOf(*e), 0, false, modifiersOf(*e));
}

void ClientWidget::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    user::events::mouse(hwnd_, WM_MOUSEMOVE, p.x(), p.y(), mouseKeysOf(*e));
}

void ClientWidget::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // buttonMessage() gives 0 for a middle or extra button, and such a press is dropped here. The
    // pressed button is already among the MK_ bits; on a release it is no longer.
    if (const UINT m = buttonMessage(e->button(), true)) user::events::mouse(hwnd_, m, p.x(), p.y(), mouseKeysOf(*e));
}

void ClientWidget::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (const UINT m = buttonMessage(e->button(), false)) user::events::mouse(hwnd_, m, p.x(), p.y(), mouseKeysOf(*e));
}

void ClientWidget::leaveEvent(QEvent*) { user::events::mouseLeft(hwnd_); }

// The order matters: the client and menu bar are in the layout before the native window is made,
// and that window exists before its class, event filter and size are set.
TopLevel::TopLevel(const user::NativeWindowDesc& desc)
    : QWidget(nullptr, flagsFor(desc)),
      hwnd_(desc.hwnd),
      outerX_(desc.x),
      outerY_(desc.y),
      outerWidth_(desc.width),
      outerHeight_(desc.height),
      drawnFrame_(drawnFrameOf(desc)),
      resizable_(isResizable(desc)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(drawnFrame_, drawnFrame_, drawnFrame_, drawnFrame_);
    layout->setSpacing(0);
    client_ = new ClientWidget(hwnd_, this);
    layout->addWidget(client_);
    setFocusProxy(client_);
    if (!desc.menu.empty()) setMenu(desc.menu);
    setWindowTitle(titleFor(desc.title));
    if (TopLevel* owner = topLevelOf(desc.owner)) {
        // windowHandle() is null until a native window exists, so winId() makes both before they
        // are tied together as owner and owned.
        winId();
        owner->winId();
        windowHandle()->setTransientParent(owner->windowHandle());
    }
    winId();  // the native window now, so the frame it gets can be measured before showing
    setWmClass(*this);
    // Expose events go to the QWindow and not to this widget, so eventFilter() has to listen
    // there.
    windowHandle()->installEventFilter(this);
    fitOuterSize();
}

// Replaces the whole bar; an empty span just removes it. The layout lets go of the old bar before
// it is deleted, and is activated at the end so that the client has its new size on return.
void TopLevel::setMenu(std::span<const kernel::MenuItemTemplate> items) {
    if (menuBar_) {
        layout()->setMenuBar(nullptr);
        delete menuBar_;
        menuBar_ = nullptr;
    }
    if (!items.empty()) {
        menuBar_ = buildMenuBar(hwnd_, items, this);
        layout()->setMenuBar(menuBar_);
    }
    layout()->activate();
}

void TopLevel::openMenuBar() {
    if (!menuBar_) return;
    for (QAction* item : menuBar_->actions()) {
        QMenu* popup = item->menu();
        // Bar items without a pop-up, disabled or hidden are passed over; the first usable one is
        // opened and the search ends, even if nothing in it can be chosen.
        if (!popup || !item->isEnabled() || !item->isVisible()) continue;
        menuBar_->setActiveAction(item);
        for (QAction* first : popup->actions()) {
            if (first->isSeparator() || !first->isEnabled()) continue;
            popup->setActiveAction(first);
            break;
        }
        return;
    }
}

// Takes the frame's margins off the outer size: 400 by 300 with margins of 4 left, right and below
// and 24 above leaves 392 by 272. The menu bar is inside that height, so the client gets less.
void TopLevel::fitOuterSize() {
    const QMargins m = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const int w = std::max(0, outerWidth_ - m.left() - m.right());
    const int h = std::max(0, outerHeight_ - m.top() - m.bottom());
    if (resizable_) {
        resize(w, h);
    } else {
        // Equal minimum and maximum sizes keep the user from resizing a window without
        // WS_THICKFRAME.
        setFixedSize(w, h);
    }
    move(outerX_, outerY_);  // a top-level's position is its frame's
    fittedMargins_ = m;
    // Margins of zero may mean that the frame is not known yet, so event() may still fit again;
    // any other value ends the refitting.
    frameKnown_ = !m.isNull();
    layout()->activate();
}

void TopLevel::closeEvent(QCloseEvent* e) {
    // Only the window procedure ends a window: the request becomes WM_CLOSE.
    e->ignore();
    // A menu open over a window that takes the close ends first; the close comes after it.
    if (user::isWindowEnabled(hwnd_)) closeMenus();
    user::events::closeRequested(hwnd_);
}

bool TopLevel::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        // Some window systems tell the frame only once the window is mapped; fit once more then.
        if (!frameKnown_ && windowHandle() && windowState() == Qt::WindowNoState &&
            windowHandle()->frameMargins() != fittedMargins_)
            fitOuterSize();
        break;
    default: break;
    }
    return QWidget::event(e);
}

bool TopLevel::eventFilter(QObject* watched, QEvent* e) {
    // Reports the whole client area, in client coordinates, whichever part was uncovered.
    if (watched == windowHandle() && e->type() == QEvent::Expose && windowHandle()->isExposed())
        user::events::exposed(
            hwnd_, RECT{0, 0, static_cast<int16_t>(client_->width()), static_cast<int16_t>(client_->height())});
    return QWidget::eventFilter(watched, e);
}

void TopLevel::paintEvent(QPaintEvent*) {
    if (drawnFrame_ == 0) return;
    QPainter p(this);
    const QRect all = rect();
    p.fillRect(all, sysQColor(COLOR_WINDOWFRAME));
    // Each fill lies inside the last: a 4-pixel frame shows 1 pixel of frame colour, 2 of caption
    // colour and 1 of frame colour, with the client over the rest. A 1-pixel border stops after
    // the first fill.
    if (drawnFrame_ > 2) p.fillRect(all.adjusted(1, 1, -1, -1), sysQColor(COLOR_ACTIVECAPTION));
    if (drawnFrame_ > 3)
        p.fillRect(all.adjusted(drawnFrame_ - 1, drawnFrame_ - 1, 1 - drawnFrame_, 1 - drawnFrame_),
                   sysQColor(COLOR_WINDOWFRAME));
}

// The back end's handle is the TopLevel pointer itself, so only a live window's handle or zero may
// be passed; zero gives nullptr.
TopLevel* topLevelOf(user::BackendWindow w) { return reinterpret_cast<TopLevel*>(w); }

QWidget* clientWidgetOf(user::BackendWindow w) {
    TopLevel* t = topLevelOf(w);
    return t ? t->client() : nullptr;
}

}  // namespace zelk::qt
