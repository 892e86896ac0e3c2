/*
 * DOCUMENT.h -- the track as a document: the file it is kept in, whether it changed since, the
 * question before a changed track is replaced, saving it, and starting a new one. Open, Save,
 * the hand-over and the paste all go through it.
 */
#ifndef ZELK_DOCUMENT_H
#define ZELK_DOCUMENT_H

#include "files/stormrows.h"
#include "platform.h"

#define FILE_NAME_CHARS 512 /* a whole file name and its terminator */
#define IDT_RECOVERY 2      /* the timer that keeps a changed track for recovery */

/* The track file last opened or saved; empty while the track has none (at start and after New). */
extern char szFileName[FILE_NAME_CHARS];

/* Asks whether to save a changed track first: FALSE when the user cancels or the save fails. */
BOOL QuerySave(HWND hWnd);

/* Clears the table for a new track, of no file and unchanged. */
void StartNewTrack(void);

/* The storm's rows into the table, replacing all of it. */
void StoreTrackRows(const STORMROWS* pRows);

/*
 * The table now holds what szFile holds, a track file, which Save writes to from then on; or,
 * for NULL, a storm of no track file (an archive's), for which Save asks a name. Either way the
 * track is unchanged from here.
 */
void TrackOpened(LPCSTR szFile);

/* Asks for a file to open or to save to with these filters; szFile (FILE_NAME_CHARS) gets the
   whole name, and *pnFilter (when given) the pair chosen, from 1. */
BOOL AskFileName(HWND hWnd, LPSTR szFile, BOOL bSave, LPCSTR szFilter, DWORD* pnFilter);

/* The file dialog for a track: one to open (of every kind the program reads) or to save to. */
BOOL GetTrackFileName(HWND hWnd, LPSTR szFile, BOOL bSave);

/* Save writes to the file last opened or saved; Save without one, or bAskName, asks for a name. */
BOOL SaveStormFile(HWND hWnd, BOOL bAskName);
/* The track written to szFile, which Save writes to from then on. */
BOOL SaveTrackTo(HWND hWnd, LPCSTR szFile);

/* The file name Save offers for a track of no file, made from its title; empty for none. */
void ProposeTrackName(LPCSTR szTitle, LPSTR szName);

/*
 * Recovery: while the track has changes not saved, the timer IDT_RECOVERY keeps it whole in the
 * user's state folder, so a run that is killed loses at most its last second. StartRecovery
 * offers a track that an earlier run left there and starts the timer; KeepRecovery is the
 * timer's work; ForgetRecovery removes the kept track, as a normal end of the run does.
 */
void StartRecovery(HWND hWnd);
void KeepRecovery(void);
void ForgetRecovery(void);

#endif
