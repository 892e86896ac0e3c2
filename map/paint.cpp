/*
 * paint.cpp -- the paint pass: the base map stretched over the client area, one marker for
 * each stored position in table order, and the storm name as the window title.
 */
#include "map/paint.h"

#include "map/marker.h"
#include "track/track.h"

MAPVIEW mapView;
HDC hDcMemory;
HBITMAP hBmZelkMap;
HDC hDcMain;
RECT rectClient;

static PAINTSTRUCT ps;

BOOL OpenMapView(HWND hWnd, HINSTANCE hInstance, LPCSTR lpBitmapName)
{
    hBmZelkMap = LoadBitmap(hInstance, lpBitmapName);
    hDcMain = GetDC(hWnd);
    hDcMemory = CreateCompatibleDC(hDcMain);
    ReleaseDC(hWnd, hDcMain);
    return hBmZelkMap != 0 && hDcMemory != 0;
}

void CloseMapView(void)
{
    DeleteDC(hDcMemory);
    /* the base map goes with the process; released here so nothing outlives the run */
    DeleteObject(hBmZelkMap);
}

LONG PaintMap(HWND hWnd)
{
    SelectObject(hDcMemory, hBmZelkMap);
    hDcMain = BeginPaint(hWnd, &ps);
    GetClientRect(hWnd, &rectClient);
    DrawMap(hDcMain, &rectClient);
    SetWindowText(hWnd, StormName());
    EndPaint(hWnd, &ps);
    return 0;
}

/* The map as the window shows it, on any device context: the base map stretched over the
   rectangle, then a marker for each stored position in table order. */
void DrawMap(HDC hDc, const RECT* lpRect)
{
    short x;
    char a[TRACK_FIELD_CHARS];
    char b[TRACK_FIELD_CHARS];
    float lon = 0.0f;
    float lat = 0.0f;
    WORD wParsed;

    StretchBlt(hDc, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, hDcMemory, 0, 0, MAP_WIDTH, MAP_HEIGHT,
               SRCCOPY);

    for (x = 0; x < TRACK_RECORD_ROWS; x++) {
        if (!IsRecord(x))
            break;
        wParsed = ParseRecord(szData[x], a, b, &lon, &lat);
        /* a record whose longitude or latitude did not parse has no position to mark */
        if ((wParsed & (PARSE_LON | PARSE_LAT)) == (PARSE_LON | PARSE_LAT))
            SetMarker(hDc, lpRect, lon, lat);
    }
}
