// The .res image: a run of entries, each a header (data size, header size, type, name, fixed
// fields) and its data, both starting on 4-byte boundaries.
#include "platform/kernel/byte_reader.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/resources.h"

#include <cstdint>
#include <string>

extern "C" {
// Defined by zelk_res when the program links it.
[[gnu::weak]] extern const std::uint8_t zelk_res_image[];
// Weak, so a program without resources still links; both addresses are then null.
[[gnu::weak]] extern const std::uint64_t zelk_res_image_size;
}

namespace zelk::kernel {
namespace {

constexpr std::uint16_t kOrdinalMark = 0xFFFF;
constexpr std::size_t kFixedHeaderTail = 16;  // data version, flags, language, version, characteristics

// A type or name as stored: an ordinal, or UTF-16 text (kept as raw bytes).
struct StoredName {
    bool isOrdinal = false;
    std::uint16_t ordinal = 0;
    std::u16string text;
};

struct Entry {
    StoredName type;
    StoredName name;
    Bytes data;
};

StoredName readStoredName(ByteReader& r) {
    StoredName n;
    // Only peeked at, because without the mark this unit is already the first character of the
    // text.
    if (r.peek16() == kOrdinalMark) {
        r.u16();
        n.isOrdinal = true;
        n.ordinal = r.u16();
    } else {
        n.text = r.text16();
    }
    return n;
}

// Reads the entry at offset at and sets next to where the following one starts; next is left alone
// on failure. A header that reads well has a size above zero, so next always lies beyond at and
// the walk ends.
std::optional<Entry> readEntry(Bytes image, std::size_t at, std::size_t& next) {
    ByteReader sizes(image.subspan(at));
    std::uint64_t dataSize = sizes.u32();
    std::uint64_t headerSize = sizes.u32();
    std::uint64_t left = image.size() - at;
    // headerSize is tested first so that the subtraction cannot wrap. With 100 bytes left and a
    // header of 32, data of 80 is refused because only 68 remain.
    if (!sizes.ok() || headerSize > left || dataSize > left - headerSize) {
        return std::nullopt;
    }
    // This reader ends with the header, so a name without its end cannot run on into the data.
    ByteReader header(image.subspan(at, headerSize));
    header.skip(8);
    Entry e;
    e.type = readStoredName(header);
    e.name = readStoredName(header);
    header.alignTo(4);
    header.skip(kFixedHeaderTail);
    if (!header.ok()) {
        return std::nullopt;
    }
    // A view into the image, not a copy: it is good only as long as the image is.
    e.data = image.subspan(at + headerSize, dataSize);
    next = at + headerSize + dataSize;
    // Rounds up to a multiple of 4: 45 becomes 48, and 48 stays. After an unpadded last entry this
    // may pass the image's end, which simply stops the loop in forEachEntry.
    next += (4 - next % 4) % 4;
    return e;
}

// Calls visit for every entry; false when the image is malformed anywhere.
template <typename Visit>
bool forEachEntry(Bytes image, Visit visit) {
    std::size_t at = 0;
    while (at < image.size()) {
        std::size_t next = 0;
        std::optional<Entry> e = readEntry(image, at, next);
        if (!e) {
            return false;
        }
        visit(*e);
        at = next;
    }
    return true;
}

// MAKEINTRESOURCE puts a 16-bit number in the pointer itself, so such a name must be compared as a
// number and never read as text.
bool isOrdinalName(LPCSTR name) { return reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF; }

bool sameText(const std::u16string& stored, LPCSTR wanted) {
    std::u16string w = fromWindows1252(wanted);
    if (w.size() != stored.size()) {
        return false;
    }
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (upperCase1252(w[i]) != upperCase1252(stored[i])) {
            return false;
        }
    }
    return true;
}

bool matches(const StoredName& stored, LPCSTR wanted) {
    if (isOrdinalName(wanted)) {
        return stored.isOrdinal && stored.ordinal == reinterpret_cast<std::uintptr_t>(wanted);
    }
    return !stored.isOrdinal && sameText(stored.text, wanted);
}

}  // namespace

Bytes embeddedResources() {
    // The addresses are tested before the size is read, since reading an unlinked weak symbol
    // would go through a null address.
    if (zelk_res_image == nullptr || &zelk_res_image_size == nullptr) {
        return {};
    }
    return {zelk_res_image, static_cast<std::size_t>(zelk_res_image_size)};
}

std::optional<Bytes> findResource(ResType type, LPCSTR name) { return findResourceIn(embeddedResources(), type, name); }

std::optional<Bytes> findResourceIn(Bytes image, ResType type, LPCSTR name) {
    if (name == nullptr) {
        return std::nullopt;
    }
    std::optional<Bytes> found;
    // The walk goes on after a match, so a malformed entry later in the image still gives nullopt.
    // Of several entries with the same type and name the first wins; the language is not compared.
    bool wellFormed = forEachEntry(image, [&](const Entry& e) {
        if (!found && e.type.isOrdinal && e.type.ordinal == static_cast<std::uint16_t>(type) && matches(e.name, name)) {
            found = e.data;
        }
    });
    return wellFormed ? found : std::nullopt;
}

std::optional<Bytes> findIconImage(Bytes image, LPCSTR groupName) {
    std::optional<Bytes> group = findResourceIn(image, ResType::GroupIcon, groupName);
    if (!group) {
        return std::nullopt;
    }
    // Only the first image's record is read: 6 bytes of group header, then 8 skipped, 4 of size
    // and 2 of identifier. Kind 1 is an icon group. An id of 0 is refused, as it would make a null
    // name.
    ByteReader r(*group);
    std::uint16_t reserved = r.u16();
    std::uint16_t kind = r.u16();
    std::uint16_t count = r.u16();
    r.skip(8);  // width, height, colours, reserved, planes, bits per pixel
    std::uint32_t bytesInRes = r.u32();
    std::uint16_t id = r.u16();
    if (!r.ok() || reserved != 0 || kind != 1 || count == 0 || id == 0) {
        return std::nullopt;
    }
    std::optional<Bytes> icon = findResourceIn(image, ResType::Icon, MAKEINTRESOURCE(id));
    // The group and the icon entry each state the size; if they differ, the icon is not used.
    if (!icon || icon->size() != bytesInRes) {
        return std::nullopt;
    }
    return icon;
}

}  // namespace zelk::kernel
