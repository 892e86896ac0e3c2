/*
 * PRINTCMD.cpp -- one page per print job: the printed map under its heading line. The printer
 * device context lives from PrintDlg to the end of its job and no longer.
 */
#include "shell/PRINTCMD.h"

#include "dialogs/DIALOGS.h"
#include "map/picture.h"

#include <string.h>

#define OUTPUT_CHARS 512 /* a whole file name and its terminator */

/* A dialog that did not end with OK: nothing to say when the user cancelled it. */
static void DialogFailed(HWND hWnd, LPCSTR lpText)
{
    if (CommDlgExtendedError() != 0)
        TellFailure(hWnd, lpText, NULL);
}

/* The file the dialog chose to print to, or an empty name for a printer; frees the names. */
static void TakeOutputName(PRINTDLG* ppd, LPSTR szOutput)
{
    DEVNAMES* pdn;

    szOutput[0] = '\0';
    pdn = ppd->hDevNames ? (DEVNAMES*)GlobalLock(ppd->hDevNames) : NULL;
    if (pdn) {
        strncpy(szOutput, (LPCSTR)pdn + pdn->wOutputOffset, OUTPUT_CHARS - 1);
        szOutput[OUTPUT_CHARS - 1] = '\0';
        GlobalUnlock(ppd->hDevNames);
    }
    if (ppd->hDevNames)
        GlobalFree(ppd->hDevNames);
    ppd->hDevNames = 0;
}

/* A file names itself and the system's reason, as Save does; a printer only refused. */
static void SayNotPrinted(HWND hWnd, LPCSTR szOutput, DWORD dwError)
{
    FILEERROR error;

    if (!szOutput[0]) {
        TellFailure(hWnd, "The map could not be printed: the printer or its file refused the page.", NULL);
        return;
    }
    error.nLine = 0;
    if (dwError == ERROR_SUCCESS)
        strcpy(error.szText, "The printer's file refused the page.");
    else
        SystemReason(dwError, error.szText, REASON_CHARS - 64);
    strcat(error.szText, "\n\nA file of that name that was there before is unchanged.");
    TellFileError(hWnd, "print the map to", szOutput, &error);
}

/* Paper too large for the full resolution is printed at a lower one; said when the map's size on paper changed for it.
 */
static void SayIfResized(HWND hWnd, HDC hDc)
{
    char szWhat[MESSAGE_CHARS];
    int nFactor, nFullFactor, nDpi;

    if (!PageResized(hDc, hWnd, &nFactor, &nFullFactor))
        return;
    nDpi = GetDeviceCaps(hDc, LOGPIXELSX);
    wsprintf(szWhat,
             "The paper is too large to be printed at %d dpi, so the page was printed at %d dpi: the map is "
             "enlarged %d times and is %s on paper than it would be at %d dpi.",
             PRINT_DPI, nDpi, nFactor,
             (LPSTR)((long)nFactor * PRINT_DPI > (long)nFullFactor * nDpi ? "larger" : "smaller"), PRINT_DPI);
    TellFailure(hWnd, szWhat, NULL);
}

/* A device mode proposing the orientation that fits the map best: landscape for a map wider than tall. */
static HGLOBAL BestOrientation(HWND hWnd)
{
    HGLOBAL hDevMode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODE));
    DEVMODE* pdm = hDevMode ? (DEVMODE*)GlobalLock(hDevMode) : NULL;
    RECT rect;

    if (pdm == NULL)
        return hDevMode;
    GetClientRect(hWnd, &rect);
    pdm->dmFields = DM_ORIENTATION;
    pdm->dmOrientation = rect.right > rect.bottom ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    GlobalUnlock(hDevMode);
    return hDevMode;
}

BOOL PrintMap(HWND hWnd)
{
    PRINTDLG pd;
    BOOL bChosen;
    DOCINFO di;
    BOOL bPrinted;
    char szOutput[OUTPUT_CHARS];
    DWORD dwError;

    memset(&pd, 0, sizeof pd);
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = hWnd;
    pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
    pd.nCopies = 1;
    /* Page setup's orientation, when it chose one, comes before this proposal */
    pd.hDevMode = BestOrientation(hWnd);
    bChosen = PrintDlg(&pd);
    if (pd.hDevMode)
        GlobalFree(pd.hDevMode);
    if (!bChosen) {
        DialogFailed(hWnd, "The printer could not be opened.");
        return FALSE;
    }
    TakeOutputName(&pd, szOutput);

    SetLastError(ERROR_SUCCESS); /* a reason left by an earlier call is not this job's */
    di.cbSize = sizeof di;
    di.lpszDocName = szAppName;
    bPrinted = StartDoc(pd.hDC, &di) > 0;
    bPrinted = bPrinted && StartPage(pd.hDC) > 0;
    bPrinted = bPrinted && DrawPrintedPage(pd.hDC, hWnd);
    bPrinted = bPrinted && EndPage(pd.hDC) > 0;
    bPrinted = bPrinted && EndDoc(pd.hDC) > 0;
    if (bPrinted)
        SayIfResized(hWnd, pd.hDC);
    if (!bPrinted) {
        dwError = GetLastError(); /* before AbortDoc, whose dropping of the file sets its own */
        AbortDoc(pd.hDC);
        SayNotPrinted(hWnd, szOutput, dwError);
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
    if (PrintDlg(&pd)) {
        GlobalFree(pd.hDevNames);
        return TRUE;
    }
    DialogFailed(hWnd, "The printer setup could not be shown.");
    return FALSE;
}
