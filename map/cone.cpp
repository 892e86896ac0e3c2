/*
 * cone.cpp -- the forecast's cone of uncertainty and wind field as runs of pixels. A pixel
 * belongs to a shape when its centre, taken back to degrees linearly over the map area, lies
 * inside it; a radius of r n mi is r/60 degrees of latitude and r/(60 cos lat) of longitude.
 */
#include "map/cone.h"

#include "map/marker.h"
#include "track/extent.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#define NM_PER_DEGREE 60.0
#define DEG_TO_RAD 0.017453292519943295

void MapArea(const RECT* prcClient, int* pnWidth, int* pnHeight)
{
    *pnWidth = (short)(prcClient->right - XOffset(prcClient->right));
    *pnHeight = (short)(prcClient->bottom - YOffset(prcClient->bottom));
}

/* ---- the cone's circles -------------------------------------------------------------------- */

static CONECIRCLE aCircle[CONE_MAX_CIRCLES];

static double PixelLon(int x, int nWidth)
{
    return MAP_WEST_EDGE - MAP_LON_SPAN * (x + 0.5) / nWidth;
}

static double PixelLat(int y, int nHeight)
{
    return MAP_NORTH_EDGE - MAP_LAT_SPAN * (y + 0.5) / nHeight;
}

BOOL InCone(const FORECAST* pf, int nWidth, int nHeight, int x, int y)
{
    double fLon = PixelLon(x, nWidth), fLat = PixelLat(y, nHeight);
    int n = ConeCircles(pf, aCircle);

    for (int i = 0; i < n; i++) {
        const CONECIRCLE& c = aCircle[i];
        double fA = c.fRadius / (NM_PER_DEGREE * std::cos(c.fLat * DEG_TO_RAD));
        double fB = c.fRadius / NM_PER_DEGREE;
        double u = (fLon - c.fLon) / fA, v = (fLat - c.fLat) / fB;
        if (u * u + v * v <= 1.0)
            return TRUE;
    }
    return FALSE;
}

/* ---- bit masks over the map area ------------------------------------------------------------ */

/* One bit a pixel, rows of whole words; nPad pixels of margin on every side. */
struct Mask {
    int nWidth = 0, nHeight = 0, nPad = 0, nWords = 0;
    std::vector<uint64_t> bits;
    std::vector<double> afLat; /* the latitude of each row's pixel centres, from row -nPad */

    void Reset(int w, int h, int pad)
    {
        nWidth = w, nHeight = h, nPad = pad;
        nWords = (w + 2 * pad + 63) / 64;
        bits.assign((size_t)nWords * (size_t)(h + 2 * pad), 0);
        afLat.resize(h + 2 * pad);
        for (int y = -pad; y < h + pad; y++)
            afLat[y + pad] = PixelLat(y, h);
    }
    uint64_t* Row(int y) { return bits.data() + (size_t)(y + nPad) * nWords; }
    const uint64_t* Row(int y) const { return bits.data() + (size_t)(y + nPad) * nWords; }
    bool Test(int x, int y) const
    {
        int b = x + nPad;
        return (Row(y)[b >> 6] >> (b & 63)) & 1;
    }
    /* Sets pixels x0 to x1 of row y, both included, within the mask. */
    void Fill(int y, int x0, int x1)
    {
        if (y < -nPad || y >= nHeight + nPad)
            return;
        if (x0 < -nPad)
            x0 = -nPad;
        if (x1 >= nWidth + nPad)
            x1 = nWidth + nPad - 1;
        if (x0 > x1)
            return;
        uint64_t* row = Row(y);
        int b0 = x0 + nPad, b1 = x1 + nPad;
        int w0 = b0 >> 6, w1 = b1 >> 6;
        uint64_t m0 = ~0ULL << (b0 & 63), m1 = ~0ULL >> (63 - (b1 & 63));
        if (w0 == w1) {
            row[w0] |= m0 & m1;
            return;
        }
        row[w0] |= m0;
        for (int w = w0 + 1; w < w1; w++)
            row[w] = ~0ULL;
        row[w1] |= m1;
    }
};

/* floor and ceiling for values well inside the int range, without a library call */
static int Floor(double f)
{
    int n = (int)f;
    return n - (f < n);
}

static int Ceiling(double f)
{
    int n = (int)f;
    return n + (f > n);
}

/*
 * Fills the pixels of the ellipse of radius fRadius n mi about (fLon, fLat) whose centres lie in
 * the quarters asked for: nNorth > 0 the northern half only, < 0 the southern, 0 both; likewise
 * nEast. The span of each row comes from the ellipse's equation solved for the row's latitude.
 */
static void FillEllipse(Mask& m, double fLon, double fLat, double fRadius, int nNorth, int nEast)
{
    const int W = m.nWidth, H = m.nHeight;
    double fB = fRadius / NM_PER_DEGREE;
    double fA = fB / std::cos(fLat * DEG_TO_RAD);
    double fLatTop = nNorth < 0 ? fLat : fLat + fB, fLatBottom = nNorth > 0 ? fLat : fLat - fB;
    double fRowsPerDegree = H / MAP_LAT_SPAN, fColumnsPerDegree = W / MAP_LON_SPAN;
    double fCentreX = (MAP_WEST_EDGE - fLon) * fColumnsPerDegree - 0.5; /* x of the centre, pixel centres at whole x */
    double fHalfWidth = fA * fColumnsPerDegree;

    if (!(fA > 0.0) || !(fA < MAP_LON_SPAN) || !(fB < MAP_LAT_SPAN) || !std::isfinite(fCentreX) ||
        std::fabs(fCentreX) > 1e6 || std::fabs(fLat) > 90.0)
        return;
    int y0 = Ceiling((MAP_NORTH_EDGE - fLatTop) * fRowsPerDegree - 0.5);
    int y1 = Floor((MAP_NORTH_EDGE - fLatBottom) * fRowsPerDegree - 0.5);
    if (y0 < -m.nPad)
        y0 = -m.nPad;
    if (y1 > H - 1 + m.nPad)
        y1 = H - 1 + m.nPad;
    double fPerB = 1.0 / fB;
    for (int y = y0; y <= y1; y++) {
        double v = (m.afLat[y + m.nPad] - fLat) * fPerB;
        double s = 1.0 - v * v;
        if (s < 0.0)
            continue;
        double fHalf = fHalfWidth * std::sqrt(s);
        int x0 = Ceiling(nEast > 0 ? fCentreX : fCentreX - fHalf);
        int x1 = Floor(nEast < 0 ? fCentreX : fCentreX + fHalf);
        m.Fill(y, x0, x1);
    }
}

/* ---- runs ------------------------------------------------------------------------------------ */

static std::vector<MAPRUN> runs;

/* The first pixel at or after x whose bit is bSet, or nWidth. */
static int NextBit(const uint64_t* aBits, int nWidth, int x, bool bSet)
{
    while (x < nWidth) {
        uint64_t w = aBits[x >> 6];
        if (!bSet)
            w = ~w;
        w &= ~0ULL << (x & 63);
        if (w != 0) {
            x = (x & ~63) + __builtin_ctzll(w);
            return x < nWidth ? x : nWidth;
        }
        x = (x & ~63) + 64;
    }
    return nWidth;
}

/* Appends the runs of the set bits of row y of aBits (nWidth pixels, from pixel 0), half cover
   moving each end in to a pixel with x + y even. */
static void AppendRuns(std::vector<MAPRUN>& out, const uint64_t* aBits, int nWidth, int y, int nKind, bool bHalf)
{
    int x = NextBit(aBits, nWidth, 0, true);
    while (x < nWidth) {
        int xEnd = NextBit(aBits, nWidth, x, false);
        int x0 = x, x1 = xEnd - 1;
        if (bHalf) {
            x0 += (x0 + y) & 1;
            x1 -= (x1 + y) & 1;
        }
        if (x0 <= x1)
            out.push_back(MAPRUN{ (short)y, (short)x0, (short)x1, (short)nKind });
        x = NextBit(aBits, nWidth, xEnd, true);
    }
}

/* Row y of a mask padded by one pixel, taken from pixel 0 as words of its own. */
static void UnpaddedRow(const Mask& m, int y, std::vector<uint64_t>& out)
{
    const uint64_t* p = m.Row(y);
    int nOut = (m.nWidth + 63) / 64;

    out.resize(nOut);
    for (int w = 0; w < nOut; w++)
        out[w] = (p[w] >> 1) | (w + 1 < m.nWords ? p[w + 1] << 63 : 0);
    if (m.nWidth & 63)
        out[nOut - 1] &= ~0ULL >> (64 - (m.nWidth & 63));
}

static void ConeRuns(const FORECAST* pf, int W, int H, std::vector<MAPRUN>& fill, std::vector<MAPRUN>& edge)
{
    int nCircles = ConeCircles(pf, aCircle);
    Mask m;
    std::vector<uint64_t> inner, rim, up, down, row;
    int nOut = (W + 63) / 64;

    m.Reset(W, H, 1); /* a pixel beyond the map area is inside or outside as its centre is */
    for (int i = 0; i < nCircles; i++)
        FillEllipse(m, aCircle[i].fLon, aCircle[i].fLat, aCircle[i].fRadius, 0, 0);
    inner.resize(nOut), rim.resize(nOut);
    for (int y = 0; y < H; y++) {
        UnpaddedRow(m, y, row);
        UnpaddedRow(m, y - 1, up);
        UnpaddedRow(m, y + 1, down);
        for (int w = 0; w < nOut; w++) {
            uint64_t left = (row[w] << 1) | (w > 0 ? row[w - 1] >> 63 : (uint64_t)m.Test(-1, y));
            uint64_t right = (row[w] >> 1) | (w + 1 < nOut ? row[w + 1] << 63 : 0);
            if (w == nOut - 1 && m.Test(W, y))
                right |= 1ULL << ((W - 1) & 63);
            uint64_t surrounded = left & right & up[w] & down[w];
            inner[w] = row[w] & surrounded;
            rim[w] = row[w] & ~surrounded;
        }
        AppendRuns(fill, inner.data(), W, y, RUN_CONE, true);
        AppendRuns(edge, rim.data(), W, y, RUN_CONE_EDGE, false);
    }
}

static void WindRuns(const FORECAST* pf, int W, int H, std::vector<MAPRUN>& out)
{
    static const int anKind[RADII_THRESHOLDS] = { RUN_WIND64, RUN_WIND50, RUN_WIND34 };
    static const int anNorth[RADII_QUADRANTS] = { 1, -1, -1, 1 }; /* NE, SE, SW, NW */
    static const int anEast[RADII_QUADRANTS] = { 1, 1, -1, -1 };
    Mask amThreshold[RADII_THRESHOLDS];
    std::vector<uint64_t> own;
    int nOut = (W + 63) / 64;

    for (int t = 0; t < RADII_THRESHOLDS; t++) {
        amThreshold[t].Reset(W, H, 0);
        for (int q = 0; q < RADII_QUADRANTS; q++)
            if (pf->anRadii[t][q] > 0)
                FillEllipse(amThreshold[t], pf->fLon, pf->fLat, pf->anRadii[t][q], anNorth[q], anEast[q]);
    }
    own.resize(nOut);
    for (int t = RADII_THRESHOLDS - 1; t >= 0; t--)
        for (int y = 0; y < H; y++) {
            for (int w = 0; w < nOut; w++) {
                own[w] = amThreshold[t].Row(y)[w];
                for (int s = 0; s < t; s++)
                    own[w] &= ~amThreshold[s].Row(y)[w];
            }
            AppendRuns(out, own.data(), W, y, anKind[t], true);
        }
}

BOOL MakeForecastRuns(const FORECAST* pf, const RECT* prcClient, BOOL bWindField)
{
    int W, H;

    runs.clear();
    if (!pf->bHeld)
        return TRUE;
    MapArea(prcClient, &W, &H);
    if (W <= 0 || H <= 0)
        return TRUE;
    try {
        std::vector<MAPRUN> fill, edge;
        if (HasCone(pf))
            ConeRuns(pf, W, H, fill, edge);
        runs.insert(runs.end(), fill.begin(), fill.end());
        runs.insert(runs.end(), edge.begin(), edge.end());
        if (bWindField)
            WindRuns(pf, W, H, runs);
    } catch (const std::bad_alloc&) {
        runs.clear();
        return FALSE;
    }
    return TRUE;
}

int ForecastRuns(const MAPRUN** ppRuns)
{
    *ppRuns = runs.data();
    return (int)runs.size();
}
