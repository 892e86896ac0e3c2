#include "platform/qt/menu.h"

#include "platform/qt/convert.h"
#include "platform/user/backend.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace zelk::qt {
namespace {

constexpr WORD kGrayed = 0x0001;
constexpr WORD kDisabled = 0x0002;
constexpr WORD kChecked = 0x0008;

void style(QAction* a, const kernel::MenuItemTemplate& item) {
    if (item.flags & (kGrayed | kDisabled)) a->setEnabled(false);
    if (item.flags & kChecked) {
        a->setCheckable(true);
        a->setChecked(true);
    }
}

// Each widget type has its own addAction and addMenu; the filling is the same for both.
template <typename Container>
void fill(Container* c, HWND hwnd, std::span<const kernel::MenuItemTemplate> items) {
    for (const auto& item : items) {
        if (item.separator) {
            c->addSeparator();
        } else if (!item.items.empty() || (item.flags & 0x10)) {
            QMenu* popup = c->addMenu(toQString(item.text));
            style(popup->menuAction(), item);
            fill(popup, hwnd, item.items);
        } else {
            // The text keeps its tab: QMenu shows what follows it in the shortcut column.
            QAction* a = c->addAction(toQString(item.text));
            style(a, item);
            const WORD id = item.id;
            QObject::connect(a, &QAction::triggered, a, [hwnd, id] { user::events::menuCommand(hwnd, id); });
        }
    }
}

}  // namespace

QMenuBar* buildMenuBar(HWND hwnd, std::span<const kernel::MenuItemTemplate> items, QWidget* parent) {
    auto* bar = new QMenuBar(parent);
    bar->setNativeMenuBar(false);  // in the window, as on the platform, so it takes from the client area
    fill(bar, hwnd, items);
    return bar;
}

void fillMenu(QMenu* menu, HWND hwnd, std::span<const kernel::MenuItemTemplate> items) { fill(menu, hwnd, items); }

}  // namespace zelk::qt
