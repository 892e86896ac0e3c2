// WinHelp's core: which topic of which help file a request stands for, and the one help window
// that shows it, which the back end provides.
#pragma once

#include "platform.h"
#include "platform/kernel/helpfile.h"

#include <string>

namespace zelk::user {

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Shows the topic ("name" or "name#anchor") in the help window, made beside the top-level
    // window `near` when there is none yet; a second request reuses the window. `asker` is the
    // window that asked (a dialog, say), which gets the keyboard back when help closes.
    virtual bool show(const std::string& helpFile, const kernel::HelpFile& file, const std::string& topic,
                      HWND near, HWND asker) = 0;
    // Closes the help window, if there is one.
    virtual void quit() = 0;
};

// The viewer in use; with none, WinHelp shows nothing and fails (HELP_QUIT still succeeds).
void setHelpViewer(HelpViewer* viewer);

// The topic a request names in the help file, or empty for a context the file does not map.
std::string helpTopicFor(const kernel::HelpFile& file, UINT command, DWORD data);

// The window whose screen place a help window takes its own from: the top of the owner chain.
HWND helpAnchorOf(HWND hwnd);

}  // namespace zelk::user
