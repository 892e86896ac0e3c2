// The one message queue: posted messages, the quit flag, and WM_PAINT made from update regions.
#pragma once

#include "platform.h"

namespace zelk::user {

// Posted messages wait in a ring of fixed size; PostMessage fails when it is full.
inline constexpr int kQueueCapacity = 256;

// The next message without waiting: a posted one, then WM_QUIT, then WM_PAINT for a visible
// window with a non-empty update region, then WM_TIMER for a timer that is due. False when there is none. hwnd/min/max filter as
// GetMessage does (0, 0, 0 takes everything; WM_QUIT is never filtered out).
bool takeMessage(MSG& msg, HWND hwnd = 0, UINT min = 0, UINT max = 0);

// GetMessage's body, for the main loop and nested modal loops alike: handles waiting
// window-system events, takes the next message, and blocks in the back end while there is none.
// Returns false for WM_QUIT. With no back end able to wait it gives WM_QUIT rather than hang.
bool pumpOne(MSG& msg, HWND hwnd = 0, UINT min = 0, UINT max = 0);

// The window's procedure, called at once: the program's subclass, else its hook or class
// procedure; 0 for a bad handle.
LONG sendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The hook or class procedure alone: what a subclass replaces and hands messages on to.
LONG ownProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// PostMessage's core: false for a bad handle (0 is the queue itself) or a full queue.
bool postMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// WM_MOUSEMOVE: takes the place of a move for the same window still waiting, else posted.
bool postMouseMove(HWND hwnd, WPARAM keys, LPARAM point);
// SetTimer's and KillTimer's core: a timer of the window and its identifier, again and again
// every `ms` milliseconds; one set again takes its new period. False for a bad handle or a full table.
inline constexpr int kMaxTimers = 16;
bool setTimer(HWND hwnd, UINT id, UINT ms);
bool killTimer(HWND hwnd, UINT id);
// Puts a message at the head of the queue, to be taken next.
bool postMessageFirst(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Takes out every posted message of that kind for the window, unread.
void dropPosted(HWND hwnd, UINT msg);
// PostQuitMessage's core: WM_QUIT comes once no posted message waits.
void postQuit(int exitCode);

// TranslateMessage reads the character a key makes from these bits of a key message's lParam,
// above the 32 the platform defines; 0 means none.
inline constexpr int kKeyCharShift = 32;

}  // namespace zelk::user
