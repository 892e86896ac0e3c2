/*
 * paint.cpp -- the paint pass: the base map stretched over the client area, one marker for
 * each stored position in table order, and the storm name as the window title; and what the
 * view options add: the track line, the intensity colours, the daily labels and the legend.
 */
#include "map/paint.h"

#include "map/layers.h"
#include "map/marker.h"
#include "map/ring.h"
#include "track/track.h"

#include <string.h>

MAPVIEW mapView;
HDC hDcMemory;
HBITMAP hBmZelkMap;
HDC hDcMain;
RECT rectClient;

static PAINTSTRUCT ps;
static BOOL bOnWindow; /* the window's own paint: the selection's ring belongs to it, not to a page */

/* ---- what one paint knows of each record: its pixel and its category ----------------------- */

#define MARKER_REACH 6      /* the glyph covers 6 pixels either side of its centre */
#define NO_INTENSITY_COLOUR RGB(0, 255, 255)

static POINT aptPlace[TRACK_RECORD_ROWS];     /* the projected pixel of each record */
static BOOL abPlaced[TRACK_RECORD_ROWS];      /* whether the record has a position with a pixel */
static BYTE anCategory[TRACK_RECORD_ROWS];    /* CAT_NONE unless the intensity colours are on */

BOOL OpenMapView(HWND hWnd, HINSTANCE hInstance, LPCSTR lpBitmapName)
{
    hBmZelkMap = LoadBitmap(hInstance, lpBitmapName);
    hDcMain = GetDC(hWnd);
    hDcMemory = CreateCompatibleDC(hDcMain);
    ReleaseDC(hWnd, hDcMain);
    PrepareMapView();
    return hBmZelkMap != 0 && hDcMemory != 0;
}

/* The layers are made again at the next paint, in the options now chosen. */
void PrepareMapView(void)
{
    LayersChanged();
}

void CloseMapView(void)
{
    DeleteDC(hDcMemory);
    /* the base map goes with the process; released here so nothing outlives the run */
    DeleteObject(hBmZelkMap);
    CloseLayers();
    CloseMapRing();
}

LONG PaintMap(HWND hWnd)
{
    SelectObject(hDcMemory, hBmZelkMap);
    hDcMain = BeginPaint(hWnd, &ps);
    GetClientRect(hWnd, &rectClient);
    bOnWindow = TRUE;
    DrawMap(hDcMain, &rectClient);
    bOnWindow = FALSE;
    SetWindowText(hWnd, StormName());
    EndPaint(hWnd, &ps);
    return 0;
}

static BOOL IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

/* The day and month of a record at 00 UTC (time "0000" or "00:00", date YYYYMMDD); FALSE for any other. */
static BOOL ZeroHourDay(LPCSTR szDate, LPCSTR szTime, BYTE* pnDay, BYTE* pnMonth)
{
    int nMonth, nDay, i;

    if (strcmp(szTime, "0000") != 0 && strcmp(szTime, "00:00") != 0)
        return FALSE;
    for (i = 0; i < 8; i++)
        if (!IsDigitChar(szDate[i]))
            return FALSE;
    if (szDate[8] != 0)
        return FALSE;
    nMonth = (szDate[4] - '0') * 10 + (szDate[5] - '0');
    nDay = (szDate[6] - '0') * 10 + (szDate[7] - '0');
    if (nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31)
        return FALSE;
    *pnDay = (BYTE)nDay;
    *pnMonth = (BYTE)nMonth;
    return TRUE;
}

/* What a record's text says, read once and kept beside a copy of the text it was read from. */
typedef struct tagRECORDFACTS {
    BOOL bPosition; /* both the longitude and the latitude parsed */
    float fLon;
    float fLat;
    BYTE nCategory; /* of its intensity tail; CAT_NONE without one */
    BYTE nDay;      /* the day of a 00 UTC record, else 0 */
    BYTE nMonth;
    BOOL bPlaced;   /* the position has a pixel in rectPlaced */
    POINT pt;
} RECORDFACTS;

static char aszRead[TRACK_RECORD_ROWS][TRACK_ROW_CHARS]; /* a row never read is zero: no record */
static RECORDFACTS arfRead[TRACK_RECORD_ROWS];
static RECT rectPlaced; /* the rectangle the kept pixels were projected onto */

static void ReadRecord(int nRow)
{
    char a[TRACK_FIELD_CHARS];
    char b[TRACK_FIELD_CHARS];
    RECORDFACTS* prf = &arfRead[nRow];
    INTENSITY in;
    WORD wParsed;

    memset(prf, 0, sizeof(*prf));
    wParsed = ParseRecord(szData[nRow], a, b, &prf->fLon, &prf->fLat);
    /* a record whose longitude or latitude did not parse has no position to mark */
    prf->bPosition = (wParsed & (PARSE_LON | PARSE_LAT)) == (PARSE_LON | PARSE_LAT);
    /* a token too long for its buffer was not stored, and is no date or time */
    if ((wParsed & (PARSE_DATE | PARSE_TIME)) != (PARSE_DATE | PARSE_TIME) ||
        !ZeroHourDay(a, b, &prf->nDay, &prf->nMonth))
        prf->nDay = 0;
    if (ParseIntensity(szData[nRow], &in))
        prf->nCategory = (BYTE)IntensityCategory(&in);
    prf->bPlaced = prf->bPosition && ProjectPosition(&rectPlaced, prf->fLon, prf->fLat, &prf->pt);
    memcpy(aszRead[nRow], szData[nRow], TRACK_ROW_CHARS);
}

/* Each read record's pixel on a rectangle of another size. */
static void Reproject(const RECT* lpRect)
{
    RECORDFACTS* prf;
    int x;

    rectPlaced = *lpRect;
    for (x = 0; x < TRACK_RECORD_ROWS; x++) {
        prf = &arfRead[x];
        prf->bPlaced = prf->bPosition && ProjectPosition(&rectPlaced, prf->fLon, prf->fLat, &prf->pt);
    }
}

/*
 * Each record's pixel and what it says, reading again only the rows whose text changed and
 * projecting again only when the rectangle did; returns the number of records walked.
 */
static int PlaceRecords(const RECT* lpRect)
{
    const RECORDFACTS* prf;
    short x;

    if (memcmp(&rectPlaced, lpRect, sizeof(RECT)) != 0)
        Reproject(lpRect);
    for (x = 0; x < TRACK_RECORD_ROWS; x++) {
        if (!IsRecord(x))
            break;
        if (memcmp(aszRead[x], szData[x], TRACK_ROW_CHARS) != 0)
            ReadRecord(x);
        prf = &arfRead[x];
        abPlaced[x] = prf->bPlaced;
        aptPlace[x] = prf->pt;
        anCategory[x] = mapView.bIntensity && abPlaced[x] ? prf->nCategory : CAT_NONE;
    }
    return x;
}

/*
 * A marker for each placed record in table order, as Marker and ColouredMarker draw them; each
 * colour's pen is made once a paint and selected when the colour changes. Afterwards the current
 * position is the left corner of the last marker drawn, as after ColouredMarker.
 */
static void DrawMarkers(HDC hDc, int nRecords)
{
    HPEN ahPen[CAT_COUNT];
    HGDIOBJ hOld = 0, hPrevious;
    POINT ptLast;
    BOOL bDrawn = FALSE;
    int x, nSelected = -1, nCategory;

    memset(ahPen, 0, sizeof(ahPen));
    ptLast.x = ptLast.y = 0;
    for (x = 0; x < nRecords; x++) {
        if (!abPlaced[x])
            continue;
        nCategory = anCategory[x];
        if (nCategory != nSelected) {
            /* a pen that could not be made draws no marker, and is tried again for the next one */
            if (ahPen[nCategory] == 0)
                ahPen[nCategory] = CreatePen(PS_SOLID, 0, NO_INTENSITY_COLOUR);
            if (ahPen[nCategory] == 0)
                continue;
            hPrevious = SelectObject(hDc, ahPen[nCategory]);
            if (nSelected < 0)
                hOld = hPrevious;
            nSelected = nCategory;
        }
        if (MarkerGlyph(hDc, (short)aptPlace[x].x, (short)aptPlace[x].y)) {
            ptLast = aptPlace[x];
            bDrawn = TRUE;
        }
    }
    if (bDrawn)
        MoveTo(hDc, ptLast.x - MARKER_REACH, ptLast.y);
    if (nSelected >= 0)
        SelectObject(hDc, hOld);
    for (x = 0; x < CAT_COUNT; x++)
        DeleteObject(ahPen[x]);
}

/*
 * The map as the window shows it, on any device context: the base map stretched over the
 * rectangle, then what the view options add, and a marker for each stored position in table
 * order. With every option off that is the base map and the cyan markers alone.
 */
void DrawMap(HDC hDc, const RECT* lpRect)
{
    /* the window's own picture is kept while nothing it was made from changes */
    if (AnyLayerOn() && bOnWindow && CopyKeptMap(hDc, lpRect))
        return;
    StretchBlt(hDc, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, hDcMemory, 0, 0, MAP_WIDTH, MAP_HEIGHT,
               SRCCOPY);
    if (AnyLayerOn()) {
        DrawLayers(hDc, lpRect, bOnWindow);
        return;
    }
    DrawMarkers(hDc, PlaceRecords(lpRect));
    if (bOnWindow)
        DrawMapRing(hDc, lpRect);
}
