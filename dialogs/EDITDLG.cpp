/*
 * EDITDLG.cpp -- the edit position dialog: one record's Date, Time, Longitude and Latitude,
 * put back in its own row at OK.
 */
#include "dialogs/DIALOGS.h"
#include "platform.h"
#include "res/zelkmap_ids.h"
#include "track/track.h"

int nEditRow = -1;

BOOL CALLBACK EDITDLGPROC(HWND hDlg, UINT wMsg, WPARAM wParam, LPARAM lParam)
{
    /* a field holds what the row holds, so a long text read back is not cut shorter than a row */
    char szDate[TRACK_ROW_CHARS];
    char szTime[TRACK_ROW_CHARS];
    char szLon[TRACK_ROW_CHARS];
    char szLat[TRACK_ROW_CHARS];
    LPCSTR pszTail;

    (void)lParam;
    switch (wMsg) {
    case WM_INITDIALOG:
        if (!SplitRecord(nEditRow, szDate, szTime, szLon, szLat, &pszTail)) {
            EndDialog(hDlg, IDCANCEL); /* the row is no record: nothing to edit */
            return TRUE;
        }
        SetDlgItemText(hDlg, IDD_DATE, szDate);
        SetDlgItemText(hDlg, IDD_TIME, szTime);
        SetDlgItemText(hDlg, IDD_LONGITUDE, szLon);
        SetDlgItemText(hDlg, IDD_LATITUDE, szLat);
        return TRUE;

    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
            GetDlgItemText(hDlg, IDD_DATE, szDate, TRACK_ROW_CHARS);
            GetDlgItemText(hDlg, IDD_TIME, szTime, TRACK_ROW_CHARS);
            GetDlgItemText(hDlg, IDD_LONGITUDE, szLon, TRACK_ROW_CHARS);
            GetDlgItemText(hDlg, IDD_LATITUDE, szLat, TRACK_ROW_CHARS);
            ReplaceRecord(nEditRow, szDate, szTime, szLon, szLat);
            EndDialog(hDlg, IDOK);
            return TRUE;

        case IDCANCEL:
            EndDialog(hDlg, IDCANCEL);
            return TRUE;

        case IDD_HELP:
            WinHelp(hDlg, ZELKMAP_HLP, HELP_CONTEXT, IDH_EDITDLG);
            return TRUE;
        }
        return FALSE;

    case WM_DESTROY:
        return TRUE;

    case WM_HELP:
        WinHelp(hDlg, ZELKMAP_HLP, HELP_CONTEXT, IDH_EDITDLG);
        return TRUE;
    }
    return FALSE;
}
