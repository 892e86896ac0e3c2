/*
 * Runs the program's message loop over one shared state, g_queue, with the platform's calls at the
 * end as thin wrappers. Posted messages wait in a ring, while WM_QUIT, WM_PAINT and WM_TIMER are
 * made on demand from the quit flag, the windows' update flags and the timer table. pumpOne
 * alternates between the back end's events and takeMessage, and blocks only when neither gives
 * anything. Sending passes the queue by and calls the window's procedure at once; DispatchMessage
 * takes that path for a message already taken.
 */
#include "platform/user/queue.h"

#include "platform/user/backend.h"
#include "platform/user/core.h"
#include "platform/user/peer.h"
#include "platform/user/queue_state.h"
#include "platform/user/window.h"

#include <array>
#include <chrono>
#include <cstdint>

namespace zelk::user {

QueueState g_queue;

namespace {

// Counts from the first call, so times start near zero; the cast to DWORD wraps after 2^32 ms,
// about 49 days.
DWORD now() {
    static const auto start = std::chrono::steady_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return static_cast<DWORD>(ms.count());
}

MSG makeMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = now();
    return m;
}

// An hwnd of 0 matches every message, and 0, 0 lifts the range. Any other pair is taken literally,
// so min 0x100 with max 0 lets nothing through.
bool passes(const MSG& m, HWND hwnd, UINT min, UINT max) {
    if (hwnd && m.hwnd != hwnd) return false;
    return (min == 0 && max == 0) || (m.message >= min && m.message <= max);
}

// Searches from the head, so the oldest match is taken; messages the filter rejects keep their
// order.
bool takePosted(MSG& out, HWND hwnd, UINT min, UINT max) {
    for (int i = 0; i < g_queue.posted.size(); ++i) {
        if (!passes(g_queue.posted.at(i), hwnd, min, max)) continue;
        out = g_queue.posted.take(i);
        return true;
    }
    return false;
}

// Goes by slot order, not by stacking on the screen. hasUpdate stays set here, so the same window
// gives WM_PAINT again until its update region is cleared elsewhere.
bool takePaint(MSG& out, HWND hwnd, UINT min, UINT max, bool firstOnly = false) {
    for (Window& w : core::windowSlots()) {
        if (!w.handle || !w.hasUpdate || !w.visible || (firstOnly && w.paintTaken)) continue;
        const MSG m = makeMessage(w.handle, WM_PAINT, 0, 0);
        if (!passes(m, hwnd, min, max)) continue;
        w.paintTaken = true;
        out = m;
        return true;
    }
    return false;
}

// A window's first paint, when nothing is posted, comes before the window system is asked for
// its events: the first frame it shows is then the painted client, not its background alone.
bool takeFirstPaint(MSG& out, HWND hwnd, UINT min, UINT max) {
    // The quit flag is tested because this runs ahead of takeMessage, where WM_QUIT comes before
    // any paint.
    return g_queue.posted.size() == 0 && !g_queue.quit && takePaint(out, hwnd, min, max, true);
}

// Signed, so a clock that wrapped around still orders the times.
bool isDue(const Timer& t, DWORD at) { return static_cast<std::int32_t>(at - t.due) >= 0; }

bool takeTimer(MSG& out, HWND hwnd, UINT min, UINT max) {
    const DWORD at = now();
    for (Timer& t : g_queue.timers) {
        if (!t.hwnd) continue;
        if (!isWindow(t.hwnd)) {
            t = Timer{};  // its window has gone
            continue;
        }
        if (!isDue(t, at)) continue;
        const MSG m = makeMessage(t.hwnd, WM_TIMER, static_cast<WPARAM>(t.id), 0);
        // A timer the filter rejects keeps its due time, so it is still due for the next call that
        // lets it through.
        if (!passes(m, hwnd, min, max)) continue;
        // one WM_TIMER however many periods went by, as the platform gives
        t.due = at + t.period;
        out = m;
        return true;
    }
    return false;
}

// How long until the next timer is due, in milliseconds; -1 when none runs.
int msUntilTimer() {
    const DWORD at = now();
    int best = -1;
    for (const Timer& t : g_queue.timers) {
        if (!t.hwnd || !isWindow(t.hwnd)) continue;
        // The unsigned difference stays right across a wrap: due 5 seen at 0xFFFFFFF0 leaves 21
        // ms.
        const int left = isDue(t, at) ? 0 : static_cast<int>(t.due - at);
        if (best < 0 || left < best) best = left;
    }
    return best;
}

}  // namespace

bool takeMessage(MSG& msg, HWND hwnd, UINT min, UINT max) {
    if (takePosted(msg, hwnd, min, max)) return true;
    if (g_queue.quit) {
        // Cleared as it is handed out, so one postQuit ends one loop only.
        g_queue.quit = false;
        msg = makeMessage(0, WM_QUIT, static_cast<WPARAM>(g_queue.quitCode), 0);
        return true;
    }
    if (takePaint(msg, hwnd, min, max)) return true;
    return takeTimer(msg, hwnd, min, max);
}

// WM_QUIT is still written to msg when this returns false, so the caller can read the exit code
// from wParam.
bool pumpOne(MSG& msg, HWND hwnd, UINT min, UINT max) {
    if (takeFirstPaint(msg, hwnd, min, max)) return true;
    for (;;) {
        backend().processEvents();
        // A command already posted (a menu's choice) acts on the track it was chosen for, first.
        if (g_queue.posted.size() == 0) deliverCopyData();
        if (takeMessage(msg, hwnd, min, max)) return msg.message != WM_QUIT;
        // Reached only when nothing could be taken. The wait ends at the next timer's due time at
        // the latest, since a timer posts nothing that would wake the back end.
        const int wait = msUntilTimer();
        if (!(wait < 0 ? backend().waitForEvents() : backend().waitForEventsFor(wait))) {
            msg = makeMessage(0, WM_QUIT, 0, 0);
            return false;
        }
    }
}

LONG sendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Must come before the lookup: the low byte of 0xFF00 is 0, which no window in the table has,
    // so findWindow would give nullptr.
    if (hwnd == kPeerWindow) return sendToPeer(msg, wParam, lParam);
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    if (w->subclass) return w->subclass(hwnd, msg, wParam, lParam);
    return ownProcedure(hwnd, msg, wParam, lParam);
}

LONG ownProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    if (w->hook) return w->hook->handle(hwnd, msg, wParam, lParam);
    return w->proc ? w->proc(hwnd, msg, wParam, lParam) : 0;
}

bool postMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !isWindow(hwnd)) return false;
    return g_queue.posted.pushBack(makeMessage(hwnd, msg, wParam, lParam));
}

// Overwriting the waiting move keeps its place in the queue and stops a fast pointer from filling
// the ring.
bool postMouseMove(HWND hwnd, WPARAM keys, LPARAM point) {
    if (!isWindow(hwnd)) return false;
    for (int i = 0; i < g_queue.posted.size(); ++i) {
        MSG& m = g_queue.posted.at(i);
        if (m.hwnd != hwnd || m.message != WM_MOUSEMOVE) continue;
        m.wParam = keys;
        m.lParam = point;
        m.time = now();
        return true;
    }
    return g_queue.posted.pushBack(makeMessage(hwnd, WM_MOUSEMOVE, keys, point));
}

bool setTimer(HWND hwnd, UINT id, UINT ms) {
    if (!isWindow(hwnd)) return false;
    Timer* slot = nullptr;
    for (Timer& t : g_queue.timers) {
        if (t.hwnd == hwnd && t.id == id) {
            slot = &t;
            break;
        }
        // Remembers the first free entry, or one whose window has gone, but searches on: the same
        // timer may sit further along, and stopping here would leave it running twice.
        if (!slot && (!t.hwnd || !isWindow(t.hwnd))) slot = &t;
    }
    if (!slot) return false;
    *slot = Timer{hwnd, id, ms, now() + ms};
    return true;
}

bool killTimer(HWND hwnd, UINT id) {
    for (Timer& t : g_queue.timers) {
        // The test for an empty entry keeps a call with hwnd 0 and id 0 from matching a free one.
        if (!t.hwnd || t.hwnd != hwnd || t.id != id) continue;
        t = Timer{};
        return true;
    }
    return false;
}

// Two messages put in front this way come out in reverse order.
bool postMessageFirst(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !isWindow(hwnd)) return false;
    return g_queue.posted.pushFront(makeMessage(hwnd, msg, wParam, lParam));
}

void dropPosted(HWND hwnd, UINT msg) {
    // Runs from the tail because take closes the gap by moving later messages down; the indices
    // still to be visited stay put.
    for (int i = g_queue.posted.size() - 1; i >= 0; --i)
        if (g_queue.posted.at(i).hwnd == hwnd && g_queue.posted.at(i).message == msg) g_queue.posted.take(i);
}

void postQuit(int exitCode) {
    g_queue.quit = true;
    g_queue.quitCode = exitCode;
}

}  // namespace zelk::user

using namespace zelk;

BOOL GetMessage(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    MSG scratch{};
    MSG& msg = lpMsg ? *lpMsg : scratch;
    return user::pumpOne(msg, hWnd, wMsgFilterMin, wMsgFilterMax) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* lpMsg) {
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_KEYUP)) return FALSE;
    // With 0x41 above bit 32 and 1 in the low bits, the WM_CHAR carries 0x41 in wParam and 1 in
    // lParam.
    const auto character =
        static_cast<WPARAM>((static_cast<std::uint64_t>(lpMsg->lParam) >> user::kKeyCharShift) & 0xFF);
    // The character comes before anything posted after the key, as the key's own consequence.
    if (lpMsg->message == WM_KEYDOWN && character)
        user::postMessageFirst(lpMsg->hwnd, WM_CHAR, character, lpMsg->lParam & 0xFFFFFFFF);
    return TRUE;
}

LONG DispatchMessage(const MSG* lpMsg) {
    // Messages for the queue itself, WM_QUIT among them, have no window and end here.
    if (!lpMsg || !lpMsg->hwnd) return 0;
    return user::sendMessage(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL PostMessage(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    return user::postMessage(hWnd, wMsg, wParam, lParam) ? TRUE : FALSE;
}

LONG SendMessage(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    return user::sendMessage(hWnd, wMsg, wParam, lParam);
}

void PostQuitMessage(int nExitCode) { user::postQuit(nExitCode); }

UINT SetTimer(HWND hWnd, UINT nIDEvent, UINT uElapse, void* /*lpTimerFunc*/) {
    // The callback is ignored; the timer only gives WM_TIMER. Since 0 means failure, a timer set
    // with identifier 0 reports 1.
    return user::setTimer(hWnd, nIDEvent, uElapse) ? (nIDEvent ? nIDEvent : 1) : 0;
}

BOOL KillTimer(HWND hWnd, UINT nIDEvent) { return user::killTimer(hWnd, nIDEvent) ? TRUE : FALSE; }
