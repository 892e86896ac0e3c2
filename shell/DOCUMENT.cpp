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

#include <stdio.h>
#include <string.h>

char szFileName[FILE_NAME_CHARS];

/* The folder of the track file last opened or saved; empty until there is one. */
static char szTrackFolder[FILE_NAME_CHARS];

/* Where the Open dialog chose last, kept in the settings for the next run too. */
static char szFilesSection[] = "files";
static char szOpenFolderKey[] = "OpenFolder";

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

/* The document is the table, its source and the forecast it holds. */
static BOOL DocumentChanged(void)
{
    return TrackChanged() || ForecastChanged();
}

BOOL QuerySave(HWND hWnd)
{
    if (!DocumentChanged())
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

/* The folder a file's name names; FALSE for a bare name, whose folder the dialog came from. */
static BOOL FolderOf(LPCSTR szFile, LPSTR szFolder)
{
    const char* pSlash = strrchr(szFile, '/');

    if (pSlash == NULL)
        return FALSE;
    if (pSlash == szFile)
        pSlash++; /* a file in the root folder */
    memcpy(szFolder, szFile, (size_t)(pSlash - szFile));
    szFolder[pSlash - szFile] = 0;
    return TRUE;
}

/* Keeps the folder of a track file just opened or saved, for the next track saved without a file. */
static void NoteTrackFolder(LPCSTR szFile)
{
    FolderOf(szFile, szTrackFolder);
}

/* Keeps the folder the Open dialog chose from, unless it is the one kept already. */
static void NoteOpenFolder(LPCSTR szFile, LPCSTR szKept)
{
    char szFolder[FILE_NAME_CHARS];

    if (FolderOf(szFile, szFolder) && strcmp(szFolder, szKept) != 0)
        WritePrivateProfileString(szFilesSection, szOpenFolderKey, szFolder, ZELKMAP_INI);
}

static void ForgetRecoveredFile(void);

/* The track is now the one in szFile (NULL: none), as it is on the disk. */
static void KeepTrackFile(LPCSTR szFile)
{
    ForgetRecoveredFile();
    if (szFile == NULL) {
        szFileName[0] = 0;
    } else {
        if (szFile != szFileName)
            strcpy(szFileName, szFile);
        NoteTrackFolder(szFile);
    }
    MarkTrackSaved();
    MarkForecastSaved();
    ForgetRecovery();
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
    } else {
        GetPrivateProfileString(szFilesSection, szOpenFolderKey, "", szFolder, sizeof(szFolder), ZELKMAP_INI);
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
        if (bChosen)
            NoteOpenFolder(szFile, szFolder);
    }
    if (pnFilter)
        *pnFilter = ofn.nFilterIndex;
    return bChosen;
}

BOOL GetTrackFileName(HWND hWnd, LPSTR szFile, BOOL bSave)
{
    return AskFileName(hWnd, szFile, bSave, bSave ? szSaveFilter : szOpenFilter, NULL);
}

void StoreTrackRows(const STORMROWS* pRows)
{
    int i;

    ClearTrack();
    for (i = 0; i < pRows->nRecords; i++)
        StoreRecord(i, pRows->szRecords[i]);
    StoreStormName(pRows->szName);
    StoreTrackSource(RowsKey(pRows, TRACKKEY_SOURCE));
    StoreForecast(&pRows->forecast);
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

/* ---- recovery: a changed track kept in the user's state folder until it is saved or given up ---- */

#define RECOVERY_PERIOD 1000          /* milliseconds: a change is kept at most this long after it */
#define RECOVERY_FOLDER "/ZELKMAP"    /* in the user's state folder */
#define RECOVERY_NAME "/recovery.trk" /* the changed track */
#define DAMAGED_NAME "/damaged.trk"   /* a kept track that could not be read, set aside */
#define TRACKKEY_ORIGINAL "original"  /* the track's own file, when it had one */
#define TRACKKEY_CHANGED "changed"    /* when it was kept: "2027-01-03 14:32", the user's time */

static char szRecoveryText[TRACKFILE_MAX_WRITE + 1];
static STORMROWS rowsKept;                    /* what the recovery file holds, but its time */
static BOOL bKept;                            /* it holds rowsKept: the table needs no writing */
static BOOL bOnDisk;                          /* this run has a recovery file on the disk */
static char szRecoveredFrom[FILE_NAME_CHARS]; /* the file of a track recovered, until it has one again */

static void ForgetRecoveredFile(void)
{
    szRecoveredFrom[0] = 0;
}

/* The name of the recovery file (or with szLeaf, another file of its folder) in szFile; the
   folder is made when bMake. FALSE when the user has no state folder this program can name. */
static BOOL RecoveryFileName(LPSTR szFile, LPCSTR szLeaf, BOOL bMake)
{
    char szState[MAX_PATH];

    if (SHGetFolderPath(NULL_HANDLE, CSIDL_LOCAL_APPDATA | (bMake ? CSIDL_FLAG_CREATE : 0), NULL_HANDLE,
                        SHGFP_TYPE_CURRENT, szState) != S_OK)
        return FALSE;
    if (strlen(szState) + strlen(RECOVERY_FOLDER) + strlen(szLeaf) >= FILE_NAME_CHARS)
        return FALSE;
    strcpy(szFile, szState);
    strcat(szFile, RECOVERY_FOLDER);
    if (bMake && !CreateDirectory(szFile, NULL) && GetLastError() != ERROR_ALREADY_EXISTS)
        return FALSE;
    strcat(szFile, szLeaf);
    return TRUE;
}

/* The table as the recovery file keeps it: the rows, their source and the track's own file. */
static void TakeRecoveryRows(STORMROWS* pRows)
{
    TakeRows(pRows);
    SetRowsKey(pRows, TRACKKEY_ORIGINAL, szFileName[0] ? szFileName : szRecoveredFrom);
}

/* Writes the rows whole, as every save is, saying nothing: the user has no part in it. */
static BOOL WriteRecovery(STORMROWS* pRows)
{
    char szFile[FILE_NAME_CHARS], szWhen[32];
    SYSTEMTIME st;
    FILEERROR error;
    LONG cbText;
    HFILE hFile;

    GetLocalTime(&st);
    wsprintf(szWhen, "%04d-%02d-%02d %02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute);
    SetRowsKey(pRows, TRACKKEY_CHANGED, szWhen);
    cbText = WriteTrackFile(pRows, szRecoveryText, sizeof(szRecoveryText), &error);
    if (cbText < 0 && RowsKey(pRows, TRACKKEY_ORIGINAL)) {
        /* a file name no key line can hold (a line break in it) is no reason to lose the track */
        SetRowsKey(pRows, TRACKKEY_ORIGINAL, NULL);
        cbText = WriteTrackFile(pRows, szRecoveryText, sizeof(szRecoveryText), &error);
    }
    if (cbText < 0 || !RecoveryFileName(szFile, RECOVERY_NAME, TRUE))
        return FALSE;
    hFile = _lcreat(szFile, 0);
    if (hFile == HFILE_ERROR)
        return FALSE;
    if (_hwrite(hFile, szRecoveryText, cbText) != cbText) {
        _lclose(hFile); /* a failed write fails the close too: the file stays as it was */
        return FALSE;
    }
    return _lclose(hFile) == 0;
}

void KeepRecovery(void)
{
    static STORMROWS rows;

    if (!DocumentChanged()) {
        ForgetRecovery();
        return;
    }
    TakeRecoveryRows(&rows);
    if (bKept && memcmp(&rows, &rowsKept, sizeof(rows)) == 0)
        return;
    memcpy(&rowsKept, &rows, sizeof(rows));
    /* one that could not be written is tried again at the next tick; an older one stays */
    bKept = WriteRecovery(&rows);
    bOnDisk = bOnDisk || bKept;
}

void ForgetRecovery(void)
{
    char szFile[FILE_NAME_CHARS];

    if (bOnDisk && RecoveryFileName(szFile, RECOVERY_NAME, FALSE))
        DeleteFile(szFile);
    bKept = FALSE;
    bOnDisk = FALSE;
}

/* A kept track that cannot be read goes aside, in place of one set aside before, and is told. */
static void SetRecoveryAside(HWND hWnd, LPCSTR szFile, const FILEERROR* pError)
{
    char szDamaged[FILE_NAME_CHARS];
    static char szWhat[MESSAGE_CHARS], szWhy[MESSAGE_CHARS];
    int n;

    wsprintf(szWhat, "%s did not end normally, and the track it kept for recovery cannot be read.", (LPSTR)szAppName);
    FileErrorReason(pError, szWhy, sizeof(szWhy));
    n = (int)strlen(szWhy);
    if (RecoveryFileName(szDamaged, DAMAGED_NAME, FALSE)) {
        DeleteFile(szDamaged);
        if (MoveFile(szFile, szDamaged)) {
            snprintf(szWhy + n, sizeof(szWhy) - (size_t)n, "\n\nIt is set aside as %s.", szDamaged);
            TellFailure(hWnd, szWhat, szWhy);
            return;
        }
    }
    /* never asked again at every start */
    DeleteFile(szFile);
    snprintf(szWhy + n, sizeof(szWhy) - (size_t)n, "\n\nIt is removed.");
    TellFailure(hWnd, szWhat, szWhy);
}

/* The kept track of an earlier run in *pRows: FALSE when there is none, or none to read. */
static BOOL ReadRecovery(HWND hWnd, LPCSTR szFile, STORMROWS* pRows)
{
    FILEERROR error;
    HFILE hFile;
    LONG cbText;

    hFile = _lopen(szFile, OF_READ);
    if (hFile == HFILE_ERROR) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND)
            return FALSE;
        LastSystemError(&error);
        SetRecoveryAside(hWnd, szFile, &error);
        return FALSE;
    }
    /* one byte more than any track file, so a longer file is seen */
    cbText = _hread(hFile, szRecoveryText, sizeof(szRecoveryText));
    if (cbText < 0)
        LastSystemError(&error);
    _lclose(hFile);
    if (cbText >= (LONG)sizeof(szRecoveryText)) {
        error.nLine = 0;
        strcpy(error.szText, "It is longer than any track.");
    }
    if (cbText < 0 || cbText >= (LONG)sizeof(szRecoveryText) || !ReadTrackFile(szRecoveryText, cbText, pRows, &error)) {
        SetRecoveryAside(hWnd, szFile, &error);
        return FALSE;
    }
    return TRUE;
}

/* "ZELKMAP did not end normally. Recover the track Katrina 2005 (12 positions, changed at 14:32)?":
   IDYES, IDNO, or 0 when the question could not be shown. */
static int AskToRecover(HWND hWnd, const STORMROWS* pRows)
{
    static char szQuestion[MESSAGE_CHARS];
    char szTrack[TRACK_NAME_CHARS + 16], szChanged[32];
    LPCSTR szWhen = RowsKey(pRows, TRACKKEY_CHANGED);
    LPCSTR szOriginal = RowsKey(pRows, TRACKKEY_ORIGINAL);
    int n;

    if (pRows->szName[0])
        wsprintf(szTrack, "the track %s", (LPSTR)pRows->szName);
    else
        strcpy(szTrack, "a track of no name");
    /* the time of day of "YYYY-MM-DD HH:MM" */
    szChanged[0] = 0;
    if (szWhen && strlen(szWhen) == 16)
        wsprintf(szChanged, ", changed at %s", (LPSTR)(szWhen + 11));
    n = wsprintf(szQuestion, "%s did not end normally. Recover %s (%d position%s%s)?", (LPSTR)szAppName, (LPSTR)szTrack,
                 pRows->nRecords, (LPSTR)(pRows->nRecords == 1 ? "" : "s"), (LPSTR)szChanged);
    if (szOriginal)
        snprintf(szQuestion + n, sizeof(szQuestion) - (size_t)n, "\n\nIts file was %s.", szOriginal);
    return MessageBox(hWnd, szQuestion, szAppName, MB_YESNO | MB_ICONQUESTION);
}

/* A track an earlier run left: Yes makes it the track, changed and of no file; No removes it. */
static void OfferRecovery(HWND hWnd)
{
    static STORMROWS rows;
    char szFile[FILE_NAME_CHARS];
    LPCSTR szOriginal;

    if (!RecoveryFileName(szFile, RECOVERY_NAME, FALSE) || !ReadRecovery(hWnd, szFile, &rows))
        return;
    switch (AskToRecover(hWnd, &rows)) {
    case IDYES:
        break;
    case IDNO:
        DeleteFile(szFile);
        return;
    default:
        return; /* unanswered: still there for the next start */
    }
    StoreTrackRows(&rows);
    szFileName[0] = 0;
    szOriginal = RowsKey(&rows, TRACKKEY_ORIGINAL);
    if (szOriginal && strlen(szOriginal) < FILE_NAME_CHARS) {
        strcpy(szRecoveredFrom, szOriginal);
        NoteTrackFolder(szOriginal); /* Save offers the folder it came from */
    }
    /* the file holds the table as it is now: kept, not written again until it changes */
    TakeRecoveryRows(&rowsKept);
    bKept = TRUE;
    bOnDisk = TRUE;
}

void StartRecovery(HWND hWnd)
{
    OfferRecovery(hWnd);
    SetTimer(hWnd, IDT_RECOVERY, RECOVERY_PERIOD, NULL);
}
