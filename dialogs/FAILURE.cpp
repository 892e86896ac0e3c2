/*
 * FAILURE.cpp -- the program's name and the one way it tells the user that something failed:
 * a message box under that name that says what failed and, after a blank line, why.
 */
#include "dialogs/FAILURE.h"

#include <stdio.h>
#include <string.h>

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

void FileErrorReason(const FILEERROR* pError, LPSTR szReason, int cchReason)
{
    if (pError->nLine > 0)
        snprintf(szReason, (size_t)cchReason, "Line %ld: %s", (long)pError->nLine, pError->szText);
    else
        snprintf(szReason, (size_t)cchReason, "%s", pError->szText);
}

void TellFileError(HWND hWnd, LPCSTR lpVerb, LPCSTR lpFile, const FILEERROR* pError)
{
    static char szWhat[MESSAGE_CHARS];
    static char szWhy[FILE_ERROR_CHARS + 32];

    snprintf(szWhat, sizeof(szWhat), "Cannot %s %s.", lpVerb, lpFile);
    FileErrorReason(pError, szWhy, sizeof(szWhy));
    TellFailure(hWnd, szWhat, szWhy);
}

void SystemReason(DWORD dwError, LPSTR szReason, int cchReason)
{
    char szWords[REASON_CHARS - 1]; /* room for the full stop */

    if (!FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, 0, dwError, 0, szWords, sizeof(szWords), 0))
        snprintf(szWords, sizeof(szWords), "error %lu", (unsigned long)dwError);
    snprintf(szReason, (size_t)cchReason, "%s.", szWords);
}

void LastSystemError(FILEERROR* pError)
{
    pError->nLine = 0;
    SystemReason(GetLastError(), pError->szText, sizeof(pError->szText));
}
