// A Qt menu bar from a parsed MENU template.
#pragma once

#include "platform.h"
#include "platform/kernel/resources.h"

#include <span>

class QMenu;
class QMenuBar;
class QWidget;

namespace zelk::qt {

// Pop-ups, commands on the bar itself and separators as the template has them; "&" marks the
// mnemonic and the text after a tab stands in a second column with no shortcut behind it.
// Choosing a command posts WM_COMMAND with its identifier to `hwnd`.
QMenuBar* buildMenuBar(HWND hwnd, std::span<const kernel::MenuItemTemplate> items, QWidget* parent);

// The same items in a pop-up menu.
void fillMenu(QMenu* menu, HWND hwnd, std::span<const kernel::MenuItemTemplate> items);

}  // namespace zelk::qt
