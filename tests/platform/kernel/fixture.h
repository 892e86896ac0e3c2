// The compiled fixture.rc, and a builder of small .res images and templates byte by byte.
#pragma once

#include "platform/kernel/resources.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zelk::kernel::test {

using Buffer = std::vector<std::uint8_t>;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// buffer, not an error.
inline Buffer loadFixture() {
    std::ifstream in(ZELK_FIXTURE_RES, std::ios::binary);
    return Buffer(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// part must be a view into image itself, since subtracting pointers has a meaning only within one
// array.
inline std::size_t offsetIn(const Buffer& image, Bytes part) {
    return static_cast<std::size_t>(part.data() - image.data());
}

// Little-endian writer of words, double words, UTF-16 text and padding.
struct Writer {
    Buffer bytes;

    Writer& u16(std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    Writer& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(static_cast<std::uint16_t>(v >> 16)); }
    Writer& text(std::u16string_view s) {
        for (char16_t c : s) {
            u16(c);
        }
        return u16(0);
    }
    // In a .res file a first word of 0xFFFF says that a number follows in place of text.
    Writer& ordinal(std::uint16_t id) { return u16(0xFFFF).u16(id); }
    Writer& raw(const Buffer& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    // Padding counts from the start of this writer's own bytes, so a nested writer's result stays
    // aligned only if it is added at a multiple of four.
    Writer& align4() {
        while (bytes.size() % 4 != 0) {
            bytes.push_back(0);
        }
        return *this;
    }
};

// One entry of a .res image; the name is text unless nameId is set.
struct ResEntry {
    std::uint16_t type;
    std::u16string name;
    // Zero selects the text name, so an entry can't be given the number 0 as its name.
    std::uint16_t nameId = 0;
    Buffer data;
};

inline Buffer resImage(const std::vector<ResEntry>& entries, bool padLast = true) {
    Writer w;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ResEntry& e = entries[i];
        Writer header;
        header.ordinal(e.type);
        if (e.nameId != 0) {
            header.ordinal(e.nameId);
        } else {
            header.text(e.name);
        }
        header.align4().u32(0).u16(0x1030).u16(0x0409).u32(0).u32(0);
        w.u32(static_cast<std::uint32_t>(e.data.size()));
        // The header size includes the two size words before it. A numbered type and name take 8
        // bytes and the fixed fields 16, so 8 + 24 = 32 is written.
        w.u32(static_cast<std::uint32_t>(8 + header.bytes.size()));
        w.raw(header.bytes).raw(e.data);
        // Without padLast the image ends right after the last entry's data, which may not be a
        // multiple of four.
        if (padLast || i + 1 < entries.size()) {
            w.align4();
        }
    }
    return w.bytes;
}

inline std::uint32_t load32(const Buffer& b, std::size_t at) {
    // The top byte is widened to unsigned before the shift, so a value of 0x80 or more doesn't run
    // into the sign bit of an int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

inline void store16(Buffer& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// This overwrites four bytes in place and never grows the buffer, so at + 3 must already be inside
// it.
inline void store32(Buffer& b, std::size_t at, std::uint32_t v) {
    store16(b, at, static_cast<std::uint16_t>(v & 0xFFFF));
    store16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace zelk::kernel::test
