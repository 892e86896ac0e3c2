/*
 * Checks convertIcoToPng by giving it icon files and reading the resulting PNG back through Qt.
 * Test icons are built in memory: icoBytes lays out the directory and takes the image bodies from
 * imageBytes, and the fixture writes the result into a scratch directory. Each built image is
 * filled with a single colour, so the colour read back tells which image was converted. The
 * program's own icon is compared pixel by pixel with the surface behind loadIcon, and inputs that
 * fail must leave an earlier PNG unchanged.
 */
#include "tools/icon-png/icon_png.h"

#include "platform.h"
#include "platform/user/icon.h"
#include "res/zelkmap_ids.h"

#include <gtest/gtest.h>
#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zelk::iconpng::convertIcoToPng;

struct IconImage {
    int size;
    int bitCount;          // 8 (one palette colour) or 32
    std::uint32_t colour;  // 0xAARRGGBB
};

void put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// One image of an icon file: header, palette, pixels in one colour, an AND mask of zeros.
std::vector<std::uint8_t> imageBytes(const IconImage& im) {
    std::vector<std::uint8_t> b;
    // The height field is twice the size because it counts the mask rows together with the colour
    // rows.
    for (std::uint32_t v : {40u, std::uint32_t(im.size), std::uint32_t(2 * im.size)}) put32(b, v);
    put16(b, 1);
    put16(b, im.bitCount);
    for (int i = 0; i < 6; ++i) put32(b, 0);
    if (im.bitCount == 8) {
        put32(b, im.colour & 0xFFFFFF);
        for (int i = 1; i < 256; ++i) put32(b, 0);
    }
    // Rows are written without padding, so the size must be a multiple of 4 for 8-bit images;
    // 32-bit rows end on four bytes at any size.
    for (int i = 0; i < im.size * im.size; ++i)
        if (im.bitCount == 8)
            b.push_back(0);
        else
            put32(b, im.colour);
    // A mask row has one bit per pixel, rounded up to whole 32-bit words: 4 bytes for sizes 16 and
    // 32, 8 bytes for 48.
    const int maskRow = (im.size + 31) / 32 * 4;
    b.insert(b.end(), static_cast<std::size_t>(maskRow * im.size), 0);
    return b;
}

std::vector<std::uint8_t> icoBytes(const std::vector<IconImage>& images) {
    std::vector<std::uint8_t> b;
    put16(b, 0);
    put16(b, 1);
    put16(b, images.size());
    // Bodies start after the 6-byte header and one 16-byte entry per image. For a 16 and a 32
    // pixel image of 32 bits the offsets are 38 and 38 + 1128 = 1166.
    std::uint32_t offset = 6 + 16 * images.size();
    std::vector<std::vector<std::uint8_t>> bodies;
    for (const IconImage& im : images) {
        bodies.push_back(imageBytes(im));
        b.push_back(im.size);
        b.push_back(im.size);
        b.push_back(0);
        b.push_back(0);
        put16(b, 1);
        put16(b, im.bitCount);
        put32(b, bodies.back().size());
        put32(b, offset);
        offset += bodies.back().size();
    }
    for (const auto& body : bodies) b.insert(b.end(), body.begin(), body.end());
    return b;
}

class IconPng : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time apart. dir must stay declared
    // before png, whose initializer reads it.
    fs::path dir = fs::temp_directory_path() / ("zelk-icon-png-" + std::to_string(::getpid()));
    fs::path png = dir / "zelkmap.png";

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    fs::path writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const fs::path p = dir / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the converter opens the path.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return p;
    }
};

TEST_F(IconPng, ProgramIconGivesThePixelsTheWindowShows) {
    const char* root = std::getenv("ZELK_SOURCE_DIR");
    ASSERT_NE(root, nullptr) << "ZELK_SOURCE_DIR names the source tree";
    ASSERT_EQ(convertIcoToPng(fs::path(root) / "res" / "ZELKMAP.ico", png), "");

    const QImage image(QString::fromStdString(png.string()), "png");
    ASSERT_EQ(image.size(), QSize(32, 32));
    const zelk::gdi::Surface* window = zelk::user::iconSurface(zelk::user::loadIcon(IC_ZELK_MAP));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->width, 32);
    ASSERT_EQ(window->height, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << x << "," << y;
            ASSERT_EQ(image.pixel(x, y), window->at(x, y)) << x << "," << y;
        }
}

TEST_F(IconPng, TakesTheFirst32By32Image) {
    struct Case {
        const char* what;
        std::vector<IconImage> images;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"16 before 32", {{16, 32, 0xFFFF0000}, {32, 32, 0xFF00FF00}}, 0xFF00FF00},
        {"48 before 32", {{48, 32, 0xFFFF0000}, {32, 32, 0xFF0000FF}}, 0xFF0000FF},
        {"two of 32, 8 bits first", {{32, 8, 0xFFFF0000}, {32, 32, 0xFF00FF00}}, 0xFFFF0000},
        {"two of 32, 32 bits first", {{32, 32, 0xFF00FF00}, {32, 8, 0xFFFF0000}}, 0xFF00FF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a conversion that wrote nothing could pass on the PNG of the previous
        // case.
        fs::remove(png);
        ASSERT_EQ(convertIcoToPng(writeFile("in.ico", icoBytes(c.images)), png), "");
        const QImage image(QString::fromStdString(png.string()), "png");
        ASSERT_EQ(image.size(), QSize(32, 32));
        EXPECT_EQ(image.pixel(0, 0), c.expected);
        EXPECT_EQ(image.pixel(31, 31), c.expected);
    }
}

TEST_F(IconPng, FailureLeavesTheOutputAsItWas) {
    const std::vector<std::uint8_t> before = {'o', 'l', 'd'};
    struct Case {
        const char* what;
        fs::path input;
    };
    const Case cases[] = {
        {"missing file", dir / "missing.ico"},
        {"not an icon", writeFile("text.ico", {'h', 'e', 'l', 'l', 'o', '\n'})},
        {"no 32 by 32 image", writeFile("small.ico", icoBytes({{16, 32, 0xFFFF0000}, {48, 32, 0xFF00FF00}}))},
        {"cut short",
         [&] {
             // The whole file would be 4286 bytes. The first 200 keep the directory and the image
             // header intact and end 138 bytes into the pixels.
             std::vector<std::uint8_t> b = icoBytes({{32, 32, 0xFF00FF00}});
             b.resize(200);
             return writeFile("short.ico", b);
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This is the same path as png, so each case starts with known content in the output.
        writeFile("zelkmap.png", before);
        EXPECT_NE(convertIcoToPng(c.input, png), "");
        std::ifstream in(png, std::ios::binary);
        const std::vector<std::uint8_t> after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(after, before);
    }
}

}  // namespace
