/*
 * Assigns each pixel of the map area to a region or the sea and colours it accordingly.
 * loadRegions picks the polygon sets that touch the map, rasterize scan-converts their rings into
 * an Ownership grid, and Painter derives fills, coasts and borders from that grid. Ownership
 * stores indices into the region vector, so rasterize and drawGeography must get the same vector
 * in the same order. drawGeography repaints the whole map area, so grid lines have to be drawn
 * after it.
 */
#include "geography.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace zelk::basemap {

namespace {

constexpr std::array<const char*, 6> kWesternCodes{"BZ", "GT", "HN", "MX", "NI", "SV"};

// Land is never drawn in the last column of the map area, which stays sea.
constexpr int kLastLandX = kMapLastX - 1;

bool isState(const std::string& code) { return code.size() == 4 && code.starts_with("US"); }
// The bare US is refused because its states stand in for it.
bool isCountry(const std::string& code) { return code.size() == 2 && code != "US"; }

Kind kindOf(const std::string& code) {
    if (isState(code)) return Kind::Northern;
    const bool western = std::find(kWesternCodes.begin(), kWesternCodes.end(), code) != kWesternCodes.end();
    return western ? Kind::Western : Kind::Island;
}

bool overlapsMap(double left, double top, double right, double bottom) {
    return right >= 0 && left <= kMapWidth && bottom >= 0 && top <= kMapHeight;
}

bool overlapsMap(const Ring& ring) {
    auto [minX, maxX] = std::minmax_element(ring.begin(), ring.end(), [](Point a, Point b) { return a.x < b.x; });
    auto [minY, maxY] = std::minmax_element(ring.begin(), ring.end(), [](Point a, Point b) { return a.y < b.y; });
    return overlapsMap(minX->x, minY->y, maxX->x, maxY->y);
}

// Twice the signed area and the centroid, by the shoelace formula.
struct Moments {
    double area2 = 0;
    Point centroid{0, 0};
};

Moments moments(const Ring& ring) {
    Moments m;
    double cx = 0, cy = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Point a = ring[i];
        // The last point joins the first; a ring that repeats its first point at the end just adds
        // a zero cross product.
        const Point b = ring[(i + 1) % ring.size()];
        const double cross = a.x * b.y - b.x * a.y;
        m.area2 += cross;
        cx += (a.x + b.x) * cross;
        cy += (a.y + b.y) * cross;
    }
    // The centroid is the sum over six times the signed area, hence 3 x area2; the sign cancels,
    // so the ring's direction does not matter. A ring of zero area keeps (0, 0), which keepIslet
    // never uses because it rejects the ring by area first.
    if (m.area2 != 0) m.centroid = {cx / (3 * m.area2), cy / (3 * m.area2)};
    return m;
}

// Crossings of the ring's edges with each row's centre line, row by row.
std::vector<std::vector<double>> crossings(const Ring& ring) {
    std::vector<std::vector<double>> rows(kMapHeight);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Point a = ring[i];
        const Point b = ring[(i + 1) % ring.size()];
        // Candidate rows only: an edge from y = 2.2 to 4.5 gives rows 2 to 4, and the test on the
        // centre then drops row 4.
        const int first = std::max(0, static_cast<int>(std::ceil(std::min(a.y, b.y) - 0.5)));
        const int last = std::min(kMapLastY, static_cast<int>(std::ceil(std::max(a.y, b.y) - 0.5)));
        for (int y = first; y <= last; ++y) {
            const double centre = y + 0.5;
            // The half-open test counts a vertex lying exactly on a centre line once where the
            // ring passes through it, so crossings pair up. It also skips level edges, which would
            // divide by zero below.
            if ((a.y <= centre) == (b.y <= centre)) continue;
            rows[static_cast<std::size_t>(y)].push_back(a.x + (centre - a.y) * (b.x - a.x) / (b.y - a.y));
        }
    }
    return rows;
}

// Gives the region every pixel whose centre lies inside the ring; returns how many it got.
int fillRing(const Ring& ring, int region, Ownership& owners) {
    int claimed = 0;
    auto rows = crossings(ring);
    for (int y = 0; y < kMapHeight; ++y) {
        auto& xs = rows[static_cast<std::size_t>(y)];
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Half-open again: a span from 2.3 to 5.5 takes pixels 2 to 4 and a neighbour starting
            // at 5.5 begins with 5, so a shared edge leaves neither gap nor overlap.
            const int from = std::max(0, static_cast<int>(std::ceil(xs[i] - 0.5)));
            const int to = std::min(kLastLandX, static_cast<int>(std::ceil(xs[i + 1] - 0.5)) - 1);
            for (int x = from; x <= to; ++x, ++claimed) owners.set(x, y, region);
        }
    }
    return claimed;
}

void keepIslet(const Ring& ring, int region, Ownership& owners) {
    const Moments m = moments(ring);
    // An islet of 0.6 x 0.5 pixels, area 0.3, stays; one of 0.4 x 0.5, area 0.2, is dropped.
    if (std::abs(m.area2) / 2 < kIsletArea) return;
    // A plain cast would round a centroid at -0.3 to 0 and pull an islet outside the map onto its
    // edge.
    const int x = static_cast<int>(std::floor(m.centroid.x));
    const int y = static_cast<int>(std::floor(m.centroid.y));
    if (x < 0 || x > kLastLandX || y < 0 || y > kMapLastY || owners.land(x, y)) return;
    owners.set(x, y, region);
}

// 4-connected pieces of land, numbered in scan order; kSea for sea pixels.
struct Pieces {
    std::vector<int> piece;
    std::vector<int> sizes;
    int at(int x, int y) const { return piece[static_cast<std::size_t>(y * kMapWidth + x)]; }
    int largest() const { return static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin()); }
};

constexpr std::array<std::array<int, 2>, 4> kNeighbours{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

bool inMap(int x, int y) { return x >= 0 && x <= kMapLastX && y >= 0 && y <= kMapLastY; }

void flood(Pieces& p, const Ownership& owners, int x0, int y0) {
    const int id = static_cast<int>(p.sizes.size());
    p.sizes.push_back(0);
    std::vector<std::array<int, 2>> stack{{x0, y0}};
    // Pixels are numbered when pushed, not when popped, so each enters the stack once and is
    // counted once.
    p.piece[static_cast<std::size_t>(y0 * kMapWidth + x0)] = id;
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        ++p.sizes.back();
        for (const auto& [dx, dy] : kNeighbours) {
            const int nx = x + dx, ny = y + dy;
            if (!inMap(nx, ny) || !owners.land(nx, ny) || p.at(nx, ny) != Ownership::kSea) continue;
            p.piece[static_cast<std::size_t>(ny * kMapWidth + nx)] = id;
            stack.push_back({nx, ny});
        }
    }
}

Pieces findPieces(const Ownership& owners) {
    // kSea here also means not yet visited, so it has to be read together with the land test.
    Pieces p{std::vector<int>(static_cast<std::size_t>(kMapWidth * kMapHeight), Ownership::kSea), {}};
    for (int y = 0; y < kMapHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x)
            if (owners.land(x, y) && p.at(x, y) == Ownership::kSea) flood(p, owners, x, y);
    return p;
}

// Has to match the lines of drawFrameAndGrid in layout.cpp, which cover these pixels.
bool onGridOrFrame(int x, int y) {
    if (x == 0 || y == 0) return true;
    for (int k = 1; k <= 39; ++k)
        if (meridianX(k) == x) return true;
    for (int k = 1; k <= 25; ++k)
        if (parallelY(k) == y) return true;
    return false;
}

class Painter {
public:
    Painter(Canvas& canvas, const std::vector<Region>& regions, const Ownership& owners)
        : canvas_(canvas), regions_(regions), owners_(owners), pieces_(findPieces(owners)) {}

    void paint() {
        for (int y = 0; y < kMapHeight; ++y)
            for (int x = 0; x < kMapWidth; ++x)
                canvas_.set(x, y, owners_.land(x, y) ? landColour(x, y) : std::uint8_t{kBlue});
        // Reads back the colours set above, so it has to come last.
        markSmallIslands();
    }

private:
    // The mainland is simply the largest connected piece of land.
    bool mainland(int x, int y) const { return pieces_.at(x, y) == pieces_.largest(); }

    // Mexico and Central America are light grey on the mainland; their islands go with the islands.
    std::uint8_t fillColour(int x, int y) const {
        const bool western = regions_[static_cast<std::size_t>(owners_.at(x, y))].kind == Kind::Western;
        return western && mainland(x, y) ? kLightGrey : kDarkGreen;
    }

    // Borders between the light-grey countries and across Hispaniola are magenta, all others black.
    bool magentaBorder(int a, int b) const {
        const Region& ra = regions_[static_cast<std::size_t>(a)];
        const Region& rb = regions_[static_cast<std::size_t>(b)];
        if (ra.kind == Kind::Western && rb.kind == Kind::Western) return true;
        const auto hispaniola = [](const std::string& code) { return code == "HT" || code == "DO"; };
        return hispaniola(ra.area.code) && hispaniola(rb.area.code);
    }

    // A land pixel beside the sea is coast; of two unlike neighbours the left or upper one is border.
    std::uint8_t landColour(int x, int y) const {
        // Neighbours outside the map are ignored, so land cut off by the map's edge gets no coast
        // there. The last column is sea, however, so land in column 548 turns black.
        const int here = owners_.at(x, y);
        for (const auto& [dx, dy] : kNeighbours)
            if (inMap(x + dx, y + dy) && !owners_.land(x + dx, y + dy)) return kBlack;
        bool border = false;
        // Looking only right and down keeps borders one pixel wide. The coast test has passed, so
        // both neighbours inside the map are land and their owners are valid region indices. Black
        // wins where one neighbour asks for black and the other for magenta.
        for (const auto& [dx, dy] : {std::array<int, 2>{1, 0}, std::array<int, 2>{0, 1}}) {
            if (!inMap(x + dx, y + dy)) continue;
            const int there = owners_.at(x + dx, y + dy);
            if (there == here) continue;
            if (!magentaBorder(here, there)) return kBlack;
            border = true;
        }
        return border ? std::uint8_t{kMagenta} : fillColour(x, y);
    }

    // An island whose fill comes to a pixel or two shows it in bright green.
    void markSmallIslands() {
        // Collects, piece by piece, the dark-green pixels that no grid line covers. A 4 x 3 island
        // of one region, clear of the lines, has two inside its coast and turns bright; a 5 x 3
        // one has three and stays dark. A one-pixel island is all coast and stays black.
        std::vector<std::vector<std::array<int, 2>>> fills(pieces_.sizes.size());
        for (int y = 0; y < kMapHeight; ++y)
            for (int x = 0; x < kMapWidth; ++x)
                if (owners_.land(x, y) && !mainland(x, y) && canvas_.at(x, y) == kDarkGreen && !onGridOrFrame(x, y))
                    fills[static_cast<std::size_t>(pieces_.at(x, y))].push_back({x, y});
        for (const auto& fill : fills)
            if (fill.size() <= 2)
                for (const auto& [x, y] : fill) canvas_.set(x, y, kGreen);
    }

    Canvas& canvas_;
    const std::vector<Region>& regions_;
    const Ownership& owners_;
    Pieces pieces_;
};

}  // namespace

std::vector<Region> loadRegions(const DcwFile& file) {
    std::vector<Region> regions;
    for (const std::string& code : file.codes()) {
        if (!isState(code) && !isCountry(code)) continue;
        // The box comes from attributes, so the coordinates of far-off places are not read.
        const DcwFile::Box box = file.bounds(code);
        if (!overlapsMap(box.left, box.top, box.right, box.bottom)) continue;
        Area area = file.area(code);
        // The size test must come first, since overlapsMap dereferences iterators and needs a
        // point.
        std::erase_if(area.rings, [](const Ring& ring) { return ring.size() < 3 || !overlapsMap(ring); });
        if (!area.rings.empty()) regions.push_back({std::move(area), kindOf(code)});
    }
    return regions;
}

Ownership rasterize(const std::vector<Region>& regions) {
    Ownership owners;
    // Where rings overlap, the later region wins, except that an islet does not take a pixel
    // already owned.
    for (std::size_t r = 0; r < regions.size(); ++r)
        for (const Ring& ring : regions[r].area.rings)
            if (fillRing(ring, static_cast<int>(r), owners) == 0) keepIslet(ring, static_cast<int>(r), owners);
    return owners;
}

void drawGeography(Canvas& canvas, const std::vector<Region>& regions, const Ownership& owners) {
    Painter(canvas, regions, owners).paint();
}

Canvas drawIconPicture(const Ownership& owners, int size) {
    Canvas icon(size, size, kBlue);
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            // Integer block edges tile the map without gaps: at size 32 the first block is 17 x 11
            // pixels, 187 in all, and needs 94 of land. The size must not exceed kMapHeight, or
            // some blocks are empty and 0 >= 0 paints them as land.
            int land = 0, all = 0;
            for (int y = j * kMapHeight / size; y < (j + 1) * kMapHeight / size; ++y)
                for (int x = i * kMapWidth / size; x < (i + 1) * kMapWidth / size; ++x, ++all)
                    land += owners.land(x, y);
            if (2 * land >= all) icon.set(i, j, kDarkGreen);
        }
    return icon;
}

}  // namespace zelk::basemap
