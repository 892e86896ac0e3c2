/*
 * DISKFILE.h -- a file read whole into memory, and one written whole: the old file of that name
 * is replaced only once all of the new one is on the disk. Each says why in a message box when
 * it fails.
 */
#ifndef ZELK_DISKFILE_H
#define ZELK_DISKFILE_H

#include "platform.h"

/* The whole of szFile in a block of its own size (free it with free), checked against the
   limit before a byte is read; *pcbBytes its size. NULL when it has said why not. */
char* ReadWholeFile(HWND hWnd, LPCSTR szFile, LONG* pcbBytes);

/* Writes one kind of file's data to hFile: FALSE when any of it could not be written. */
typedef BOOL (*WRITEPROC)(HFILE hFile, const void* pData, LONG cbData);

/* The cbData bytes at pData, for WriteWholeFile. */
BOOL WriteText(HFILE hFile, const void* pData, LONG cbData);

/*
 * szFile written whole by pfnWrite, replacing any file of that name only once all of it is on
 * the disk; when it fails it says why, naming szKind ("the track"), and the old file stays.
 */
BOOL WriteWholeFile(HWND hWnd, LPCSTR szFile, LPCSTR szKind, WRITEPROC pfnWrite, const void* pData, LONG cbData);

#endif
