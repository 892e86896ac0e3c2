/*
 * DATADLG.cpp -- the storm data dialog: lists the stored position records, appends one record
 * per OK and rebuilds the track table from its list, stores the storm name when it closes,
 * and runs the data help dialog from its Help button.
 */
#include "dialogs/DIALOGS.h"
#include "platform.h"
#include "res/zelkmap_ids.h"
#include "track/track.h"

FARPROC fpDataHelpProc;

/* A typed record is four fields and three blanks, so a list line always fits a table row, and a
   row always fits the buffer a line is read back into. */
static_assert(4 * (TRACK_FIELD_CHARS - 1) + 3 <= TRACK_ROW_CHARS - 1, "a typed record fits a row");
static_assert(TRACK_ROW_CHARS <= TRACK_BUFFER_CHARS, "a row fits the line buffer");

BOOL CALLBACK DATADLGPROC(HWND hDlg, UINT wMsg, WPARAM wParam, LPARAM lParam)
{
    char szDate[TRACK_FIELD_CHARS];
    char szTime[TRACK_FIELD_CHARS];
    char szLon[TRACK_FIELD_CHARS];
    char szLat[TRACK_FIELD_CHARS];
    char szBuffer[TRACK_BUFFER_CHARS];
    char szName[TRACK_NAME_CHARS];
    short nItems;
    short i;

    (void)lParam;
    switch (wMsg) {
    case WM_INITDIALOG:
        for (i = 0; i < TRACK_RECORD_ROWS; i++) {
            if (!IsRecord(i))
                break;
            SendDlgItemMessage(hDlg, IDD_LIST, LB_ADDSTRING, 0, (LPARAM)(LPSTR)szData[i]);
        }
        /* Shown even when no record is stored, so that Cancel keeps the name instead of erasing it. */
        SetDlgItemText(hDlg, IDD_STORMNAME, StormName());
        return TRUE;

    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
            GetDlgItemText(hDlg, IDD_DATE, szDate, TRACK_FIELD_CHARS);
            GetDlgItemText(hDlg, IDD_TIME, szTime, TRACK_FIELD_CHARS);
            GetDlgItemText(hDlg, IDD_LONGITUDE, szLon, TRACK_FIELD_CHARS);
            GetDlgItemText(hDlg, IDD_LATITUDE, szLat, TRACK_FIELD_CHARS);
            FormatRecord(szBuffer, szDate, szTime, szLon, szLat);
            SendDlgItemMessage(hDlg, IDD_LIST, LB_ADDSTRING, 0, (LPARAM)(LPSTR)szBuffer);
            ClearTrack();
            nItems = (short)SendDlgItemMessage(hDlg, IDD_LIST, LB_GETCOUNT, 0, 0L);
            for (i = 0; i < nItems; i++) {
                if (i == TRACK_RECORD_ROWS)
                    break;
                SendDlgItemMessage(hDlg, IDD_LIST, LB_GETTEXT, (WPARAM)i, (LPARAM)(LPSTR)szBuffer);
                StoreRecord(i, szBuffer);
            }
            return TRUE;

        case IDCANCEL:
            GetDlgItemText(hDlg, IDD_STORMNAME, szName, TRACK_NAME_CHARS);
            StoreStormName(szName);
            EndDialog(hDlg, TRUE);
            return TRUE;

        case IDD_HELP:
            RunDialog(hDlg, DLG_DATA_HELP, DATAHELPDLGPROC, &fpDataHelpProc);
            return TRUE;
        }
        return FALSE;

    case WM_DESTROY:
        return TRUE;

    case WM_HELP:
        /* the Help button keeps its own dialog of hints; F1 is the help file's */
        WinHelp(hDlg, ZELKMAP_HLP, HELP_CONTEXT, IDH_DATADLG);
        return TRUE;
    }
    return FALSE;
}
