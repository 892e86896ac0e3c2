/*
 * PASTE.cpp -- an advisory's position put into the track at its place in time. The same storm
 * (or an empty track) takes it at once, a depression's track taking the name it has been given;
 * another storm's track is replaced only when the user says so, after the question about
 * unsaved changes. Nothing changes when the text is no advisory, the track holds that time
 * already or is full.
 */
#include "shell/PASTE.h"
#include "dialogs/FAILURE.h"
#include "files/advisory.h"
#include "files/scan.h"
#include "files/trackfile.h"
#include "shell/DOCUMENT.h"
#include "track/extent.h"
#include "track/forecast.h"
#include "track/track.h"

#include <string.h>

static char szMessage[MESSAGE_CHARS];
static char szWhy[MESSAGE_CHARS];
/* the clipboard's text, one byte more than an advisory may hold so a longer one is told */
static char szPasted[ADVISORY_MAX_BYTES + 2];
/* Ctrl+V has asked for the clipboard's text, which has not come yet */
static BOOL bReading;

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
        if (Upper1252(*szA++) != Upper1252(*szB++))
            return FALSE;
    return TRUE;
}

/* Makes the track ready for the storm's position: FALSE when it may not take it. The same storm
   or an empty track takes it as it is; another storm's track is cleared for a new one when the
   user chooses so. *pbRename: the track is the storm's as a numbered depression ("Nine 2012"),
   which now has its name. */
static BOOL ReadyTrackForStorm(HWND hWnd, LPCSTR szName, int nNumber, BOOL bAsked, BOOL* pbRename)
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
    StartNewTrack();
    return TRUE;
}

/* The row the record goes in: before the first record of a later time, else after all. */
static int PlaceInTime(const RECORDTIME* pTime, int nRecords)
{
    RECORDTIME row;
    int i;

    for (i = 0; i < nRecords; i++)
        if (RecordTime(szData[i], &row) && CompareTimes(&row, pTime) > 0)
            return i;
    return nRecords;
}

/* A position off the map is added all the same, as a file's storm is opened; then it is said, over the map. */
static void TellOffMap(HWND hWnd, LPCSTR szName, LPCSTR szRecord)
{
    char szExtent[MAP_EXTENT_CHARS];
    float fWest, fNorth;

    if (RecordPosition(szRecord, &fWest, &fNorth) && OnMap(fWest, fNorth))
        return;
    MapExtentInWords(szExtent);
    wsprintf(szMessage, "%s's position of %.13s is not on this map (%s).", (LPSTR)szName, (LPSTR)szRecord,
             (LPSTR)szExtent);
    InvalidateRect(hWnd, NULL, TRUE);
    TellFailure(hWnd, szMessage, NULL);
}

BOOL AddAdvisory(HWND hWnd, LPCSTR szFile, const char* pBytes, LONG cbBytes, BOOL bAsked)
{
    static ADVISORY advisory;
    const STORMROWS* pRows = &advisory.rows;
    RECORDTIME time, row;
    FILEERROR error;
    BOOL bRename;
    int nRecords, i;

    if (!ReadAdvisory(pBytes, cbBytes, &advisory, &error)) {
        if (szFile) {
            TellFileError(hWnd, "open", szFile, &error);
        } else {
            FileErrorReason(&error, szWhy, sizeof(szWhy));
            TellFailure(hWnd, "The clipboard's text cannot be plotted.", szWhy);
        }
        return FALSE;
    }
    if (!ReadyTrackForStorm(hWnd, pRows->szName, advisory.nNumber, bAsked, &bRename))
        return FALSE;
    nRecords = RecordCount();
    RecordTime(pRows->szRecords[0], &time);
    wsprintf(szMessage, "The advisory's position %s was not added.", (LPSTR)pRows->szRecords[0]);
    for (i = 0; i < nRecords; i++) {
        if (RecordTime(szData[i], &row) && CompareTimes(&row, &time) == 0) {
            /* the forecast/advisory of a time the track holds (its public advisory's, say) still brings its forecast */
            if (OfferForecast(&pRows->forecast)) {
                InvalidateRect(hWnd, NULL, TRUE);
                return TRUE;
            }
            wsprintf(szWhy, "The track already holds a position at %.13s.", (LPSTR)pRows->szRecords[0]);
            TellFailure(hWnd, szMessage, szWhy);
            return FALSE;
        }
    }
    if (nRecords == TRACK_RECORD_ROWS) {
        wsprintf(szWhy, "The track holds %d positions, as many as it can.", TRACK_RECORD_ROWS);
        TellFailure(hWnd, szMessage, szWhy);
        return FALSE;
    }
    InsertRecord(PlaceInTime(&time, nRecords), pRows->szRecords[0]);
    /* the latest advisory's forecast is the one held: an older one leaves it */
    OfferForecast(&pRows->forecast);
    if (nRecords == 0 || bRename)
        StoreStormName(pRows->szName);
    /* the track names its source only while all its positions came from there */
    if (nRecords == 0 || strcmp(TrackSource(), SOURCE_ADVISORY) == 0)
        StoreTrackSource(SOURCE_ADVISORY);
    else
        StoreTrackSource(NULL);
    TellOffMap(hWnd, pRows->szName, pRows->szRecords[0]);
    return TRUE;
}

void PasteAdvisory(HWND hWnd)
{
    if (bReading)
        return; /* the text asked for is still on its way */
    if (!RequestClipboardData(hWnd, CF_TEXT)) {
        TellFailure(hWnd, "The clipboard cannot be read just now.", "Try again in a moment.");
        return;
    }
    bReading = TRUE;
}

void CancelPaste(void)
{
    if (!bReading)
        return;
    CancelClipboardRequest();
    bReading = FALSE;
}

/* The clipboard's text into szPasted with its lines ended by LF, as the owner most likely sent
   them, so it is never longer than what the owner sent; at most one byte past an advisory. */
static LONG TakeText(const char* pText)
{
    LONG cb = 0;

    while (cb <= ADVISORY_MAX_BYTES && *pText) {
        if (pText[0] == '\r' && pText[1] == '\n')
            pText++;
        szPasted[cb++] = *pText++;
    }
    return cb;
}

BOOL PasteArrived(HWND hWnd, WPARAM wResult, LPARAM lSent)
{
    HANDLE hText;
    const char* pText;
    LONG cbText;

    if (!bReading)
        return FALSE; /* given up since */
    bReading = FALSE;
    if (wResult == CLIPREAD_NOANSWER) {
        TellFailure(hWnd, "The program holding the clipboard did not answer.",
                    "Copy the advisory again, then press Ctrl+V on the map.");
        return FALSE;
    }
    if (!OpenClipboard(hWnd)) {
        TellFailure(hWnd, "The clipboard cannot be read just now.", "Try again in a moment.");
        return FALSE;
    }
    hText = wResult == CLIPREAD_TEXT ? GetClipboardData(CF_TEXT) : 0;
    pText = hText ? (const char*)GlobalLock(hText) : NULL;
    cbText = 0;
    if (pText) {
        cbText = TakeText(pText);
        GlobalUnlock(hText);
    }
    /* the clipboard is not kept open while a message waits for the user */
    CloseClipboard();
    if (cbText == 0) {
        TellFailure(hWnd, "The clipboard holds no text.", "Copy an NHC advisory, then press Ctrl+V on the map.");
        return FALSE;
    }
    /* The limit is on what the owner sent: more than an advisory holds is refused by its length,
       as the reader refuses any text too long, even when the 8-bit text came out shorter. */
    if (lSent > ADVISORY_MAX_BYTES && cbText <= ADVISORY_MAX_BYTES) {
        memset(szPasted + cbText, ' ', (size_t)(ADVISORY_MAX_BYTES + 1 - cbText));
        cbText = ADVISORY_MAX_BYTES + 1;
    }
    return AddAdvisory(hWnd, NULL, szPasted, cbText, FALSE);
}
