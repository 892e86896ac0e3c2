// ShowToolTip and HideToolTip: one label in the system's tip colours, in a tip window of its own.
#include "platform.h"

#include "platform/qt/convert.h"
#include "platform/qt/modal.h"
#include "platform/qt/window.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QToolTip>

#include <algorithm>

namespace zelk::qt {
namespace {

// A tip goes at any key or click anywhere, and when its window loses the activation.
class TipLabel final : public QLabel {
public:
    explicit TipLabel(QWidget* owner) : QLabel(owner, Qt::ToolTip | Qt::BypassGraphicsProxyWidget) {
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setPalette(QToolTip::palette());
        setFont(QToolTip::font());
        setAutoFillBackground(true);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setMargin(2);
        setTextFormat(Qt::PlainText);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: hide(); break;
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
            if (watched == parentWidget()) hide();
            break;
        default: break;
        }
        return QLabel::eventFilter(watched, e);
    }
};

QPointer<TipLabel> g_tip;

bool menuOrDialogOpen() {
    return QApplication::activePopupWidget() || activeModalDialog() || user::activeDialog();
}

}  // namespace
}  // namespace zelk::qt

using namespace zelk;

BOOL ShowToolTip(HWND hWnd, int x, int y, LPCSTR lpszText) {
    const user::Window* w = user::findWindow(hWnd);
    QWidget* client = w && w->kind != user::WindowKind::Child ? qt::clientWidgetOf(w->backend) : nullptr;
    if (!client || !lpszText || !w->enabled || !client->isVisible() || qt::menuOrDialogOpen()) return FALSE;
    if (qt::g_tip && qt::g_tip->parentWidget() != client->window()) delete qt::g_tip;
    if (!qt::g_tip) qt::g_tip = new qt::TipLabel(client->window());
    qt::g_tip->setText(qt::toQString(lpszText));
    qt::g_tip->ensurePolished();  // the tip font and frame count in its size
    qt::g_tip->resize(qt::g_tip->sizeHint());
    // below and right of the pointer, clear of its arrow, as the system's own tips stand; kept on the screen
    QPoint at = client->mapToGlobal(QPoint(x + 2, y + 20));
    if (const QScreen* screen = client->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.x() + qt::g_tip->width() > room.right()) at.setX(std::max(room.left(), room.right() - qt::g_tip->width()));
        if (at.y() + qt::g_tip->height() > room.bottom()) at.setY(client->mapToGlobal(QPoint(x, y)).y() - qt::g_tip->height() - 4);
    }
    qt::g_tip->move(at);
    qt::g_tip->show();
    qt::g_tip->raise();
    return TRUE;
}

void HideToolTip(void) {
    if (qt::g_tip) qt::g_tip->hide();
}
