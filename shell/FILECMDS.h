/*
 * FILECMDS.h -- the File menu's Open (a file of any kind the program reads) and Save as (the
 * track under a new name, or the map as a picture), for the frame window procedure.
 */
#ifndef ZELK_FILECMDS_H
#define ZELK_FILECMDS_H

#include "platform.h"

/* The file made the track: a track file or an archive's storm replaces it, an advisory adds its
   position. FALSE when nothing changed, having said why. The save question comes before. */
BOOL OpenStormFile(HWND hWnd, LPCSTR szFile);
BOOL SaveStormFileAs(HWND hWnd);
/* Storm nStorm of the season shown opened as the track, as OPEN STORM opens it, after the save question. */
BOOL OpenSeasonStorm(HWND hWnd, int nStorm);

#endif
