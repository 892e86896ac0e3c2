/*
 * DATAHELP.cpp -- the data help dialog: the storm data dialog's controls with sample values,
 * the sample record in the list, and the help paragraph in a box the user may scroll.
 */
#include "dialogs/DIALOGS.h"
#include "platform.h"
#include "res/zelkmap_ids.h"

static char szSampleRecord[] = "19930620 07:00 79.20 14.07";

/* one paragraph, its sentences parted by two blanks */
static char szHelpText[] =
    "All five data fields of the storm data dialog may be used: Storm Name, Date, Time, "
    "Longitude and Latitude.  "
    "The Storm Name is optional.  "
    "The Date and Time fields must be in the format shown.  "
    "The coordinate systems for logitude and lattitude measurement uses up to four decimal digits.";

BOOL CALLBACK DATAHELPDLGPROC(HWND hDlg, UINT wMsg, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (wMsg) {
    case WM_INITDIALOG:
        SendDlgItemMessage(hDlg, IDD_LIST, LB_ADDSTRING, 0, (LPARAM)(LPSTR)szSampleRecord);
        SetDlgItemText(hDlg, IDD_HELPTEXT, szHelpText);
        return TRUE;

    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
        case IDCANCEL:
            EndDialog(hDlg, TRUE);
            return TRUE;
        }
        return FALSE;

    case WM_DESTROY:
        return TRUE;

    case WM_HELP:
        WinHelp(hDlg, ZELKMAP_HLP, HELP_CONTEXT, IDH_DATAHELPDLG);
        return TRUE;
    }
    return FALSE;
}
