/*
 * DISKFILE.cpp -- reading a file whole, and writing one that replaces the old file only once it
 * is whole on the disk. Every failure is told in one message box that names the file and the
 * reason.
 */
#include "shell/DISKFILE.h"

#include "dialogs/FAILURE.h"
#include "files/stormrows.h"

#include <stdlib.h>
#include <string.h>

char* ReadWholeFile(HWND hWnd, LPCSTR szFile, LONG* pcbBytes)
{
    FILEERROR error;
    HFILE hFile;
    LONG cbFile;
    char* pBytes;

    hFile = _lopen(szFile, OF_READ);
    if (hFile == HFILE_ERROR) {
        LastSystemError(&error);
        TellFileError(hWnd, "open", szFile, &error);
        return NULL;
    }
    cbFile = _llseek(hFile, 0, FILE_END);
    if (cbFile > FILE_MAX_BYTES) {
        _lclose(hFile);
        error.nLine = 0;
        wsprintf(error.szText, "It is larger than %ld MiB, far larger than any storm file.",
                 (LONG)(FILE_MAX_BYTES / (1024L * 1024L)));
        TellFileError(hWnd, "open", szFile, &error);
        return NULL;
    }
    /* one byte more than the size, so a file that grew meanwhile is seen and not cut */
    pBytes = NULL;
    *pcbBytes = -1;
    error.nLine = 0;
    error.szText[0] = 0;
    if (cbFile >= 0 && _llseek(hFile, 0, FILE_BEGIN) == 0) {
        pBytes = (char*)malloc((size_t)cbFile + 1);
        if (pBytes == NULL)
            strcpy(error.szText, "There is not enough memory for it.");
        else
            *pcbBytes = _hread(hFile, pBytes, cbFile + 1);
    }
    if (*pcbBytes > cbFile)
        strcpy(error.szText, "It changed while it was read.");
    else if (*pcbBytes < 0 && !error.szText[0])
        LastSystemError(&error);
    if (error.szText[0]) {
        TellFileError(hWnd, "read", szFile, &error);
        free(pBytes);
        pBytes = NULL;
    }
    _lclose(hFile);
    return pBytes;
}

/* Whether something of that name is there, so a failed save speaks of it only when it is. */
static BOOL IsFileThere(LPCSTR szFile)
{
    HFILE hFile = _lopen(szFile, OF_READ);

    if (hFile != HFILE_ERROR) {
        _lclose(hFile);
        return TRUE;
    }
    /* a folder, a locked file or a device of that name is there too */
    return GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND;
}

static char szUnchanged[] = "\n\nA file of that name that was there before is unchanged.";

BOOL WriteWholeFile(HWND hWnd, LPCSTR szFile, LPCSTR szKind, WRITEPROC pfnWrite, const void* pData, LONG cbData)
{
    static char szVerb[64];
    FILEERROR error;
    HFILE hFile;
    BOOL bWritten, bWasThere;

    bWasThere = IsFileThere(szFile);
    hFile = _lcreat(szFile, 0);
    bWritten = hFile != HFILE_ERROR && pfnWrite(hFile, pData, cbData);
    /* a failed write fails the close too, which then keeps the old file and says why */
    if (hFile != HFILE_ERROR)
        bWritten = _lclose(hFile) == 0 && bWritten;
    if (!bWritten) {
        error.nLine = 0;
        /* the system's words leave room for the note on the old file */
        SystemReason(GetLastError(), error.szText, (int)(sizeof(error.szText) - sizeof(szUnchanged) + 1));
        if (bWasThere)
            strcat(error.szText, szUnchanged);
        wsprintf(szVerb, "save %s to", szKind);
        TellFileError(hWnd, szVerb, szFile, &error);
    }
    return bWritten;
}

BOOL WriteText(HFILE hFile, const void* pData, LONG cbData)
{
    return _hwrite(hFile, (const char*)pData, cbData) == cbData;
}
