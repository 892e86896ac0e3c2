// Where a label goes beside its marker: across the track's motion first, on its right-hand side,
// then the other places; a place over a marker, a label or the margins only when none is free,
// and then never over another label where one is free of labels.
#include "map/labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

RECT box(int left, int top, int right, int bottom) {
    return RECT{static_cast<short>(left), static_cast<short>(top), static_cast<short>(right),
                static_cast<short>(bottom)};
}

RECT markerAt(POINT pt) { return box(pt.x - 5, pt.y - 5, pt.x + 6, pt.y + 6); }

LABELPLACE label(POINT pt, int dx, int dy) {
    LABELPLACE l{};
    l.pt = pt;
    l.nReach = 5;
    l.nWidth = 12;
    l.nHeight = 11;
    l.dxMotion = dx;
    l.dyMotion = dy;
    return l;
}

// Which side of its point a label's cell lies on: "above", "right", "below right"...
std::string side(const LABELPLACE& l) {
    std::string v = l.rc.bottom <= l.pt.y - 5 ? "above" : l.rc.top > l.pt.y + 5 ? "below" : "";
    std::string h = l.rc.left > l.pt.x + 5 ? "right" : l.rc.right <= l.pt.x - 5 ? "left" : "";
    return v.empty() ? h : h.empty() ? v : v + " " + h;
}

TEST(PlaceLabels, AcrossTheMotionOnItsRightHandSideFirstThenTheNextFreePlace) {
    const RECT area = box(0, 0, 200, 150);
    const POINT pt{100, 75};
    struct Case {
        const char* what;
        int dx, dy;
        std::vector<POINT> others;  // other markers
        const char* side;
    };
    const Case cases[] = {
        {"westward: north of the track", -20, 0, {}, "above"},
        {"northward: east of it", 0, -20, {}, "right"},
        {"eastward: south of it", 20, 0, {}, "below"},
        {"not moving: right", 0, 0, {}, "right"},
        {"westward with a marker above: below", -20, 0, {{100, 58}}, "below"},
        {"westward, above and below taken: a corner", -20, 0, {{100, 58}, {100, 92}}, "above right"},
    };
    for (const Case& c : cases) {
        std::vector<RECT> markers{markerAt(pt)};
        for (POINT o : c.others) markers.push_back(markerAt(o));
        LABELPLACE l = label(pt, c.dx, c.dy);
        PlaceLabels(&area, markers.data(), static_cast<int>(markers.size()), &l, 1);
        EXPECT_EQ(side(l), c.side) << c.what;
        for (const RECT& m : markers) EXPECT_FALSE(BoxesMeet(&l.rc, &m)) << c.what;
    }
}

TEST(PlaceLabels, TheMarginsAndOtherLabelsAreKeptClearAndAFullRingCoversTheFewest) {
    // a position by the map area's right edge: its label goes inside, not over the margin
    const RECT area = box(0, 0, 200, 150);
    LABELPLACE edge = label(POINT{195, 75}, 0, -20);
    const RECT edgeMarker = markerAt(edge.pt);
    PlaceLabels(&area, &edgeMarker, 1, &edge, 1);
    EXPECT_LE(edge.rc.right, 200);
    EXPECT_EQ(side(edge), "left");

    // two positions whose best places meet: the second takes another
    const POINT a{60, 75}, b{60, 95};
    const RECT markers[] = {markerAt(a), markerAt(b)};
    LABELPLACE two[] = {label(a, 20, 0), label(b, -20, 0)};  // below a, above b: the same room
    PlaceLabels(&area, markers, 2, two, 2);
    EXPECT_FALSE(BoxesMeet(&two[0].rc, &two[1].rc));

    // a marker on every side: no free place, so the one covering the fewest marker pixels, and
    // never the place the first label took
    const POINT c{100, 75};
    std::vector<RECT> ring{markerAt(c)};
    for (int dy = -14; dy <= 14; dy += 14)
        for (int dx = -18; dx <= 18; dx += 18)
            if (dx || dy) ring.push_back(markerAt(POINT{static_cast<short>(c.x + dx), static_cast<short>(c.y + dy)}));
    ring.push_back(box(80, 50, 92, 61));  // a gap above left is only half covered
    LABELPLACE crowded[] = {label(c, 0, 0), label(c, 0, 0)};
    PlaceLabels(&area, ring.data(), static_cast<int>(ring.size()), crowded, 2);
    EXPECT_FALSE(BoxesMeet(&crowded[0].rc, &crowded[1].rc));
    EXPECT_TRUE(crowded[0].rc.left >= 0 && crowded[0].rc.right <= 200);
}

TEST(LegendCorner, TheCornerCoveringFewestAndLowerRightOnATie) {
    const RECT area = box(0, 0, 200, 150);
    RECT lr, ll;
    CornerBox(&area, CORNER_LOWER_RIGHT, 4, 50, 40, &lr);
    CornerBox(&area, CORNER_LOWER_LEFT, 4, 50, 40, &ll);
    EXPECT_EQ(lr.right, 196);
    EXPECT_EQ(lr.bottom, 146);
    EXPECT_EQ(ll.left, 4);
    const RECT none[] = {box(90, 70, 100, 80)};
    EXPECT_EQ(LeastCoveredCorner(&area, 4, 50, 40, none, 1), CORNER_LOWER_RIGHT);
    const RECT lowerTwo[] = {box(170, 130, 180, 140), box(10, 130, 20, 140), box(170, 10, 180, 20)};
    EXPECT_EQ(LeastCoveredCorner(&area, 4, 50, 40, lowerTwo, 3), CORNER_UPPER_LEFT);
}

}  // namespace
