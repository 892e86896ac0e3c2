/*
 * facts.cpp -- each record's facts, kept beside a copy of the text they were read from.
 */
#include "track/facts.h"

#include <cstring>

static TRACKFACTS trackFacts;
static char szRead[TRACK_RECORD_ROWS][TRACK_ROW_CHARS]; /* a row never read is zero: no record */

static void ReadFacts(int nRow)
{
    char szDate[TRACK_FIELD_CHARS], szTime[TRACK_FIELD_CHARS];
    RECORDFACTS* prf = &trackFacts.aRecord[nRow];
    WORD wParsed;

    memset(prf, 0, sizeof(*prf));
    wParsed = ParseRecord(szData[nRow], szDate, szTime, &prf->fLon, &prf->fLat);
    /* a record whose longitude or latitude did not parse has no position to mark */
    prf->bPosition = (wParsed & (PARSE_LON | PARSE_LAT)) == (PARSE_LON | PARSE_LAT);
    /* a token too long for its buffer was not stored, and is no date or time */
    prf->bDate = (wParsed & PARSE_DATE) != 0 && ReadRecordDate(szDate, (long)strlen(szDate), &prf->time);
    prf->bTime = (wParsed & PARSE_TIME) != 0 && ReadRecordTime(szTime, (long)strlen(szTime), &prf->time);
    prf->bIntensity = ParseIntensity(szData[nRow], &prf->intensity);
    prf->nCategory = prf->bIntensity ? IntensityCategory(&prf->intensity) : CAT_NONE;
    memcpy(szRead[nRow], szData[nRow], TRACK_ROW_CHARS);
    trackFacts.dwChange++;
}

static void CountRecords(void)
{
    int n = RecordCount();

    if (n != trackFacts.nRecords) {
        trackFacts.nRecords = n;
        trackFacts.dwChange++;
    }
}

void KeepFacts(int nFirst, int nLast)
{
    int i;

    for (i = nFirst < 0 ? 0 : nFirst; i <= nLast && i < TRACK_RECORD_ROWS; i++)
        if (memcmp(szRead[i], szData[i], TRACK_ROW_CHARS) != 0)
            ReadFacts(i);
    CountRecords();
}

/* The rows are compared up to the first empty one: a row past the track's end is no record, and
   is read when the track reaches it. */
const TRACKFACTS* TrackFacts(void)
{
    int n = trackFacts.nRecords < TRACK_RECORD_ROWS ? trackFacts.nRecords + 1 : TRACK_RECORD_ROWS;

    /* the records and the empty row after them as they were read and counted: nothing has changed */
    if (memcmp(szRead, szData, (size_t)n * TRACK_ROW_CHARS) == 0)
        return &trackFacts;
    for (n = 0; n < TRACK_RECORD_ROWS; n++) {
        if (memcmp(szRead[n], szData[n], TRACK_ROW_CHARS) != 0)
            ReadFacts(n);
        if (!IsRecord(n))
            break;
    }
    CountRecords();
    return &trackFacts;
}
