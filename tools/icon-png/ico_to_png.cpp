// ico_to_png <input.ico> <output.png>: the build's step that makes the desktop's icon.
#include "tools/icon-png/icon_png.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <input.ico> <output.png>\n", argc > 0 ? argv[0] : "ico_to_png");
        return 2;
    }
    const std::string error = zelk::iconpng::convertIcoToPng(argv[1], argv[2]);
    if (error.empty()) return 0;
    std::fprintf(stderr, "ico_to_png: %s\n", error.c_str());
    return 1;
}
