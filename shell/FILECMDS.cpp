/*
 * FILECMDS.cpp -- the File menu's Open and Save as: a file of any kind the program reads made
 * the track, and the track or the map saved under a new name. Every failure is told in one
 * message box that names the file and the reason, and leaves the track in memory as it was.
 */
#include "shell/FILECMDS.h"
#include "dialogs/DIALOGS.h"
#include "files/advisory.h"
#include "files/bdeck.h"
#include "files/export.h"
#include "files/hurdat2.h"
#include "files/scan.h"
#include "files/stormkind.h"
#include "files/trackfile.h"
#include "map/paint.h"
#include "map/picture.h"
#include "platform.h"
#include "res/zelkmap_ids.h"
#include "shell/DISKFILE.h"
#include "shell/DOCUMENT.h"
#include "shell/PASTE.h"
#include "track/extent.h"
#include "track/forecast.h"
#include "track/season.h"
#include "track/track.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>


/* Save as also writes the map as a picture; the pair's place is the kind's number. */
static char szSaveAsFilter[] = "ZELKMAP tracks (*.trk)\0*.trk\0PNG picture (*.png)\0*.png\0"
                               "KML for Google Earth (*.kml)\0*.kml\0GeoJSON (*.geojson)\0*.geojson\0"
                               "CSV table (*.csv)\0*.csv\0All files (*.*)\0*.*\0";
#define SAVEAS_PICTURE 2
#define SAVEAS_KML 3
#define SAVEAS_GEOJSON 4
#define SAVEAS_CSV 5

/* an export's text, written whole as every save is */
static char szExportText[EXPORT_MAX_BYTES];

/* what failed and why, for TellFailure */
static char szWhat[MESSAGE_CHARS];
static char szWhy[MESSAGE_CHARS];

/* ---- the official best tracks: HURDAT2 archives and ATCF b-decks ---- */

FARPROC fpPickProc;

/* the storms of the archive being opened, only while it is */
static STORMINDEX stormIndex;

/* The storm to open from an archive: its only one, or the one the user picks; -1 for none. */
static int PickStorm(HWND hWnd)
{
    bPickedSeason = FALSE;
    if (stormIndex.nStorms == 1)
        return 0;
    lpPickStorms = stormIndex.pStorms;
    nPickStorms = stormIndex.nStorms;
    nPickedStorm = -1;
    /* a picker that cannot be shown is said by RunDialog, and opens no storm */
    RunDialog(hWnd, DLG_PICK_STORM, PICKDLGPROC, &fpPickProc);
    return nPickedStorm >= 0 && nPickedStorm < stormIndex.nStorms ? nPickedStorm : -1;
}

/* What of the season the map leaves out, said once over the season drawn; nothing when it shows all. */
static void TellSeasonLeftOut(HWND hWnd, const SEASON* pSeason)
{
    char szStorms[MESSAGE_CHARS / 2];
    char szBad[MESSAGE_CHARS / 2];

    if (pSeason->nStormsLeftOut == 0 && pSeason->nBadPoints == 0)
        return;
    szStorms[0] = szBad[0] = 0;
    if (pSeason->nStormsLeftOut > 0)
        wsprintf(szStorms, "%ld of the %ld storms of %ld %s left out: a season on the map holds at most %ld storms and %ld positions.",
                 (LONG)pSeason->nStormsLeftOut, (LONG)pSeason->nSystems, (LONG)pSeason->nYear,
                 (LPSTR)(pSeason->nStormsLeftOut == 1 ? "was" : "were"), (LONG)SEASON_STORMS, (LONG)SEASON_POINTS);
    if (pSeason->nBadPoints > 0)
        wsprintf(szBad, "%ld %s of %ld could not be read and %s left out.", (LONG)pSeason->nBadPoints,
                 (LPSTR)(pSeason->nBadPoints == 1 ? "position" : "positions"), (LONG)pSeason->nYear,
                 (LPSTR)(pSeason->nBadPoints == 1 ? "was" : "were"));
    InvalidateRect(hWnd, NULL, TRUE);
    if (szStorms[0] && szBad[0])
        TellFailure(hWnd, szStorms, szBad);
    else
        TellFailure(hWnd, szStorms[0] ? szStorms : szBad, NULL);
}

static void TellMissing(HWND hWnd, LPCSTR szName, int nPositions, int nOffMap, int nPastLimit);

/* A season's position as a reader gives it: one decimal, east and south negative, the tail as far as known. */
static void SeasonPosition(const SEASONPOINT* pPoint, POSITION* pPosition)
{
    const INTENSITY* pi = &pPoint->intensity;

    memset(pPosition, 0, sizeof(*pPosition));
    snprintf(pPosition->szDate, sizeof(pPosition->szDate), "%08lu", (unsigned long)pPoint->nDate % 100000000UL);
    snprintf(pPosition->szTime, sizeof(pPosition->szTime), "%04u", (unsigned)pPoint->nTime % 10000U);
    snprintf(pPosition->szLon, sizeof(pPosition->szLon), "%.1f", pPoint->fLon);
    snprintf(pPosition->szLat, sizeof(pPosition->szLat), "%.1f", pPoint->fLat);
    if (pi->szStatus[0] && pi->nWind > 0 && pi->nPressure > 0)
        snprintf(pPosition->szTail, sizeof(pPosition->szTail), "%s %d %d", pi->szStatus, pi->nWind, pi->nPressure);
    else if (pi->szStatus[0] && pi->nWind > 0)
        snprintf(pPosition->szTail, sizeof(pPosition->szTail), "%s %d", pi->szStatus, pi->nWind);
    else if (pi->szStatus[0])
        snprintf(pPosition->szTail, sizeof(pPosition->szTail), "%s", pi->szStatus);
    pPosition->bOnMap = OnMap(pPoint->fLon, pPoint->fLat);
}

BOOL OpenSeasonStorm(HWND hWnd, int nStorm)
{
    static STORMTRACK track;
    const SEASON* pSeason = ShownSeason();
    const SEASONSTORM* pStorm;
    POSITION position;
    int i;

    if (pSeason == NULL || nStorm < 0 || nStorm >= pSeason->nStorms || !QuerySave(hWnd))
        return FALSE;
    pStorm = &pSeason->aStorm[nStorm];
    StartTrack(&track, pStorm->nPoints);
    for (i = 0; i < pStorm->nPoints; i++) {
        SeasonPosition(&pSeason->aPoint[pStorm->nFirst + i], &position);
        AddPosition(&track, &position);
    }
    strcpy(track.rows.szName, pStorm->szName);
    StoreTrackRows(&track.rows);
    StoreTrackSource(SOURCE_HURDAT2);
    TrackOpened(NULL);
    TellMissing(hWnd, track.rows.szName, track.nPositions, track.nOffMap, track.nPastLimit);
    return TRUE;
}

/* The picked storm's year shown as the season layer; the track stays as it is. */
static void ShowPickedSeason(HWND hWnd, const char* pBytes, LONG cbBytes, int nStorm)
{
    static SEASON season;
    FILEERROR error;

    if (!ReadHurdat2Season(pBytes, cbBytes, &stormIndex, nStorm, &season, &error))
        return;
    ShowSeason(&season);
    PrepareMapView();
    InvalidateRect(hWnd, NULL, TRUE);
    TellSeasonLeftOut(hWnd, &season);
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

/* How many of the table's positions lie on the map; a record whose place cannot be read does not. */
static int PositionsOnMap(void)
{
    float fWest, fNorth;
    int i, nOnMap = 0;

    for (i = 0; IsRecord(i); i++)
        if (RecordPosition(szData[i], &fWest, &fNorth) && OnMap(fWest, fNorth))
            nOnMap++;
    return nOnMap;
}

/* That none of the storm's positions is on the map; empty when one is, or it has none. */
static void FormatNoneOnMap(LPSTR szText, LPCSTR szName, int nPositions)
{
    char szExtent[MAP_EXTENT_CHARS];

    szText[0] = 0;
    if (nPositions == 0 || PositionsOnMap() > 0)
        return;
    MapExtentInWords(szExtent);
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
        if (bRead && nStorm >= 0 && bPickedSeason) {
            ShowPickedSeason(hWnd, pBytes, cbBytes, nStorm);
            nStorm = -1; /* nothing of the track is replaced */
        }
        if (bRead && nStorm >= 0)
            bRead = ReadHurdat2Storm(pBytes, cbBytes, &stormIndex.pStorms[nStorm], &track, &error);
        FreeHurdat2Index(&stormIndex);
        lpPickStorms = NULL;
        nPickStorms = 0;
        if (bRead && nStorm < 0)
            return FALSE; /* no storm picked: everything stays as it was */
    }
    if (!bRead) {
        TellFileError(hWnd, "open", szFile, &error);
        return FALSE;
    }
    StoreTrackRows(&track.rows);
    StoreTrackSource(nKind == FILE_BDECK ? SOURCE_BDECK : SOURCE_HURDAT2);
    TrackOpened(NULL);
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
        TellFileError(hWnd, "open", szFile, &error);
        return FALSE;
    }
    StoreTrackRows(&rows);
    TrackOpened(szFile);
    TellMissing(hWnd, rows.szName, rows.nRecords, 0, 0);
    return TRUE;
}

BOOL OpenStormFile(HWND hWnd, LPCSTR szFile)
{
    FILEERROR error;
    LONG cbBytes = 0;
    char* pBytes;
    BOOL bLoaded;

    /* a name from the command line has no dialog to keep it within szFileName */
    if (strlen(szFile) >= FILE_NAME_CHARS) {
        error.nLine = 0;
        wsprintf(error.szText, "Its name is too long for %s.", (LPSTR)szAppName);
        TellFileError(hWnd, "open", szFile, &error);
        return FALSE;
    }
    pBytes = ReadWholeFile(hWnd, szFile, &cbBytes);
    if (pBytes == NULL)
        return FALSE;
    bLoaded = LoadStormBytes(hWnd, szFile, pBytes, cbBytes);
    free(pBytes);
    return bLoaded;
}

static BOOL WritePicture(HFILE hFile, const void* pData, LONG cbData)
{
    (void)cbData;
    return WriteBitmapPNG(hFile, *(const HBITMAP*)pData);
}

/* The client area's map as a PNG picture in szFile, replacing any file of that name only once
   all of it is written. */
static BOOL SaveMapPicture(HWND hWnd, LPCSTR szFile)
{
    FILEERROR error;
    HBITMAP hBm;
    BOOL bWritten;

    hBm = MapPicture(hWnd);
    if (!hBm) {
        error.nLine = 0;
        strcpy(error.szText, "The window has no map to save.");
        TellFileError(hWnd, "save the map to", szFile, &error);
        return FALSE;
    }
    bWritten = WriteWholeFile(hWnd, szFile, "the map", WritePicture, &hBm, 0);
    DeleteObject(hBm);
    return bWritten;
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
    if (HasExtension(szFile, TRACKFILE_EXTENSION) || ExportKindOf(szFile) != 0)
        return FALSE;
    return nFilter == SAVEAS_PICTURE;
}

/* The export a name asks for by its extension, else by the filter chosen; 0 for none. */
static int ExportKindFor(LPCSTR szFile, DWORD nFilter)
{
    int nKind = ExportKindOf(szFile);

    if (nKind != 0 || HasExtension(szFile, TRACKFILE_EXTENSION) || HasExtension(szFile, "png"))
        return nKind;
    return nFilter == SAVEAS_KML ? EXPORT_KML : nFilter == SAVEAS_GEOJSON ? EXPORT_GEOJSON
                                                : nFilter == SAVEAS_CSV ? EXPORT_CSV : 0;
}

/* The track and its forecast for GIS or a spreadsheet; like a picture it leaves the file Save
   writes to, and whether the track changed, as they were. */
static BOOL SaveExport(HWND hWnd, LPCSTR szFile, int nKind)
{
    EXPORTINFO info;
    FILEERROR error;
    LONG cbText;
    int nUnplaced;

    info.szSource = TrackSource();
    info.pForecast = &forecastHeld;
    info.pSeason = ShownSeason();
    cbText = WriteExport(nKind, &info, szExportText, sizeof(szExportText), &nUnplaced);
    if (cbText < 0) {
        error.nLine = 0;
        strcpy(error.szText, "The track is too large for the file's kind.");
        TellFileError(hWnd, "export the track to", szFile, &error);
        return FALSE;
    }
    if (!WriteWholeFile(hWnd, szFile, "the track", WriteText, szExportText, cbText))
        return FALSE;
    if (nUnplaced > 0) {
        if (nUnplaced == 1)
            wsprintf(szWhat, "1 position could not be placed and is not in the file.");
        else
            wsprintf(szWhat, "%d positions could not be placed and are not in the file.", nUnplaced);
        TellFailure(hWnd, szWhat, NULL);
    }
    return TRUE;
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
    if (ExportKindFor(szFile, nFilter) != 0)
        return SaveExport(hWnd, szFile, ExportKindFor(szFile, nFilter));
    return SaveTrackTo(hWnd, szFile);
}
