/*
 * DOCUMENT.cpp -- the track's file and whether it changed since it was opened or saved: the one
 * save question, Save, and a new track. A track is written whole, as every file is, and a
 * failed save leaves the track in memory as it was.
 */
#include "shell/DOCUMENT.h"

#include "dialogs/FAILURE.h"
#include "files/trackfile.h"
#include "shell/DISKFILE.h"
#include "track/forecast.h"
#include "track/track.h"

#include <string.h>

char szFileName[FILE_NAME_CHARS];

/* The folder of the track file last opened or saved; empty until there is one. */
static char szTrackFolder[FILE_NAME_CHARS];

/* Filter pairs of the Open dialog, each a description and its patterns: every kind the program
   reads first, so an NHC file shows at once, then each kind; other kinds join here. */
static char szOpenFilter[] =
    "Storm files (*.trk *.txt *.dat)\0*.trk;*.txt;*.dat\0"
    "ZELKMAP tracks (*.trk)\0*.trk\0"
    "HURDAT2 best tracks (*.txt)\0*.txt\0"
    "ATCF b-decks (b*.dat)\0b*.dat\0"
    "All files (*.*)\0*.*\0";
static char szSaveFilter[] = "ZELKMAP tracks (*.trk)\0*.trk\0All files (*.*)\0*.*\0";
static char szTrackText[TRACKFILE_MAX_WRITE];

BOOL QuerySave(HWND hWnd)
{
    if (!TrackChanged())
        return TRUE;
    switch (MessageBox(hWnd, "The track has changed since it was last opened or saved.\n\nSave the changes?", szAppName,
                       MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return SaveStormFile(hWnd, FALSE);
    case IDNO:
        return TRUE;
    }
    return FALSE;
}

/* Keeps the folder of a track file just opened or saved, for the next track saved without a file. */
static void NoteTrackFolder(LPCSTR szFile)
{
    const char* pSlash = strrchr(szFile, '/');

    if (pSlash == NULL)
        return; /* a bare name: the dialog's own folder is the one it came from */
    if (pSlash == szFile)
        pSlash++; /* a file in the root folder */
    memcpy(szTrackFolder, szFile, (size_t)(pSlash - szFile));
    szTrackFolder[pSlash - szFile] = 0;
}

/* The track is now the one in szFile (NULL: none), as it is on the disk. */
static void KeepTrackFile(LPCSTR szFile)
{
    if (szFile == NULL) {
        szFileName[0] = 0;
    } else {
        if (szFile != szFileName)
            strcpy(szFileName, szFile);
        NoteTrackFolder(szFile);
    }
    MarkTrackSaved();
}

void StartNewTrack(void)
{
    ClearTrack();
    ClearForecast();
    KeepTrackFile(NULL);
}

void TrackOpened(LPCSTR szFile)
{
    KeepTrackFile(szFile);
}

/* Characters a file name cannot hold on this system or on the disks users carry files on. */
static BOOL IsNameUnsafe(unsigned char c)
{
    return c < 0x20 || c == 0x7F || strchr("/\\:*?\"<>|", c) != NULL;
}

/*
 * The name Save proposes for a track of no file: the storm's title and ".trk" ("Katrina
 * 2005.trk"), each character a file name cannot hold made "_", without the blanks and points
 * at either end (a leading point would hide the file). Empty when the title leaves nothing.
 */
void ProposeTrackName(LPCSTR szTitle, LPSTR szName)
{
    size_t nStart = 0, nEnd = strlen(szTitle), i, n = 0;

    while (nStart < nEnd && (szTitle[nStart] == ' ' || szTitle[nStart] == '.'))
        nStart++;
    while (nEnd > nStart && (szTitle[nEnd - 1] == ' ' || szTitle[nEnd - 1] == '.'))
        nEnd--;
    for (i = nStart; i < nEnd; i++)
        szName[n++] = IsNameUnsafe((unsigned char)szTitle[i]) ? '_' : szTitle[i];
    szName[n] = 0;
    if (n > 0)
        strcat(szName, "." TRACKFILE_EXTENSION);
}

/*
 * Where Save starts for a track of no file: the folder of the last track file, else the home
 * folder, never the folder of an NHC file just opened. Empty when there is neither.
 */
static void TrackFolderToOffer(LPSTR szFolder)
{
    if (szTrackFolder[0])
        strcpy(szFolder, szTrackFolder);
    else if (SHGetFolderPath(NULL_HANDLE, CSIDL_PROFILE, NULL_HANDLE, SHGFP_TYPE_CURRENT, szFolder) != S_OK)
        szFolder[0] = 0;
}

/* Saving a track that has a file starts from that file; one without starts from a name made
   from the storm's title. */
BOOL AskFileName(HWND hWnd, LPSTR szFile, BOOL bSave, LPCSTR szFilter, DWORD* pnFilter)
{
    OPENFILENAME ofn;
    char szFolder[FILE_NAME_CHARS];
    BOOL bChosen;

    memset(&ofn, 0, sizeof(ofn));
    szFile[0] = 0;
    if (bSave && szFileName[0]) {
        strcpy(szFile, szFileName);
    } else if (bSave) {
        ProposeTrackName(StormName(), szFile);
        TrackFolderToOffer(szFolder);
        if (szFolder[0])
            ofn.lpstrInitialDir = szFolder;
    }
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = hWnd;
    ofn.lpstrFilter = szFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = szFile;
    ofn.nMaxFile = FILE_NAME_CHARS;
    ofn.lpstrDefExt = TRACKFILE_EXTENSION;
    if (bSave) {
        ofn.lpstrTitle = "Save Track As";
        ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
        bChosen = GetSaveFileName(&ofn);
    } else {
        ofn.lpstrTitle = "Open Track";
        ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
        bChosen = GetOpenFileName(&ofn);
    }
    if (pnFilter)
        *pnFilter = ofn.nFilterIndex;
    return bChosen;
}

BOOL GetTrackFileName(HWND hWnd, LPSTR szFile, BOOL bSave)
{
    return AskFileName(hWnd, szFile, bSave, bSave ? szSaveFilter : szOpenFilter, NULL);
}

static void TakeRows(STORMROWS* pRows)
{
    memset(pRows, 0, sizeof(*pRows));
    while (pRows->nRecords < TRACK_RECORD_ROWS && IsRecord(pRows->nRecords)) {
        strcpy(pRows->szRecords[pRows->nRecords], szData[pRows->nRecords]);
        pRows->nRecords++;
    }
    strcpy(pRows->szName, StormName());
    SetRowsKey(pRows, TRACKKEY_SOURCE, TrackSource());
    pRows->forecast = forecastHeld;
}

/* Writes the track to szFile, replacing any file of that name only once all of it is written. */
static BOOL WriteStormFile(HWND hWnd, LPCSTR szFile)
{
    static STORMROWS rows;
    FILEERROR error;
    LONG cbText;

    TakeRows(&rows);
    cbText = WriteTrackFile(&rows, szTrackText, sizeof(szTrackText), &error);
    if (cbText < 0) {
        error.nLine = 0; /* about the track in memory, not a line of a file */
        TellFileError(hWnd, "save the track to", szFile, &error);
        return FALSE;
    }
    return WriteWholeFile(hWnd, szFile, "the track", WriteText, szTrackText, cbText);
}

BOOL SaveTrackTo(HWND hWnd, LPCSTR szFile)
{
    if (!WriteStormFile(hWnd, szFile))
        return FALSE;
    KeepTrackFile(szFile);
    return TRUE;
}

BOOL SaveStormFile(HWND hWnd, BOOL bAskName)
{
    char szFile[FILE_NAME_CHARS];

    if (bAskName || !szFileName[0]) {
        if (!GetTrackFileName(hWnd, szFile, TRUE))
            return FALSE;
        return SaveTrackTo(hWnd, szFile);
    }
    return SaveTrackTo(hWnd, szFileName);
}
