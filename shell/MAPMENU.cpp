/*
 * MAPMENU.cpp -- the map's context menu: the four view options, kept in the settings file, and
 * Edit position and Remove position for the marker it was opened on; and the details of a
 * marker shown beside the pointer resting on it.
 */
#include "shell/MAPMENU.h"

#include "dialogs/DIALOGS.h"
#include "map/layers.h"
#include "map/marker.h"
#include "map/paint.h"
#include "res/zelkmap_ids.h"
#include "track/track.h"

#define MAP_TIP_DELAY 500 /* milliseconds the pointer rests on a marker before its details show */

#define MMI_OPTION 0x01 /* a view option: a check item kept in the settings file */
#define MMI_MARKER 0x02 /* a command on the marker the menu was opened on */

typedef struct tagMAPMENUITEM {
    UINT wId;      /* 0: a separator */
    LPCSTR szText;
    UINT fKind;    /* MMI_ bits */
    BOOL* pbOption; /* MMI_OPTION: the option it turns on and off */
    LPCSTR szKey;   /* MMI_OPTION: its key in [view] */
} MAPMENUITEM;

/* The menu in its order: a new item is one more line here. */
static const MAPMENUITEM aMapMenu[] = {
    { IDM_TRACKLINE, "Track &line", MMI_OPTION, &mapView.bTrackLine, "TrackLine" },
    { IDM_INTENSITY, "&Intensity colours", MMI_OPTION, &mapView.bIntensity, "IntensityColours" },
    { IDM_DAILYLABELS, "&Daily labels", MMI_OPTION, &mapView.bDailyLabels, "DailyLabels" },
    { IDM_LEGEND, "L&egend", MMI_OPTION, &mapView.bLegend, "Legend" },
    { IDM_PASTE, "Paste &advisory", 0, NULL, NULL },
    { 0, NULL, 0, NULL, NULL },
    { IDM_EDITPOSITION, "Edit &position...", MMI_MARKER, NULL, NULL },
    { IDM_REMOVEPOSITION, "&Remove position", MMI_MARKER, NULL, NULL },
};
#define MAP_MENU_ITEMS ((int)(sizeof(aMapMenu) / sizeof(aMapMenu[0])))

static char szProfile[] = "ZELKMAP.INI";
static char szViewSection[] = "view";

static FARPROC fpEditProc;

static int nMenuRow = -1;  /* the marker the menu was opened on, or -1 */
static int nHoverRow = -1; /* the marker under the pointer, or -1 */
static POINT ptHover;      /* where the pointer rests */
static BOOL bTipDismissed; /* a key or click put the details away until another marker */

void LoadViewOptions(void)
{
    int i;

    for (i = 0; i < MAP_MENU_ITEMS; i++)
        if (aMapMenu[i].fKind & MMI_OPTION)
            *aMapMenu[i].pbOption = GetPrivateProfileInt(szViewSection, aMapMenu[i].szKey, 0, szProfile) == 1;
    PrepareMapView();
}

static HMENU BuildMapMenu(BOOL bOnMarker)
{
    HMENU hMenu = CreatePopupMenu();
    const MAPMENUITEM* p;
    int i;

    if (!hMenu)
        return 0;
    for (i = 0; i < MAP_MENU_ITEMS; i++) {
        p = &aMapMenu[i];
        if (p->wId == 0) {
            AppendMenu(hMenu, MF_SEPARATOR, 0, NULL);
            continue;
        }
        AppendMenu(hMenu, MF_STRING, p->wId, p->szText);
        if (p->fKind & MMI_OPTION)
            CheckMenuItem(hMenu, p->wId, MF_BYCOMMAND | (*p->pbOption ? MF_CHECKED : MF_UNCHECKED));
        if ((p->fKind & MMI_MARKER) && !bOnMarker)
            EnableMenuItem(hMenu, p->wId, MF_BYCOMMAND | MF_GRAYED);
        /* a legend with nothing to explain would draw nothing */
        if (p->wId == IDM_LEGEND && !LegendHasItems())
            EnableMenuItem(hMenu, p->wId, MF_BYCOMMAND | MF_GRAYED);
    }
    return hMenu;
}

void OpenMapMenu(HWND hWnd, LPARAM lParam)
{
    RECT rc;
    POINT pt;
    HMENU hMenu;

    GetClientRect(hWnd, &rc);
    if (lParam == -1) {
        /* from the keyboard: at the window's centre, on no marker */
        pt.x = (short)(rc.right / 2);
        pt.y = (short)(rc.bottom / 2);
        nMenuRow = -1;
        ClientToScreen(hWnd, &pt);
    } else {
        pt.x = (short)LOWORD(lParam);
        pt.y = (short)HIWORD(lParam);
        ScreenToClient(hWnd, &pt);
        nMenuRow = MarkerAt(&rc, pt.x, pt.y);
        ClientToScreen(hWnd, &pt);
    }
    ForgetMapPointer(hWnd);
    hMenu = BuildMapMenu(nMenuRow >= 0);
    if (!hMenu)
        return;
    TrackPopupMenu(hMenu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, hWnd, NULL);
    DestroyMenu(hMenu);
}

static BOOL ToggleOption(const MAPMENUITEM* p)
{
    *p->pbOption = !*p->pbOption;
    PrepareMapView();
    /* a settings file that cannot be written keeps the old choice for the next run; this one has it */
    WritePrivateProfileString(szViewSection, p->szKey, *p->pbOption ? "1" : "0", szProfile);
    return TRUE;
}

static BOOL EditPosition(HWND hWnd)
{
    if (!IsRecord(nMenuRow))
        return FALSE;
    nEditRow = nMenuRow;
    return RunDialog(hWnd, DLG_EDIT_POSITION, EDITDLGPROC, &fpEditProc) == IDOK;
}

BOOL MapMenuCommand(HWND hWnd, WPARAM wParam)
{
    int i;

    for (i = 0; i < MAP_MENU_ITEMS; i++) {
        if (aMapMenu[i].wId == 0 || aMapMenu[i].wId != wParam)
            continue;
        /* a command of the main window's own, which its key gives as well */
        if (aMapMenu[i].fKind == 0)
            return FALSE;
        if (aMapMenu[i].fKind & MMI_OPTION)
            return ToggleOption(&aMapMenu[i]);
        ForgetMapPointer(hWnd);
        if (wParam == IDM_EDITPOSITION)
            EditPosition(hWnd);
        else if (wParam == IDM_REMOVEPOSITION)
            RemoveRecord(nMenuRow);
        nMenuRow = -1;
        return TRUE;
    }
    return FALSE;
}

void TrackMapPointer(HWND hWnd, int x, int y)
{
    RECT rc;
    int nRow;

    GetClientRect(hWnd, &rc);
    nRow = MarkerAt(&rc, x, y);
    ptHover.x = (short)x;
    ptHover.y = (short)y;
    if (nRow == nHoverRow)
        return;
    HideToolTip();
    KillTimer(hWnd, IDT_MAPTIP);
    nHoverRow = nRow;
    bTipDismissed = FALSE;
    if (nRow >= 0)
        SetTimer(hWnd, IDT_MAPTIP, MAP_TIP_DELAY, NULL);
}

void ForgetMapPointer(HWND hWnd)
{
    HideToolTip();
    KillTimer(hWnd, IDT_MAPTIP);
    nHoverRow = -1;
    bTipDismissed = FALSE;
}

void ShowMapTip(HWND hWnd)
{
    char szDetails[TRACK_DETAILS_CHARS];
    RECT rc;

    KillTimer(hWnd, IDT_MAPTIP);
    if (nHoverRow < 0 || bTipDismissed || !IsWindowEnabled(hWnd))
        return;
    /* the track may have changed while the pointer rested: the marker must still be there */
    GetClientRect(hWnd, &rc);
    if (MarkerAt(&rc, ptHover.x, ptHover.y) != nHoverRow)
        return;
    if (DescribeRecord(nHoverRow, szDetails, sizeof(szDetails)) > 0)
        ShowToolTip(hWnd, ptHover.x, ptHover.y, szDetails);
}

void DismissMapTip(HWND hWnd)
{
    HideToolTip();
    KillTimer(hWnd, IDT_MAPTIP);
    if (nHoverRow >= 0)
        bTipDismissed = TRUE;
}
