#include "platform/user/queue.h"

#include "platform/user/backend.h"
#include "platform/user/core.h"
#include "platform/user/peer.h"
#include "platform/user/window.h"

#include <array>
#include <chrono>

namespace zelk::user {
namespace {

class Ring {
public:
    bool pushBack(const MSG& m) {
        if (count_ == kQueueCapacity) return false;
        slots_[index(count_)] = m;
        ++count_;
        return true;
    }
    bool pushFront(const MSG& m) {
        if (count_ == kQueueCapacity) return false;
        head_ = (head_ + kQueueCapacity - 1) % kQueueCapacity;
        slots_[static_cast<std::size_t>(head_)] = m;
        ++count_;
        return true;
    }
    int size() const { return count_; }
    const MSG& at(int i) const { return slots_[index(i)]; }
    MSG take(int i) {
        const MSG m = at(i);
        for (int k = i; k + 1 < count_; ++k) slots_[index(k)] = slots_[index(k + 1)];
        --count_;
        return m;
    }
    void clear() { head_ = count_ = 0; }

private:
    std::size_t index(int i) const { return static_cast<std::size_t>((head_ + i) % kQueueCapacity); }
    std::array<MSG, kQueueCapacity> slots_{};
    int head_ = 0;
    int count_ = 0;
};

Ring g_posted;
bool g_quit = false;
int g_quitCode = 0;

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

bool passes(const MSG& m, HWND hwnd, UINT min, UINT max) {
    if (hwnd && m.hwnd != hwnd) return false;
    return (min == 0 && max == 0) || (m.message >= min && m.message <= max);
}

bool takePosted(MSG& out, HWND hwnd, UINT min, UINT max) {
    for (int i = 0; i < g_posted.size(); ++i) {
        if (!passes(g_posted.at(i), hwnd, min, max)) continue;
        out = g_posted.take(i);
        return true;
    }
    return false;
}

bool takePaint(MSG& out, HWND hwnd, UINT min, UINT max) {
    for (const Window& w : core::windowSlots()) {
        if (!w.handle || !w.hasUpdate || !w.visible) continue;
        const MSG m = makeMessage(w.handle, WM_PAINT, 0, 0);
        if (!passes(m, hwnd, min, max)) continue;
        out = m;
        return true;
    }
    return false;
}

}  // namespace

bool takeMessage(MSG& msg, HWND hwnd, UINT min, UINT max) {
    if (takePosted(msg, hwnd, min, max)) return true;
    if (g_quit) {
        g_quit = false;
        msg = makeMessage(0, WM_QUIT, static_cast<WPARAM>(g_quitCode), 0);
        return true;
    }
    return takePaint(msg, hwnd, min, max);
}

bool pumpOne(MSG& msg, HWND hwnd, UINT min, UINT max) {
    for (;;) {
        backend().processEvents();
        deliverCopyData();
        if (takeMessage(msg, hwnd, min, max)) return msg.message != WM_QUIT;
        if (!backend().waitForEvents()) {
            msg = makeMessage(0, WM_QUIT, 0, 0);
            return false;
        }
    }
}

LONG sendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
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
    return g_posted.pushBack(makeMessage(hwnd, msg, wParam, lParam));
}

bool postMessageFirst(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !isWindow(hwnd)) return false;
    return g_posted.pushFront(makeMessage(hwnd, msg, wParam, lParam));
}

void postQuit(int exitCode) {
    g_quit = true;
    g_quitCode = exitCode;
}

void resetQueue() {
    g_posted.clear();
    g_quit = false;
    g_quitCode = 0;
}

int pendingPostedCount() { return g_posted.size(); }

}  // namespace zelk::user

using namespace zelk;

BOOL GetMessage(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    MSG scratch{};
    MSG& msg = lpMsg ? *lpMsg : scratch;
    return user::pumpOne(msg, hWnd, wMsgFilterMin, wMsgFilterMax) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* lpMsg) {
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_KEYUP)) return FALSE;
    const auto character =
        static_cast<WPARAM>((static_cast<std::uint64_t>(lpMsg->lParam) >> user::kKeyCharShift) & 0xFF);
    // The character comes before anything posted after the key, as the key's own consequence.
    if (lpMsg->message == WM_KEYDOWN && character)
        user::postMessageFirst(lpMsg->hwnd, WM_CHAR, character, lpMsg->lParam & 0xFFFFFFFF);
    return TRUE;
}

LONG DispatchMessage(const MSG* lpMsg) {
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
