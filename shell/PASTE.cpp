/*
 * PASTE.cpp -- an advisory's position put into the track at its place in time. The same storm
 * (or an empty track) takes it at once, a depression's track taking the name it has been given;
 * another storm's track is replaced only when the user says so, after the question about
 * unsaved changes. Nothing changes when the text is no advisory, the track holds that time
 * already or is full.
 */
#include "shell/PASTE.h"
#include "dialogs/DIALOGS.h"
#include "files/advisory.h"
#include "files/trackfile.h"
#include "shell/FILECMDS.h"
#include "track/track.h"

#include <ctype.h>
#include <string.h>

#define MESSAGE_CHARS 1024 /* a whole file name and a reader's sentence */

static char szMessage[MESSAGE_CHARS];
static char szWhy[MESSAGE_CHARS];
/* the clipboard's text, one byte more than an advisory may hold so a longer one is told */
static char szPasted[ADVISORY_MAX_BYTES + 2];

static BOOL IsDigitRun(LPCSTR sz, int n)
{
    int i;

    for (i = 0; i < n; i++)
        if (sz[i] < '0' || sz[i] > '9')
            return FALSE;
    return TRUE;
}

#define KEY_CHARS 13 /* "201208250300" and the terminator */

/* The record's date and time as "YYYYMMDDhhmm", which sorts by time, from "20120825" and "0300"
   or "03:00"; FALSE when its first two fields do not read as a date and a time of day. */
static BOOL TimeKey(LPCSTR szRecord, LPSTR szKey)
{
    char szDate[TRACK_FIELD_CHARS], szTime[TRACK_FIELD_CHARS];
    float fLon, fLat;
    WORD wRead;
    int nMonth, nDay, nHour, nMinute;

    wRead = ParseRecord(szRecord, szDate, szTime, &fLon, &fLat);
    if ((wRead & (PARSE_DATE | PARSE_TIME)) != (PARSE_DATE | PARSE_TIME) || strlen(szDate) != 8 ||
        !IsDigitRun(szDate, 8))
        return FALSE;
    if (strlen(szTime) == 5 && szTime[2] == ':' && IsDigitRun(szTime, 2) && IsDigitRun(szTime + 3, 2))
        memmove(szTime + 2, szTime + 3, 3);
    else if (strlen(szTime) != 4 || !IsDigitRun(szTime, 4))
        return FALSE;
    nMonth = (szDate[4] - '0') * 10 + (szDate[5] - '0');
    nDay = (szDate[6] - '0') * 10 + (szDate[7] - '0');
    nHour = (szTime[0] - '0') * 10 + (szTime[1] - '0');
    nMinute = (szTime[2] - '0') * 10 + (szTime[3] - '0');
    if (nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour > 23 || nMinute > 59)
        return FALSE;
    memcpy(szKey, szDate, 8);
    memcpy(szKey + 8, szTime, 5);
    return TRUE;
}

static int RecordCount(void)
{
    int n = 0;

    while (IsRecord(n))
        n++;
    return n;
}

/* The names compare in any case and without blanks around them. */
static BOOL SameName(LPCSTR szA, LPCSTR szB)
{
    size_t nA, nB;

    while (*szA == ' ')
        szA++;
    while (*szB == ' ')
        szB++;
    nA = strlen(szA);
    nB = strlen(szB);
    while (nA > 0 && szA[nA - 1] == ' ')
        nA--;
    while (nB > 0 && szB[nB - 1] == ' ')
        nB--;
    if (nA != nB)
        return FALSE;
    while (nA-- > 0)
        if (toupper((unsigned char)*szA++) != toupper((unsigned char)*szB++))
            return FALSE;
    return TRUE;
}

/* Whether the track may take the storm's position: it is the same storm or empty, or the user
   has chosen to start a new track for it, which is cleared then. *pbRename: the track is the
   storm's as a numbered depression ("Nine 2012"), which now has its name. */
static BOOL TakesStorm(HWND hWnd, LPCSTR szName, int nNumber, BOOL bAsked, BOOL* pbRename)
{
    *pbRename = FALSE;
    if (RecordCount() == 0 || SameName(StormName(), szName))
        return TRUE;
    if (IsNumberName(StormName(), szName, nNumber)) {
        *pbRename = TRUE;
        return TRUE;
    }
    if (StormName()[0])
        wsprintf(szMessage, "The track on the map is %s. Start a new track for %s?", StormName(), szName);
    else
        wsprintf(szMessage, "The track on the map has no name. Start a new track for %s?", szName);
    if (MessageBox(hWnd, szMessage, szAppName, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    if (!bAsked && !QuerySave(hWnd))
        return FALSE;
    ClearTrack();
    ForgetStormFile();
    return TRUE;
}

/* The row the record goes in: before the first record of a later time, else after all. */
static int PlaceInTime(LPCSTR szKey, int nRecords)
{
    char szRow[KEY_CHARS];
    int i;

    for (i = 0; i < nRecords; i++)
        if (TimeKey(szData[i], szRow) && strcmp(szRow, szKey) > 0)
            return i;
    return nRecords;
}

static void InsertRecord(int nRow, int nRecords, LPCSTR szRecord)
{
    int i;

    for (i = nRecords; i > nRow; i--)
        StoreRecord(i, szData[i - 1]);
    StoreRecord(nRow, szRecord);
}

BOOL AddAdvisory(HWND hWnd, LPCSTR szFile, const char* pBytes, LONG cbBytes, BOOL bAsked)
{
    static STORMROWS rows;
    char szKey[KEY_CHARS], szRow[KEY_CHARS];
    FILEERROR error;
    BOOL bRename;
    int nRecords, nNumber, i;

    if (!ReadAdvisory(pBytes, cbBytes, &rows, &nNumber, &error)) {
        if (szFile)
            wsprintf(szMessage, "Cannot open %s.", szFile);
        else
            strcpy(szMessage, "The clipboard's text cannot be plotted.");
        if (error.nLine > 0)
            wsprintf(szWhy, "Line %ld: %s", (LONG)error.nLine, (LPSTR)error.szText);
        else
            strcpy(szWhy, error.szText);
        TellFailure(hWnd, szMessage, szWhy);
        return FALSE;
    }
    if (!TakesStorm(hWnd, rows.szName, nNumber, bAsked, &bRename))
        return FALSE;
    nRecords = RecordCount();
    TimeKey(rows.szRecords[0], szKey);
    wsprintf(szMessage, "The advisory's position %s was not added.", (LPSTR)rows.szRecords[0]);
    for (i = 0; i < nRecords; i++) {
        if (TimeKey(szData[i], szRow) && strcmp(szRow, szKey) == 0) {
            wsprintf(szWhy, "The track already holds a position at %.13s.", (LPSTR)rows.szRecords[0]);
            TellFailure(hWnd, szMessage, szWhy);
            return FALSE;
        }
    }
    if (nRecords == TRACK_RECORD_ROWS) {
        wsprintf(szWhy, "The track holds %d positions, as many as it can.", TRACK_RECORD_ROWS);
        TellFailure(hWnd, szMessage, szWhy);
        return FALSE;
    }
    InsertRecord(PlaceInTime(szKey, nRecords), nRecords, rows.szRecords[0]);
    if (nRecords == 0 || bRename)
        StoreStormName(rows.szName);
    /* the track names its source only while all its positions came from there */
    if (nRecords == 0 || strcmp(TrackSource(), SOURCE_ADVISORY) == 0)
        StoreTrackSource(SOURCE_ADVISORY);
    else
        StoreTrackSource(NULL);
    return TRUE;
}

BOOL PasteAdvisory(HWND hWnd)
{
    HANDLE hText;
    const char* pText;
    LONG cbText;

    if (!OpenClipboard(hWnd)) {
        TellFailure(hWnd, "The clipboard cannot be read just now.", "Try again in a moment.");
        return FALSE;
    }
    hText = GetClipboardData(CF_TEXT);
    pText = hText ? (const char*)GlobalLock(hText) : NULL;
    cbText = 0;
    if (pText) {
        while (cbText <= ADVISORY_MAX_BYTES && pText[cbText])
            cbText++;
        memcpy(szPasted, pText, (size_t)cbText);
        GlobalUnlock(hText);
    }
    /* the clipboard is not kept open while a message waits for the user */
    CloseClipboard();
    if (cbText == 0) {
        TellFailure(hWnd, "The clipboard holds no text.", "Copy an NHC advisory, then press Ctrl+V on the map.");
        return FALSE;
    }
    return AddAdvisory(hWnd, NULL, szPasted, cbText, FALSE);
}
