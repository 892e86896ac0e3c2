// Named resources in the .res image embedded in the program, and the parsed forms of the
// templates that the window code builds menus and dialogs from.
#pragma once

#include "platform.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zelk::kernel {

enum class ResType : std::uint16_t {
    Cursor = 1,
    Bitmap = 2,
    Icon = 3,
    Menu = 4,
    Dialog = 5,
    Accelerator = 9,
    RcData = 10,
    GroupIcon = 14,
};

using Bytes = std::span<const std::uint8_t>;

// The embedded .res image; empty when the program links no resources.
Bytes embeddedResources();

// Finds a resource by type and name (names compare without regard to case, as the platform
// does) or by integer identifier (MAKEINTRESOURCE). Malformed or cut-short data gives nullopt.
std::optional<Bytes> findResource(ResType type, LPCSTR name);
std::optional<Bytes> findResourceIn(Bytes image, ResType type, LPCSTR name);

// Text in templates is 8-bit (Windows-1252); a character with no 8-bit form becomes '?'.
// A name or text stored as an integer identifier reads "#<number>", e.g. "#7".
struct DialogItemTemplate {
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    WORD id = 0;                       // 0xFFFF: none
    std::string className;             // "EDIT", "BUTTON", "STATIC", "LISTBOX", ... (upper case)
    std::string text;
    DWORD exStyle = 0;
};

struct DialogTemplate {
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::string menu;
    std::string className;
    std::string caption;
    std::vector<DialogItemTemplate> items;
    DWORD exStyle = 0;
    WORD pointSize = 0;    // only with DS_SETFONT
    std::string faceName;  // only with DS_SETFONT
};

// Flags of a menu template item.
namespace menuflag {
inline constexpr WORD Grayed = 0x0001;
inline constexpr WORD Disabled = 0x0002;
inline constexpr WORD Checked = 0x0008;
inline constexpr WORD Popup = 0x0010;
inline constexpr WORD MenuBarBreak = 0x0020;
inline constexpr WORD MenuBreak = 0x0040;
inline constexpr WORD End = 0x0080;  // the last item of its level
inline constexpr WORD Separator = 0x0800;
inline constexpr WORD Help = 0x4000;  // right-aligned on the menu bar
}  // namespace menuflag

struct MenuItemTemplate {
    WORD flags = 0;  // MF_POPUP 0x10, MF_SEPARATOR (an item with id 0 and no text), MF_END 0x80, ...
    WORD id = 0;
    std::string text;
    bool separator = false;
    std::vector<MenuItemTemplate> items;  // a pop-up's items
};

// Only the standard forms: an extended dialog or menu template gives nullopt.
std::optional<DialogTemplate> parseDialogTemplate(Bytes data);
std::optional<std::vector<MenuItemTemplate>> parseMenuTemplate(Bytes data);

// The first image of an icon group: its device-independent bitmap (header, colours, XOR
// pixels, AND mask), for the decoder in gdi.
std::optional<Bytes> findIconImage(Bytes image, LPCSTR groupName);

}  // namespace zelk::kernel
