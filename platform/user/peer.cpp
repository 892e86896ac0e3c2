/*
 * Carries WM_COPYDATA between this program and a peer behind a PeerLink. To send, findPeerWindow
 * must succeed first: it remembers the class name that sendToPeer addresses. Incoming data is
 * copied by receiveCopyData into a single waiting place, and deliverCopyData later sends it to the
 * top-level window of the named class.
 */
#include "platform/user/peer.h"

#include "platform/user/dialog.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <optional>
#include <utility>

namespace zelk::user {
namespace {

struct CopyData {
    std::string className;
    DWORD dwData = 0;
    std::vector<char> bytes;
    Activation activation;
};

PeerLink* g_link = nullptr;
std::string g_peerClass;
std::optional<CopyData> g_waiting;
// Set only while deliverCopyData sends its message, and points into that call's local data.
const Activation* g_delivering = nullptr;

}  // namespace

void setPeerLink(PeerLink* link) {
    g_link = link;
    g_peerClass.clear();
}

HWND findPeerWindow(std::string_view className) {
    if (!g_link || className.empty() || !g_link->reachable()) return 0;
    g_peerClass.assign(className);
    return kPeerWindow;
}

LONG sendToPeer(UINT msg, WPARAM /*wParam*/, LPARAM lParam) {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (msg != WM_COPYDATA || !g_link || g_peerClass.empty() || !cds) return 0;
    // A null pointer is accepted only with a length of zero.
    if (cds->cbData > kMaxCopyDataBytes || (cds->cbData && !cds->lpData)) return 0;
    const std::span<const char> bytes(static_cast<const char*>(cds->lpData), cds->cbData);
    return g_link->sendCopyData(g_peerClass, cds->dwData, bytes) ? TRUE : FALSE;
}

bool isActivationId(std::string_view id) {
    if (id.empty() || id.size() > kMaxActivationBytes) return false;
    for (const char c : id)
        if (c <= ' ' || c > '~') return false;
    return true;
}

bool receiveCopyData(std::string_view className, DWORD dwData, std::span<const char> bytes, Activation activation) {
    if (bytes.size() > kMaxCopyDataBytes || className.empty()) return false;
    // A bad identifier drops only the activation; the bytes are still delivered.
    if (!isActivationId(activation.id)) activation = {};
    g_waiting = CopyData{std::string(className), dwData, std::vector<char>(bytes.begin(), bytes.end()),
                         std::move(activation)};
    // Wakes a loop that waits for the window system.
    postMessage(0, 0x0000, 0, 0);
    return true;
}

void deliverCopyData() {
    // Inside a modal loop the program is busy with a question or a dialog: the bytes wait for its end.
    if (!g_waiting || modalLoopDepth() > 0) return;
    // The place is emptied before sending, since the handler may run a nested loop in which new
    // data arrives.
    CopyData data = std::move(*g_waiting);
    g_waiting.reset();
    const HWND target = findTopLevel(data.className);
    if (!target) return;
    COPYDATASTRUCT cds{};
    cds.dwData = data.dwData;
    cds.cbData = static_cast<DWORD>(data.bytes.size());
    cds.lpData = data.bytes.empty() ? nullptr : data.bytes.data();
    g_delivering = data.activation.kind == Activation::Kind::None ? nullptr : &data.activation;
    sendMessage(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    g_delivering = nullptr;
}

const Activation* handOverActivation() { return g_delivering; }

}  // namespace zelk::user
