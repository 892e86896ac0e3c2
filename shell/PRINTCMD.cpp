/*
 * PRINTCMD.cpp -- one page per print job: the printed map under its heading line. The printer
 * device context lives from PrintDlg to the end of its job and no longer.
 */
#include "shell/PRINTCMD.h"

#include "dialogs/DIALOGS.h"
#include "map/picture.h"

#include <string.h>

/* A dialog that did not end with OK: nothing to say when the user cancelled it. */
static void DialogFailed(HWND hWnd, LPCSTR lpText)
{
    if (CommDlgExtendedError() != 0)
        TellFailure(hWnd, lpText, NULL);
}

BOOL PrintMap(HWND hWnd)
{
    PRINTDLG pd;
    DOCINFO di;
    BOOL bPrinted;

    memset(&pd, 0, sizeof pd);
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = hWnd;
    pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
    pd.nCopies = 1;
    if (!PrintDlg(&pd)) {
        DialogFailed(hWnd, "The printer could not be opened.");
        return FALSE;
    }

    di.cbSize = sizeof di;
    di.lpszDocName = szAppName;
    bPrinted = StartDoc(pd.hDC, &di) > 0;
    bPrinted = bPrinted && StartPage(pd.hDC) > 0;
    bPrinted = bPrinted && DrawPrintedPage(pd.hDC, hWnd);
    bPrinted = bPrinted && EndPage(pd.hDC) > 0;
    bPrinted = bPrinted && EndDoc(pd.hDC) > 0;
    if (!bPrinted) {
        AbortDoc(pd.hDC);
        TellFailure(hWnd, "The map could not be printed: the printer or its file refused the page.", NULL);
    }
    DeleteDC(pd.hDC);
    return bPrinted;
}

BOOL PageSetup(HWND hWnd)
{
    PAGESETUPDLG psd;

    memset(&psd, 0, sizeof psd);
    psd.lStructSize = sizeof psd;
    psd.hwndOwner = hWnd;
    if (PageSetupDlg(&psd))
        return TRUE;
    DialogFailed(hWnd, "The page setup could not be shown.");
    return FALSE;
}

BOOL PrinterSetup(HWND hWnd)
{
    PRINTDLG pd;

    memset(&pd, 0, sizeof pd);
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = hWnd;
    pd.Flags = PD_PRINTSETUP;
    if (PrintDlg(&pd))
        return TRUE;
    DialogFailed(hWnd, "The printer setup could not be shown.");
    return FALSE;
}
