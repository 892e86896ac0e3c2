// The cone of uncertainty and the wind field as pixels of the map area.
#include "map/cone.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <utility>

namespace {

// A client area whose map area is W by H: the margins are 2.4 % of the width and 4.5 % of the height.
RECT clientFor(int nWidth, int nHeight) {
    for (short w = (short)nWidth; w < nWidth + 40; ++w)
        for (short h = (short)nHeight; h < nHeight + 40; ++h) {
            RECT rc{0, 0, w, h};
            int mw, mh;
            MapArea(&rc, &mw, &mh);
            if (mw == nWidth && mh == nHeight) return rc;
        }
    ADD_FAILURE() << "no client area gives " << nWidth << " by " << nHeight;
    return RECT{0, 0, 0, 0};
}

FORECAST advisory(const char* szId, float fLon, float fLat) {
    FORECAST f;
    std::memset(&f, 0, sizeof f);
    f.bHeld = TRUE;
    std::strcpy(f.szId, szId);
    f.tmAdvisory = UTCTIME{2023, 9, 11, 3, 0};
    f.nAdvisoryHour = 3;
    f.fLon = fLon, f.fLat = fLat;
    std::memset(f.anRadii, 0xff, sizeof f.anRadii);
    return f;
}

void addPoint(FORECAST& f, int nHour, float fLon, float fLat) {
    FORECASTPOINT& p = f.aPoint[f.nPoints++];
    std::memset(&p, 0, sizeof p);
    p.nHour = nHour;
    p.fLon = fLon, p.fLat = fLat;
    p.nWind = 100;
}

// What the runs made last set: pixel -> kind, the later run over the earlier as the paint pass draws them.
std::map<std::pair<int, int>, int> pixelsOfRuns() {
    const MAPRUN* pRuns;
    int n = ForecastRuns(&pRuns);
    std::map<std::pair<int, int>, int> pixels;
    for (int i = 0; i < n; ++i) {
        const MAPRUN& r = pRuns[i];
        bool bHalf = r.nKind != RUN_CONE_EDGE;
        for (int x = r.x0; x <= r.x1; ++x)
            if (!bHalf || (x + r.y) % 2 == 0) pixels[{x, r.y}] = r.nKind;
    }
    return pixels;
}

TEST(ConeRadius, TheSeasonsTableLinearBetweenHoursAndKeptPastItsEnds) {
    struct Case {
        int nYear;
        float fHour, fRadius;
    } aCase[] = {
        {2023, 12, 26},  {2023, 120, 205}, {2024, 24, 41},  {2024, 30, 48},  {2025, 84, 121},
        {2026, 72, 95},  {2026, 130, 200}, {2019, 48, 67},  {2031, 96, 134}, {2024, 6, 26},
    };
    for (const Case& c : aCase)
        EXPECT_FLOAT_EQ(ConeRadius(c.nYear, c.fHour), c.fRadius) << c.nYear << " at " << c.fHour << " h";
    EXPECT_EQ(ConeYear(2020), 2023);
    EXPECT_EQ(ConeYear(2024), 2024);
    EXPECT_EQ(ConeYear(2040), 2026);
}

// A stationary storm: the union is its 12 h circle, 26 n mi (2023). At 400 by 260 a pixel is 0.1
// degree, so the circle reaches 4.33 pixels north and south and 4.33 / cos 27.05 = 4.87 east and west.
TEST(Cone, APixelJustInsideAndJustOutsideAKnownCircle) {
    FORECAST f = advisory("AL132023", 80.05f, 27.05f);  // the centre of pixel (199, 129)
    addPoint(f, 12, 80.05f, 27.05f);
    struct Case {
        int dx, dy;
        BOOL bInside;
    } aCase[] = {
        {0, 0, TRUE},  {0, -4, TRUE}, {0, -5, FALSE}, {0, 4, TRUE},  {0, 5, FALSE},
        {4, 0, TRUE},  {-4, 0, TRUE}, {5, 0, FALSE},  {-5, 0, FALSE}, {3, 3, TRUE}, {4, 3, FALSE},
    };
    for (const Case& c : aCase)
        EXPECT_EQ(InCone(&f, 400, 260, 199 + c.dx, 129 + c.dy), c.bInside) << c.dx << ", " << c.dy;
}

// The runs are the definition: every inside pixel with x + y even, and every inside pixel with an
// outside one beside it, above or below; nothing else.
TEST(Cone, RunsSetTheHalfCoverAndTheBoundaryOfTheUnion) {
    FORECAST f = advisory("AL132023", 62.2f, 22.6f);  // Lee 23, its forecast in part
    addPoint(f, 12, 63.1f, 23.1f);
    addPoint(f, 24, 64.4f, 23.6f);
    addPoint(f, 48, 66.4f, 24.6f);
    addPoint(f, 72, 67.7f, 26.5f);
    addPoint(f, 96, 67.9f, 30.2f);
    addPoint(f, 120, 67.0f, 35.5f);
    const int W = 300, H = 200;
    RECT rc = clientFor(W, H);
    ASSERT_TRUE(MakeForecastRuns(&f, &rc, FALSE));
    auto pixels = pixelsOfRuns();
    int nInside = 0, nEdge = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            bool bIn = InCone(&f, W, H, x, y);
            bool bEdge = bIn && (!InCone(&f, W, H, x - 1, y) || !InCone(&f, W, H, x + 1, y) ||
                                 !InCone(&f, W, H, x, y - 1) || !InCone(&f, W, H, x, y + 1));
            auto it = pixels.find({x, y});
            int nWant = bEdge ? RUN_CONE_EDGE : (bIn && (x + y) % 2 == 0) ? RUN_CONE : -1;
            int nGot = it == pixels.end() ? -1 : it->second;
            ASSERT_EQ(nGot, nWant) << "pixel " << x << ", " << y;
            nInside += bIn, nEdge += bEdge;
        }
    EXPECT_GT(nInside, 1000) << "a five-day cone covers a good part of the map";
    EXPECT_GT(nEdge, 100);
}

// Between 12 and 24 h the storm moves 2 degrees west: the circle at 18 h, half way, covers the
// pixel between them; a pixel as far off the line as the circles reach is outside.
TEST(Cone, TheUnionFillsTheWayBetweenTwoPoints) {
    FORECAST f = advisory("AL052024", 70.05f, 25.05f);
    addPoint(f, 12, 70.05f, 25.05f);
    addPoint(f, 24, 72.05f, 25.05f);
    const int W = 400, H = 260;  // 0.1 degree a pixel: 70.05 W is x 299, 25.05 N is y 149
    EXPECT_TRUE(InCone(&f, W, H, 289, 149 - 4)) << "71.05 W, 0.4 degree north of the line";
    EXPECT_FALSE(InCone(&f, W, H, 289, 149 - 8));
    EXPECT_TRUE(InCone(&f, W, H, 279, 149));
    EXPECT_FALSE(InCone(&f, W, H, 279 - 10, 149)) << "beyond the 24 h circle";
}

TEST(Cone, NoneOutsideTheAtlanticNorWithoutAForecast) {
    FORECAST f = advisory("EP112021", 75.0f, 25.0f);
    addPoint(f, 12, 76.0f, 26.0f);
    RECT rc = clientFor(300, 200);
    ASSERT_TRUE(MakeForecastRuns(&f, &rc, FALSE));
    EXPECT_TRUE(pixelsOfRuns().empty()) << "an EP forecast has no cone";
    f.bHeld = FALSE;
    std::strcpy(f.szId, "AL112021");
    ASSERT_TRUE(MakeForecastRuns(&f, &rc, TRUE));
    EXPECT_TRUE(pixelsOfRuns().empty());
}

// Radii of 60, 30 and 12 n mi to the NE, none to the SW (0), 34 kt only to the NW: at 0.1 degree a
// pixel the rings sit 2, 5 and 10 pixels out; the 64 kt fill lies over the 50 and 34.
TEST(WindField, QuadrantsNestStrongestOnTopAndAZeroQuadrantIsNotDrawn) {
    FORECAST f = advisory("EP012024", 80.05f, 27.05f);  // no cone: the wind field alone
    short anRadii[RADII_THRESHOLDS][RADII_QUADRANTS] = {{12, 12, 0, -1}, {30, 30, 0, -1}, {60, 60, 0, 60}};
    std::memcpy(f.anRadii, anRadii, sizeof anRadii);
    RECT rc = clientFor(400, 260);
    ASSERT_TRUE(MakeForecastRuns(&f, &rc, TRUE));
    auto pixels = pixelsOfRuns();
    auto kind = [&](int dx, int dy) {
        auto it = pixels.find({199 + dx, 129 + dy});
        return it == pixels.end() ? -1 : it->second;
    };
    // NE: east is +x, north -y; (dx + dy) even keeps each on the half cover
    EXPECT_EQ(kind(1, -1), RUN_WIND64);
    EXPECT_EQ(kind(3, -1), RUN_WIND50);
    EXPECT_EQ(kind(6, -2), RUN_WIND34);
    EXPECT_EQ(kind(12, 0), -1) << "beyond 60 n mi east (0.98 degree of longitude)";
    EXPECT_EQ(kind(1, 0), -1) << "x + y odd: left as it is";
    EXPECT_EQ(kind(-3, 3), -1) << "SW is 0: not drawn";
    EXPECT_EQ(kind(-3, -1), RUN_WIND34) << "NW has only its 34 kt radius";
    EXPECT_EQ(kind(-1, -1), RUN_WIND34);
}

}  // namespace

#include "map/forecast.h"
#include "map/layers.h"
#include "platform/gdi/surface.h"
#include "tests/platform/gdi/pixels.h"

namespace {

// A forecast point's dot without its letter: black to 5.5 pixels from its centre for a tropical
// point; white to 4.5 ringed black to 5.5 for a post-tropical one; nothing beyond.
TEST(ForecastDots, ADotIsItsStagesDiscAndNothingBeyond) {
    for (int nStage : {STAGE_TROPICAL, STAGE_POSTTROP}) {
        zelk::gdi::Surface s;
        s.resize(21, 21, 0xFF0000FFu);
        HDC hdc = zelk::gdi::createSurfaceDC(&s, RECT{0, 0, 21, 21});
        DrawForecastDot(hdc, 10, 10, 0, nStage, 0, 1);
        zelk::gdi::releaseSurfaceDC(hdc);
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x) {
                const int d2 = (x - 10) * (x - 10) + (y - 10) * (y - 10);
                const std::uint32_t want = 4 * d2 > 121 ? 0xFF0000FFu
                                           : nStage == STAGE_TROPICAL || 4 * d2 > 81 ? 0xFF000000u
                                                                                     : 0xFFFFFFFFu;
                ASSERT_EQ(s.at(x, y), want) << "stage " << nStage << " at " << x << ", " << y;
            }
    }
}

TEST(ForecastDots, NoForecastHeldDrawsTheMapAsItWas) {
    ClearForecast();
    mapView = MAPVIEW{};
    mapView.bForecast = TRUE;
    mapView.bWindField = TRUE;
    EXPECT_FALSE(AnyLayerOn()) << "Forecast on by default changes nothing until a forecast is held";
    const RECT rc{0, 0, 565, 375};
    EXPECT_EQ(ForecastPointAt(&rc, 10, 10, TRUE), -1);
    mapView = MAPVIEW{};
}

}  // namespace
