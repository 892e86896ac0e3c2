/*
 * picture.cpp -- the map as a picture and as a printed page, drawn with the paint pass's own
 * calls: pixels are enlarged by whole factors only, so the markers stay crisp squares.
 */
#include "map/picture.h"

#include "map/paint.h"
#include "track/track.h"

#include <string.h>

HBITMAP MapPicture(HWND hWnd)
{
    RECT rect;
    HDC hDc;
    HBITMAP hBm;
    HGDIOBJ hOld;

    GetClientRect(hWnd, &rect);
    if (rect.right <= 0 || rect.bottom <= 0)
        return 0;
    hDc = CreateCompatibleDC(hDcMemory);
    hBm = CreateCompatibleBitmap(hDc, rect.right, rect.bottom);
    if (!hDc || !hBm) {
        DeleteDC(hDc);
        DeleteObject(hBm);
        return 0;
    }
    hOld = SelectObject(hDc, hBm);
    SelectObject(hDcMemory, hBmZelkMap);
    DrawMap(hDc, &rect);
    SelectObject(hDc, hOld);
    DeleteDC(hDc);
    return hBm;
}

/* The date token of record nRow, or FALSE when its scan gave none. */
static BOOL RecordDate(int nRow, LPSTR szDate)
{
    char szTime[TRACK_FIELD_CHARS];
    float lon, lat;

    szDate[0] = '\0';
    return (ParseRecord(szData[nRow], szDate, szTime, &lon, &lat) & PARSE_DATE) != 0;
}

void MakeHeading(LPSTR szHeading)
{
    char szFirst[TRACK_FIELD_CHARS];
    char szLast[TRACK_FIELD_CHARS];
    char szDates[2 * (TRACK_FIELD_CHARS - 1) + sizeof(" to , ")]; /* two dates, the words, the terminator */
    int nRecords, nFirst, nLast;
    LPCSTR lpName;

    nRecords = RecordCount();
    szFirst[0] = szLast[0] = szDates[0] = '\0';
    for (nFirst = 0; nFirst < nRecords && !RecordDate(nFirst, szFirst); nFirst++)
        ;
    for (nLast = nRecords - 1; nLast > nFirst && !RecordDate(nLast, szLast); nLast--)
        ;
    if (szFirst[0] && szLast[0] && nLast > nFirst && strcmp(szFirst, szLast) != 0)
        wsprintf(szDates, "%s to %s, ", szFirst, szLast);
    else if (szFirst[0])
        wsprintf(szDates, "%s, ", szFirst);

    lpName = StormName();
    if (nRecords == 0)
        wsprintf(szHeading, lpName[0] ? "%s, no positions" : "No positions", lpName);
    else
        wsprintf(szHeading, "%s%s%s%d position%s", lpName, lpName[0] ? ", " : "", szDates, nRecords,
                 nRecords == 1 ? "" : "s");
}

/* The heading line is followed by half its height of space, then the map. */
int PageFactor(int nPageWidth, int nPageHeight, int nTextHeight, int nMapWidth, int nMapHeight)
{
    int nAcross, nDown;

    if (nMapWidth <= 0 || nMapHeight <= 0)
        return 1;
    nAcross = nPageWidth / nMapWidth;
    nDown = (nPageHeight - nTextHeight - nTextHeight / 2) / nMapHeight;
    /* a client area larger than the page prints at its own size, cut at the page's edges */
    return nAcross < nDown ? (nAcross > 1 ? nAcross : 1) : (nDown > 1 ? nDown : 1);
}

POINT PageMapOrigin(int nPageWidth, int nPageHeight, int nTextHeight, int nMapWidth, int nMapHeight)
{
    POINT pt;
    int nFactor = PageFactor(nPageWidth, nPageHeight, nTextHeight, nMapWidth, nMapHeight);
    int nBlock = nTextHeight + nTextHeight / 2 + nMapHeight * nFactor;
    int nTop = (nPageHeight - nBlock) / 2;

    pt.x = (short)((nPageWidth - nMapWidth * nFactor) / 2);
    pt.y = (short)((nTop > 0 ? nTop : 0) + nTextHeight + nTextHeight / 2);
    if (pt.x < 0)
        pt.x = 0;
    return pt;
}

BOOL PageResized(HDC hDcPrinter, HWND hWnd, int* pnFactor, int* pnFullFactor)
{
    char szHeading[HEADING_CHARS];
    RECT rect;
    long nWidth, nHeight, nText, nDpi;

    GetClientRect(hWnd, &rect);
    nWidth = GetDeviceCaps(hDcPrinter, HORZRES);
    nHeight = GetDeviceCaps(hDcPrinter, VERTRES);
    nDpi = GetDeviceCaps(hDcPrinter, LOGPIXELSX);
    MakeHeading(szHeading);
    nText = HIWORD(GetTextExtent(hDcPrinter, szHeading, (int)strlen(szHeading)));
    *pnFactor = PageFactor((int)nWidth, (int)nHeight, (int)nText, rect.right, rect.bottom);
    *pnFullFactor = *pnFactor;
    if (nDpi <= 0 || nDpi >= PRINT_DPI)
        return FALSE;
    *pnFullFactor = PageFactor((int)(nWidth * PRINT_DPI / nDpi), (int)(nHeight * PRINT_DPI / nDpi),
                               (int)(nText * PRINT_DPI / nDpi), rect.right, rect.bottom);
    /* the map is factor / dpi inches a window pixel */
    return (long)*pnFactor * PRINT_DPI != (long)*pnFullFactor * nDpi;
}

BOOL DrawPrintedPage(HDC hDcPrinter, HWND hWnd)
{
    char szHeading[HEADING_CHARS];
    RECT rect;
    HBITMAP hBm;
    HDC hDc;
    DWORD dwExtent;
    int nPageWidth, nPageHeight, nTextWidth, nTextHeight, nFactor, nLength;
    POINT ptMap;
    BOOL bDrawn;

    hBm = MapPicture(hWnd);
    if (!hBm)
        return FALSE;
    GetClientRect(hWnd, &rect);
    nPageWidth = GetDeviceCaps(hDcPrinter, HORZRES);
    nPageHeight = GetDeviceCaps(hDcPrinter, VERTRES);

    MakeHeading(szHeading);
    nLength = (int)strlen(szHeading);
    dwExtent = GetTextExtent(hDcPrinter, szHeading, nLength);
    nTextWidth = LOWORD(dwExtent);
    nTextHeight = HIWORD(dwExtent);

    nFactor = PageFactor(nPageWidth, nPageHeight, nTextHeight, rect.right, rect.bottom);
    ptMap = PageMapOrigin(nPageWidth, nPageHeight, nTextHeight, rect.right, rect.bottom);
    TextOut(hDcPrinter, (nPageWidth - nTextWidth) / 2, ptMap.y - nTextHeight - nTextHeight / 2, szHeading, nLength);

    hDc = CreateCompatibleDC(hDcPrinter);
    SelectObject(hDc, hBm);
    bDrawn = StretchBlt(hDcPrinter, ptMap.x, ptMap.y, rect.right * nFactor, rect.bottom * nFactor, hDc, 0, 0,
                        rect.right, rect.bottom, SRCCOPY);
    DeleteDC(hDc);
    DeleteObject(hBm);
    return bDrawn;
}
