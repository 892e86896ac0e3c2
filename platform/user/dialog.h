// The modal dialog manager: a dialog is a popup window whose messages go to its DLGPROC, with a
// nested message loop that runs until EndDialog. The keys the manager owns are decided here alone.
#pragma once

#include "platform.h"
#include "platform/kernel/resources.h"

#include <cstdint>
#include <functional>

namespace zelk::user {

// A key press as the dialog manager sees it, before the control with the focus does.
struct DialogKeyPress {
    enum class Key : std::uint8_t { Tab, Enter, Escape, Left, Right, Up, Down, Character, Help, Other };
    Key key = Key::Other;
    bool shift = false;
    bool control = false;
    bool alt = false;
    char character = 0;  // Character: the letter or digit, upper case
};

// A key arriving at `target`, a control of a dialog or the dialog itself. Tab and Shift+Tab move
// the focus through the enabled tab stops; an arrow on a push button moves it within its group;
// Enter presses the push button with the focus and otherwise gives IDOK; Escape gives IDCANCEL;
// Alt and a mnemonic letter (the letter alone on a push button) press that button; F1 (Help)
// sends the dialog WM_HELP about the control with the focus. Ctrl+Tab and
// Ctrl+Enter stay with a multi-line edit. With `act` false nothing happens: the answer says
// whether the manager would take the key.
bool dialogKey(HWND target, const DialogKeyPress& key, bool act);

// DialogBox's core, from a parsed template: -1 when the dialog cannot be made or its loop gets
// WM_QUIT (which it posts again for the loop outside), else the value given to EndDialog.
int runDialog(const kernel::DialogTemplate& tpl, HINSTANCE hInstance, HWND owner, DLGPROC proc);

// The modal loop of every modal window, dialog boxes and the window system's own dialogs alike:
// gets and dispatches the program's messages until `done` holds, which it asks before each
// message. False when WM_QUIT came first (it is posted again for the loop outside). Whatever
// makes `done` hold posts a message too, so a loop waiting for the window system wakes.
bool runModalLoop(const std::function<bool()>& done);
// How many modal loops run now, one inside the other; 0 in the program's own loop.
int modalLoopDepth();

// EndDialog's core: the loop ends once the current message is handled; false for a bad handle.
bool endDialog(HWND hDlg, int result);

// The innermost dialog whose loop runs, or 0.
HWND activeDialog();
// The control of the dialog that has the keyboard focus, or 0.
HWND dialogFocus(HWND dialog);
// Moves the focus to a control of the dialog, as Tab does; false when it cannot take it.
bool setDialogFocus(HWND dialog, HWND control);
// A widget took the focus on its own (a click): the manager follows.
void noteDialogFocus(HWND dialog, HWND control);
// The enabled, visible tab stop after (or before) `from` in template order, wrapping; 0 if none.
HWND nextTabStop(HWND dialog, HWND from, bool backward);

}  // namespace zelk::user
