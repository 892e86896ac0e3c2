// Decoding device-independent bitmaps: depths, row order, colour tables, and malformed data.
#include "platform/gdi/surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace zelk::gdi;

namespace {

// Builds bitmaps as bytes in memory from a short description and gives them to decodeDib. The
// table of depth cases feeds two tests: one compares the decoded pixels, the other cuts the same
// bytes at every shorter length. The malformed cases each spoil a fresh copy of one good bitmap,
// which the last test also decodes unspoiled, so that a refusal can be put down to the spoiled
// field.
struct Dib {
    std::int32_t width = 0, height = 0;
    std::uint16_t bits = 1;
    std::vector<std::uint32_t> table;  // 0x00RRGGBB
    std::vector<std::uint8_t> rows;    // as stored, padding included
    std::uint32_t headerSize = 40, compression = 0, used = 0;
    std::uint16_t planes = 1;
    bool padHeader = true;  // fill the header out to headerSize

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out;
        // Appends the low n bytes of v, lowest first. A height of -2, cast to unsigned, comes out
        // as FE FF FF FF, which marks rows stored top-down.
        auto put = [&](std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        put(headerSize, 4);
        put(static_cast<std::uint32_t>(width), 4);
        put(static_cast<std::uint32_t>(height), 4);
        put(planes, 2);
        put(bits, 2);
        put(compression, 4);
        put(static_cast<std::uint32_t>(rows.size()), 4);
        put(0, 4);  // resolutions
        put(0, 4);
        put(used, 4);
        put(0, 4);
        // The fields above take 40 bytes. A headerSize of 108 adds 68 zeros before the colour
        // table, and one of 12 cuts the header down to 12 bytes.
        if (padHeader) out.resize(headerSize, 0);
        for (std::uint32_t c : table) put(c, 4);  // blue, green, red, zero
        out.insert(out.end(), rows.begin(), rows.end());
        return out;
    }
};

// Table colours have a zero top byte while decoded pixels are opaque, so expected values get their
// alpha here.
constexpr Pixel px(std::uint32_t rgb) { return 0xFF000000u | rgb; }

Surface decoded(const Dib& dib, int heightOverride = 0) {
    Surface s;
    std::vector<std::uint8_t> b = dib.bytes();
    EXPECT_TRUE(decodeDib(b, s, heightOverride));
    return s;
}

struct DepthCase {
    const char* name;
    Dib dib;
    int overrideRows;
    int w, h;
    PixelVector pixels;  // top-down
    std::size_t unread = 0;     // bytes at the end that the decoder does not need
};

const std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

const DepthCase kDepths[] = {
    // 1 bit, bottom-up, 10 by 2: stored bottom row first, high bit leftmost, rows padded to 4 bytes
    {"1 bit",
     {10, 2, 1, {0x000000, kWhite}, {0xFF, 0xC0, 0, 0, 0x80, 0x40, 0, 0}},
     0,
     10,
     2,
     {px(kWhite), px(0),      px(0),      px(0),      px(0),      px(0),      px(0),
      px(0),      px(0),      px(kWhite), px(kWhite), px(kWhite), px(kWhite), px(kWhite),
      px(kWhite), px(kWhite), px(kWhite), px(kWhite), px(kWhite), px(kWhite)}},
    // 4 bits, top-down, 3 by 2: nibbles 1 2 3 / 3 2 1, high nibble leftmost
    {"4 bit top-down",
     {3, -2, 4, {0, kRed, kGreen, kBlue}, {0x12, 0x30, 0, 0, 0x32, 0x10, 0, 0}, 40, 0, 4},
     0,
     3,
     2,
     {px(kRed), px(kGreen), px(kBlue), px(kBlue), px(kGreen), px(kRed)}},
    // 4 bits, 3 by 1, two colours: the low nibble of the last byte holds no pixel and is not read
    {"4 bit, a row's last byte half used", {3, 1, 4, {kRed, kGreen}, {0x01, 0x1F, 0, 0}, 40, 0, 2}, 0, 3, 1,
     {px(kRed), px(kGreen), px(kGreen)}},
    // 8 bits, bottom-up, 2 by 2, three colours used
    {"8 bit",
     {2, 2, 8, {kRed, kGreen, kBlue}, {2, 1, 0, 0, 0, 1, 0, 0}, 40, 0, 3},
     0,
     2,
     2,
     {px(kRed), px(kGreen), px(kBlue), px(kGreen)}},
    // 24 bits, bottom-up, 2 by 2: blue, green, red per pixel, 6 bytes and 2 of padding a row
    {"24 bit",
     {2, 2, 24, {}, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0}},
     0,
     2,
     2,
     {px(kBlue), px(kGreen), px(0x030201), px(0x060504)}},
    // 32 bits, top-down, 2 by 1, the fourth byte ignored
    {"32 bit",
     {2, -1, 32, {}, {0x10, 0x20, 0x30, 0x99, 0xAA, 0xBB, 0xCC, 0x99}},
     0,
     2,
     1,
     {px(0x302010), px(0xCCBBAA)}},
    // a header larger than 40 bytes puts the colour table after it
    {"long header", {1, 1, 1, {kRed, kGreen}, {0x80, 0, 0, 0}, 108}, 0, 1, 1, {px(kGreen)}},
    // an icon image: the header counts both masks, only the first 2 rows are the picture
    {"icon rows",
     {1, 4, 1, {kRed, kGreen}, {0x00, 0, 0, 0, 0x80, 0, 0, 0, 0x80, 0, 0, 0, 0x80, 0, 0, 0}},
     2,
     1,
     2,
     {px(kGreen), px(kRed)},
     8},
};

TEST(DecodeDib, DepthsAndRowOrders) {
    for (const DepthCase& c : kDepths) {
        Surface s = decoded(c.dib, c.overrideRows);
        EXPECT_EQ(s.width, c.w) << c.name;
        EXPECT_EQ(s.height, c.h) << c.name;
        EXPECT_EQ(s.pixels, c.pixels) << c.name;
    }
}

TEST(DecodeDib, EveryCutShortCopyIsRefused) {
    for (const DepthCase& c : kDepths) {
        std::vector<std::uint8_t> whole = c.dib.bytes();
        for (std::size_t n = 0; n < whole.size(); ++n) {
            std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
            Surface s;
            // A cut may succeed only if it loses nothing but unread bytes. The icon case has 40 +
            // 8 + 16 = 64 bytes with 8 unread, so lengths from 56 up decode; the other cases have
            // none unread and must fail at every cut.
            EXPECT_EQ(decodeDib(cut, s, c.overrideRows), n >= whole.size() - c.unread) << c.name << " cut to " << n;
        }
    }
}

// Two colours at 4 bits, so indexes 0 and 1 are valid and 2 to 15 are not. Each row needs one byte
// and is padded to four.
Dib valid4() { return {2, 2, 4, {kRed, kGreen}, {0x01, 0, 0, 0, 0x10, 0, 0, 0}, 40, 0, 2}; }

TEST(DecodeDib, MalformedHeadersAreRefusedAndLeaveTheSurface) {
    struct Case {
        const char* name;
        void (*spoil)(Dib&);
        int overrideRows;
    };
    const Case cases[] = {
        {"core header", [](Dib& d) { d.headerSize = 12; }, 0},
        {"header past the data",
         [](Dib& d) {
             d.headerSize = 4000;
             d.padHeader = false;
         },
         0},
        {"two planes", [](Dib& d) { d.planes = 2; }, 0},
        {"2 bits", [](Dib& d) { d.bits = 2; }, 0},
        {"16 bits", [](Dib& d) { d.bits = 16; }, 0},
        {"no bits", [](Dib& d) { d.bits = 0; }, 0},
        {"run-length", [](Dib& d) { d.compression = 2; }, 0},
        {"zero width", [](Dib& d) { d.width = 0; }, 0},
        {"negative width", [](Dib& d) { d.width = -2; }, 0},
        {"zero height", [](Dib& d) { d.height = 0; }, 0},
        {"wider than 16 bits", [](Dib& d) { d.width = 40000; }, 0},
        {"most negative height", [](Dib& d) { d.height = INT32_MIN; }, 0},
        {"more colours than the depth", [](Dib& d) { d.used = 17; }, 0},
        {"index past the colours", [](Dib& d) { d.rows[0] = 0x03; }, 0},
        {"index past the colours in a row's last byte",
         [](Dib& d) {
             d.width = 3;
             d.rows[1] = 0x20;
         },
         0},
        {"huge colour count",
         [](Dib& d) {
             d.bits = 24;
             d.used = 0xFFFFFFFFu;
         },
         0},
        {"more rows asked than stored", [](Dib&) {}, 3},
    };
    for (const Case& c : cases) {
        Dib dib = valid4();
        c.spoil(dib);
        Surface s;
        s.resize(1, 1, 0xFF010203u);
        std::vector<std::uint8_t> b = dib.bytes();
        EXPECT_FALSE(decodeDib(b, s, c.overrideRows)) << c.name;
        EXPECT_EQ(s.width, 1) << c.name;
        EXPECT_EQ(s.pixels, PixelVector{0xFF010203u}) << c.name;
    }
    Surface s;
    std::vector<std::uint8_t> b = valid4().bytes();
    EXPECT_TRUE(decodeDib(b, s));
    EXPECT_EQ(s.pixels, (PixelVector{px(kGreen), px(kRed), px(kRed), px(kGreen)}));
}

}  // namespace
