// Writes tiny.bmp (3 by 2 pixels) and tiny.ico (2 by 2 pixels), both 4 bits per pixel with
// a 16-entry colour table, into the folder given, for the resource reader's fixture script.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Buffer = std::vector<std::uint8_t>;

void put16(Buffer& b, std::uint16_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}

void put32(Buffer& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Header, 16 colours and 4-bit rows of one byte each (padded to four).
Buffer dib(std::int32_t width, std::int32_t storedHeight, int rows, bool withMask) {
    Buffer b;
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(width));
    put32(b, static_cast<std::uint32_t>(storedHeight));
    put16(b, 1);
    put16(b, 4);
    for (int i = 0; i < 6; ++i) {
        put32(b, 0);
    }
    for (int i = 0; i < 16; ++i) {
        put32(b, static_cast<std::uint32_t>(i * 0x111111));
    }
    for (int r = 0; r < rows * (withMask ? 2 : 1); ++r) {
        put32(b, r < rows ? 0x0000C2AAu : 0u);
    }
    return b;
}

bool write(const std::string& path, const Buffer& b) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fixture_images <folder>\n");
        return 2;
    }
    std::string dir = argv[1];

    Buffer bmpDib = dib(3, 2, 2, false);
    Buffer bmp = {'B', 'M'};
    put32(bmp, static_cast<std::uint32_t>(14 + bmpDib.size()));
    put32(bmp, 0);
    put32(bmp, 14 + 40 + 64);
    bmp.insert(bmp.end(), bmpDib.begin(), bmpDib.end());

    Buffer iconDib = dib(2, 4, 2, true);  // an icon's height counts the mask as well
    Buffer ico;
    put16(ico, 0);
    put16(ico, 1);
    put16(ico, 1);
    ico.insert(ico.end(), {2, 2, 16, 0});
    put16(ico, 1);
    put16(ico, 4);
    put32(ico, static_cast<std::uint32_t>(iconDib.size()));
    put32(ico, 22);
    ico.insert(ico.end(), iconDib.begin(), iconDib.end());

    return write(dir + "/tiny.bmp", bmp) && write(dir + "/tiny.ico", ico) ? 0 : 1;
}
