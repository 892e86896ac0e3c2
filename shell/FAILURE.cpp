/*
 * FAILURE.cpp -- the program's name and the one way it tells the user that something failed:
 * a message box under that name that says what failed and, after a blank line, why.
 */
#include "dialogs/DIALOGS.h"
#include "platform.h"

#include <stdio.h>

#define FAILURE_CHARS 2048

char szAppName[] = "ZELKMAP";

void TellFailure(HWND hWnd, LPCSTR lpWhat, LPCSTR lpWhy)
{
    static char szText[FAILURE_CHARS];

    if (lpWhy && lpWhy[0])
        snprintf(szText, sizeof(szText), "%s\n\n%s", lpWhat, lpWhy);
    else
        snprintf(szText, sizeof(szText), "%s", lpWhat);
    MessageBox(hWnd, szText, szAppName, MB_OK | MB_ICONEXCLAMATION);
}
