/*
 * trackfile.cpp -- reading and writing the track file. The reader trusts nothing: it checks
 * every line against its limit as it decodes it and stops at the first fault.
 */
#include "files/trackfile.h"

#include "files/forecastblock.h"
#include "files/scan.h"
#include "files/utf8.h"

#include <stdio.h>
#include <string.h>

// Gives FALSE through SetError, so callers can chain it with || after a line's own checks. Where
// it comes last, a fault in the text is reported ahead of the missing line end.
static BOOL CheckEnded(const LINE* pLine, long nLine, FILEERROR* pError)
{
    if (!pLine->bEnded)
        return SetError(pError, nLine, "The file ends in the middle of this line; it may be cut short.");
    return TRUE;
}

/* The line's text in Windows-1252 into szOut, at most nMax characters; szWhat names it in a message. */
static BOOL DecodeLine(const LINE* pLine, long nLine, char* szOut, int nMax, const char* szWhat, FILEERROR* pError)
{
    const char* p = pLine->pStart;
    int n = 0;
    long nCode = 0;
    char c = 0;
    int nTaken;

    while (p < pLine->pEnd) {
        // One character is decoded per pass and p moves on by the bytes it took, so n counts
        // characters, not bytes: a two-byte letter uses up one of nMax.
        nTaken = Utf8To1252(p, pLine->pEnd, &c, &nCode);
        if (nTaken == UTF8_BAD)
            return SetError(pError, nLine, "The %s holds bytes that are not UTF-8 text.", szWhat);
        if (nTaken == UTF8_NO_1252)
            return SetError(pError, nLine,
                            "The %s holds the character U+%04lX, which ZELKMAP's text (Windows-1252) cannot hold.",
                            szWhat, nCode);
        // A zero stored here would end the C string early, and the rest of the line would be lost
        // without a message.
        if (c == '\0')
            return SetError(pError, nLine, "The %s holds a zero byte, which text does not hold.", szWhat);
        // WriteLine refuses a text with a carriage return, so a track that took one in could not
        // be written again.
        if (c == '\r')
            return SetError(pError, nLine, "The %s holds a carriage return.", szWhat);
        // Tested before the store, so szOut needs nMax + 1 bytes. With nMax 20 the 20th character
        // goes to index 19, the 21st finds n at 20 and is refused, and the terminator still fits
        // at index 20.
        if (n == nMax)
            return SetError(pError, nLine, "The %s is longer than %d characters.", szWhat, nMax);
        szOut[n++] = c;
        p += nTaken;
    }
    szOut[n] = '\0';
    return TRUE;
}

/* The first line, "ZELKMAP track N": *pnVersion is N, 1 or 2; another number is another version of the format. */
static BOOL CheckFirstLine(const LINE* pLine, int* pnVersion, FILEERROR* pError)
{
    const char* szMagic = TRACKFILE_MAGIC;
    size_t cbMagic = strlen(szMagic);
    size_t cbLine = (size_t)(pLine->pEnd - pLine->pStart);
    const char* p;

    // At least one character must follow the magic. The length test comes first, so memcmp stays
    // within the line.
    if (cbLine <= cbMagic || memcmp(pLine->pStart, szMagic, cbMagic) != 0)
        return SetError(pError, 1, "This is not a ZELKMAP track file: it does not begin with \"%s%d\".", szMagic,
                        TRACKFILE_PLAIN_VERSION);
    // Anything but digits after the magic means no track file at all, while a number out of range
    // is reported below as another version: "1x" fails here, "12" there.
    for (p = pLine->pStart + cbMagic; p < pLine->pEnd; p++)
        if (*p < '0' || *p > '9')
            return SetError(pError, 1, "This is not a ZELKMAP track file: it does not begin with \"%s%d\".", szMagic,
                            TRACKFILE_PLAIN_VERSION);
    *pnVersion = cbLine - cbMagic == 1 ? pLine->pStart[cbMagic] - '0' : 0;
    // A number of more than one digit arrives as 0, so "12" and "01" both fall below the lowest
    // version and are refused with the same message as "3".
    if (*pnVersion < TRACKFILE_PLAIN_VERSION || *pnVersion > TRACKFILE_VERSION)
        return SetError(pError, 1,
                        "The track file is of another version of the format; this ZELKMAP reads versions %d and %d.",
                        TRACKFILE_PLAIN_VERSION, TRACKFILE_VERSION);
    return TRUE;
}

/* 1 to 15 lower-case letters, digits and hyphens, the first a letter. */
static BOOL IsKeyName(const char* p, long cb)
{
    long i;

    // The length is tested before p[0] is read, so an empty key reads nothing. The 15-character
    // limit leaves room for the terminator in szKey.
    if (cb < 1 || cb > ROWS_KEY_CHARS - 1 || p[0] < 'a' || p[0] > 'z')
        return FALSE;
    for (i = 1; i < cb; i++)
        if (!((p[i] >= 'a' && p[i] <= 'z') || (p[i] >= '0' && p[i] <= '9') || p[i] == '-'))
            return FALSE;
    return TRUE;
}

// The key with exactly these cb characters, or NULL. p needs no terminator, so a key can be looked
// up while still inside the file's bytes. The result points into the rows, without const, so that
// SetRowsKey can change the entry through it.
static ROWSKEY* FindKey(const STORMROWS* pRows, const char* p, long cb)
{
    int i;

    // Lengths are compared first, so "source" does not match a key "source-2" that merely begins
    // with it.
    for (i = 0; i < pRows->nKeys && i < ROWS_KEYS; i++)
        if ((long)strlen(pRows->aKeys[i].szKey) == cb && memcmp(pRows->aKeys[i].szKey, p, (size_t)cb) == 0)
            return (ROWSKEY*)&pRows->aKeys[i];
    return NULL;
}

/* One "key: value" line into the next of the rows' keys. */
static BOOL ReadKeyLine(const LINE* pLine, STORMROWS* pRows, FILEERROR* pError)
{
    // The first colon ends the key, so a value may hold colons itself: "source: a: b" gives the
    // key "source" and the value "a: b".
    const char* pColon = (const char*)memchr(pLine->pStart, ':', (size_t)(pLine->pEnd - pLine->pStart));
    LINE value;
    long cbKey;

    // The order matters: pColon[1] is read only once it is known to lie within the line. The last
    // test refuses an empty value, which a held key must not have.
    if (pColon == NULL || pColon + 1 >= pLine->pEnd || pColon[1] != ' ' || pColon + 2 == pLine->pEnd)
        return SetError(pError, pLine->nLine, "The line is not a key and its value, \"key: value\".");
    cbKey = (long)(pColon - pLine->pStart);
    if (!IsKeyName(pLine->pStart, cbKey))
        return SetError(pError, pLine->nLine,
                        "A key is 1 to %d lower-case letters, digits and hyphens, from a letter.", ROWS_KEY_CHARS - 1);
    if (FindKey(pRows, pLine->pStart, cbKey) != NULL)
        return SetError(pError, pLine->nLine, "The key \"%.*s\" is given twice.", (int)cbKey, pLine->pStart);
    if (pRows->nKeys == ROWS_KEYS)
        return SetError(pError, pLine->nLine, "The file holds more than %d keys.", ROWS_KEYS);
    // A copy is narrowed to the value, because the key is still to be taken from the start of
    // *pLine.
    value = *pLine;
    value.pStart = pColon + 2;
    // The value is decoded straight into the first unused entry. nKeys goes up only when value and
    // key are both in place, so a failure here leaves no half-filled key counted.
    if (!DecodeLine(&value, pLine->nLine, pRows->aKeys[pRows->nKeys].szValue, ROWS_VALUE_CHARS - 1, "value", pError))
        return FALSE;
    memcpy(pRows->aKeys[pRows->nKeys].szKey, pLine->pStart, (size_t)cbKey);
    pRows->aKeys[pRows->nKeys].szKey[cbKey] = '\0';
    pRows->nKeys++;
    return TRUE;
}

/* Version 2's key lines, up to the empty line that ends them. */
static BOOL ReadKeys(LINE* pLine, STORMROWS* pRows, FILEERROR* pError)
{
    for (;;) {
        // The line reported is the one that should have followed the last line read.
        if (!NextLine(pLine))
            return SetError(pError, pLine->nLine + 1,
                            "The file ends before the empty line after the keys; it may be cut short.");
        if (!CheckEnded(pLine, pLine->nLine, pError))
            return FALSE;
        if (pLine->pEnd == pLine->pStart)
            return TRUE;
        if (!ReadKeyLine(pLine, pRows, pError))
            return FALSE;
    }
}

/* What follows the empty line after version 2's positions: the forecast the track holds. */
static BOOL ReadLaterBlock(LINE* pLine, STORMROWS* pRows, FILEERROR* pError)
{
    // The look ahead is made on a copy, so *pLine still stands on the empty line when the block
    // reader takes over and the block's first line is not skipped.
    LINE next = *pLine;

    /* an empty line that ends the file is none */
    if (!NextLine(&next))
        return TRUE;
    return ReadForecastBlock(pLine, &pRows->forecast, pError);
}

// Tests the magic alone, not the number after it. A track file of an unknown version is thus still
// taken for one, and ReadTrackFile can then name the version as the reason for refusing it.
BOOL LooksLikeTrackFile(const char* pBytes, long cbBytes)
{
    const size_t cbMagic = strlen(TRACKFILE_MAGIC);

    if (cbBytes >= 3 && memcmp(pBytes, "\xEF\xBB\xBF", 3) == 0) {
        pBytes += 3;
        cbBytes -= 3;
    }
    return cbBytes >= (long)cbMagic && memcmp(pBytes, TRACKFILE_MAGIC, cbMagic) == 0;
}

BOOL ReadTrackFile(const char* pBytes, long cbBytes, STORMROWS* pRows, FILEERROR* pError)
{
    const char* p = pBytes;
    int nVersion = 0;
    LINE line;

    // Clearing everything first sets both counts to 0, marks the forecast as not held and makes
    // each string empty, so a version 1 file needs no further setting up.
    memset(pRows, 0, sizeof(*pRows));
    memset(pError, 0, sizeof(*pError));
    if (cbBytes < 0 || cbBytes > FILE_MAX_BYTES)
        return SetError(pError, 0, "The file is larger than %ld MiB, far too large for a track file.",
                        FILE_MAX_BYTES / (1024L * 1024L));
    if (cbBytes == 0)
        return SetError(pError, 1, "The file is empty: it is not a ZELKMAP track file.");
    if (cbBytes >= 3 && memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;

    StartLines(&line, p, pBytes + cbBytes, 0);
    NextLine(&line);
    // The first line's text is judged before its ending, so a short text of another kind is called
    // no track file rather than one cut short.
    if (!CheckFirstLine(&line, &nVersion, pError) || !CheckEnded(&line, 1, pError))
        return FALSE;

    if (!NextLine(&line))
        return SetError(pError, 2, "The file ends before the storm name; it may be cut short.");
    // The name may be empty: an empty line decodes to an empty string and passes.
    if (!DecodeLine(&line, 2, pRows->szName, TRACK_NAME_CHARS - 1, "storm name", pError) ||
        !CheckEnded(&line, 2, pError))
        return FALSE;
    if (nVersion >= 2 && !ReadKeys(&line, pRows, pError))
        return FALSE;

    while (NextLine(&line)) {
        // In version 2 an empty line ends the positions and the rest belongs to the forecast. In
        // version 1 the same line falls through and is refused below as a missing record.
        if (nVersion >= 2 && line.pEnd == line.pStart)
            return ReadLaterBlock(&line, pRows, pError);
        // Must come before the decoding, which writes to row nRecords: once the table is full that
        // row lies past the array. An extra record is an error, not dropped.
        if (pRows->nRecords == TRACK_RECORD_ROWS)
            return SetError(pError, line.nLine, "The file holds more than %d position records.", TRACK_RECORD_ROWS);
        if (line.pEnd == line.pStart)
            return SetError(pError, line.nLine, "The line is empty where a position record should be.");
        if (!DecodeLine(&line, line.nLine, pRows->szRecords[pRows->nRecords], TRACK_ROW_CHARS - 1, "position record",
                        pError) ||
            !CheckEnded(&line, line.nLine, pError))
            return FALSE;
        pRows->nRecords++;
    }
    return TRUE;
}

// Why a write stopped; WriteFailed turns the code into the message for the user.
#define WRITE_OK 0
#define WRITE_BREAK 1 /* the text holds a line break */
#define WRITE_FULL 2  /* the room runs out */
#define WRITE_NO_KEY 3 /* a key that is not one, or no value */

/* Appends the text as one UTF-8 line ended by a line feed. */
static int WriteLine(const char* szText, char* pOut, long cbOut, long* pnAt)
{
    // Three bytes are enough for the widest Windows-1252 character: the euro sign, U+20AC, becomes
    // E2 82 AC.
    char acUtf8[3];
    int nLength;
    const char* p;

    // The whole text is searched before the first byte goes out, since a break inside it would
    // read back as two lines.
    if (strpbrk(szText, "\r\n") != NULL)
        return WRITE_BREAK;
    for (p = szText; *p; p++) {
        nLength = Utf8From1252(*p, acUtf8);
        if (*pnAt + nLength > cbOut)
            return WRITE_FULL;
        memcpy(pOut + *pnAt, acUtf8, (size_t)nLength);
        *pnAt += nLength;
    }
    // The line feed needs a byte of its own: with cbOut 10 it still fits at index 9, but not when
    // *pnAt is already 10. No terminator is added; the length alone marks the end.
    if (*pnAt >= cbOut)
        return WRITE_FULL;
    pOut[(*pnAt)++] = '\n';
    return WRITE_OK;
}

// Fills in *pError and gives the -1 that WriteTrackFile returns. szWhat is used only in the
// message about a line break.
static long WriteFailed(int nWhy, FILEERROR* pError, long nLine, const char* szWhat)
{
    if (nWhy == WRITE_FULL)
        SetError(pError, nLine, "There is no room for the file's text.");
    else if (nWhy == WRITE_NO_KEY)
        SetError(pError, nLine, "A key is not a key with its value, which a track file cannot hold.");
    else
        SetError(pError, nLine, "The %s holds a line break, which a track file cannot hold.", szWhat);
    return -1;
}

/* The keys' lines, then the empty line that ends them; line *pnLine on. */
static int WriteKeys(const STORMROWS* pRows, char* pOut, long cbOut, long* pnAt, long* pnLine)
{
    // Holds the longest line: 15 characters of key, 2 for ": ", 511 of value and the terminator
    // make 529 of the 530 bytes.
    char szLine[ROWS_KEY_CHARS + 2 + ROWS_VALUE_CHARS];
    const ROWSKEY* pKey;
    int nWhy, i;

    // *pnLine moves on only after a key is written, so on failure it is the number of that key's
    // line.
    for (i = 0; i < pRows->nKeys; i++, (*pnLine)++) {
        pKey = &pRows->aKeys[i];
        // strnlen gives 16 for a key without a terminator, which IsKeyName refuses. The memchr
        // does the same for the value, so snprintf below gets only terminated strings.
        if (!IsKeyName(pKey->szKey, (long)strnlen(pKey->szKey, ROWS_KEY_CHARS)) || !pKey->szValue[0] ||
            !memchr(pKey->szValue, '\0', ROWS_VALUE_CHARS))
            return WRITE_NO_KEY;
        snprintf(szLine, sizeof(szLine), "%s: %s", pKey->szKey, pKey->szValue);
        if ((nWhy = WriteLine(szLine, pOut, cbOut, pnAt)) != WRITE_OK)
            return nWhy;
    }
    // Written even with no keys, as for a track that has only a forecast: ReadKeys needs this line
    // to know where the positions begin.
    return WriteLine("", pOut, cbOut, pnAt);
}

/* After the positions, an empty line and the forecast the track holds, when it holds one. */
static int WriteLaterBlock(const STORMROWS* pRows, char* pOut, long cbOut, long* pnAt, long* pnLine)
{
    long cb;
    int nWhy;

    if (!pRows->forecast.bHeld)
        return WRITE_OK;
    if ((nWhy = WriteLine("", pOut, cbOut, pnAt)) != WRITE_OK)
        return nWhy;
    ++*pnLine;
    if ((cb = WriteForecastBlock(&pRows->forecast, pOut + *pnAt, cbOut - *pnAt)) < 0)
        return WRITE_FULL;
    *pnAt += cb;
    return WRITE_OK;
}

long WriteTrackFile(const STORMROWS* pRows, char* pOut, long cbOut, FILEERROR* pError)
{
    char szFirst[32];
    // A forecast alone also calls for the newer version, since version 1 has no place for it.
    int nVersion = pRows->nKeys > 0 || pRows->forecast.bHeld ? TRACKFILE_VERSION : TRACKFILE_PLAIN_VERSION;
    long nAt = 0, nLine = 3;
    int nWhy;
    int i;

    memset(pError, 0, sizeof(*pError));
    if (pRows->nKeys < 0 || pRows->nKeys > ROWS_KEYS)
        return WriteFailed(WRITE_NO_KEY, pError, 3, "key");
    snprintf(szFirst, sizeof(szFirst), "%s%d", TRACKFILE_MAGIC, nVersion);
    if ((nWhy = WriteLine(szFirst, pOut, cbOut, &nAt)) != WRITE_OK)
        return WriteFailed(nWhy, pError, 1, "first line");
    if ((nWhy = WriteLine(pRows->szName, pOut, cbOut, &nAt)) != WRITE_OK)
        return WriteFailed(nWhy, pError, 2, "storm name");
    if (nVersion >= 2 && (nWhy = WriteKeys(pRows, pOut, cbOut, &nAt, &nLine)) != WRITE_OK)
        return WriteFailed(nWhy, pError, nLine, "key's value");
    if (nVersion >= 2)
        nLine++;
    for (i = 0; i < pRows->nRecords && i < TRACK_RECORD_ROWS; i++, nLine++)
        if ((nWhy = WriteLine(pRows->szRecords[i], pOut, cbOut, &nAt)) != WRITE_OK)
            return WriteFailed(nWhy, pError, nLine, "position record");
    if ((nWhy = WriteLaterBlock(pRows, pOut, cbOut, &nAt, &nLine)) != WRITE_OK)
        return WriteFailed(nWhy, pError, nLine, "block after the positions");
    return nAt;
}

// The pointer leads into the rows' own entry, so it is good only until the keys change: taking a
// key away with SetRowsKey moves the later ones down.
LPCSTR RowsKey(const STORMROWS* pRows, LPCSTR szKey)
{
    const ROWSKEY* pKey = FindKey(pRows, szKey, (long)strlen(szKey));
    return pKey ? pKey->szValue : NULL;
}

BOOL SetRowsKey(STORMROWS* pRows, LPCSTR szKey, LPCSTR szValue)
{
    long cbKey = (long)strlen(szKey);
    ROWSKEY* pKey = FindKey(pRows, szKey, cbKey);
    int nAt;

    // Everything is checked before the rows are touched, and these limits are what let the two
    // strcpy calls below fit.
    if (!IsKeyName(szKey, cbKey) || (szValue && strlen(szValue) > ROWS_VALUE_CHARS - 1))
        return FALSE;
    if (szValue == NULL || !szValue[0]) {
        if (pKey != NULL) {
            nAt = (int)(pKey - pRows->aKeys);
            // Closes the gap and keeps the others in order. Taking the first of 3 keys moves 3 - 0
            // - 1 = 2 entries; taking the last moves none. The ranges overlap, hence memmove.
            memmove(pKey, pKey + 1, (size_t)(pRows->nKeys - nAt - 1) * sizeof(*pKey));
            pRows->nKeys--;
        }
        return TRUE;
    }
    // Only a new key needs a free entry, so replacing a value still works when all eight are
    // taken.
    if (pKey == NULL) {
        if (pRows->nKeys >= ROWS_KEYS)
            return FALSE;
        pKey = &pRows->aKeys[pRows->nKeys++];
        strcpy(pKey->szKey, szKey);
    }
    strcpy(pKey->szValue, szValue);
    return TRUE;
}
