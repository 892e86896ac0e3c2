/*
 * PICKDLG.cpp -- the storm picker: the storms of a file in a list that narrows as the user
 * types into the filter, its first match always selected; OK, Enter or a double click opens
 * the selected storm, Season shows its year as the season layer instead, Cancel opens none. The filter field is subclassed so that the keys that move
 * through a list move the list's selection from there, as in every search-as-you-type list.
 */
#include "dialogs/DIALOGS.h"
#include "files/stormlist.h"
#include "platform.h"
#include "res/zelkmap_ids.h"

#define PICK_FILTER_CHARS 64
#define PICK_LINE_CHARS 96

const STORMENTRY* lpPickStorms;
int nPickStorms;
int nPickedStorm = -1;
BOOL bPickedSeason;

/* the filter field's own procedure, while the picker has the field subclassed */
static WNDPROC lpfnFilterEdit;

/* Up, Down, Page Up, Page Down, Home and End: the list's keys even in the filter field. */
static BOOL IsListKey(WPARAM wKey)
{
    return wKey == VK_UP || wKey == VK_DOWN || wKey == VK_PRIOR || wKey == VK_NEXT || wKey == VK_HOME ||
           wKey == VK_END;
}

static LONG FILTEREDITPROC(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam)
{
    if (wMsg == WM_KEYDOWN && IsListKey(wParam)) {
        SendDlgItemMessage(GetParent(hWnd), IDD_PICKLIST, WM_KEYDOWN, wParam, lParam);
        return 0;
    }
    return CallWindowProc(lpfnFilterEdit, hWnd, wMsg, wParam, lParam);
}

/* Lists the storms that match the filter, each with its index as item data, and selects the first. */
static void FillPickList(HWND hDlg, LPCSTR szFilter)
{
    char szLine[PICK_LINE_CHARS];
    LONG nShown = 0;
    int i;

    SendDlgItemMessage(hDlg, IDD_PICKLIST, LB_RESETCONTENT, 0, 0L);
    for (i = 0; i < nPickStorms; i++) {
        if (!StormMatches(&lpPickStorms[i], szFilter))
            continue;
        FormatStormLine(&lpPickStorms[i], szLine, PICK_LINE_CHARS);
        SendDlgItemMessage(hDlg, IDD_PICKLIST, LB_ADDSTRING, 0, (LPARAM)(LPSTR)szLine);
        SendDlgItemMessage(hDlg, IDD_PICKLIST, LB_SETITEMDATA, (WPARAM)nShown, (LPARAM)i);
        nShown++;
    }
    if (nShown > 0)
        SendDlgItemMessage(hDlg, IDD_PICKLIST, LB_SETCURSEL, 0, 0L);
    wsprintf(szLine, "%ld of %ld storms", nShown, (LONG)nPickStorms);
    SetDlgItemText(hDlg, IDD_PICKCOUNT, szLine);
}

/* Ends the dialog with the selected storm, or its season; with none selected it stays open. */
static void PickSelected(HWND hDlg, BOOL bSeason)
{
    LONG nSelected = SendDlgItemMessage(hDlg, IDD_PICKLIST, LB_GETCURSEL, 0, 0L);

    if (nSelected == LB_ERR)
        return;
    nPickedStorm = (int)SendDlgItemMessage(hDlg, IDD_PICKLIST, LB_GETITEMDATA, (WPARAM)nSelected, 0L);
    bPickedSeason = bSeason;
    EndDialog(hDlg, TRUE);
}

BOOL CALLBACK PICKDLGPROC(HWND hDlg, UINT wMsg, WPARAM wParam, LPARAM lParam)
{
    char szFilter[PICK_FILTER_CHARS];

    switch (wMsg) {
    case WM_INITDIALOG:
        nPickedStorm = -1;
        bPickedSeason = FALSE;
        FillPickList(hDlg, "");
        lpfnFilterEdit =
            (WNDPROC)SetWindowLongPtr(GetDlgItem(hDlg, IDD_PICKFILTER), GWLP_WNDPROC, (LONG_PTR)FILTEREDITPROC);
        return TRUE;

    case WM_COMMAND:
        switch (wParam) {
        case IDD_PICKFILTER:
            if (HIWORD(lParam) != EN_CHANGE)
                return FALSE;
            GetDlgItemText(hDlg, IDD_PICKFILTER, szFilter, PICK_FILTER_CHARS);
            FillPickList(hDlg, szFilter);
            return TRUE;

        case IDD_PICKLIST:
            if (HIWORD(lParam) != LBN_DBLCLK)
                return FALSE;
            PickSelected(hDlg, FALSE);
            return TRUE;

        case IDOK:
            PickSelected(hDlg, FALSE);
            return TRUE;

        case IDD_PICKSEASON:
            PickSelected(hDlg, TRUE);
            return TRUE;

        case IDCANCEL:
            nPickedStorm = -1;
            EndDialog(hDlg, FALSE);
            return TRUE;
        }
        return FALSE;

    case WM_DESTROY:
        if (lpfnFilterEdit)
            SetWindowLongPtr(GetDlgItem(hDlg, IDD_PICKFILTER), GWLP_WNDPROC, (LONG_PTR)lpfnFilterEdit);
        lpfnFilterEdit = NULL;
        return TRUE;

    case WM_HELP:
        WinHelp(hDlg, ZELKMAP_HLP, HELP_CONTEXT, IDH_PICKDLG);
        return TRUE;
    }
    return FALSE;
}
