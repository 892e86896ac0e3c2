/*
 * FILECMDS.h -- the File menu's Open, Save and Save as (a track, or the map as a picture), for
 * the frame window procedure.
 */
#ifndef ZELK_FILECMDS_H
#define ZELK_FILECMDS_H

#include "platform.h"

#define FILE_NAME_CHARS 512 /* a whole file name and its terminator */

/* The file last opened or saved; empty while the track has none (at start and after New). */
extern char szFileName[FILE_NAME_CHARS];

BOOL QuerySave(HWND hWnd);
BOOL GetTrackFileName(HWND hWnd, LPSTR szFile, BOOL bSave);
BOOL OpenStormFile(HWND hWnd, LPCSTR szFile);
BOOL SaveStormFile(HWND hWnd, BOOL bAskName);
BOOL SaveStormFileAs(HWND hWnd);
void ForgetStormFile(void);
/* The file name Save offers for a track of no file, made from its title; empty for none. */
void ProposeTrackName(LPCSTR szTitle, LPSTR szName);

#endif
