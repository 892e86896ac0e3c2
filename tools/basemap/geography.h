// Land and sea of the map area, from the DCW polygons, and their colours.
#pragma once

#include "canvas.h"
#include "dcw.h"

#include <string>
#include <vector>

namespace zelk::basemap {

enum class Kind {
    Northern,  // the states of the United States
    Western,   // Mexico and Central America
    Island,    // every other country or territory in the map area
};

struct Region {
    Area area;
    Kind kind;
};

// The countries and states drawn on the map: every polygon set with a ring in the map area,
// the United States by its states; sorted by code.
std::vector<Region> loadRegions(const DcwFile& file);

// Which region holds each pixel of the map area, or kSea.
class Ownership {
public:
    static constexpr int kSea = -1;

    Ownership() : owner_(static_cast<std::size_t>(kMapWidth * kMapHeight), kSea) {}
    int at(int x, int y) const { return owner_[static_cast<std::size_t>(y * kMapWidth + x)]; }
    void set(int x, int y, int region) { owner_[static_cast<std::size_t>(y * kMapWidth + x)] = region; }
    bool land(int x, int y) const { return at(x, y) != kSea; }

private:
    std::vector<int> owner_;
};

// A pixel belongs to the region whose polygon holds its centre; an islet too small to hold a
// centre but of at least kIsletArea square pixels keeps the one pixel under its centroid.
inline constexpr double kIsletArea = 0.25;
Ownership rasterize(const std::vector<Region>& regions);

// Paints the map area: sea, land in its two colours, coast and boundary lines, small islands.
void drawGeography(Canvas& canvas, const std::vector<Region>& regions, const Ownership& owners);

// A size x size miniature of the map area's land (dark green) and sea (blue).
Canvas drawIconPicture(const Ownership& owners, int size);

}  // namespace zelk::basemap
