// Accelerator tables: loaded once per resource, and the key messages they turn into commands.
#include "platform/kernel/accelerators.h"
#include "platform/user/keys.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <cstdint>
#include <vector>

namespace zelk::user {
namespace {

struct LoadedTable {
    const std::uint8_t* resource = nullptr;  // the same resource loaded again gives the same handle
    std::vector<kernel::Accelerator> entries;
};

// Handles are the index plus one; tables live for the run, as resources do.
std::vector<LoadedTable> g_tables;

const LoadedTable* tableOf(HACCEL h) {
    return h >= 1 && h <= g_tables.size() ? &g_tables[static_cast<std::size_t>(h - 1)] : nullptr;
}

BYTE modifiersOf(const MSG& msg) {
    return static_cast<BYTE>((static_cast<std::uint64_t>(msg.lParam) >> kKeyModifierShift) & kKeyModifiers);
}

// A virtual-key entry takes the key going down with exactly its Shift, Ctrl and Alt; a character
// entry takes the character typed, with Alt as it says.
bool matches(const kernel::Accelerator& a, const MSG& msg) {
    const BYTE held = modifiersOf(msg);
    if (a.flags & FVIRTKEY)
        return msg.message == WM_KEYDOWN && msg.wParam == a.key && held == (a.flags & kKeyModifiers);
    return msg.message == WM_CHAR && msg.wParam == a.key && (held & FALT) == (a.flags & FALT);
}

// The message is for hWnd itself or for a window inside it.
bool isFor(HWND hWnd, HWND target) {
    for (const Window* w = findWindow(target); w; w = w->kind == WindowKind::Child ? findWindow(w->parent) : nullptr)
        if (w->handle == hWnd) return true;
    return false;
}

}  // namespace
}  // namespace zelk::user

using namespace zelk;

HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR lpTableName) {
    (void)hInstance;  // one module: its resources are the program's own
    const auto data = lpTableName ? kernel::findResource(kernel::ResType::Accelerator, lpTableName) : std::nullopt;
    if (!data) return 0;
    for (std::size_t i = 0; i < user::g_tables.size(); ++i)
        if (user::g_tables[i].resource == data->data()) return static_cast<HACCEL>(i + 1);
    auto entries = kernel::parseAcceleratorTable(*data);
    if (!entries || user::g_tables.size() >= 0xFFFF) return 0;
    user::g_tables.push_back({data->data(), std::move(*entries)});
    return static_cast<HACCEL>(user::g_tables.size());
}

int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg) {
    const user::LoadedTable* table = user::tableOf(hAccTable);
    if (!table || !lpMsg || !user::isWindowEnabled(hWnd) || !user::isFor(hWnd, lpMsg->hwnd)) return 0;
    for (const kernel::Accelerator& a : table->entries) {
        if (!user::matches(a, *lpMsg)) continue;
        // HIWORD 1 of lParam: the command came from an accelerator, not a menu.
        user::sendMessage(hWnd, WM_COMMAND, a.id, MAKELONG(0, 1));
        return 1;
    }
    return 0;
}
