/*
 * paint.cpp -- the paint pass: the base map stretched over the client area, one marker for
 * each stored position in table order, and the storm name as the window title; with a view
 * option on, the layers (layers.cpp) over the base map instead of the markers alone.
 */
#include "map/paint.h"

#include "map/layers.h"
#include "map/marker.h"
#include "map/places.h"
#include "map/ring.h"
#include "map/seasonlayer.h"
#include "track/season.h"
#include "track/track.h"

#include <string.h>

HDC hDcMemory;
HBITMAP hBmZelkMap;
HDC hDcMain;
RECT rectClient;

static PAINTSTRUCT ps;
static BOOL bOnWindow; /* the window's own paint: the selection's ring belongs to it, not to a page */

/* the window's map with its layers as last drawn, copied whole while nothing it was made from changes */
static HDC hDcKept;
static HBITMAP hBmKept, hBmKeptOld;
static RECT rectKept;
static BOOL bKept;

#define MARKER_REACH 6 /* the glyph covers 6 pixels either side of its centre */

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
    bKept = FALSE;
}

static void DropKeptMap(void)
{
    if (hDcKept && hBmKeptOld)
        SelectObject(hDcKept, hBmKeptOld);
    if (hBmKept)
        DeleteObject(hBmKept);
    if (hDcKept)
        DeleteDC(hDcKept);
    hDcKept = 0;
    hBmKept = hBmKeptOld = 0;
    bKept = FALSE;
}

void CloseMapView(void)
{
    DeleteDC(hDcMemory);
    /* the base map goes with the process; released here so nothing outlives the run */
    DeleteObject(hBmZelkMap);
    CloseLayers();
    CloseMapRing();
    DropKeptMap();
}

/* The storm's name; an empty track under a season takes the season's caption. */
static LPCSTR WindowTitle(void)
{
    if (ShownSeason() != NULL && RecordCount() == 0 && StormName()[0] == '\0' && SeasonLayerCaption()[0])
        return SeasonLayerCaption();
    return StormName();
}

LONG PaintMap(HWND hWnd)
{
    SelectObject(hDcMemory, hBmZelkMap);
    hDcMain = BeginPaint(hWnd, &ps);
    GetClientRect(hWnd, &rectClient);
    bOnWindow = TRUE;
    DrawMap(hDcMain, &rectClient);
    bOnWindow = FALSE;
    SetWindowText(hWnd, WindowTitle());
    EndPaint(hWnd, &ps);
    return 0;
}

/*
 * A marker for each placed record in table order, as Marker draws them, in one pen made once a
 * paint. Afterwards the current position is the left corner of the last marker drawn, as after
 * Marker.
 */
static void DrawMarkers(HDC hDc, const MAPPLACES* pPlaces)
{
    const POINT* aptPlace = pPlaces->apt;
    HPEN hPen;
    HGDIOBJ hOld;
    POINT ptLast;
    BOOL bDrawn = FALSE;
    int x;

    /* a pen that could not be made draws no marker */
    hPen = CreatePen(PS_SOLID, 0, MARKER_COLOUR);
    if (hPen == 0)
        return;
    hOld = SelectObject(hDc, hPen);
    ptLast.x = ptLast.y = 0;
    for (x = 0; x < pPlaces->nRecords; x++) {
        if (pPlaces->abPlaced[x] && MarkerGlyph(hDc, (short)aptPlace[x].x, (short)aptPlace[x].y)) {
            ptLast = aptPlace[x];
            bDrawn = TRUE;
        }
    }
    if (bDrawn)
        MoveTo(hDc, ptLast.x - MARKER_REACH, ptLast.y);
    SelectObject(hDc, hOld);
    DeleteObject(hPen);
}

/* A bitmap of the rectangle's size to keep the window's map in; FALSE when none could be made. */
static BOOL KeepRoomFor(const RECT* lpRect)
{
    if (hDcKept && rectKept.right == lpRect->right && rectKept.bottom == lpRect->bottom)
        return TRUE;
    DropKeptMap();
    hDcKept = CreateCompatibleDC(hDcMemory);
    hBmKept = hDcKept ? CreateCompatibleBitmap(hDcKept, lpRect->right, lpRect->bottom) : 0;
    if (!hBmKept) {
        DropKeptMap();
        return FALSE;
    }
    hBmKeptOld = SelectObject(hDcKept, hBmKept);
    rectKept = *lpRect;
    return TRUE;
}

/*
 * The window's map with its layers copied from the picture kept of it while nothing it was made
 * from changed, else drawn afresh into it first; FALSE when no picture could be kept.
 */
static BOOL CopyKeptMap(HDC hDc, const RECT* lpRect)
{
    if (lpRect->left != 0 || lpRect->top != 0 || lpRect->right <= 0 || lpRect->bottom <= 0)
        return FALSE;
    if (!bKept || memcmp(&rectKept, lpRect, sizeof(RECT)) != 0 || !LayersUpToDate(lpRect)) {
        if (!KeepRoomFor(lpRect))
            return FALSE;
        StretchBlt(hDcKept, 0, 0, lpRect->right, lpRect->bottom, hDcMemory, 0, 0, MAP_WIDTH, MAP_HEIGHT, SRCCOPY);
        DrawLayers(hDcKept, lpRect, TRUE);
        bKept = TRUE;
    }
    return StretchBlt(hDc, 0, 0, lpRect->right, lpRect->bottom, hDcKept, 0, 0, lpRect->right, lpRect->bottom, SRCCOPY);
}

/*
 * The map as the window shows it, on any device context: the base map stretched over the
 * rectangle, then a marker for each stored position in table order; with a view option on,
 * the layers in their one order instead. With every option off that is the base map and the
 * cyan markers alone.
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
