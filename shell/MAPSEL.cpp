/*
 * MAPSEL.cpp -- one position chosen on the map by keyboard, so that every row, one whose
 * position does not parse included, can be reached, edited and removed without a mouse.
 */
#include "shell/MAPSEL.h"

#include "dialogs/DIALOGS.h"
#include "map/marker.h"
#include "map/ring.h"
#include "res/zelkmap_ids.h"
#include "shell/PASTE.h"
#include "track/facts.h"

#include <string.h>

static FARPROC fpEditProc;
static int nSelected = -1;
static DWORD dwChosenAt; /* the table's change count when the row was chosen */

/* Any change to the table, whoever made it, ends the choice. */
static BOOL ChoiceHolds(void)
{
    return nSelected >= 0 && IsRecord(nSelected) && TrackChangeCount() == dwChosenAt;
}

int MapSelectionAt(HWND hWnd, POINT* pt)
{
    RECT rc;

    GetClientRect(hWnd, &rc);
    pt->x = (short)(rc.right / 2);
    pt->y = (short)(rc.bottom / 2);
    if (!ChoiceHolds())
        return -1;
    if (MarkerCentre(&rc, nSelected, pt) && pt->x >= 0 && pt->x < rc.right && pt->y >= 0 && pt->y < rc.bottom)
        return nSelected;
    /* no marker in the window: its details at the map's centre, inside the margins */
    pt->x = (short)((rc.right - XOffset(rc.right)) / 2);
    pt->y = (short)((rc.bottom - YOffset(rc.bottom)) / 2);
    return nSelected;
}

/* The details of the row chosen beside its marker; a row without a position shows its text. */
static void ShowChoice(HWND hWnd)
{
    char szDetails[TRACK_DETAILS_CHARS];
    POINT pt;
    int nRow = MapSelectionAt(hWnd, &pt);

    if (nRow < 0)
        return;
    if (TrackFacts()->aRecord[nRow].bPosition)
        DescribeRecord(nRow, szDetails, sizeof(szDetails));
    else
        strcpy(szDetails, szData[nRow]);
    ShowToolTip(hWnd, pt.x, pt.y, szDetails);
}

static void Choose(HWND hWnd, int nRow)
{
    RECT rc;

    GetClientRect(hWnd, &rc);
    nSelected = nRow;
    dwChosenAt = TrackChangeCount();
    PrepareMapRing(&rc, nRow);
    InvalidateRect(hWnd, &rc, FALSE);
}

static void LetGo(HWND hWnd)
{
    RECT rc;

    if (nSelected < 0)
        return;
    nSelected = -1;
    PrepareMapRing(NULL, -1);
    HideToolTip();
    GetClientRect(hWnd, &rc);
    InvalidateRect(hWnd, &rc, FALSE);
}

/* The row a stepping key takes from the one chosen (-1: none), or -1 when it takes none. */
static int StepTo(WPARAM wKey, int nFrom, int nRecords)
{
    switch (wKey) {
    case VK_RIGHT:
        return nFrom < 0 ? 0 : nFrom + 1 < nRecords ? nFrom + 1 : nFrom;
    case VK_LEFT:
        return nFrom < 0 ? nRecords - 1 : nFrom > 0 ? nFrom - 1 : nFrom;
    case VK_HOME:
        return 0;
    case VK_END:
        return nRecords - 1;
    }
    return -1;
}

BOOL MapSelectionKey(HWND hWnd, WPARAM wKey)
{
    int nRecords = RecordCount();
    int nFrom = ChoiceHolds() ? nSelected : -1;

    switch (wKey) {
    case VK_RIGHT:
    case VK_LEFT:
    case VK_HOME:
    case VK_END:
        if (nFrom < 0)
            LetGo(hWnd);
        if (nRecords == 0)
            return TRUE;
        Choose(hWnd, StepTo(wKey, nFrom, nRecords));
        ShowChoice(hWnd);
        return TRUE;
    case VK_RETURN:
        if (nFrom < 0)
            return FALSE;
        /* as the map's menu edits a position, a paste still waiting given up; an edit ends the
           choice at the next paint */
        CancelPaste();
        HideToolTip();
        nEditRow = nFrom;
        if (RunDialog(hWnd, DLG_EDIT_POSITION, EDITDLGPROC, &fpEditProc) == IDOK)
            InvalidateRect(hWnd, NULL, TRUE);
        else
            ShowChoice(hWnd);
        return TRUE;
    case VK_ESCAPE:
        if (nSelected < 0)
            return FALSE;
        LetGo(hWnd);
        return TRUE;
    }
    return FALSE;
}

void MapSelectionClick(HWND hWnd, int x, int y)
{
    RECT rc;

    if (nSelected < 0)
        return;
    GetClientRect(hWnd, &rc);
    if (!ChoiceHolds() || MarkerAt(&rc, x, y) != nSelected)
        LetGo(hWnd);
}

void MapSelectionSized(HWND hWnd)
{
    RECT rc;

    if (!ChoiceHolds())
        return;
    GetClientRect(hWnd, &rc);
    PrepareMapRing(&rc, nSelected);
}

void CheckMapSelection(HWND hWnd)
{
    if (nSelected >= 0 && !ChoiceHolds())
        LetGo(hWnd);
}

void ForgetMapSelection(void)
{
    nSelected = -1;
    PrepareMapRing(NULL, -1);
}
