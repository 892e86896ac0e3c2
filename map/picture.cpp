/*
 * picture.cpp -- the map as a picture and as a printed page, drawn with the paint pass's own
 * calls: pixels are enlarged by whole factors only, so the markers stay crisp squares.
 */
#include "map/picture.h"

#include "map/paint.h"
#include "track/extent.h"
#include "track/facts.h"
#include "track/track.h"

#include <string.h>

// Draws the map into a bitmap and lays that bitmap, enlarged, on a page below a line of text about
// the track. DrawPrintedPage takes the picture from MapPicture and the text from MakeHeading,
// measures the text on the printer, and gives its height to PageFactor and PageMapOrigin, so the
// factor and the corner rest on the same numbers. PageResized runs the same arithmetic on the page
// scaled to PRINT_DPI, without drawing. MapPicture needs hDcMemory and hBmZelkMap, so OpenMapView
// must have run first.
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
    // DrawMap stretches from hDcMemory, so the base map is selected here as PaintMap does; a
    // picture can then be made before the first paint.
    SelectObject(hDcMemory, hBmZelkMap);
    DrawMap(hDc, &rect);
    // The bitmap has to leave this context before the caller gets it, since GDI does not select
    // one bitmap into two contexts.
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

#define MIDDLE_DOT "\267"
#define EN_DASH "\226"

/* The kind word of the strongest tropical stage the track reaches; "" for none. */
static LPCSTR KindWord(const TRACKFACTS* pTrack)
{
    int nStrongest = CAT_NONE, nCategory, i;

    for (i = 0; i < pTrack->nRecords; i++) {
        nCategory = pTrack->aRecord[i].bIntensity ? pTrack->aRecord[i].nCategory : CAT_NONE;
        if (nCategory >= CAT_TD && nCategory <= CAT_H5 && nCategory > nStrongest)
            nStrongest = nCategory;
    }
    if (nStrongest >= CAT_H1)
        return "Hurricane";
    return nStrongest == CAT_TS ? "Tropical storm" : nStrongest == CAT_TD ? "Tropical depression" : "";
}

/* The storm name without the year that ends it ("Ivan 2004" gives "Ivan"): the dates give the year. */
static void NameWithoutYear(LPSTR szName, BOOL bDates)
{
    int n = (int)strlen(szName);

    if (bDates && n > 5 && szName[n - 5] == ' ' && AllDigits(szName + n - 4, 4))
        szName[n - 5] = '\0';
}

/* "2" + EN_DASH + "24 September 2004", "28 August " + EN_DASH + " 2 September 2005", across years in full. */
static void SpanInWords(const RECORDTIME* pFirst, const RECORDTIME* pLast, LPSTR szOut)
{
    if (pFirst->nYear != pLast->nYear)
        wsprintf(szOut, "%d %s %d " EN_DASH " %d %s %d", pFirst->nDay, MonthName(pFirst->nMonth), pFirst->nYear,
                 pLast->nDay, MonthName(pLast->nMonth), pLast->nYear);
    else if (pFirst->nMonth != pLast->nMonth)
        wsprintf(szOut, "%d %s " EN_DASH " %d %s %d", pFirst->nDay, MonthName(pFirst->nMonth), pLast->nDay,
                 MonthName(pLast->nMonth), pLast->nYear);
    else if (pFirst->nDay != pLast->nDay)
        wsprintf(szOut, "%d" EN_DASH "%d %s %d", pFirst->nDay, pLast->nDay, MonthName(pLast->nMonth), pLast->nYear);
    else
        wsprintf(szOut, "%d %s %d", pFirst->nDay, MonthName(pFirst->nMonth), pFirst->nYear);
}

/* The track's first and last dates in words with "(UTC)", else its first and last date tokens as typed; "" for none. */
static BOOL DatesInWords(const TRACKFACTS* pTrack, LPSTR szOut)
{
    char szFirst[TRACK_FIELD_CHARS], szLast[TRACK_FIELD_CHARS];
    int nFirst, nLast, nRecords = pTrack->nRecords;

    szOut[0] = '\0';
    for (nFirst = 0; nFirst < nRecords && !pTrack->aRecord[nFirst].bDate; nFirst++)
        ;
    for (nLast = nRecords - 1; nLast > nFirst && !pTrack->aRecord[nLast].bDate; nLast--)
        ;
    if (nFirst < nRecords) {
        SpanInWords(&pTrack->aRecord[nFirst].time, &pTrack->aRecord[nLast].time, szOut);
        strcat(szOut, " (UTC)");
        return TRUE;
    }
    szFirst[0] = szLast[0] = '\0';
    for (nFirst = 0; nFirst < nRecords && !RecordDate(nFirst, szFirst); nFirst++)
        ;
    for (nLast = nRecords - 1; nLast > nFirst && !RecordDate(nLast, szLast); nLast--)
        ;
    if (szFirst[0] && szLast[0] && nLast > nFirst && strcmp(szFirst, szLast) != 0)
        wsprintf(szOut, "%s " EN_DASH " %s", (LPSTR)szFirst, (LPSTR)szLast);
    else if (szFirst[0])
        strcpy(szOut, szFirst);
    return FALSE;
}

static int PositionsOnMap(const TRACKFACTS* pTrack)
{
    const RECORDFACTS* prf;
    int nOnMap = 0, i;

    for (i = 0; i < pTrack->nRecords; i++) {
        prf = &pTrack->aRecord[i];
        if (prf->bPosition && OnMap(prf->fLon, prf->fLat))
            nOnMap++;
    }
    return nOnMap;
}

/* Appends a part after the parts before it, joined by a middle dot. */
static void AddPart(LPSTR szHeading, LPCSTR szPart)
{
    if (!szPart[0])
        return;
    if (szHeading[0])
        strcat(szHeading, " " MIDDLE_DOT " ");
    strcat(szHeading, szPart);
}

void MakeHeading(LPSTR szHeading)
{
    const TRACKFACTS* pTrack = TrackFacts();
    char szName[TRACK_NAME_CHARS + 24];
    char szDates[64];
    char szCount[64];
    int nRecords = pTrack->nRecords, nOnMap;
    BOOL bDates;
    LPCSTR szKind;

    bDates = DatesInWords(pTrack, szDates);
    szKind = KindWord(pTrack);
    strcpy(szName, StormName());
    NameWithoutYear(szName, bDates);
    if (szKind[0] && szName[0])
        wsprintf(szHeading, "%s %s", szKind, (LPSTR)szName);
    else
        strcpy(szHeading, szKind[0] ? szKind : szName);
    AddPart(szHeading, szDates);
    nOnMap = PositionsOnMap(pTrack);
    if (nRecords == 0)
        strcpy(szCount, "no positions");
    else if (nOnMap == nRecords)
        wsprintf(szCount, "%d position%s on the map", nRecords, nRecords == 1 ? "" : "s");
    else
        wsprintf(szCount, "%d of %d position%s on the map", nOnMap, nRecords, nRecords == 1 ? "" : "s");
    AddPart(szHeading, szCount);
    if (szHeading[0] >= 'a' && szHeading[0] <= 'z')
        szHeading[0] = (char)(szHeading[0] - 'a' + 'A');
}

BOOL MakeSourceLine(LPSTR szSource)
{
    szSource[0] = '\0';
    if (!TrackSource()[0])
        return FALSE;
    wsprintf(szSource, "Source: %s", TrackSource());
    return TRUE;
}

/* The heading line is followed by half its height of space, then the map. */
int PageFactor(int nPageWidth, int nPageHeight, int nTextHeight, int nMapWidth, int nMapHeight)
{
    int nAcross, nDown;

    if (nMapWidth <= 0 || nMapHeight <= 0)
        return 1;
    // On a 2400 by 3150 page with 40-pixel text and a 565 by 375 map, 4 fit across and (3150 - 40
    // - 20) / 375 = 8 down, so the factor is 4.
    nAcross = nPageWidth / nMapWidth;
    nDown = (nPageHeight - nTextHeight - nTextHeight / 2) / nMapHeight;
    /* a client area larger than the page prints at its own size, cut at the page's edges */
    return nAcross < nDown ? (nAcross > 1 ? nAcross : 1) : (nDown > 1 ? nDown : 1);
}

// Centres heading, gap and map as one block and returns the map's corner, not the block's. In the
// example above the block is 60 + 1500 high, its top is at 795, and the map starts at (70, 855).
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

/* The heading and the source line under it, and the height of the two (or the one): the page's text. */
static int PageText(HDC hDcPrinter, LPSTR szHeading, LPSTR szSource, int* pnLine)
{
    MakeHeading(szHeading);
    *pnLine = HIWORD(GetTextExtent(hDcPrinter, szHeading, (int)strlen(szHeading)));
    return MakeSourceLine(szSource) ? 2 * *pnLine : *pnLine;
}

BOOL PageResized(HDC hDcPrinter, HWND hWnd, int* pnFactor, int* pnFullFactor)
{
    char szHeading[HEADING_CHARS], szSource[HEADING_CHARS];
    RECT rect;
    long nWidth, nHeight, nText, nDpi;
    int nLine;

    GetClientRect(hWnd, &rect);
    nWidth = GetDeviceCaps(hDcPrinter, HORZRES);
    nHeight = GetDeviceCaps(hDcPrinter, VERTRES);
    nDpi = GetDeviceCaps(hDcPrinter, LOGPIXELSX);
    nText = PageText(hDcPrinter, szHeading, szSource, &nLine);
    *pnFactor = PageFactor((int)nWidth, (int)nHeight, (int)nText, rect.right, rect.bottom);
    *pnFullFactor = *pnFactor;
    if (nDpi <= 0 || nDpi >= PRINT_DPI)
        return FALSE;
    *pnFullFactor = PageFactor((int)(nWidth * PRINT_DPI / nDpi), (int)(nHeight * PRINT_DPI / nDpi),
                               (int)(nText * PRINT_DPI / nDpi), rect.right, rect.bottom);
    /* the map is factor / dpi inches a window pixel */
    return (long)*pnFactor * PRINT_DPI != (long)*pnFullFactor * nDpi;
}

/* A line of the page's text centred across it with its top at y: text the device keeps as text. */
static void CentredLine(HDC hDcPrinter, int nPageWidth, int y, LPCSTR szText)
{
    int nLength = (int)strlen(szText);

    TextOut(hDcPrinter, (nPageWidth - (int)LOWORD(GetTextExtent(hDcPrinter, szText, nLength))) / 2, y, szText, nLength);
}

BOOL DrawPrintedPage(HDC hDcPrinter, HWND hWnd)
{
    char szHeading[HEADING_CHARS], szSource[HEADING_CHARS];
    RECT rect;
    HBITMAP hBm;
    HDC hDc;
    int nPageWidth, nPageHeight, nTextHeight, nLine, nFactor, nTop;
    POINT ptMap;
    BOOL bDrawn;

    hBm = MapPicture(hWnd);
    if (!hBm)
        return FALSE;
    GetClientRect(hWnd, &rect);
    nPageWidth = GetDeviceCaps(hDcPrinter, HORZRES);
    nPageHeight = GetDeviceCaps(hDcPrinter, VERTRES);

    nTextHeight = PageText(hDcPrinter, szHeading, szSource, &nLine);
    nFactor = PageFactor(nPageWidth, nPageHeight, nTextHeight, rect.right, rect.bottom);
    ptMap = PageMapOrigin(nPageWidth, nPageHeight, nTextHeight, rect.right, rect.bottom);
    nTop = ptMap.y - nTextHeight - nTextHeight / 2;
    CentredLine(hDcPrinter, nPageWidth, nTop, szHeading);
    if (szSource[0])
        CentredLine(hDcPrinter, nPageWidth, nTop + nLine, szSource);

    hDc = CreateCompatibleDC(hDcPrinter);
    SelectObject(hDc, hBm);
    bDrawn = StretchBlt(hDcPrinter, ptMap.x, ptMap.y, rect.right * nFactor, rect.bottom * nFactor, hDc, 0, 0,
                        rect.right, rect.bottom, SRCCOPY);
    DeleteDC(hDc);
    DeleteObject(hBm);
    return bDrawn;
}
