/*
 * Lets tests look into the window table and the queue, and put the shared tables back to their
 * starting state between runs. The lookups go through findWindow, so a stale handle gives an empty
 * answer.
 */
#include "platform/user/testing.h"

#include "platform/user/backend.h"
#include "platform/user/core.h"
#include "platform/user/icon_table.h"
#include "platform/user/queue_state.h"
#include "platform/user/window.h"

namespace zelk::user::testing {

const gdi::Surface* clientSurface(HWND hwnd) {
    const Window* w = findWindow(hwnd);
    return w && hasSurface(*w) ? &w->surface : nullptr;
}

std::string windowTitle(HWND hwnd) {
    const Window* w = findWindow(hwnd);
    return w ? w->text : std::string();
}

bool updateRegion(HWND hwnd, RECT& out) {
    const Window* w = findWindow(hwnd);
    if (!w || !w->hasUpdate) return false;
    out = w->update;
    return true;
}

void unloadAllIcons() {
    for (auto& slot : icons()) slot = IconSlot{};
}

int liveWindowCount() {
    int n = 0;
    for (const Window& w : core::windowSlots()) n += w.handle != 0;
    return n;
}

void pumpWindowSystem() { backend().processEvents(); }

int pendingPostedCount() { return g_queue.posted.size(); }

void resetQueue() { g_queue = QueueState{}; }

void unregisterAllClasses() {
    // Windows point into this table through cls, so one still alive would see an empty class;
    // destroy the windows first.
    for (auto& slot : g_classes) slot = ClassSlot{};
    g_programName.clear();
}

}  // namespace zelk::user::testing
