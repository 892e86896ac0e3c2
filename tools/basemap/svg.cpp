#include "svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zelk::basemap {

namespace {

constexpr double kSize = kIconSvgSize;
constexpr double kCorner = 24;      // the rounded square's corner radius
constexpr double kTolerance = 0.4;  // how far a simplified coast may stray, in icon units
constexpr double kSmallest = 3.0;   // islets of fewer square units than this are left out

// Katrina 2005 at 00 UTC from 24 to 31 August (NHC's b-deck bal122005.dat), degrees west and north.
constexpr double kTrack[][2] = {{75.7, 23.4}, {77.7, 26.0}, {80.3, 25.9}, {83.3, 24.6},
                                {85.9, 24.8}, {89.2, 27.2}, {89.1, 32.6}, {85.3, 38.6}};

// The map area squeezed into the square, as the 32 x 32 icon squeezes it.
Point toIcon(Point p) { return {p.x * kSize / kMapWidth, p.y * kSize / kMapHeight}; }

Point toIcon(double west, double north) {
    return toIcon({kPixelsPerDegree * (kWestEdge - west), kPixelsPerDegree * (kNorthEdge - north)});
}

// Held to a frame just outside the square: what the square shows of the ring stays the same.
Point clamp(Point p) {
    constexpr double lo = -2, hi = kSize + 2;
    return {std::clamp(p.x, lo, hi), std::clamp(p.y, lo, hi)};
}

double distanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Douglas and Peucker's simplification of points[first..last], keeping both ends.
void simplify(const Ring& points, std::size_t first, std::size_t last, std::vector<bool>& keep) {
    double farthest = 0;
    std::size_t at = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        const double d = distanceToSegment(points[i], points[first], points[last]);
        if (d > farthest) {
            farthest = d;
            at = i;
        }
    }
    if (farthest <= kTolerance) return;
    keep[at] = true;
    simplify(points, first, at, keep);
    simplify(points, at, last, keep);
}

double area(const Ring& ring) {
    double twice = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Point a = ring[i], b = ring[(i + 1) % ring.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    std::string s = text;
    if (s.ends_with(".0")) s.resize(s.size() - 2);
    return s == "-0" ? "0" : s;
}

// One ring as path data: its points in the square, simplified, or nothing when it is too small.
std::string ringPath(const Ring& ring) {
    Ring points;
    for (Point p : ring) {
        const Point q = clamp(toIcon(p));
        if (points.empty() || q.x != points.back().x || q.y != points.back().y) points.push_back(q);
    }
    if (points.size() < 3 || area(points) < kSmallest) return {};
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    simplify(points, 0, points.size() - 1, keep);
    Ring kept;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (keep[i]) kept.push_back(points[i]);
    if (kept.size() < 3 || area(kept) < kSmallest) return {};
    std::string d = "M" + number(kept[0].x) + " " + number(kept[0].y);
    for (std::size_t i = 1; i < kept.size(); ++i) d += "L" + number(kept[i].x) + " " + number(kept[i].y);
    return d + "Z";
}

}  // namespace

std::string drawIconSvg(const std::vector<Region>& regions) {
    std::string land;
    for (const Region& region : regions)
        for (const Ring& ring : region.area.rings) land += ringPath(ring);

    std::string track;
    std::string markers;
    for (const auto& position : kTrack) {
        const Point p = toIcon(position[0], position[1]);
        track += (track.empty() ? "M" : "L") + number(p.x) + " " + number(p.y);
        markers += "<circle cx=\"" + number(p.x) + "\" cy=\"" + number(p.y) + "\" r=\"10\"/>";
    }

    const std::string size = number(kSize);
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<!-- ZELKMAP's desktop icon, drawn by tools/basemap from the Digital Chart of the World: the map's\n"
           "     land and sea, and Katrina 2005's track. Do not edit: `basemap_update` rewrites it. -->\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" + size + "\" viewBox=\"0 0 " +
           size + " " + size + "\">\n";
    svg += "<clipPath id=\"square\"><rect width=\"" + size + "\" height=\"" + size + "\" rx=\"" + number(kCorner) +
           "\"/></clipPath>\n";
    svg += "<g clip-path=\"url(#square)\">\n";
    svg += "<rect width=\"" + size + "\" height=\"" + size + "\" fill=\"#0000ff\"/>\n";
    // The stroke closes the hairlines between neighbouring states and countries.
    svg += "<path fill=\"#008000\" stroke=\"#008000\" stroke-width=\"0.8\" stroke-linejoin=\"round\" d=\"" + land +
           "\"/>\n";
    svg += "</g>\n";
    svg += "<path fill=\"none\" stroke=\"#000000\" stroke-width=\"18\" stroke-linejoin=\"round\" stroke-linecap=\"round\" d=\"" +
           track + "\"/>\n";
    svg += "<path fill=\"none\" stroke=\"#00ffff\" stroke-width=\"10\" stroke-linejoin=\"round\" stroke-linecap=\"round\" d=\"" +
           track + "\"/>\n";
    svg += "<g fill=\"#00ffff\" stroke=\"#000000\" stroke-width=\"3\">" + markers + "</g>\n";
    svg += "</svg>\n";
    return svg;
}

}  // namespace zelk::basemap
