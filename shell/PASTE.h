/*
 * PASTE.h -- an NHC advisory's position added to the track: the clipboard's text (Ctrl+V on
 * the map) or a saved advisory that File > Open reads.
 */
#ifndef ZELK_PASTE_H
#define ZELK_PASTE_H

#include "platform.h"

/* Ctrl+V: asks for the clipboard's text, which comes in its own time with WM_CLIPBOARDREAD;
   the window goes on meanwhile. A second Ctrl+V while the text is on its way does nothing. */
void PasteAdvisory(HWND hWnd);

/* WM_CLIPBOARDREAD: the clipboard's advisory added; FALSE when nothing was added, having said
   why, or when the paste was given up before the text came. lSent: the bytes the owner sent. */
BOOL PasteArrived(HWND hWnd, WPARAM wResult, LPARAM lSent);

/* The user has gone on to something else: a paste still waiting for its text gives up. */
void CancelPaste(void);

/*
 * The advisory in the cbBytes bytes at pBytes, from the file szFile (NULL for the clipboard).
 * bAsked: the user has already been asked about unsaved changes. FALSE when nothing was added.
 */
BOOL AddAdvisory(HWND hWnd, LPCSTR szFile, const char* pBytes, LONG cbBytes, BOOL bAsked);

#endif
