/*
 * RUNDLG.cpp -- a modal dialog run the one way the program runs them: through a procedure
 * instance made from the owner's instance, freed again when the dialog has ended.
 */
#include "dialogs/dialogs.h"
#include "platform.h"

static char szAppName[] = "ZELKMAP";

int RunDialog(HWND hWndOwner, LPCSTR lpTemplate, FARPROC lpProc, FARPROC* pfpInstance)
{
    HINSTANCE hInstance;
    int nResult;

    hInstance = (HINSTANCE)GetWindowWord(hWndOwner, GWW_HINSTANCE);
    *pfpInstance = MakeProcInstance(lpProc, hInstance);
    nResult = DialogBox(hInstance, lpTemplate, hWndOwner, *pfpInstance);
    if (nResult == -1)
        MessageBox(hWndOwner, "The dialog could not be shown.", szAppName, MB_OK | MB_ICONEXCLAMATION);
    FreeProcInstance(*pfpInstance);
    *pfpInstance = 0;
    return nResult;
}
