/*
 * paint.cpp -- the paint pass: the base map stretched over the client area, one marker for
 * each stored position in table order, and the storm name as the window title; and what the
 * view options add: the track line, the intensity colours, the daily labels and the legend.
 */
#include "map/paint.h"

#include "map/marker.h"
#include "map/places.h"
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

#define LABEL_GAP 2         /* pixels between a marker's square and its label */
#define LEGEND_INSET 4      /* pixels between the legend and the plot area's right and bottom edges */
#define LEGEND_PADDING 3    /* pixels inside the legend's frame */
#define LEGEND_ROW 14       /* a legend row: the 13-pixel glyph and a pixel between rows */
#define LABEL_CHARS 8       /* "Aug 25" and the terminator */
#define TRACK_LINE_COLOUR RGB(255, 255, 255)
#define LEGEND_GROUND RGB(0, 0, 255) /* the sea's: each colour shows in the key as on most of the map */

static POINT aptLegendGround[2 * 256];        /* the legend's ground as one path, two points a row */
static HFONT hFontLabel;                      /* the smallest legible system font; 0 draws no text */

BOOL OpenMapView(HWND hWnd, HINSTANCE hInstance, LPCSTR lpBitmapName)
{
    hBmZelkMap = LoadBitmap(hInstance, lpBitmapName);
    hDcMain = GetDC(hWnd);
    hDcMemory = CreateCompatibleDC(hDcMain);
    ReleaseDC(hWnd, hDcMain);
    PrepareMapView();
    return hBmZelkMap != 0 && hDcMemory != 0;
}

/* The font is made only once labels or the legend are asked for: making it costs start-up several
   milliseconds that the map as it always was does not need. */
void PrepareMapView(void)
{
    if (hFontLabel != 0 || !(mapView.bDailyLabels || (mapView.bIntensity && mapView.bLegend)))
        return;
    /* without it the map simply has no labels and no legend */
    hFontLabel = CreateFont(0, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Small Fonts");
}

void CloseMapView(void)
{
    DeleteDC(hDcMemory);
    /* the base map goes with the process; released here so nothing outlives the run */
    DeleteObject(hBmZelkMap);
    DeleteObject(hFontLabel);
    hFontLabel = 0;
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

/* All light, so a one-pixel stroke stands out on the blue sea and the green land alike (L* 25 or more
   above both); the hurricanes run light yellow, gold, orange, salmon, pink as they strengthen. */
static const COLORREF acrCategory[CAT_COUNT] = {
    MARKER_COLOUR,       /* CAT_NONE */
    RGB(255, 221, 204),  /* CAT_TD: pale peach */
    RGB(238, 255, 187),  /* CAT_TS: pale lime */
    RGB(255, 255, 119),  /* CAT_H1: light yellow */
    RGB(238, 221, 0),    /* CAT_H2: gold */
    RGB(238, 187, 68),   /* CAT_H3: orange */
    RGB(255, 153, 153),  /* CAT_H4: salmon */
    RGB(255, 136, 221),  /* CAT_H5: pink */
    RGB(238, 136, 255),  /* CAT_SUBTROPICAL: orchid */
    RGB(187, 221, 119),  /* CAT_NONTROPICAL: sage */
};

/* A marker's category: its record's while the intensity colours are on, else CAT_NONE (cyan). */
static int MarkerCategory(const MAPPLACES* pPlaces, int nRow)
{
    return mapView.bIntensity ? pPlaces->pTrack->aRecord[nRow].nCategory : CAT_NONE;
}

/* A record at 00 UTC, which a daily label marks. */
static BOOL AtZeroHour(const RECORDFACTS* prf)
{
    return prf->bDate && prf->bTime && prf->time.nHour == 0 && prf->time.nMinute == 0;
}

/* A line from each placed record to the next; a record without a place breaks it. */
static void DrawTrackLine(HDC hDc, const MAPPLACES* pPlaces)
{
    const int nRecords = pPlaces->nRecords;
    const BOOL* abPlaced = pPlaces->abPlaced;
    HPEN hPen, hOld;
    int x, nStart;

    hPen = CreatePen(PS_SOLID, 0, TRACK_LINE_COLOUR);
    if (hPen == 0)
        return;
    hOld = SelectObject(hDc, hPen);
    for (x = 0; x < nRecords; x = nStart) {
        for (; x < nRecords && !abPlaced[x]; x++)
            ;
        for (nStart = x; nStart < nRecords && abPlaced[nStart]; nStart++)
            ;
        if (nStart - x >= 2)
            Polyline(hDc, &pPlaces->apt[x], nStart - x);
    }
    SelectObject(hDc, hOld);
    DeleteObject(hPen);
}

/*
 * Each 00 UTC position's day beside its marker's square: right of it, or left near the right
 * edge; the first labelled position within the client also gets its month.
 */
static void DrawDailyLabels(HDC hDc, const RECT* lpRect, const MAPPLACES* pPlaces)
{
    const POINT* aptPlace = pPlaces->apt;
    const RECORDFACTS* prf;
    char szLabel[LABEL_CHARS];
    BOOL bFirst = TRUE;
    DWORD dwExtent;
    HGDIOBJ hOld;
    int x, nLength, nWidth, nHeight, nLeft;

    if (hFontLabel == 0)
        return;
    hOld = SelectObject(hDc, hFontLabel);
    for (x = 0; x < pPlaces->nRecords; x++) {
        prf = &pPlaces->pTrack->aRecord[x];
        /* a label off the client would not be seen: the month goes to the first one that is */
        if (!pPlaces->abPlaced[x] || !AtZeroHour(prf) || aptPlace[x].x < lpRect->left ||
            aptPlace[x].x >= lpRect->right || aptPlace[x].y < lpRect->top || aptPlace[x].y >= lpRect->bottom)
            continue;
        if (bFirst)
            nLength = wsprintf(szLabel, "%.3s %d", MonthName(prf->time.nMonth), prf->time.nDay);
        else
            nLength = wsprintf(szLabel, "%d", prf->time.nDay);
        bFirst = FALSE;
        dwExtent = GetTextExtent(hDc, szLabel, nLength);
        nWidth = LOWORD(dwExtent);
        nHeight = HIWORD(dwExtent);
        nLeft = aptPlace[x].x + MARKER_REACH + 1 + LABEL_GAP;
        if (nLeft + nWidth > lpRect->right)
            nLeft = aptPlace[x].x - MARKER_REACH - LABEL_GAP - nWidth;
        TextOut(hDc, nLeft, aptPlace[x].y - nHeight / 2, szLabel, nLength);
    }
    SelectObject(hDc, hOld);
}

/* The rectangle filled with the sea's blue, one row at a time, and framed in white round its inside. */
static void FramedBox(HDC hDc, int nLeft, int nTop, int nRight, int nBottom)
{
    HPEN hGround, hFrame, hOld;
    POINT apt[5];
    int y, n;

    hGround = CreatePen(PS_SOLID, 0, LEGEND_GROUND);
    hFrame = CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
    if (hGround == 0 || hFrame == 0) {
        DeleteObject(hGround);
        DeleteObject(hFrame);
        return;
    }
    /* one path down the rows, right along one and left along the next; only its end point, on
       the frame, is left out */
    for (y = nTop, n = 0; y < nBottom && n + 2 <= (int)(sizeof(aptLegendGround) / sizeof(aptLegendGround[0])); y++) {
        aptLegendGround[n].x = (y - nTop) % 2 ? nRight - 1 : nLeft, aptLegendGround[n++].y = y;
        aptLegendGround[n].x = (y - nTop) % 2 ? nLeft : nRight - 1, aptLegendGround[n++].y = y;
    }
    hOld = SelectObject(hDc, hGround);
    Polyline(hDc, aptLegendGround, n);
    SelectObject(hDc, hFrame);
    apt[0].x = nLeft, apt[0].y = nTop;
    apt[1].x = nRight - 1, apt[1].y = nTop;
    apt[2].x = nRight - 1, apt[2].y = nBottom - 1;
    apt[3].x = nLeft, apt[3].y = nBottom - 1;
    apt[4] = apt[0];
    Polyline(hDc, apt, 5);
    SelectObject(hDc, hOld);
    DeleteObject(hGround);
    DeleteObject(hFrame);
}

/* The key to the colours in use, in the lower right of the plot area: a marker and a name each. */
static void DrawLegend(HDC hDc, const RECT* lpRect, const MAPPLACES* pPlaces)
{
    BOOL abCategoryUsed[CAT_COUNT];
    int nRows = 0, nWidth = 0, nTextHeight = 0;
    int nRight, nBottom, nLeft, nTop, nRow, i;
    LPCSTR szName;
    DWORD dwExtent;
    HGDIOBJ hOld;

    if (hFontLabel == 0)
        return;
    memset(abCategoryUsed, 0, sizeof(abCategoryUsed));
    for (i = 0; i < pPlaces->nRecords; i++)
        if (pPlaces->abPlaced[i])
            abCategoryUsed[MarkerCategory(pPlaces, i)] = TRUE;
    hOld = SelectObject(hDc, hFontLabel);
    for (i = 0; i < CAT_COUNT; i++) {
        if (!abCategoryUsed[i])
            continue;
        szName = CategoryLegend(i);
        dwExtent = GetTextExtent(hDc, szName, (int)strlen(szName));
        if ((int)LOWORD(dwExtent) > nWidth)
            nWidth = LOWORD(dwExtent);
        nTextHeight = HIWORD(dwExtent);
        nRows++;
    }
    if (nRows > 0) {
        nRight = lpRect->right - XOffset(lpRect->right) - LEGEND_INSET;
        nBottom = lpRect->bottom - YOffset(lpRect->bottom) - LEGEND_INSET;
        nLeft = nRight - (2 * LEGEND_PADDING + 2 * MARKER_REACH + 1 + LABEL_GAP + nWidth + 2);
        nTop = nBottom - (2 * LEGEND_PADDING + nRows * LEGEND_ROW + 1);
        FramedBox(hDc, nLeft, nTop, nRight, nBottom);
        nRow = nTop + 1 + LEGEND_PADDING;
        for (i = 0; i < CAT_COUNT; i++) {
            if (!abCategoryUsed[i])
                continue;
            ColouredMarker(hDc, (short)(nLeft + 1 + LEGEND_PADDING + MARKER_REACH),
                           (short)(nRow + MARKER_REACH), acrCategory[i]);
            szName = CategoryLegend(i);
            TextOut(hDc, nLeft + 1 + LEGEND_PADDING + 2 * MARKER_REACH + 1 + LABEL_GAP,
                    nRow + MARKER_REACH - nTextHeight / 2, szName, (int)strlen(szName));
            nRow += LEGEND_ROW;
        }
    }
    SelectObject(hDc, hOld);
}

/*
 * A marker for each placed record in table order, as Marker and ColouredMarker draw them; each
 * colour's pen is made once a paint and selected when the colour changes. Afterwards the current
 * position is the left corner of the last marker drawn, as after ColouredMarker.
 */
static void DrawMarkers(HDC hDc, const MAPPLACES* pPlaces)
{
    const POINT* aptPlace = pPlaces->apt;
    HPEN ahPen[CAT_COUNT];
    HGDIOBJ hOld = 0, hPrevious;
    POINT ptLast;
    BOOL bDrawn = FALSE;
    int x, nSelected = -1, nCategory;

    memset(ahPen, 0, sizeof(ahPen));
    ptLast.x = ptLast.y = 0;
    for (x = 0; x < pPlaces->nRecords; x++) {
        if (!pPlaces->abPlaced[x])
            continue;
        nCategory = MarkerCategory(pPlaces, x);
        if (nCategory != nSelected) {
            /* a pen that could not be made draws no marker, and is tried again for the next one */
            if (ahPen[nCategory] == 0)
                ahPen[nCategory] = CreatePen(PS_SOLID, 0, acrCategory[nCategory]);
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
    const MAPPLACES* pPlaces;

    StretchBlt(hDc, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, hDcMemory, 0, 0, MAP_WIDTH, MAP_HEIGHT,
               SRCCOPY);
    pPlaces = PlaceRecords(lpRect);
    if (mapView.bTrackLine)
        DrawTrackLine(hDc, pPlaces);
    if (mapView.bDailyLabels)
        DrawDailyLabels(hDc, lpRect, pPlaces);
    DrawMarkers(hDc, pPlaces);
    if (bOnWindow)
        DrawMapRing(hDc, lpRect);
    if (mapView.bIntensity && mapView.bLegend)
        DrawLegend(hDc, lpRect, pPlaces);
}
