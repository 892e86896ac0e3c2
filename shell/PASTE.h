/*
 * PASTE.h -- an NHC advisory's position added to the track: the clipboard's text (Ctrl+V on
 * the map) or a saved advisory that File > Open reads.
 */
#ifndef ZELK_PASTE_H
#define ZELK_PASTE_H

#include "platform.h"

/* The clipboard's advisory; FALSE when nothing was added, having said why. */
BOOL PasteAdvisory(HWND hWnd);

/*
 * The advisory in the cbBytes bytes at pBytes, from the file szFile (NULL for the clipboard).
 * bAsked: the user has already been asked about unsaved changes. FALSE when nothing was added.
 */
BOOL AddAdvisory(HWND hWnd, LPCSTR szFile, const char* pBytes, LONG cbBytes, BOOL bAsked);

#endif
