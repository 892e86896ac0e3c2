/*
 * export.cpp -- the track as CSV, GeoJSON and KML. One gathering of each position's facts,
 * one geometry of the forecast (its track, the cone's rings, the wind field's sectors), and a
 * writer for each format over them.
 */
#include "files/export.h"

#include "files/scan.h"
#include "files/utf8.h"
#include "track/track.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <algorithm>
#include <new>
#include <vector>

#define DEG_TO_RAD 0.017453292519943295
// Holds for latitude as it stands. East-west reaches are also divided by the cosine of the
// latitude, so 60 nm at 60 degrees north is 1 degree of latitude but 2 of longitude.
#define NM_PER_DEGREE 60.0
#define VERTEX_STEP 0.05 /* degrees: the most that two vertices of a cone or wind ring lie apart */
// Vertices traced in one cell lie on its edges' midpoints, so two in a row are at most one grid
// step apart, which keeps the cone within VERTEX_STEP. Halving the step makes four times the
// nodes, each costing a byte and two ints in TraceCone.
#define GRID_STEP 0.04   /* degrees between the nodes the cone is traced over: a vertex step at most */

/* ---- the output ----------------------------------------------------------------------------- */

typedef struct tagOUT {
    // The caller's buffer, not owned here. cb bytes of it are filled out of cbMax, and no
    // terminating zero is written, so the length is the only mark of the end.
    char* p;
    long cb, cbMax;
    // Set by the first piece that does not fit and never cleared, so the writers need not check
    // each Put; WriteExport looks at it once at the end.
    BOOL bFull;
} OUT;

static void Put(OUT* po, const char* sz)
{
    long cb = (long)strlen(sz);

    // A piece goes in whole or not at all. Testing bFull first keeps a later, shorter piece from
    // slipping in after a dropped one and leaving a gap in the middle of the output.
    if (po->bFull || po->cb + cb > po->cbMax) {
        po->bFull = TRUE;
        return;
    }
    memcpy(po->p + po->cb, sz, (size_t)cb);
    po->cb += cb;
}

static void Putf(OUT* po, const char* szFormat, ...)
{
    // One formatted piece has to fit in 255 bytes, since vsnprintf cuts what is longer and bFull
    // does not record it. Text of unbounded length therefore goes through PutText, and the long
    // style literals through Put.
    char sz[256];
    va_list args;

    va_start(args, szFormat);
    vsnprintf(sz, sizeof sz, szFormat, args);
    va_end(args);
    Put(po, sz);
}

/* The table's Windows-1252 text as UTF-8, each character first passed through szEscape's rule. */
typedef const char* (*ESCAPE)(char c);

static void PutText(OUT* po, LPCSTR sz, ESCAPE pEscape)
{
    char szUtf8[4];
    const char* szEscaped;
    int n;

    for (; *sz != 0; sz++) {
        // The rule returns the replacement, or NULL to let the character go through to the UTF-8
        // conversion. A NULL pEscape means no escaping at all, as the CSV fields use it.
        if (pEscape != NULL && (szEscaped = pEscape(*sz)) != NULL) {
            Put(po, szEscaped);
            continue;
        }
        n = Utf8From1252(*sz, szUtf8);
        // Utf8From1252 gives a count and Put wants a terminated string, so the zero is added here;
        // the fourth byte of szUtf8 leaves room for it after a three-byte character.
        szUtf8[n] = 0;
        Put(po, szUtf8);
    }
}

static const char* JsonEscape(char c)
{
    // Overwritten by the next control character, so the result has to be used before the next
    // call. PutText copies it out at once.
    static char sz[8];

    if (c == '"')
        return "\\\"";
    if (c == '\\')
        return "\\\\";
    if ((unsigned char)c < 0x20 || c == 0x7F) {
        snprintf(sz, sizeof sz, "\\u%04x", (unsigned char)c);
        return sz;
    }
    return NULL;
}

static const char* XmlEscape(char c)
{
    static char sz[8];

    switch (c) {
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '&':
        return "&amp;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    }
    // Written as references, a line feed as &#xA; for example, because an XML parser may normalise
    // raw line breaks and tabs. This test must stay ahead of the control-character test below,
    // which would otherwise replace these three as well.
    if (c == '\n' || c == '\r' || c == '\t') {
        snprintf(sz, sizeof sz, "&#x%X;", (unsigned char)c);
        return sz;
    }
    /* XML 1.0 holds no other control character, not even as a reference */
    if ((unsigned char)c < 0x20 || c == 0x7F)
        return "\xEF\xBF\xBD";
    return NULL;
}

// Adds the quotes itself, so callers pass bare text and place only the commas and colons.
static void PutJsonString(OUT* po, LPCSTR sz)
{
    Put(po, "\"");
    PutText(po, sz, JsonEscape);
    Put(po, "\"");
}

/* A CSV field: quoted, quotes doubled, when it holds a comma, a quote or a line break. */
static void PutCsvField(OUT* po, LPCSTR sz)
{
    const char* p;
    BOOL bQuote = FALSE;

    for (p = sz; *p != 0; p++)
        if (*p == ',' || *p == '"' || *p == '\n' || *p == '\r')
            bQuote = TRUE;
    if (!bQuote) {
        PutText(po, sz, NULL);
        return;
    }
    Put(po, "\"");
    for (p = sz; *p != 0; p++) {
        // Each Windows-1252 character converts on its own, so the field can go out one character
        // at a time with a second quote put ahead of each quote: a"b becomes "a""b".
        char szOne[2] = { *p, 0 };
        if (*p == '"')
            Put(po, "\"");
        PutText(po, szOne, NULL);
    }
    Put(po, "\"");
}

/* ---- what each position says ------------------------------------------------------------------ */

typedef struct tagPLACE {
    // Tells which of the fields below hold: nHour and pPoint belong to a forecast point, nRow to a
    // record. Both makers clear the whole struct first, so the others read as 0, NULL or empty.
    BOOL bForecast;
    char szDate[TRACK_ROW_CHARS]; /* as typed, or YYYYMMDD of a forecast point */
    char szTime[TRACK_ROW_CHARS];
    char szLon[32]; /* east-positive, the record's own digits */
    char szLat[32];
    char szIso[64]; /* "2005-08-25T22:30:00Z", or empty when the date or time does not read */
    char szStatus[TRACK_STATUS_CHARS];
    int nWind;     /* knots, 0 for none */
    int nPressure; /* mb, 0 for none */
    const char* szCategory; /* "TD", "TS", "1" to "5", or "" */
    int nHour;              /* a forecast point's hours after the synoptic time */
    int nRow;               /* a record's row */
    const FORECASTPOINT* pPoint; /* a forecast point's */
    UTCTIME tm;             /* when szIso is not empty */
} PLACE;

/* "20050825" with "2230" or "22:30" as a time in UTC: the table's one reading, and a day the month has. */
static BOOL PlaceTime(LPCSTR szDate, LPCSTR szTime, UTCTIME* pt)
{
    // The order matters: the month's length can be looked up only after ReadRecordDate has filled
    // in the year and month. On FALSE *pt may already be partly written, which is why tm counts
    // only when szIso is not empty.
    return ReadRecordDate(szDate, (long)strlen(szDate), pt) && ReadRecordTime(szTime, (long)strlen(szTime), pt) &&
           pt->nDay <= DaysInMonth(pt->nYear, pt->nMonth);
}

static void IsoTime(const UTCTIME* pt, char* sz, size_t cb)
{
    snprintf(sz, cb, "%04d-%02d-%02dT%02d:%02d:00Z", pt->nYear, pt->nMonth, pt->nDay, pt->nHour, pt->nMinute);
}

/*
 * A coordinate's text as GIS reads it: the record's own digits (a JSON number: no leading zeros,
 * no bare point), the sign turned when bFlip (west-positive to east-positive). Text that is not a
 * plain decimal number gives the value read.
 */
static void CoordinateText(LPCSTR szText, float fValue, BOOL bFlip, char* szOut, size_t cbOut)
{
    // Works on the typed text and not on the float, so the digits come out as entered. "075.0"
    // with bFlip gives "-75.0", ".5" gives "0.5" and "12." gives "12".
    const char* p = szText;
    BOOL bNegative = FALSE, bDigit = FALSE, bPoint = FALSE, bZero = TRUE;
    char szDigits[24];
    size_t n = 0;

    if (*p == '+' || *p == '-')
        bNegative = *p++ == '-';
    // The bound leaves room for the two characters that a leading point adds and for the final
    // zero. Text too long for szDigits ends the loop with *p not at the end, and so takes the
    // fallback below.
    for (; *p != 0 && n + 2 < sizeof szDigits; p++) {
        if (*p >= '0' && *p <= '9') {
            // A zero is dropped only when another digit follows it, so "007" becomes "7" while
            // "0.5" and a lone "0" keep theirs.
            if (n == 0 && *p == '0' && p[1] >= '0' && p[1] <= '9')
                continue; /* a leading zero */
            bDigit = TRUE;
            bZero = bZero && *p == '0';
            szDigits[n++] = *p;
        } else if (*p == '.' && !bPoint) {
            bPoint = TRUE;
            if (n == 0)
                szDigits[n++] = '0';
            szDigits[n++] = '.';
        } else
            break;
    }
    // Reached with characters left over, such as a letter or a second point, or with no digit at
    // all, as for "." or an empty string. The number already parsed is printed in place of the
    // text.
    if (*p != 0 || !bDigit) {
        snprintf(szOut, cbOut, "%.4g", bFlip ? -fValue : fValue);
        return;
    }
    if (szDigits[n - 1] == '.')
        n--;
    szDigits[n] = 0;
    // Flips only the flag; the sign is put on at the end and is left off when each digit was zero,
    // so a longitude of "0.0" does not turn into "-0.0".
    if (bFlip)
        bNegative = !bNegative;
    snprintf(szOut, cbOut, "%s%s", bNegative && !bZero ? "-" : "", szDigits);
}

/* The category by the wind (Saffir-Simpson), else by the status; "" when neither tells. */
static const char* CategoryOf(LPCSTR szStatus, int nWind)
{
    static const char* const aszByStatus[][2] = { { "TD", "TD" }, { "SD", "TD" }, { "EX", "TD" }, { "LO", "TD" },
                                                  { "WV", "TD" }, { "DB", "TD" }, { "TS", "TS" }, { "SS", "TS" },
                                                  { "HU", "1" } };
    size_t i;

    // Indexed by what WindCategory returns, so the order of the strings has to follow the CAT_
    // values up to CAT_H5.
    static const char* const aszByWind[CAT_H5 + 1] = { "", "TD", "TS", "1", "2", "3", "4", "5" };

    // A known wind outranks the status: "EX" with 50 knots comes out as "TS", and only without a
    // wind does it fall to the table and give "TD". A hurricane of unknown wind gets the lowest
    // hurricane category, "1".
    if (nWind > 0)
        return aszByWind[WindCategory(nWind)];
    for (i = 0; i < sizeof aszByStatus / sizeof aszByStatus[0]; i++)
        if (strcmp(szStatus, aszByStatus[i][0]) == 0)
            return aszByStatus[i][1];
    return "";
}

static BOOL RecordPlace(int nRow, PLACE* pp)
{
    char szLon[TRACK_ROW_CHARS], szLat[TRACK_ROW_CHARS], a[TRACK_FIELD_CHARS], b[TRACK_FIELD_CHARS];
    float fLon = 0.0f, fLat = 0.0f;
    LPCSTR pszTail;
    INTENSITY in;

    // Clears what the steps below may leave unset: szIso when the time does not read, and the
    // status, wind and pressure when the row carries no intensity.
    memset(pp, 0, sizeof *pp);
    pp->nRow = nRow;
    if (!SplitRecord(nRow, pp->szDate, pp->szTime, szLon, szLat, &pszTail))
        return FALSE;
    // Both coordinate bits must be set; testing for a nonzero result would let a row through with
    // only one of them. The finite and range tests follow because these numbers are written
    // straight out as a position. A row refused here is counted as unplaced by WriteExport.
    if ((ParseRecord(szData[nRow], a, b, &fLon, &fLat) & (PARSE_LON | PARSE_LAT)) != (PARSE_LON | PARSE_LAT) ||
        !isfinite(fLon) || !isfinite(fLat) || fabsf(fLon) > 180.0f || fabsf(fLat) > 90.0f)
        return FALSE;
    CoordinateText(szLon, fLon, TRUE, pp->szLon, sizeof pp->szLon);
    CoordinateText(szLat, fLat, FALSE, pp->szLat, sizeof pp->szLat);
    // A date or time that does not read does not cost the record its place. The position is still
    // exported, with the typed date and time and an empty szIso.
    if (PlaceTime(pp->szDate, pp->szTime, &pp->tm))
        IsoTime(&pp->tm, pp->szIso, sizeof pp->szIso);
    if (ParseIntensity(szData[nRow], &in)) {
        strcpy(pp->szStatus, in.szStatus);
        pp->nWind = in.nWind;
        pp->nPressure = in.nPressure;
    }
    pp->szCategory = CategoryOf(pp->szStatus, pp->nWind);
    return TRUE;
}

/* A forecast point's status, as NHC's forecast files type their points. */
static const char* ForecastStatus(const FORECASTPOINT* pf)
{
    // The stage is asked before the wind, so a post-tropical point of 70 knots has the status "EX"
    // while CategoryOf, going by the wind, still gives it "1".
    if (pf->nStage == STAGE_POSTTROP)
        return "EX";
    if (pf->nStage == STAGE_REMNANT)
        return "LO";
    // The lower bound belongs to the stronger class: 33 knots is "TD", 34 and 63 are "TS", 64 is
    // "HU".
    return pf->nWind < 34 ? "TD" : pf->nWind < 64 ? "TS" : "HU";
}

static void ForecastPlace(const FORECASTPOINT* pf, PLACE* pp)
{
    memset(pp, 0, sizeof *pp);
    pp->bForecast = TRUE;
    pp->tm = pf->tmValid;
    snprintf(pp->szDate, sizeof pp->szDate, "%04d%02d%02d", pf->tmValid.nYear, pf->tmValid.nMonth, pf->tmValid.nDay);
    snprintf(pp->szTime, sizeof pp->szTime, "%02d%02d", pf->tmValid.nHour, pf->tmValid.nMinute);
    IsoTime(&pf->tmValid, pp->szIso, sizeof pp->szIso);
    // Turns west-positive into east-positive. Zero is taken apart because negating it gives a
    // negative zero, which would print as "-0.0".
    snprintf(pp->szLon, sizeof pp->szLon, "%.1f", pf->fLon == 0.0f ? 0.0f : -pf->fLon);
    snprintf(pp->szLat, sizeof pp->szLat, "%.1f", pf->fLat);
    strcpy(pp->szStatus, ForecastStatus(pf));
    pp->nWind = pf->nWind;
    pp->szCategory = CategoryOf(pp->szStatus, pp->nWind);
    pp->nHour = pf->nHour;
    // Kept as a pointer, not copied, so the forecast point has to outlive each use of the place
    // that reads it, as KmlPlace does for the description.
    pp->pPoint = pf;
}

/* ---- the forecast's geometry, east-positive ------------------------------------------------- */

typedef struct tagVERTEX {
    // Doubles, though the forecast's coordinates are floats, so that the grid and arc steps add
    // little rounding of their own.
    double x, y; /* degrees east and north */
} VERTEX;

typedef std::vector<VERTEX> RING;

/* A polygon: its exterior ring (counter-clockwise) and its holes (clockwise), each closed. */
typedef struct tagPOLYGON {
    RING exterior;
    std::vector<RING> holes;
} POLYGON;

typedef struct tagGEOMETRY {
    std::vector<POLYGON> cone;
    // Indexed like anRadii and anThresholdKt; the three have to keep the same order of thresholds.
    std::vector<POLYGON> wind[RADII_THRESHOLDS];
} GEOMETRY;

static double SignedArea(const RING& r)
{
    double a = 0.0;
    size_t i;

    // The shoelace sum, positive for a counter-clockwise ring and negative for a clockwise one. It
    // stops at the last stored pair, so the ring must repeat its first vertex at the end. The
    // square (0,0) (1,0) (1,1) (0,1) (0,0) sums to 2 and gives 1.
    for (i = 0; i + 1 < r.size(); i++)
        a += r[i].x * r[i + 1].y - r[i + 1].x * r[i].y;
    return a / 2.0;
}

static BOOL RingHolds(const RING& r, VERTEX v)
{
    BOOL bIn = FALSE;
    size_t i, j;

    // Counts the edges crossed by a ray going east from v; an odd count means inside. An edge
    // counts only when its ends lie on different sides of v.y, so the division never meets a zero
    // height, and the repeated closing vertex of a ring, an edge of no length, does no harm.
    for (i = 0, j = r.size() - 1; i < r.size(); j = i++)
        if ((r[i].y > v.y) != (r[j].y > v.y) && v.x < (r[j].x - r[i].x) * (v.y - r[i].y) / (r[j].y - r[i].y) + r[i].x)
            bIn = !bIn;
    return bIn;
}

/*
 * The cone's rings: the union of its circles sampled at the nodes of a fine grid in degrees and
 * traced by marching squares, vertices at the middle of each crossed grid edge. Each ring keeps
 * the inside on its left, so exteriors run counter-clockwise and holes clockwise; opposite
 * corners of a cell never join, so no two rings meet.
 */
static void TraceCone(const FORECAST* pf, std::vector<POLYGON>& out)
{
    // Static, so the function serves one call at a time; its contents matter only until the
    // circles have been drawn on the grid.
    static CONECIRCLE aCircle[CONE_MAX_CIRCLES];
    int nCircles = ConeCircles(pf, aCircle), i;
    // The bounds start inside out, so the first circle sets all four.
    double xMin = 1e9, xMax = -1e9, yMin = 1e9, yMax = -1e9;

    for (i = 0; i < nCircles; i++) {
        const CONECIRCLE& c = aCircle[i];
        // The circle's half height b and half width a in degrees: on the latitude and longitude
        // grid it is an ellipse, wider by one over the cosine of the latitude.
        double b = c.fRadius / NM_PER_DEGREE, a = b / cos(c.fLat * DEG_TO_RAD);
        xMin = std::min(xMin, -c.fLon - a), xMax = std::max(xMax, -c.fLon + a);
        yMin = std::min(yMin, c.fLat - b), yMax = std::max(yMax, c.fLat + b);
    }
    /* one outside node all round, so every ring closes */
    double x0 = xMin - 2 * GRID_STEP, y0 = yMin - 2 * GRID_STEP;
    // The five extra nodes cover the two-step margin at each side and the node that closes the
    // count. A width of 0.99 degrees gives 25 + 5 = 30 nodes, from 0.08 before xMin to 0.09 past
    // xMax.
    int nx = (int)ceil((xMax - xMin) / GRID_STEP) + 5, ny = (int)ceil((yMax - yMin) / GRID_STEP) + 5;
    std::vector<unsigned char> in((size_t)nx * ny, 0);
    for (i = 0; i < nCircles; i++) {
        const CONECIRCLE& c = aCircle[i];
        double b = c.fRadius / NM_PER_DEGREE, a = b / cos(c.fLat * DEG_TO_RAD), cx = -c.fLon;
        int j0 = std::max(0, (int)ceil((c.fLat - b - y0) / GRID_STEP)), j1 = std::min(ny - 1, (int)floor((c.fLat + b - y0) / GRID_STEP));
        for (int j = j0; j <= j1; j++) {
            // v is the row's height above the centre as a share of b, and the row is inside for a
            // half width of a times the root of 1 - v * v. At v = 0.6 that is 0.8 a. Rounding at
            // the top or bottom row can make s slightly negative, hence the test before the root.
            double v = (y0 + j * GRID_STEP - c.fLat) / b, s = 1.0 - v * v;
            if (s < 0.0)
                continue;
            double h = a * sqrt(s);
            // Rounds inwards, so only nodes truly within the ellipse are set. Near its top and
            // bottom the row can fall between two nodes, which leaves k0 above k1 and nothing to
            // fill. Overlapping circles set the same bytes again, and that is what makes the
            // union.
            int k0 = std::max(0, (int)ceil((cx - h - x0) / GRID_STEP)), k1 = std::min(nx - 1, (int)floor((cx + h - x0) / GRID_STEP));
            if (k0 <= k1)
                memset(&in[(size_t)j * nx + k0], 1, (size_t)(k1 - k0 + 1));
        }
    }
    /* edges: horizontal (k, j)-(k+1, j) as 2 (j nx + k), vertical (k, j)-(k, j+1) as 2 (j nx + k) + 1 */
    std::vector<int> next((size_t)2 * nx * ny, -1);
    auto node = [&](int k, int j) { return in[(size_t)j * nx + k] != 0; };
    for (int j = 0; j + 1 < ny; j++)
        for (int k = 0; k + 1 < nx; k++) {
            /* corners counter-clockwise: bottom left, bottom right, top right, top left; edge e joins corner e to e + 1 */
            BOOL ab[4] = { node(k, j), node(k + 1, j), node(k + 1, j + 1), node(k, j + 1) };
            // Bottom, right, top and left, in step with ab. The right edge is the vertical edge of
            // node k + 1 and the top one the horizontal edge of row j + 1, so neighbouring cells
            // arrive at the same number for the edge they share.
            int aEdge[4] = { 2 * (j * nx + k), 2 * (j * nx + k + 1) + 1, 2 * ((j + 1) * nx + k), 2 * (j * nx + k) + 1 };
            // A cell wholly inside or wholly outside has no corner that passes the test, and so
            // adds no link.
            for (int c = 0; c < 4; c++) {
                /* a run of inside corners ends at c: the boundary goes from the edge after it to the edge before its start */
                if (!ab[c] || ab[(c + 1) % 4])
                    continue;
                int a = c;
                // Walks back clockwise to the start of the run. With only the bottom left corner
                // inside, a stays 0 and the link goes from the bottom edge to the left edge. With
                // both bottom corners inside, c is 1, a goes back to 0, and the link runs from the
                // right edge to the left one, the inside below it and so on its left.
                while (ab[(a + 3) % 4] && (a + 3) % 4 != c)
                    a = (a + 3) % 4;
                next[aEdge[c]] = aEdge[(a + 3) % 4];
            }
        }
    auto midpoint = [&](int e) {
        // Undoes the edge numbering. With nx = 30, edge 125 gives node 62, so k = 2 and j = 2, and
        // being odd it is vertical: its middle lies half a step above the node.
        int n = e / 2, k = n % nx, j = n / nx;
        VERTEX v = { x0 + k * GRID_STEP, y0 + j * GRID_STEP };
        if (e % 2 == 0)
            v.x += GRID_STEP / 2;
        else
            v.y += GRID_STEP / 2;
        return v;
    };
    std::vector<RING> rings;
    for (size_t e = 0; e < next.size(); e++) {
        if (next[e] < 0)
            continue;
        RING r;
        int at = (int)e;
        while (next[at] >= 0) {
            int to = next[at];
            r.push_back(midpoint(at));
            // Each link is cleared as it is followed. That ends the walk when it comes back to its
            // first edge, and keeps the outer loop from tracing the same ring again from another
            // edge.
            next[at] = -1;
            at = to;
        }
        // Repeats the very same vertex, so both ends print the same digits and the ring is closed
        // in the output too, as GeoJSON and KML require.
        r.push_back(r[0]);
        if (r.size() >= 4)
            rings.push_back(r);
    }
    // All the exteriors go in before any hole is placed. The next loop adds nothing to out, so the
    // pointer it keeps into the vector stays valid.
    for (const RING& r : rings)
        if (SignedArea(r) > 0.0)
            out.push_back(POLYGON{ r, {} });
    for (const RING& r : rings) {
        if (SignedArea(r) > 0.0)
            continue;
        /* a hole goes to the smallest exterior that holds it */
        POLYGON* pBest = NULL;
        // Rings never meet, so one vertex tells for the whole hole. Several exteriors can hold it
        // when an island lies in the hole of a larger shape and has a hole of its own; the
        // smallest one is the island.
        for (POLYGON& p : out)
            if (RingHolds(p.exterior, r[0]) && (pBest == NULL || SignedArea(p.exterior) < SignedArea(pBest->exterior)))
                pBest = &p;
        if (pBest != NULL)
            pBest->holes.push_back(r);
    }
}

/*
 * One threshold's wind field: each quadrant a quarter ellipse of its radius about the centre.
 * Quadrants next to each other share an edge, so each run of neighbouring quadrants that reach
 * the threshold is one polygon (a sector from the centre, or the whole ring when all four do).
 */
static void WindPolygons(const FORECAST* pf, int t, std::vector<POLYGON>& out)
{
    /* counter-clockwise from the east: NE, NW, SW, SE, as indices into NHC's NE SE SW NW */
    static const int anQuadrant[4] = { 0, 3, 2, 1 };
    // The centre in east-positive degrees, and the cosine that widens each radius from east to
    // west.
    double cx = -pf->fLon, cy = pf->fLat, c = cos(cy * DEG_TO_RAD);
    BOOL abReach[4];
    int nReach = 0, i, q;

    // The comparison gives 0 or 1, so the one statement both records which quadrants reach the
    // threshold and counts them.
    for (i = 0; i < 4; i++)
        nReach += abReach[i] = pf->anRadii[t][anQuadrant[i]] > 0;
    // No quadrant reaching means no polygon, and the writers then leave the threshold out. The
    // cosine test keeps a centre next to a pole from dividing by almost zero, and being negated it
    // also refuses a NaN.
    if (nReach == 0 || !(c > 0.01))
        return;
    // Drops a vertex equal to the one before it, which two arcs would otherwise leave on the axis
    // they share.
    auto add = [](RING& r, VERTEX v) {
        if (r.empty() || r.back().x != v.x || r.back().y != v.y)
            r.push_back(v);
    };
    auto arc = [&](RING& r, int i) {
        double fRadius = pf->anRadii[t][anQuadrant[i]], b = fRadius / NM_PER_DEGREE, a = b / c;
        // Enough steps that none is longer than VERTEX_STEP along the larger half axis. 120 nm at
        // 60 degrees north gives b = 2 and a = 4, so 4 * 1.5708 / 0.05 is rounded up to 126 steps.
        int n = std::max(2, (int)ceil(std::max(a, b) * (M_PI / 2) / VERTEX_STEP));
        for (int s = 0; s <= n; s++) {
            // Quadrant i spans i to i + 1 quarter turns from the east, and both ends are included.
            // Where neighbouring radii differ, the last vertex of one arc and the first of the
            // next make a straight step along their common axis.
            double th = (i + (double)s / n) * (M_PI / 2);
            add(r, VERTEX{ cx + a * cos(th), cy + b * sin(th) });
        }
    };
    if (nReach == 4) {
        RING r;
        for (i = 0; i < 4; i++)
            arc(r, i);
        // The last arc ends a full turn on from the first vertex, where rounding may leave it a
        // hair off. The first vertex is therefore added again, unless the two are already equal.
        add(r, r[0]);
        out.push_back(POLYGON{ r, {} });
        return;
    }
    /* start each run just after a quadrant that does not reach */
    for (q = 0; q < 4; q++) {
        // A run may pass the east axis. When only NE and SE reach, q = 0 is skipped because
        // quadrant 3 precedes it, and q = 3 starts the run that takes in 3 and then 0 as one
        // sector. NE and SW alone make two sectors, which meet only at the centre.
        if (!abReach[q] || abReach[(q + 3) % 4])
            continue;
        RING r;
        r.push_back(VERTEX{ cx, cy });
        for (i = q; abReach[i % 4] && i < q + 4; i++)
            arc(r, i % 4);
        r.push_back(VERTEX{ cx, cy });
        out.push_back(POLYGON{ r, {} });
    }
}

static BOOL MakeGeometry(const FORECAST* pf, GEOMETRY* pg)
{
    // The vectors throw when memory runs out. The exception is turned into FALSE here, and
    // WriteExport gives up with -1; *pg may then be partly filled and is not to be written.
    try {
        if (HasCone(pf))
            TraceCone(pf, pg->cone);
        for (int t = 0; t < RADII_THRESHOLDS; t++)
            WindPolygons(pf, t, pg->wind[t]);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

// The speed for each index t of anRadii and GEOMETRY's wind. The KML writer also builds its style
// names from it, so KmlStyles must define a wind- style for each value.
static const int anThresholdKt[RADII_THRESHOLDS] = { 64, 50, 34 };

/* ---- CSV -------------------------------------------------------------------------------------- */

static void PutCsvNumber(OUT* po, int n)
{
    // An unknown wind or pressure is stored as 0 and leaves an empty field, so that no reader
    // takes it for a measured zero.
    if (n > 0)
        Putf(po, "%d", n);
}

static void CsvRow(OUT* po, const PLACE* pp)
{
    // The fields have to keep the order of the header line in WriteExport; here latitude comes
    // before longitude. The free text, which is the storm's name and the typed date and time, goes
    // through PutCsvField.
    PutCsvField(po, StormName());
    Put(po, pp->bForecast ? ",forecast," : ",observed,");
    Put(po, pp->szIso);
    Putf(po, ",%s,%s,%s,", pp->szLat, pp->szLon, pp->szStatus);
    PutCsvNumber(po, pp->nWind);
    Put(po, ",");
    PutCsvNumber(po, pp->nPressure);
    Putf(po, ",%s,", pp->szCategory);
    // Only the number depends on the kind; the commas on both sides are always written, so each
    // row has the same twelve fields.
    if (pp->bForecast)
        Putf(po, "%d", pp->nHour);
    Put(po, ",");
    PutCsvField(po, pp->szDate);
    Put(po, ",");
    PutCsvField(po, pp->szTime);
    Put(po, "\r\n");
}

/* ---- GeoJSON ------------------------------------------------------------------------------------ */

static void JsonCommon(OUT* po, const EXPORTINFO* pInfo, LPCSTR szKind)
{
    // Leaves the properties object open, so that JsonPoint can add its own members. Each caller
    // has to close it with a brace before the geometry.
    Put(po, "{\"type\":\"Feature\",\"properties\":{\"storm\":");
    PutJsonString(po, StormName());
    Put(po, ",\"source\":");
    PutJsonString(po, pInfo->szSource);
    Put(po, ",\"kind\":");
    PutJsonString(po, szKind);
}

static void PutJsonNumberOrNull(OUT* po, int n, BOOL bKnown)
{
    if (bKnown)
        Putf(po, "%d", n);
    else
        Put(po, "null");
}

static void PutJsonStringOrNull(OUT* po, LPCSTR sz)
{
    if (sz[0] != 0)
        PutJsonString(po, sz);
    else
        Put(po, "null");
}

static void JsonPoint(OUT* po, const EXPORTINFO* pInfo, const PLACE* pp, BOOL* pbFirst)
{
    // The separator goes before a feature, not after it, so no comma trails the last one. pbFirst
    // is shared by all the feature writers, and one that writes nothing leaves it as it was.
    Put(po, *pbFirst ? "\n" : ",\n");
    *pbFirst = FALSE;
    JsonCommon(po, pInfo, pp->bForecast ? "forecast" : "observed");
    Put(po, ",\"time_utc\":");
    PutJsonStringOrNull(po, pp->szIso);
    Putf(po, ",\"lat\":%s,\"lon\":%s,\"status\":", pp->szLat, pp->szLon);
    PutJsonStringOrNull(po, pp->szStatus);
    Put(po, ",\"wind_kt\":");
    PutJsonNumberOrNull(po, pp->nWind, pp->nWind > 0);
    Put(po, ",\"pressure_mb\":");
    PutJsonNumberOrNull(po, pp->nPressure, pp->nPressure > 0);
    Put(po, ",\"category\":");
    PutJsonStringOrNull(po, pp->szCategory);
    Put(po, ",\"forecast_hour\":");
    PutJsonNumberOrNull(po, pp->nHour, pp->bForecast);
    Put(po, ",\"date\":");
    PutJsonString(po, pp->szDate);
    Put(po, ",\"time\":");
    PutJsonString(po, pp->szTime);
    // GeoJSON takes longitude first. Both texts go in unquoted as numbers, which is why
    // CoordinateText strips leading zeros and bare points.
    Putf(po, "},\"geometry\":{\"type\":\"Point\",\"coordinates\":[%s,%s]}}", pp->szLon, pp->szLat);
}

static void JsonLine(OUT* po, const EXPORTINFO* pInfo, LPCSTR szKind, const PLACE* aPlace, int nPlaces, BOOL* pbFirst)
{
    int i;

    // A LineString needs two positions, so a single one gives only its point.
    if (nPlaces < 2)
        return;
    Put(po, *pbFirst ? "\n" : ",\n");
    *pbFirst = FALSE;
    JsonCommon(po, pInfo, szKind);
    Put(po, "},\"geometry\":{\"type\":\"LineString\",\"coordinates\":[");
    for (i = 0; i < nPlaces; i++)
        Putf(po, "%s[%s,%s]", i ? "," : "", aPlace[i].szLon, aPlace[i].szLat);
    Put(po, "]}}");
}

/* A season's position east-positive, to the tenth the archive gives. */
static void SeasonCoordinates(const SEASONPOINT* pPoint, char* szLon, char* szLat)
{
    snprintf(szLon, 16, "%.1f", pPoint->fLon == 0.0f ? 0.0f : -pPoint->fLon);
    snprintf(szLat, 16, "%.1f", pPoint->fLat);
}

/* Each storm of the season a LineString, its name as the storm's, its kind "season". */
static void JsonSeason(OUT* po, const EXPORTINFO* pInfo, BOOL* pbFirst)
{
    const SEASON* ps = pInfo->pSeason;
    char szLon[16], szLat[16];
    int s, i;

    // The storms share one array of points, each owning nPoints of them from nFirst on. A NULL
    // season ends the loop at once.
    for (s = 0; ps != NULL && s < ps->nStorms; s++) {
        const SEASONSTORM* pStorm = &ps->aStorm[s];
        if (pStorm->nPoints < 2)
            continue;
        Put(po, *pbFirst ? "\n" : ",\n");
        *pbFirst = FALSE;
        Put(po, "{\"type\":\"Feature\",\"properties\":{\"storm\":");
        PutJsonString(po, pStorm->szName);
        Put(po, ",\"source\":");
        PutJsonString(po, pInfo->szSource);
        Put(po, ",\"kind\":\"season\"},\"geometry\":{\"type\":\"LineString\",\"coordinates\":[");
        for (i = 0; i < pStorm->nPoints; i++) {
            SeasonCoordinates(&ps->aPoint[pStorm->nFirst + i], szLon, szLat);
            Putf(po, "%s[%s,%s]", i ? "," : "", szLon, szLat);
        }
        Put(po, "]}}");
    }
}

static void JsonRing(OUT* po, const RING& r)
{
    Put(po, "[");
    // Four decimals are about 11 metres of latitude, far finer than the grid the cone is traced
    // over.
    for (size_t i = 0; i < r.size(); i++)
        Putf(po, "%s[%.4f,%.4f]", i ? "," : "", r[i].x, r[i].y);
    Put(po, "]");
}

static void JsonPolygonBody(OUT* po, const POLYGON& p)
{
    Put(po, "[");
    JsonRing(po, p.exterior);
    for (const RING& h : p.holes) {
        Put(po, ",");
        JsonRing(po, h);
    }
    Put(po, "]");
}

static void JsonPolygons(OUT* po, const EXPORTINFO* pInfo, LPCSTR szKind, const std::vector<POLYGON>& polygons,
                         BOOL bMulti, BOOL* pbFirst)
{
    if (polygons.empty())
        return;
    Put(po, *pbFirst ? "\n" : ",\n");
    *pbFirst = FALSE;
    JsonCommon(po, pInfo, szKind);
    // The wind fields ask for MultiPolygon always, so their type does not change with the number
    // of sectors. The cone is a plain Polygon unless it falls apart into two or more pieces.
    bMulti = bMulti || polygons.size() > 1;
    Putf(po, "},\"geometry\":{\"type\":\"%s\",\"coordinates\":", bMulti ? "MultiPolygon" : "Polygon");
    // MultiPolygon has one more level of brackets round its polygons; the closing bracket at the
    // end depends on the same flag.
    if (bMulti)
        Put(po, "[");
    for (size_t i = 0; i < polygons.size(); i++) {
        if (i)
            Put(po, ",");
        JsonPolygonBody(po, polygons[i]);
    }
    Put(po, bMulti ? "]}}" : "}}");
}

/* ---- KML -------------------------------------------------------------------------------------- */

/* The legend's colours as KML's aabbggrr, opaque. */
static const struct {
    const char* szCategory;
    const char* szColour;
} aKmlStyle[] = {
    { "", "ffffff00" },  { "TD", "ffffba5e" }, { "TS", "fff4fa00" }, { "1", "ffccffff" },
    { "2", "ff75e7ff" }, { "3", "ff40c1ff" }, { "4", "ff208fff" },  { "5", "ff6060ff" },
};

static void KmlStyles(OUT* po)
{
    size_t i;

    // KmlPlace links to these ids, so the table needs an entry for each value CategoryOf returns,
    // and the empty category has to become "none" in both places.
    for (i = 0; i < sizeof aKmlStyle / sizeof aKmlStyle[0]; i++)
        Putf(po,
             "<Style id=\"category-%s\"><IconStyle><color>%s</color><scale>0.7</scale><Icon><href>"
             "http://maps.google.com/mapfiles/kml/shapes/placemark_circle.png</href></Icon></IconStyle></Style>\n",
             aKmlStyle[i].szCategory[0] ? aKmlStyle[i].szCategory : "none", aKmlStyle[i].szColour);
    Put(po, "<Style id=\"track\"><LineStyle><color>ffffffff</color><width>2</width></LineStyle></Style>\n");
    Put(po, "<Style id=\"season\"><LineStyle><color>ffe0e0e0</color><width>1</width></LineStyle></Style>\n");
    Put(po, "<Style id=\"forecast-track\"><LineStyle><color>ff000000</color><width>2</width></LineStyle></Style>\n");
    Put(po, "<Style id=\"cone\"><LineStyle><color>ffffffff</color><width>1</width></LineStyle>"
            "<PolyStyle><color>80ffffff</color></PolyStyle></Style>\n");
    Put(po, "<Style id=\"wind-64\"><LineStyle><width>0</width></LineStyle><PolyStyle><color>800000dc</color></PolyStyle></Style>\n"
            "<Style id=\"wind-50\"><LineStyle><width>0</width></LineStyle><PolyStyle><color>80008cff</color></PolyStyle></Style>\n"
            "<Style id=\"wind-34\"><LineStyle><width>0</width></LineStyle><PolyStyle><color>8000d7ff</color></PolyStyle></Style>\n");
}

static void KmlData(OUT* po, LPCSTR szName, LPCSTR szValue)
{
    // Only the value is escaped. The name goes in as it is, so callers pass plain literals.
    Putf(po, "<Data name=\"%s\"><value>", szName);
    PutText(po, szValue, XmlEscape);
    Put(po, "</value></Data>");
}

static void KmlPlace(OUT* po, const EXPORTINFO* pInfo, const PLACE* pp)
{
    // sz is used again for the description and then for each number; every value is written out
    // before the next one replaces it.
    char sz[TRACK_DETAILS_CHARS], szMonth[4];
    int i;

    Put(po, "<Placemark><name>");
    // tm may be read only when szIso is not empty. Otherwise the name falls back on the date and
    // time as typed, escaped because they are free text.
    if (pp->szIso[0] != 0) {
        /* NHC names its points in capitals: "2230 UTC AUG 25" */
        for (i = 0; i < 3; i++)
            szMonth[i] = Upper1252(MonthName(pp->tm.nMonth)[i]);
        szMonth[3] = 0;
        Putf(po, "%02d%02d UTC %s %d", pp->tm.nHour, pp->tm.nMinute, szMonth, pp->tm.nDay);
    } else {
        PutText(po, pp->szDate, XmlEscape);
        Put(po, " ");
        PutText(po, pp->szTime, XmlEscape);
    }
    Put(po, "</name><description>");
    if (pp->bForecast)
        DescribeForecastPoint(pp->pPoint, sz, sizeof sz);
    else
        DescribeRecord(pp->nRow, sz, sizeof sz);
    PutText(po, sz, XmlEscape);
    // Closes the description and makes the link to one of the styles from KmlStyles, with the same
    // "none" for an empty category.
    Putf(po, "</description><styleUrl>#category-%s</styleUrl><ExtendedData>", pp->szCategory[0] ? pp->szCategory : "none");
    KmlData(po, "storm", StormName());
    KmlData(po, "source", pInfo->szSource);
    KmlData(po, "kind", pp->bForecast ? "forecast" : "observed");
    KmlData(po, "time_utc", pp->szIso);
    KmlData(po, "lat", pp->szLat);
    KmlData(po, "lon", pp->szLon);
    KmlData(po, "status", pp->szStatus);
    snprintf(sz, sizeof sz, "%d", pp->nWind);
    // An unknown value leaves the element in place but empty, so each placemark carries the same
    // set of names.
    KmlData(po, "wind_kt", pp->nWind > 0 ? sz : "");
    snprintf(sz, sizeof sz, "%d", pp->nPressure);
    KmlData(po, "pressure_mb", pp->nPressure > 0 ? sz : "");
    KmlData(po, "category", pp->szCategory);
    snprintf(sz, sizeof sz, "%d", pp->nHour);
    KmlData(po, "forecast_hour", pp->bForecast ? sz : "");
    KmlData(po, "date", pp->szDate);
    KmlData(po, "time", pp->szTime);
    Putf(po, "</ExtendedData><Point><coordinates>%s,%s</coordinates></Point></Placemark>\n", pp->szLon, pp->szLat);
}

static void KmlLine(OUT* po, LPCSTR szName, LPCSTR szStyle, const PLACE* aPlace, int nPlaces)
{
    int i;

    if (nPlaces < 2)
        return;
    // The name and style are written without escaping, so they must be literals or otherwise free
    // of markup characters.
    Putf(po, "<Placemark><name>%s</name><styleUrl>#%s</styleUrl><LineString><tessellate>1</tessellate><coordinates>",
         szName, szStyle);
    // KML wants longitude, latitude with no space inside the pair, since the space is what
    // separates one position from the next.
    for (i = 0; i < nPlaces; i++)
        Putf(po, "%s%s,%s", i ? " " : "", aPlace[i].szLon, aPlace[i].szLat);
    Put(po, "</coordinates></LineString></Placemark>\n");
}

static void KmlSeason(OUT* po, const SEASON* ps)
{
    char szLon[16], szLat[16];
    int s, i;

    if (ps == NULL || ps->nStorms == 0)
        return;
    Put(po, "<Folder><name>Season</name>\n");
    for (s = 0; s < ps->nStorms; s++) {
        const SEASONSTORM* pStorm = &ps->aStorm[s];
        if (pStorm->nPoints < 2)
            continue;
        Put(po, "<Placemark><name>");
        PutText(po, pStorm->szName, XmlEscape);
        Put(po, "</name><styleUrl>#season</styleUrl><LineString><tessellate>1</tessellate><coordinates>");
        for (i = 0; i < pStorm->nPoints; i++) {
            SeasonCoordinates(&ps->aPoint[pStorm->nFirst + i], szLon, szLat);
            Putf(po, "%s%s,%s", i ? " " : "", szLon, szLat);
        }
        Put(po, "</coordinates></LineString></Placemark>\n");
    }
    Put(po, "</Folder>\n");
}

static void KmlRing(OUT* po, const char* szBoundary, const RING& r)
{
    Putf(po, "<%s><LinearRing><coordinates>", szBoundary);
    for (size_t i = 0; i < r.size(); i++)
        Putf(po, "%s%.4f,%.4f", i ? " " : "", r[i].x, r[i].y);
    Putf(po, "</coordinates></LinearRing></%s>", szBoundary);
}

static void KmlPolygons(OUT* po, LPCSTR szName, LPCSTR szStyle, const std::vector<POLYGON>& polygons)
{
    if (polygons.empty())
        return;
    // MultiGeometry is used even for a single polygon, so one placemark holds the cone or wind
    // field however many pieces it has.
    Putf(po, "<Placemark><name>%s</name><styleUrl>#%s</styleUrl><MultiGeometry>", szName, szStyle);
    for (const POLYGON& p : polygons) {
        Put(po, "<Polygon>");
        KmlRing(po, "outerBoundaryIs", p.exterior);
        for (const RING& h : p.holes)
            KmlRing(po, "innerBoundaryIs", h);
        Put(po, "</Polygon>");
    }
    Put(po, "</MultiGeometry></Placemark>\n");
}

/* ---- the three writers ------------------------------------------------------------------------ */

int ExportKindOf(LPCSTR szFileName)
{
    static const struct {
        const char* szExtension;
        int nKind;
    } aKind[] = { { ".csv", EXPORT_CSV }, { ".geojson", EXPORT_GEOJSON }, { ".kml", EXPORT_KML } };
    size_t cb = strlen(szFileName), i, n;

    for (i = 0; i < sizeof aKind / sizeof aKind[0]; i++) {
        n = strlen(aKind[i].szExtension);
        // The length test comes first and keeps cb - n from wrapping round. It also refuses a bare
        // ".csv" with no name before it. "Track.KML" matches, as case is ignored; an unknown
        // extension gives 0.
        if (cb > n && strcasecmp(szFileName + cb - n, aKind[i].szExtension) == 0)
            return aKind[i].nKind;
    }
    return 0;
}

// These arrays are static, as are the escape buffers and the cone's circles, so only one export
// may run at a time.
static PLACE aPlace[TRACK_RECORD_ROWS];
static PLACE aForecastPlace[FORECAST_POINTS + 1]; /* the advisory's position, then each point */

long WriteExport(int nKind, const EXPORTINFO* pInfo, char* pOut, long cbOut, int* pnUnplaced)
{
    // A forecast that is absent or not held becomes NULL here, and the code below asks only
    // whether pf is NULL.
    const FORECAST* pf = pInfo->pForecast != NULL && pInfo->pForecast->bHeld ? pInfo->pForecast : NULL;
    OUT out = { pOut, 0, cbOut, FALSE };
    GEOMETRY geometry;
    int nPlaces = 0, nForecast = 0, i, t;
    BOOL bFirst = TRUE;
    char szKind[24];

    *pnUnplaced = 0;
    // nPlaces moves on only when the row gives a place, so a refused row's half-filled slot is
    // used again by the next one and aPlace has no gaps. The refused rows are counted for the
    // caller.
    for (i = 0; IsRecord(i); i++) {
        if (RecordPlace(i, &aPlace[nPlaces]))
            nPlaces++;
        else
            ++*pnUnplaced;
    }
    if (pf != NULL) {
        // The advisory's own position, dressed as a forecast point to give the forecast track its
        // start. It ends with this block while slot 0 still points to it, so later code may use
        // only that slot's coordinate texts, as the two line writers do.
        FORECASTPOINT present;
        memset(&present, 0, sizeof present);
        present.tmValid = pf->tmAdvisory;
        present.fLon = pf->fLon, present.fLat = pf->fLat, present.nWind = pf->nWind;
        ForecastPlace(&present, &aForecastPlace[0]);
        for (i = 0; i < pf->nPoints; i++)
            ForecastPlace(&pf->aPoint[i], &aForecastPlace[++nForecast]);
        if (!MakeGeometry(pf, &geometry))
            return -1;
    }
    switch (nKind) {
    case EXPORT_CSV:
        Put(&out, "storm,kind,time_utc,lat,lon,status,wind_kt,pressure_mb,category,forecast_hour,date,time\r\n");
        for (i = 0; i < nPlaces; i++)
            CsvRow(&out, &aPlace[i]);
        // Starts at 1: slot 0 is the advisory's position and only begins the forecast track, it is
        // not a forecast point.
        for (i = 1; i <= nForecast; i++)
            CsvRow(&out, &aForecastPlace[i]);
        break;
    case EXPORT_GEOJSON:
        Put(&out, "{\"type\":\"FeatureCollection\",\"features\":[");
        /* under the track, as the map draws it */
        JsonSeason(&out, pInfo, &bFirst);
        JsonLine(&out, pInfo, "track", aPlace, nPlaces, &bFirst);
        for (i = 0; i < nPlaces; i++)
            JsonPoint(&out, pInfo, &aPlace[i], &bFirst);
        if (pf != NULL) {
            // One more than nForecast, to take in slot 0, so the line begins at the advisory's
            // position.
            JsonLine(&out, pInfo, "forecast track", aForecastPlace, nForecast + 1, &bFirst);
            for (i = 1; i <= nForecast; i++)
                JsonPoint(&out, pInfo, &aForecastPlace[i], &bFirst);
            JsonPolygons(&out, pInfo, "cone", geometry.cone, FALSE, &bFirst);
            // Runs backwards through 34, 50 and 64 knots, so the widest field is written first and
            // the stronger ones inside it come after.
            for (t = RADII_THRESHOLDS - 1; t >= 0; t--) {
                snprintf(szKind, sizeof szKind, "wind %d kt", anThresholdKt[t]);
                JsonPolygons(&out, pInfo, szKind, geometry.wind[t], TRUE, &bFirst);
            }
        }
        Put(&out, "\n]}\n");
        break;
    case EXPORT_KML:
        Put(&out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
                  "<Document><name>");
        PutText(&out, StormName(), XmlEscape);
        Put(&out, "</name>\n");
        KmlStyles(&out);
        KmlSeason(&out, pInfo->pSeason);
        Put(&out, "<Folder><name>Track</name>\n");
        KmlLine(&out, "Track", "track", aPlace, nPlaces);
        for (i = 0; i < nPlaces; i++)
            KmlPlace(&out, pInfo, &aPlace[i]);
        Put(&out, "</Folder>\n");
        if (pf != NULL) {
            Put(&out, "<Folder><name>Forecast</name>\n");
            // The areas come ahead of the forecast's line and points, in the order cone, wind
            // fields, track.
            KmlPolygons(&out, "Cone of uncertainty", "cone", geometry.cone);
            for (t = RADII_THRESHOLDS - 1; t >= 0; t--) {
                char szStyle[16];
                snprintf(szKind, sizeof szKind, "Winds of %d kt", anThresholdKt[t]);
                snprintf(szStyle, sizeof szStyle, "wind-%d", anThresholdKt[t]);
                KmlPolygons(&out, szKind, szStyle, geometry.wind[t]);
            }
            KmlLine(&out, "Forecast track", "forecast-track", aForecastPlace, nForecast + 1);
            for (i = 1; i <= nForecast; i++)
                KmlPlace(&out, pInfo, &aForecastPlace[i]);
            Put(&out, "</Folder>\n");
        }
        Put(&out, "</Document>\n</kml>\n");
        break;
    default:
        return -1;
    }
    // The number of bytes written, or -1 when the buffer was too small. After -1 the buffer may
    // hold the beginning of the output, which is not to be used.
    return out.bFull ? -1 : out.cb;
}
