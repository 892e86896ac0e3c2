/*
 * MAPMENU.cpp -- the map's context menu: the four view options, kept in the settings file, and
 * Edit position and Remove position for the marker it was opened on; and the details of a
 * marker shown beside the pointer resting on it.
 */
#include "shell/MAPMENU.h"

#include "dialogs/DIALOGS.h"
#include "map/forecast.h"
#include "map/layers.h"
#include "map/marker.h"
#include "map/paint.h"
#include "map/seasonlayer.h"
#include "res/zelkmap_ids.h"
#include "shell/FILECMDS.h"
#include "shell/MAPSEL.h"
#include "track/forecast.h"
#include "track/season.h"
#include "track/track.h"

#include <string.h>

#define MAP_TIP_DELAY 500 /* milliseconds the pointer rests on a marker before its details show */
#define SEASON_REACH 3    /* pixels from a season's line that are on it */
#define OPEN_ITEM_CHARS (TRACK_NAME_CHARS + 8)

/* The view options of the menu (MNU_MAP), each a check item kept in the settings file. */
typedef struct tagVIEWOPTION {
    UINT wId;
    BOOL* pbOption; /* the option it turns on and off */
    LPCSTR szKey;   /* its key in [view] */
    BOOL bDefault;  /* what it is with no settings file, or with a value that is not its opposite */
} VIEWOPTION;

static const VIEWOPTION aViewOptions[] = {
    { IDM_TRACKLINE, &mapView.bTrackLine, "TrackLine", FALSE },
    { IDM_INTENSITY, &mapView.bIntensity, "IntensityColours", FALSE },
    { IDM_DAILYLABELS, &mapView.bDailyLabels, "DailyLabels", FALSE },
    { IDM_LEGEND, &mapView.bLegend, "Legend", FALSE },
    /* a user who pastes a forecast wants to see it */
    { IDM_FORECAST, &mapView.bForecast, "Forecast", TRUE },
    { IDM_WINDFIELD, &mapView.bWindField, "WindField", FALSE },
};
#define VIEW_OPTIONS ((int)(sizeof(aViewOptions) / sizeof(aViewOptions[0])))

static char szViewSection[] = "view";

static FARPROC fpEditProc;

static int nMenuRow = -1;  /* the marker the menu was opened on, or -1 */
static DWORD dwMenuTrack;  /* the table's change count when it was opened */
static int nHoverRow = -1; /* the marker under the pointer, or -1 */
static POINT ptHover;      /* where the pointer rests */
static BOOL bTipDismissed; /* a key or click put the details away until another marker */
static int nMenuStorm = -1;  /* the season's storm the menu was opened on, or -1 */
static int nHoverStorm = -1; /* the season's storm under the pointer, away from the markers, and */
static int nHoverPoint = -1; /* its position nearest the pointer; -1 for none */

BOOL ReadViewChoice(LPCSTR szKey, BOOL bDefault)
{
    char szValue[3]; /* "1" or "0"; anything longer is neither */

    GetPrivateProfileString(szViewSection, szKey, "", szValue, sizeof szValue, ZELKMAP_INI);
    return bDefault ? strcmp(szValue, "0") != 0 : strcmp(szValue, "1") == 0;
}

void LoadViewOptions(void)
{
    int i;

    for (i = 0; i < VIEW_OPTIONS; i++)
        *aViewOptions[i].pbOption = ReadViewChoice(aViewOptions[i].szKey, aViewOptions[i].bDefault);
    PrepareMapView();
}

/* The options' checks and, off a marker, its commands greyed, in the menu's pop-up. */
static void ShowMenuState(HMENU hPopup, BOOL bOnMarker)
{
    UINT fMarker = MF_BYCOMMAND | (bOnMarker ? MF_ENABLED : MF_GRAYED);
    int i;

    for (i = 0; i < VIEW_OPTIONS; i++)
        CheckMenuItem(hPopup, aViewOptions[i].wId,
                      MF_BYCOMMAND | (*aViewOptions[i].pbOption ? MF_CHECKED : MF_UNCHECKED));
    EnableMenuItem(hPopup, IDM_EDITPOSITION, fMarker);
    EnableMenuItem(hPopup, IDM_REMOVEPOSITION, fMarker);
    /* a legend with nothing to explain would draw nothing */
    EnableMenuItem(hPopup, IDM_LEGEND, MF_BYCOMMAND | (LegendHasItems() ? MF_ENABLED : MF_GRAYED));
    /* a season is shown from OPEN STORM; here it can only be taken away */
    CheckMenuItem(hPopup, IDM_SEASONLAYER, MF_BYCOMMAND | (ShownSeason() ? MF_CHECKED : MF_UNCHECKED));
    EnableMenuItem(hPopup, IDM_SEASONLAYER, MF_BYCOMMAND | (ShownSeason() ? MF_ENABLED : MF_GRAYED));
}

/* "&Open Mitch 1998" at the menu's end, for the season's storm it was opened on. */
static void AddOpenStormItem(HMENU hPopup)
{
    const SEASON* pSeason = ShownSeason();
    char szItem[OPEN_ITEM_CHARS];

    if (pSeason == NULL || nMenuStorm < 0 || nMenuStorm >= pSeason->nStorms)
        return;
    wsprintf(szItem, "&Open %s", (LPSTR)pSeason->aStorm[nMenuStorm].szName);
    AppendMenu(hPopup, MF_SEPARATOR, 0, NULL);
    AppendMenu(hPopup, MF_STRING, IDM_OPENSEASONSTORM, szItem);
}

void OpenMapMenu(HWND hWnd, LPARAM lParam)
{
    RECT rc;
    POINT pt, ptClient = { 0, 0 };
    HMENU hMenu, hPopup;
    int nPoint;

    GetClientRect(hWnd, &rc);
    if (lParam == -1) {
        /* from the keyboard: on the position chosen by keyboard, else at the window's centre */
        nMenuRow = MapSelectionAt(hWnd, &pt);
        ClientToScreen(hWnd, &pt);
    } else {
        pt.x = (short)LOWORD(lParam);
        pt.y = (short)HIWORD(lParam);
        ScreenToClient(hWnd, &pt);
        ptClient = pt;
        /* a forecast's dot lies over the markers: it is no position to edit */
        nMenuRow = ForecastPointAt(&rc, pt.x, pt.y, mapView.bForecast) >= 0 ? -1 : MarkerAt(&rc, pt.x, pt.y);
        ClientToScreen(hWnd, &pt);
    }
    /* off the track's markers, on a season's line; from the keyboard, the storm stepped to */
    nMenuStorm = -1;
    if (nMenuRow < 0 && lParam == -1)
        nMenuStorm = SteppedSeasonStorm();
    else if (nMenuRow < 0)
        nMenuStorm = SeasonStormAt(ptClient.x, ptClient.y, SEASON_REACH, &nPoint);
    dwMenuTrack = TrackChangeCount();
    ForgetMapPointer(hWnd);
    hMenu = LoadMenu((HINSTANCE)GetWindowWord(hWnd, GWW_HINSTANCE), MNU_MAP);
    hPopup = hMenu ? GetSubMenu(hMenu, 0) : 0;
    if (hPopup) {
        ShowMenuState(hPopup, nMenuRow >= 0);
        AddOpenStormItem(hPopup);
        TrackPopupMenu(hPopup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, hWnd, NULL);
    }
    if (hMenu)
        DestroyMenu(hMenu);
}

static void ToggleOption(const VIEWOPTION* p)
{
    *p->pbOption = !*p->pbOption;
    PrepareMapView();
    /* a settings file that cannot be written keeps the old choice for the next run; this one has it */
    WritePrivateProfileString(szViewSection, p->szKey, *p->pbOption ? "1" : "0", ZELKMAP_INI);
}

static BOOL EditPosition(HWND hWnd)
{
    if (!IsRecord(nMenuRow))
        return FALSE;
    nEditRow = nMenuRow;
    return RunDialog(hWnd, DLG_EDIT_POSITION, EDITDLGPROC, &fpEditProc) == IDOK;
}

void MapMenuCommand(HWND hWnd, WPARAM wParam)
{
    int i;

    for (i = 0; i < VIEW_OPTIONS; i++) {
        if (aViewOptions[i].wId == wParam) {
            ToggleOption(&aViewOptions[i]);
            return;
        }
    }
    if (wParam == IDM_SEASONLAYER) {
        StepSeasonStorm(-1);
        ShowSeason(NULL);
        PrepareMapView();
        return;
    }
    if (wParam == IDM_OPENSEASONSTORM) {
        ForgetMapPointer(hWnd);
        OpenSeasonStorm(hWnd, nMenuStorm);
        nMenuStorm = -1;
        return;
    }
    ForgetMapPointer(hWnd);
    /* row nMenuRow is the one clicked only while the table is as it was when the menu opened */
    if (TrackChangeCount() != dwMenuTrack)
        nMenuRow = -1;
    if (wParam == IDM_EDITPOSITION)
        EditPosition(hWnd);
    else if (wParam == IDM_REMOVEPOSITION)
        RemoveRecord(nMenuRow);
    nMenuRow = -1;
}

/* What the pointer rests on: a forecast point (HOVER_FORECAST + its index), drawn over the
   markers, else a marker's row, else -1. */
#define HOVER_FORECAST 1000
static int HoverAt(const RECT* prc, int x, int y)
{
    int nPoint = ForecastPointAt(prc, x, y, mapView.bForecast);

    return nPoint >= 0 ? HOVER_FORECAST + nPoint : MarkerAt(prc, x, y);
}

void TrackMapPointer(HWND hWnd, int x, int y)
{
    RECT rc;
    int nRow, nStorm, nPoint = -1;

    GetClientRect(hWnd, &rc);
    nRow = HoverAt(&rc, x, y);
    nStorm = nRow < 0 ? SeasonStormAt(x, y, SEASON_REACH, &nPoint) : -1;
    if (nStorm < 0)
        nPoint = -1;
    ptHover.x = (short)x;
    ptHover.y = (short)y;
    if (nRow == nHoverRow && nPoint == nHoverPoint)
        return;
    HideToolTip();
    KillTimer(hWnd, IDT_MAPTIP);
    nHoverRow = nRow;
    nHoverStorm = nStorm;
    nHoverPoint = nPoint;
    bTipDismissed = FALSE;
    if (nRow >= 0 || nStorm >= 0)
        SetTimer(hWnd, IDT_MAPTIP, MAP_TIP_DELAY, NULL);
}

void ForgetMapPointer(HWND hWnd)
{
    HideToolTip();
    KillTimer(hWnd, IDT_MAPTIP);
    nHoverRow = -1;
    nHoverStorm = nHoverPoint = -1;
    bTipDismissed = FALSE;
}

/* The season's position under the pointer in words, while the pointer is still on that storm's line. */
static void ShowSeasonTip(HWND hWnd)
{
    char szDetails[TRACK_DETAILS_CHARS];
    RECT rc;
    int nPoint = -1;

    GetClientRect(hWnd, &rc);
    if (HoverAt(&rc, ptHover.x, ptHover.y) >= 0 ||
        SeasonStormAt(ptHover.x, ptHover.y, SEASON_REACH, &nPoint) != nHoverStorm || nPoint != nHoverPoint)
        return;
    if (ShownSeason() && DescribeSeasonPoint(ShownSeason(), nHoverStorm, nHoverPoint, szDetails, sizeof(szDetails)) > 0)
        ShowToolTip(hWnd, ptHover.x, ptHover.y, szDetails);
}

void ShowMapTip(HWND hWnd)
{
    char szDetails[TRACK_DETAILS_CHARS];
    RECT rc;

    KillTimer(hWnd, IDT_MAPTIP);
    if ((nHoverRow < 0 && nHoverPoint < 0) || bTipDismissed || !IsWindowEnabled(hWnd))
        return;
    if (nHoverRow < 0) {
        ShowSeasonTip(hWnd);
        return;
    }
    /* the track may have changed while the pointer rested: the marker must still be there */
    GetClientRect(hWnd, &rc);
    if (HoverAt(&rc, ptHover.x, ptHover.y) != nHoverRow)
        return;
    if (nHoverRow >= HOVER_FORECAST)
        DescribeForecastPoint(&forecastHeld.aPoint[nHoverRow - HOVER_FORECAST], szDetails, sizeof(szDetails));
    else
        DescribeRecord(nHoverRow, szDetails, sizeof(szDetails));
    if (szDetails[0])
        ShowToolTip(hWnd, ptHover.x, ptHover.y, szDetails);
}

void DismissMapTip(HWND hWnd)
{
    HideToolTip();
    KillTimer(hWnd, IDT_MAPTIP);
    if (nHoverRow >= 0 || nHoverPoint >= 0)
        bTipDismissed = TRUE;
}

/* Storm nStorm's strongest position: where its details are said when it is stepped to. */
static int StrongestPoint(const SEASON* pSeason, int nStorm)
{
    const SEASONSTORM* pStorm = &pSeason->aStorm[nStorm];
    int i, nBest = pStorm->nFirst;

    for (i = pStorm->nFirst; i < pStorm->nFirst + pStorm->nPoints; i++)
        if (pSeason->aPoint[i].intensity.nWind > pSeason->aPoint[nBest].intensity.nWind)
            nBest = i;
    return nBest;
}

/* The storm stepped to drawn in white, and its strongest position's details beside it. */
static void ShowSteppedStorm(HWND hWnd)
{
    const SEASON* pSeason = ShownSeason();
    const int nStorm = SteppedSeasonStorm();
    char szDetails[TRACK_DETAILS_CHARS];
    RECT rc;
    POINT pt;
    int nPoint;

    PrepareMapView();
    InvalidateRect(hWnd, NULL, TRUE);
    HideToolTip();
    if (pSeason == NULL || nStorm < 0)
        return;
    nPoint = StrongestPoint(pSeason, nStorm);
    GetClientRect(hWnd, &rc);
    if (!ProjectPosition(&rc, pSeason->aPoint[nPoint].fLon, pSeason->aPoint[nPoint].fLat, &pt) || pt.x < 0 ||
        pt.y < 0 || pt.x >= rc.right || pt.y >= rc.bottom) {
        pt.x = rc.right / 2;
        pt.y = rc.bottom / 2;
    }
    if (DescribeSeasonPoint(pSeason, nStorm, nPoint, szDetails, sizeof(szDetails)) > 0)
        ShowToolTip(hWnd, pt.x, pt.y, szDetails);
}

BOOL SeasonStepKey(HWND hWnd, WPARAM wKey)
{
    const SEASON* pSeason = ShownSeason();
    int nStorm = SteppedSeasonStorm();

    if (pSeason == NULL || pSeason->nStorms == 0)
        return FALSE;
    switch (wKey) {
    case VK_NEXT:
        StepSeasonStorm(nStorm < 0 ? 0 : (nStorm + 1) % pSeason->nStorms);
        break;
    case VK_PRIOR:
        StepSeasonStorm(nStorm <= 0 ? pSeason->nStorms - 1 : nStorm - 1);
        break;
    case VK_ESCAPE:
        if (nStorm < 0)
            return FALSE;
        StepSeasonStorm(-1);
        break;
    default:
        return FALSE;
    }
    ShowSteppedStorm(hWnd);
    return TRUE;
}
