/*
 * FILECMDS.cpp -- the File menu's Open, Save and Save as: the file dialogs, the question before
 * a changed track is replaced, reading a file whole, and writing one that replaces the old file
 * only once it is whole on the disk. Every failure is told in one message box that names the
 * file and the reason, and leaves the track in memory as it was.
 */
#include "shell/FILECMDS.h"
#include "dialogs/DIALOGS.h"
#include "files/advisory.h"
#include "files/bdeck.h"
#include "files/hurdat2.h"
#include "files/stormkind.h"
#include "files/trackfile.h"
#include "map/picture.h"
#include "platform.h"
#include "res/zelkmap_ids.h"
#include "shell/PASTE.h"
#include "track/extent.h"
#include "track/track.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#define MESSAGE_CHARS 1024
#define REASON_CHARS 160

char szFileName[FILE_NAME_CHARS];

/* Filter pairs of the Open dialog, each a description and its patterns: every kind the program
   reads first, so an NHC file shows at once, then each kind; other kinds join here. */
static char szOpenFilter[] =
    "Storm files (*.trk *.txt *.dat)\0*.trk;*.txt;*.dat\0"
    "ZELKMAP tracks (*.trk)\0*.trk\0"
    "HURDAT2 best tracks (*.txt)\0*.txt\0"
    "ATCF b-decks (b*.dat)\0b*.dat\0"
    "All files (*.*)\0*.*\0";
static char szSaveFilter[] = "ZELKMAP tracks (*.trk)\0*.trk\0All files (*.*)\0*.*\0";
/* Save as also writes the map as a picture; the pair's place is the kind's number. */
static char szSaveAsFilter[] = "ZELKMAP tracks (*.trk)\0*.trk\0PNG picture (*.png)\0*.png\0All files (*.*)\0*.*\0";
#define SAVEAS_PICTURE 2

/* what failed and why, for TellFailure */
static char szWhat[MESSAGE_CHARS];
static char szWhy[MESSAGE_CHARS];
static char szTrackText[TRACKFILE_MAX_WRITE];

/* The folder of the track file last opened or saved; empty until there is one. */
static char szTrackFolder[FILE_NAME_CHARS];

/* The system's words for why the last file call failed, as a sentence. */
static void LastReason(LPSTR szReason)
{
    char szWords[REASON_CHARS - 1]; /* room for the full stop */

    if (!FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, 0, GetLastError(), 0, szWords, sizeof(szWords), 0))
        wsprintf(szWords, "error %lu", (DWORD)GetLastError());
    wsprintf(szReason, "%s.", (LPSTR)szWords);
}

/* Asks whether to save a changed track first: FALSE when the user cancels or the save fails. */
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

/* Asks for a file to open or to save to with these filters; szFile (FILE_NAME_CHARS) gets the
   whole name, and *pnFilter (when given) the pair chosen, from 1. Saving a track that has a file
   starts from that file; one without starts from a name made from the storm's title. */
static BOOL AskFileName(HWND hWnd, LPSTR szFile, BOOL bSave, LPCSTR szFilter, DWORD* pnFilter)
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

/* The whole file in a block of its own size, checked against the limit before a byte is read. */
static char* ReadWholeFile(HWND hWnd, LPCSTR szFile, LONG* pcbBytes)
{
    char szReason[REASON_CHARS];
    HFILE hFile;
    LONG cbFile;
    char* pBytes;

    hFile = _lopen(szFile, OF_READ);
    if (hFile == HFILE_ERROR) {
        LastReason(szReason);
        wsprintf(szWhat, "Cannot open %s.", szFile);
        TellFailure(hWnd, szWhat, szReason);
        return NULL;
    }
    cbFile = _llseek(hFile, 0, FILE_END);
    if (cbFile > FILE_MAX_BYTES) {
        _lclose(hFile);
        wsprintf(szWhat, "Cannot open %s.", szFile);
        wsprintf(szWhy, "It is larger than %ld MiB, far larger than any storm file.",
                 (LONG)(FILE_MAX_BYTES / (1024L * 1024L)));
        TellFailure(hWnd, szWhat, szWhy);
        return NULL;
    }
    /* one byte more than the size, so a file that grew meanwhile is seen and not cut */
    pBytes = NULL;
    *pcbBytes = -1;
    szReason[0] = 0;
    if (cbFile >= 0 && _llseek(hFile, 0, FILE_BEGIN) == 0) {
        pBytes = (char*)malloc((size_t)cbFile + 1);
        if (pBytes == NULL)
            strcpy(szReason, "There is not enough memory for it.");
        else
            *pcbBytes = _hread(hFile, pBytes, cbFile + 1);
    }
    if (*pcbBytes > cbFile)
        strcpy(szReason, "It changed while it was read.");
    else if (*pcbBytes < 0 && !szReason[0])
        LastReason(szReason);
    if (szReason[0]) {
        wsprintf(szWhat, "Cannot read %s.", szFile);
        TellFailure(hWnd, szWhat, szReason);
        free(pBytes);
        pBytes = NULL;
    }
    _lclose(hFile);
    return pBytes;
}

/* The storm's rows into the table, replacing all of it. */
static void StoreRows(const STORMROWS* pRows)
{
    int i;

    ClearTrack();
    for (i = 0; i < pRows->nRecords; i++)
        StoreRecord(i, pRows->szRecords[i]);
    StoreStormName(pRows->szName);
    StoreTrackSource(RowsKey(pRows, TRACKKEY_SOURCE));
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
}

static void CannotOpen(HWND hWnd, LPCSTR szFile, const FILEERROR* pError)
{
    wsprintf(szWhat, "Cannot open %s.", szFile);
    if (pError->nLine > 0) {
        wsprintf(szWhy, "Line %ld: %s", (LONG)pError->nLine, (LPSTR)pError->szText);
        TellFailure(hWnd, szWhat, szWhy);
    } else {
        TellFailure(hWnd, szWhat, pError->szText);
    }
}

/* ---- the official best tracks: HURDAT2 archives and ATCF b-decks ---- */

FARPROC fpPickProc;

/* the storms of the archive being opened, only while it is */
static STORMINDEX stormIndex;

/* The storm to open from an archive: its only one, or the one the user picks; -1 for none. */
static int PickStorm(HWND hWnd)
{
    if (stormIndex.nStorms == 1)
        return 0;
    lpPickStorms = stormIndex.pStorms;
    nPickStorms = stormIndex.nStorms;
    nPickedStorm = -1;
    /* a picker that cannot be shown is said by RunDialog, and opens no storm */
    RunDialog(hWnd, DLG_PICK_STORM, PICKDLGPROC, &fpPickProc);
    return nPickedStorm >= 0 && nPickedStorm < stormIndex.nStorms ? nPickedStorm : -1;
}

/* How many positions the table could not hold (szHow), and which they were (szWhich). */
static void FormatLeftOut(LPSTR szHow, LPSTR szWhich, LPCSTR szName, int nPositions, int nOffMap, int nPastLimit)
{
    if (nPastLimit == 0)
        wsprintf(szWhich, "The %ld positions off the map were left out.", (LONG)nOffMap);
    else if (nOffMap == 0)
        wsprintf(szWhich, "The %ld positions after the %ldth were left out.", (LONG)nPastLimit, (LONG)TRACK_RECORD_ROWS);
    else
        wsprintf(szWhich, "The %ld positions off the map were left out, and then the %ld after the %ldth.",
                 (LONG)nOffMap, (LONG)nPastLimit, (LONG)TRACK_RECORD_ROWS);
    wsprintf(szHow, "%s has %ld positions, and the track holds at most %ld.", szName, (LONG)nPositions,
             (LONG)TRACK_RECORD_ROWS);
}

/* The map's extent as the program names it: "100\260 W to 60\260 W, 14\260 N to 40\260 N". */
static void FormatMapExtent(LPSTR szText)
{
    wsprintf(szText, "%ld\260 W to %ld\260 W, %ld\260 N to %ld\260 N", (LONG)MAP_WEST_EDGE, (LONG)MAP_EAST_EDGE,
             (LONG)MAP_SOUTH_EDGE, (LONG)MAP_NORTH_EDGE);
}

/* How many of the table's positions lie on the map; a record whose place cannot be read does not. */
static int PositionsOnMap(void)
{
    char szDate[TRACK_FIELD_CHARS], szTime[TRACK_FIELD_CHARS];
    float fWest, fNorth;
    int i, nOnMap = 0;

    for (i = 0; i < TRACK_RECORD_ROWS && IsRecord(i); i++) {
        if ((ParseRecord(szData[i], szDate, szTime, &fWest, &fNorth) & (PARSE_LON | PARSE_LAT)) !=
            (PARSE_LON | PARSE_LAT))
            continue;
        if (fWest >= MAP_EAST_EDGE && fWest <= MAP_WEST_EDGE && fNorth >= MAP_SOUTH_EDGE && fNorth <= MAP_NORTH_EDGE)
            nOnMap++;
    }
    return nOnMap;
}

/* That none of the storm's positions is on the map; empty when one is, or it has none. */
static void FormatNoneOnMap(LPSTR szText, LPCSTR szName, int nPositions)
{
    char szExtent[64];

    szText[0] = 0;
    if (nPositions == 0 || PositionsOnMap() > 0)
        return;
    FormatMapExtent(szExtent);
    if (nPositions == 1)
        wsprintf(szText, "%s's only position is not on this map (%s).", szName[0] ? szName : "The track",
                 (LPSTR)szExtent);
    else
        wsprintf(szText, "None of %s's %ld positions is on this map (%s).", szName[0] ? szName : "the track",
                 (LONG)nPositions, (LPSTR)szExtent);
}

/*
 * Says once, over the storm just opened, what of it the map does not show: that none of its
 * positions is on the map, and the positions the table could not hold. Nothing when it shows all.
 */
static void TellMissing(HWND hWnd, LPCSTR szName, int nPositions, int nOffMap, int nPastLimit)
{
    char szNone[MESSAGE_CHARS / 4];
    char szHow[MESSAGE_CHARS / 4];
    char szWhich[MESSAGE_CHARS / 4];

    FormatNoneOnMap(szNone, szName, nPositions);
    if (!szNone[0] && nOffMap + nPastLimit == 0)
        return;
    /* the storm is drawn behind the message */
    InvalidateRect(hWnd, NULL, TRUE);
    if (nOffMap + nPastLimit == 0) {
        TellFailure(hWnd, szNone, NULL);
        return;
    }
    FormatLeftOut(szHow, szWhich, szName, nPositions, nOffMap, nPastLimit);
    if (!szNone[0]) {
        TellFailure(hWnd, szHow, szWhich);
        return;
    }
    wsprintf(szWhy, "%s\n\n%s", (LPSTR)szHow, (LPSTR)szWhich);
    TellFailure(hWnd, szNone, szWhy);
}

/*
 * A b-deck's storm, or the storm picked from a HURDAT2 archive, into the table. The table is
 * not a copy of a track file then, so Save asks for a name rather than write over the archive.
 */
static BOOL LoadBestTrack(HWND hWnd, LPCSTR szFile, const char* pBytes, LONG cbBytes, int nKind)
{
    static STORMTRACK track;
    FILEERROR error;
    BOOL bRead;
    int nStorm;

    if (nKind == FILE_BDECK) {
        bRead = ReadBDeck(pBytes, cbBytes, &track, &error);
    } else {
        bRead = IndexHurdat2(pBytes, cbBytes, &stormIndex, &error);
        nStorm = bRead ? PickStorm(hWnd) : -1;
        if (bRead && nStorm >= 0)
            bRead = ReadHurdat2Storm(pBytes, cbBytes, &stormIndex.pStorms[nStorm], &track, &error);
        FreeHurdat2Index(&stormIndex);
        lpPickStorms = NULL;
        nPickStorms = 0;
        if (bRead && nStorm < 0)
            return FALSE; /* no storm picked: everything stays as it was */
    }
    if (!bRead) {
        CannotOpen(hWnd, szFile, &error);
        return FALSE;
    }
    StoreRows(&track.rows);
    StoreTrackSource(nKind == FILE_BDECK ? SOURCE_BDECK : SOURCE_HURDAT2);
    ForgetStormFile();
    TellMissing(hWnd, track.rows.szName, track.nPositions, track.nOffMap, track.nPastLimit);
    return TRUE;
}

/*
 * The one place where a file's bytes become the track: read whole first, and only a sound file
 * replaces the table. A track file then counts as saved in szFile. FALSE when it has said why not.
 */
static BOOL LoadStormBytes(HWND hWnd, LPCSTR szFile, const char* pBytes, LONG cbBytes)
{
    static STORMROWS rows;
    FILEERROR error;
    int nKind;

    nKind = SniffStormFile(pBytes, cbBytes);
    if (nKind == FILE_HURDAT2 || nKind == FILE_BDECK)
        return LoadBestTrack(hWnd, szFile, pBytes, cbBytes, nKind);
    /* a saved advisory adds its position as a paste does; Open has asked about the changes */
    if (nKind == FILE_ADVISORY)
        return AddAdvisory(hWnd, szFile, pBytes, cbBytes, TRUE);
    if (nKind == FILE_UNKNOWN) {
        wsprintf(szWhat, "%s is not a ZELKMAP track, a HURDAT2 best-track archive, an ATCF b-deck or an NHC advisory.",
                 szFile);
        TellFailure(hWnd, szWhat, NULL);
        return FALSE;
    }
    if (!ReadTrackFile(pBytes, cbBytes, &rows, &error)) {
        CannotOpen(hWnd, szFile, &error);
        return FALSE;
    }
    StoreRows(&rows);
    MarkTrackSaved();
    if (szFile != szFileName)
        strcpy(szFileName, szFile);
    NoteTrackFolder(szFile);
    TellMissing(hWnd, rows.szName, rows.nRecords, 0, 0);
    return TRUE;
}

BOOL OpenStormFile(HWND hWnd, LPCSTR szFile)
{
    LONG cbBytes = 0;
    char* pBytes;
    BOOL bLoaded;

    /* a name from the command line has no dialog to keep it within szFileName */
    if (strlen(szFile) >= FILE_NAME_CHARS) {
        wsprintf(szWhat, "Cannot open %s.", szFile);
        wsprintf(szWhy, "Its name is too long for %s.", (LPSTR)szAppName);
        TellFailure(hWnd, szWhat, szWhy);
        return FALSE;
    }
    pBytes = ReadWholeFile(hWnd, szFile, &cbBytes);
    if (pBytes == NULL)
        return FALSE;
    bLoaded = LoadStormBytes(hWnd, szFile, pBytes, cbBytes);
    free(pBytes);
    return bLoaded;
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

/* Writes one kind of file's data to hFile: FALSE when any of it could not be written. */
typedef BOOL (*WRITEPROC)(HFILE hFile, const void* pData, LONG cbData);

/*
 * szFile written whole by pfnWrite, replacing any file of that name only once all of it is on
 * the disk; when it fails it says why, naming szKind ("the track"), and the old file stays.
 */
static BOOL WriteWholeFile(HWND hWnd, LPCSTR szFile, LPCSTR szKind, WRITEPROC pfnWrite, const void* pData, LONG cbData)
{
    char szReason[REASON_CHARS];
    HFILE hFile;
    BOOL bWritten, bWasThere;

    bWasThere = IsFileThere(szFile);
    hFile = _lcreat(szFile, 0);
    bWritten = hFile != HFILE_ERROR && pfnWrite(hFile, pData, cbData);
    /* a failed write fails the close too, which then keeps the old file and says why */
    if (hFile != HFILE_ERROR)
        bWritten = _lclose(hFile) == 0 && bWritten;
    if (!bWritten) {
        LastReason(szReason);
        wsprintf(szWhat, "Cannot save %s to %s.", szKind, szFile);
        wsprintf(szWhy, "%s%s", (LPSTR)szReason,
                 bWasThere ? (LPSTR) "\n\nA file of that name that was there before is unchanged." : (LPSTR) "");
        TellFailure(hWnd, szWhat, szWhy);
    }
    return bWritten;
}

static BOOL WriteText(HFILE hFile, const void* pData, LONG cbData)
{
    return _hwrite(hFile, (const char*)pData, cbData) == cbData;
}

static BOOL WritePicture(HFILE hFile, const void* pData, LONG cbData)
{
    (void)cbData;
    return WriteBitmapPNG(hFile, *(const HBITMAP*)pData);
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
        wsprintf(szWhat, "Cannot save the track to %s.", szFile);
        TellFailure(hWnd, szWhat, error.szText);
        return FALSE;
    }
    return WriteWholeFile(hWnd, szFile, "the track", WriteText, szTrackText, cbText);
}

/* The client area's map as a PNG picture in szFile, replacing any file of that name only once
   all of it is written. */
static BOOL SaveMapPicture(HWND hWnd, LPCSTR szFile)
{
    HBITMAP hBm;
    BOOL bWritten;

    hBm = MapPicture(hWnd);
    if (!hBm) {
        wsprintf(szWhat, "Cannot save the map to %s.", szFile);
        TellFailure(hWnd, szWhat, "The window has no map to save.");
        return FALSE;
    }
    bWritten = WriteWholeFile(hWnd, szFile, "the map", WritePicture, &hBm, 0);
    DeleteObject(hBm);
    return bWritten;
}

/* The track written to szFile, which Save writes to from then on. */
static BOOL SaveStormFileTo(HWND hWnd, LPCSTR szFile)
{
    if (!WriteStormFile(hWnd, szFile))
        return FALSE;
    if (szFile != szFileName)
        strcpy(szFileName, szFile);
    NoteTrackFolder(szFile);
    MarkTrackSaved();
    return TRUE;
}

/* Save writes to the file last opened or saved; Save without one asks for a name. */
BOOL SaveStormFile(HWND hWnd, BOOL bAskName)
{
    char szFile[FILE_NAME_CHARS];

    if (bAskName || !szFileName[0]) {
        if (!GetTrackFileName(hWnd, szFile, TRUE))
            return FALSE;
        return SaveStormFileTo(hWnd, szFile);
    }
    return SaveStormFileTo(hWnd, szFileName);
}

/* Whether the name ends in the extension (lower case, without its point), in either case. */
static BOOL HasExtension(LPCSTR szFile, LPCSTR szExt)
{
    size_t nFile = strlen(szFile), nExt = strlen(szExt), i;

    if (nFile < nExt + 1 || szFile[nFile - nExt - 1] != '.')
        return FALSE;
    for (i = 0; i < nExt; i++)
        if (tolower((unsigned char)szFile[nFile - nExt + i]) != szExt[i])
            return FALSE;
    return TRUE;
}

/* A name ending in ".png" is a picture, one in ".trk" a track; any other takes the filter's kind. */
static BOOL IsPictureName(LPCSTR szFile, DWORD nFilter)
{
    if (HasExtension(szFile, "png"))
        return TRUE;
    if (HasExtension(szFile, TRACKFILE_EXTENSION))
        return FALSE;
    return nFilter == SAVEAS_PICTURE;
}

/* Save as: the track under a new name, or the map as a PNG picture, which leaves the file that
   Save writes to as it was. */
BOOL SaveStormFileAs(HWND hWnd)
{
    char szFile[FILE_NAME_CHARS];
    DWORD nFilter = 1;

    if (!AskFileName(hWnd, szFile, TRUE, szSaveAsFilter, &nFilter))
        return FALSE;
    if (IsPictureName(szFile, nFilter))
        return SaveMapPicture(hWnd, szFile);
    return SaveStormFileTo(hWnd, szFile);
}

/* New starts a track of no file: Save then asks for a name rather than overwrite the old one. */
void ForgetStormFile(void)
{
    szFileName[0] = 0;
    MarkTrackSaved();
}
