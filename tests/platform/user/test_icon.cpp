// Icons from icon groups (the XOR pixels with the AND mask as transparency), and the arrow cursor.
#include "fixture.h"

#include "res/zelkmap_ids.h"

#include <cstring>

using namespace zelk;
using zelk::test::WindowTest;

namespace {

// A 2 x 2 icon, 4 bits per pixel: blue, green / black, white; the top-left pixel masked out.
std::vector<std::uint8_t> tinyIcon() {
    // Builds a tiny icon image in memory and checks how user::decodeIconImage turns its bytes into
    // a surface, then follows the program's own icon from LoadIcon through a window class to the
    // native window. The buffer is a 40-byte header, a 64-byte palette, 8 bytes of XOR rows and 8
    // of AND rows. The decoding tests cut or patch a fresh copy, so a change of layout here shifts
    // the byte counts they use.
    std::vector<std::uint8_t> dib(40);
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(dib.data() + at, &v, 4); };
    put32(0, 40);
    put32(4, 2);
    put32(8, 4);  // twice the height: XOR rows, then AND rows
    dib[12] = 1;
    dib[14] = 4;
    const std::uint8_t vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                     {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                                     {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                     {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (const auto& rgb : vga) dib.insert(dib.end(), {rgb[2], rgb[1], rgb[0], 0});
    // Rows are padded to 4 bytes. At 4 bits a pixel the top row's 0xC2 is index 12, blue, then
    // index 2, green; the bottom row's 0x0F is index 0, black, then index 15, white.
    dib.insert(dib.end(), {0x0F, 0, 0, 0, 0xC2, 0, 0, 0});  // XOR, bottom row first
    // One bit a pixel, high bit first: 0x80 in the top row masks only the pixel at x 0.
    dib.insert(dib.end(), {0x00, 0, 0, 0, 0x80, 0, 0, 0});  // AND, bottom row first
    return dib;
}

TEST(IconImage, MaskedPixelsBecomeTransparentAndTheRestKeepTheirColour) {
    gdi::Surface s;
    ASSERT_TRUE(user::decodeIconImage(tinyIcon(), s));
    ASSERT_EQ(s.width, 2);
    ASSERT_EQ(s.height, 2);
    // Masking clears only the alpha byte: the blue of 0xFF0000FF stays behind as 0x000000FF.
    EXPECT_EQ(s.at(0, 0), 0x000000FFu);
    EXPECT_EQ(s.at(1, 0), 0xFF008000u);
    EXPECT_EQ(s.at(0, 1), 0xFF000000u);
    EXPECT_EQ(s.at(1, 1), 0xFFFFFFFFu);
}

TEST(IconImage, WithoutAMaskItIsOpaque) {
    auto dib = tinyIcon();
    // The last 8 bytes are the two AND rows, so the XOR pixels stay whole.
    dib.resize(dib.size() - 8);
    gdi::Surface s;
    ASSERT_TRUE(user::decodeIconImage(dib, s));
    EXPECT_EQ(s.at(0, 0), 0xFF0000FFu);
}

TEST(IconImage, MalformedDataIsRefused) {
    struct Case {
        const char* what;
        std::size_t cut;  // keep this many bytes (0: all)
        std::int32_t height;
    };
    // 30 bytes end inside the header; 106 leave 2 of the 8 XOR bytes. The stored height covers
    // both halves, so 3 cannot be split evenly.
    for (const Case c : {Case{"cut in the header", 30, 4}, Case{"cut in the pixels", 40 + 64 + 2, 4},
                         Case{"odd stored height", 0, 3}, Case{"negative height", 0, -4}, Case{"no height", 0, 0}}) {
        SCOPED_TRACE(c.what);
        auto dib = tinyIcon();
        std::memcpy(dib.data() + 8, &c.height, 4);
        if (c.cut) dib.resize(c.cut);
        gdi::Surface s;
        EXPECT_FALSE(user::decodeIconImage(dib, s));
    }
}

TEST_F(WindowTest, LoadIconFindsTheProgramsIconOnceAndTheClassIconIsTheWindowsIcon) {
    const HICON icon = LoadIcon(0x0E00, IC_ZELK_MAP);
    ASSERT_NE(icon, 0);
    EXPECT_EQ(LoadIcon(0x0E00, "ic_zelk_map"), icon) << "names compare without regard to case";
    EXPECT_EQ(LoadIcon(0x0E00, "IC_NO_SUCH"), 0);
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(32512)), 0) << "no stock icons";
    const gdi::Surface* pixels = user::iconSurface(icon);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->width, 32);
    EXPECT_EQ(pixels->height, 32);
    int land = 0, other = 0;
    for (const gdi::Pixel p : pixels->pixels) {
        land += p == 0xFF008000u;
        other += p != 0xFF008000u && p != 0xFF0000FFu;
    }
    EXPECT_EQ(other, 0) << "land and sea only, all opaque";
    EXPECT_GT(land, 32 * 32 / 4);

    WNDCLASS wc{};
    wc.lpfnWndProc = test::LoggingProc;
    wc.hIcon = icon;
    wc.lpszClassName = "WITHICON";
    ASSERT_TRUE(RegisterClass(&wc));
    create("WITHICON");
    // Compares pointers: the native window gets the very surface that iconSurface returns for the
    // handle.
    EXPECT_EQ(native.windows.at(0).desc.icon, pixels);
}

TEST(Cursor, OnlyTheStockArrowLoads) {
    EXPECT_NE(LoadCursor(0, IDC_ARROW), 0);
    EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(32513)), 0);
    EXPECT_EQ(LoadCursor(0x0E00, "ARROW"), 0);
}

}  // namespace
