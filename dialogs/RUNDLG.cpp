/*
 * RUNDLG.cpp -- a modal dialog run the one way the program runs them: through a procedure
 * instance made from the owner's instance, freed again when the dialog has ended.
 */
#include "dialogs/DIALOGS.h"
#include "platform.h"

int RunDialog(HWND hWndOwner, LPCSTR lpTemplate, FARPROC lpProc, FARPROC* pfpInstance)
{
    HINSTANCE hInstance;
    int nResult;

    hInstance = (HINSTANCE)GetWindowWord(hWndOwner, GWW_HINSTANCE);
    *pfpInstance = MakeProcInstance(lpProc, hInstance);
    nResult = DialogBox(hInstance, lpTemplate, hWndOwner, *pfpInstance);
    if (nResult == -1)
        TellFailure(hWndOwner, "The dialog could not be shown.", NULL);
    FreeProcInstance(*pfpInstance);
    *pfpInstance = 0;
    return nResult;
}
