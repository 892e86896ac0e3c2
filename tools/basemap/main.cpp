// basemap DCW_FILE BITMAP_OUT ICON_OUT SVG_OUT: draws the base map, the program icon and the desktop's
// scalable icon from gmt-dcw.
#include "dcw.h"
#include "encode.h"
#include "geography.h"
#include "layout.h"
#include "svg.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

namespace {

// Opening with trunc replaces a file already at the path. One test after the write is enough for
// both steps: a failed open leaves the stream failed too, and the write then does nothing.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zelk::basemap;
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s DCW_FILE BITMAP_OUT ICON_OUT SVG_OUT\n", argv[0]);
        return 2;
    }
    try {
        const DcwFile dcw(argv[1]);
        const std::vector<Region> regions = loadRegions(dcw);
        // The pixel owners refer to this list of regions, so drawGeography must get the two
        // together.
        const Ownership owners = rasterize(regions);
        Canvas map(kWidth, kHeight, kBlue);
        drawGeography(map, regions, owners);
        drawLayout(map);
        writeFile(argv[2], encodeBitmap(map));
        writeFile(argv[3], encodeIcon(drawIconPicture(owners, 32)));
        // The SVG is built from the polygons, not from the pixel owners, so it needs only the
        // regions.
        const std::string svg = drawIconSvg(regions);
        writeFile(argv[4], std::vector<std::uint8_t>(svg.begin(), svg.end()));
    } catch (const std::exception& e) {
        // Outputs written before the failure stay on disk.
        std::fprintf(stderr, "basemap: %s\n", e.what());
        return 1;
    }
    return 0;
}
