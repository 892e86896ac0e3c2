// TrackPopupMenu on a QMenu, run from the platform's modal loop until it closes.
#include "platform.h"

#include "platform/qt/menu.h"
#include "platform/qt/modal.h"
#include "platform/user/dialog.h"
#include "platform/user/menu.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <QMenu>
#include <QPointer>

using namespace zelk;

BOOL TrackPopupMenu(HMENU hMenu, UINT /*uFlags*/, int x, int y, int /*nReserved*/, HWND hWnd, const RECT* /*prcRect*/) {
    const auto* items = user::popupMenuItems(hMenu);
    if (!items || items->empty() || !user::isWindow(hWnd)) return FALSE;
    HideToolTip();
    // On the heap: the window it belongs to may be destroyed while it is open, and takes it along.
    QPointer<QMenu> menu = new QMenu(qt::ownerWidget(hWnd));
    qt::fillMenu(menu, hWnd, *items);
    bool closed = false;
    QObject::connect(menu, &QMenu::aboutToHide, menu, [&closed] {
        closed = true;
        // Wakes the loop, which may be waiting for the window system inside the handler that closed it.
        user::postMessage(0, 0x0000, 0, 0);
    });
    menu->popup(QPoint(x, y));
    if (!menu->isVisible()) {
        delete menu.data();
        return FALSE;
    }
    // The item chosen has posted its WM_COMMAND by the time the menu is closed; it waits for the
    // loop outside, as the command of a menu bar does.
    user::runModalLoop([&closed, &menu] { return closed || !menu; });
    delete menu.data();
    return TRUE;
}
