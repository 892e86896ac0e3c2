// The standard dialog template (a header, its menu, class, caption and font, then the items,
// each on a 4-byte boundary) and the standard menu template (a header, then items in order,
// each pop-up followed by its own items; the last item of every level carries the end mark).
#include "platform/kernel/byte_reader.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/resources.h"

#include <array>
#include <string>

namespace zelk::kernel {
namespace {

// Where a string could begin, this word says that a 16-bit number follows in place of text.
constexpr std::uint16_t kOrdinalMark = 0xFFFF;
constexpr std::uint16_t kFirstClassOrdinal = 0x80;
// The order is the numbering: index 0 is class 0x80, so 0x82 gives "STATIC" and 0x85 gives
// "COMBOBOX". A name moved or inserted would shift every class after it.
constexpr auto kClassOrdinals =
    std::to_array<const char*>({"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"});
// Bounds the mutual recursion of readMenuLevel and readMenuItem, so nested pop-ups in the data
// cannot exhaust the stack. The top level is depth 0 and depth 16 is still read; depth 17 fails
// the whole menu.
constexpr int kMaxMenuDepth = 16;

// Appended rather than "#" + to_string(...), which GCC 12's -Wrestrict misreads in a Release build.
std::string ordinalText(std::uint16_t ordinal) {
    // The number is written in decimal: the words 0xFFFF, 0x0064 end up as "#100".
    std::string text(1, '#');
    text += std::to_string(ordinal);
    return text;
}

// Text or an ordinal, where 0 alone means none (the dialog's menu and class).
std::string readOptionalName(ByteReader& r) {
    // Peeked and not read, because in the text case this word is the first character and text16
    // must still find it.
    std::uint16_t first = r.peek16();
    if (first == 0) {
        r.u16();
        return {};
    }
    if (first == kOrdinalMark) {
        r.u16();
        return ordinalText(r.u16());
    }
    return toWindows1252(r.text16());
}

// Changes a to z only, whatever the locale; accented Windows-1252 letters keep their case. Class
// names spelled out in the template thus compare equal to those in kClassOrdinals.
std::string upperAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

std::optional<std::string> readItemClass(ByteReader& r) {
    if (r.peek16() == kOrdinalMark) {
        r.u16();
        // The subtraction is done in std::size_t, so an ordinal below 0x80 wraps to a huge index
        // and the one test below rejects both ends: 0x7F wraps, 0x86 gives 6.
        std::size_t index = r.u16() - std::size_t{kFirstClassOrdinal};
        if (index >= kClassOrdinals.size()) {
            return std::nullopt;
        }
        return kClassOrdinals[index];
    }
    std::string name = upperAscii(toWindows1252(r.text16()));
    // Unlike the dialog's own class, an item's class is required, so an empty name fails the item.
    if (name.empty()) {
        return std::nullopt;
    }
    return name;
}

std::string readItemText(ByteReader& r) {
    if (r.peek16() == kOrdinalMark) {
        r.u16();
        return ordinalText(r.u16());
    }
    return toWindows1252(r.text16());
}

std::optional<DialogItemTemplate> readDialogItem(ByteReader& r) {
    // The padding is skipped before an item, not after it, so the last item needs none behind it.
    r.alignTo(4);
    DialogItemTemplate item;
    item.style = r.u32();
    item.exStyle = r.u32();
    item.x = r.i16();
    item.y = r.i16();
    item.cx = r.i16();
    item.cy = r.i16();
    item.id = r.u16();
    std::optional<std::string> className = readItemClass(r);
    item.text = readItemText(r);
    r.skip(r.u16());  // creation data: its size in bytes, then the bytes
    // The fields above are read without a check of their own; this single test rejects an item
    // that was cut short or has no usable class.
    if (!r.ok() || !className) {
        return std::nullopt;
    }
    item.className = *className;
    return item;
}

// The extended form starts with version 1 and the mark 0xFFFF.
bool isExtendedDialog(Bytes data) {
    // Uses a reader of its own, so the caller's parse still starts at the first byte.
    ByteReader r(data);
    return r.u16() == 1 && r.u16() == kOrdinalMark;
}

// Declared ahead because levels and items call each other.
std::optional<std::vector<MenuItemTemplate>> readMenuLevel(ByteReader& r, int depth);

std::optional<MenuItemTemplate> readMenuItem(ByteReader& r, int depth) {
    MenuItemTemplate item;
    item.flags = r.u16();
    // A pop-up has no id word: its text comes straight after the flags, and its children straight
    // after the text.
    if (item.flags & menuflag::Popup) {
        item.text = toWindows1252(r.text16());
        if (!r.ok()) {
            return std::nullopt;
        }
        std::optional<std::vector<MenuItemTemplate>> children = readMenuLevel(r, depth + 1);
        if (!children) {
            return std::nullopt;
        }
        // The children were read up to their own end mark. The pop-up's end mark stays in its
        // flags, where the loop of the enclosing level looks for it.
        item.items = std::move(*children);
        return item;
    }
    item.id = r.u16();
    item.text = toWindows1252(r.text16());
    if (!r.ok()) {
        return std::nullopt;
    }
    item.separator = (item.flags & menuflag::Separator) || (item.id == 0 && item.text.empty());
    return item;
}

std::optional<std::vector<MenuItemTemplate>> readMenuLevel(ByteReader& r, int depth) {
    if (depth > kMaxMenuDepth) {
        return std::nullopt;
    }
    std::vector<MenuItemTemplate> items;
    // There is no item count, so only an end mark or a failed read leaves the loop. A successful
    // level therefore holds at least one item.
    for (;;) {
        std::optional<MenuItemTemplate> item = readMenuItem(r, depth);
        if (!item) {
            return std::nullopt;
        }
        // Taken before the item is moved into the list.
        bool last = item->flags & menuflag::End;
        items.push_back(std::move(*item));
        if (last) {
            return items;
        }
    }
}

}  // namespace

std::optional<DialogTemplate> parseDialogTemplate(Bytes data) {
    if (isExtendedDialog(data)) {
        return std::nullopt;
    }
    ByteReader r(data);
    DialogTemplate dlg;
    dlg.style = r.u32();
    dlg.exStyle = r.u32();
    std::uint16_t count = r.u16();
    dlg.x = r.i16();
    dlg.y = r.i16();
    dlg.cx = r.i16();
    dlg.cy = r.i16();
    dlg.menu = readOptionalName(r);
    dlg.className = readOptionalName(r);
    dlg.caption = toWindows1252(r.text16());
    // The font fields are present only with this style bit; reading them without it would consume
    // the start of the first item.
    if (dlg.style & DS_SETFONT) {
        dlg.pointSize = r.u16();
        dlg.faceName = toWindows1252(r.text16());
    }
    for (std::uint16_t i = 0; i < count && r.ok(); ++i) {
        std::optional<DialogItemTemplate> item = readDialogItem(r);
        if (!item) {
            return std::nullopt;
        }
        dlg.items.push_back(std::move(*item));
    }
    // Also catches a header cut short, where the loop may not have run at all. A count of 0 in a
    // complete header is valid.
    if (!r.ok()) {
        return std::nullopt;
    }
    return dlg;
}

std::optional<std::vector<MenuItemTemplate>> parseMenuTemplate(Bytes data) {
    ByteReader r(data);
    std::uint16_t version = r.u16();
    std::uint16_t headerSize = r.u16();
    // The header size counts the extra bytes after these two words, which are passed over unread.
    r.skip(headerSize);
    if (!r.ok() || version != 0) {
        return std::nullopt;
    }
    return readMenuLevel(r, 0);
}

}  // namespace zelk::kernel
