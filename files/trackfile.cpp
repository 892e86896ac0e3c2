/*
 * trackfile.cpp -- reading and writing the track file. The reader trusts nothing: it checks
 * every line against its limit as it decodes it and stops at the first fault.
 */
#include "files/trackfile.h"

#include "files/scan.h"
#include "files/utf8.h"

#include <stdio.h>
#include <string.h>

/* The line's text in Windows-1252 into szOut, at most nMax characters; szWhat names it in a message. */
static BOOL DecodeLine(const LINE* pLine, long nLine, char* szOut, int nMax, const char* szWhat, FILEERROR* pError)
{
    const char* p = pLine->pStart;
    int n = 0;
    long nCode = 0;
    char c = 0;
    int nTaken;

    while (p < pLine->pEnd) {
        nTaken = Utf8To1252(p, pLine->pEnd, &c, &nCode);
        if (nTaken == UTF8_BAD)
            return SetError(pError, nLine, "The %s holds bytes that are not UTF-8 text.", szWhat);
        if (nTaken == UTF8_NO_1252)
            return SetError(pError, nLine,
                            "The %s holds the character U+%04lX, which ZELKMAP's text (Windows-1252) cannot hold.",
                            szWhat, nCode);
        // A zero byte would end the C string early and silently hide the rest of the line.
        if (c == '\0')
            return SetError(pError, nLine, "The %s holds a zero byte, which text does not hold.", szWhat);
        // WriteLine refuses a carriage return too, so a text that is read here can be written
        // again.
        if (c == '\r')
            return SetError(pError, nLine, "The %s holds a carriage return.", szWhat);
        // The limit counts decoded characters, not file bytes: 20 accented letters of two bytes
        // each still fit a limit of 20. Testing before the store leaves szOut[nMax] for the
        // terminator, so szOut needs nMax + 1 bytes.
        if (n == nMax)
            return SetError(pError, nLine, "The %s is longer than %d characters.", szWhat, nMax);
        szOut[n++] = c;
        p += nTaken;
    }
    szOut[n] = '\0';
    return TRUE;
}

/* The first line, "ZELKMAP track 1"; another number is another version of the format. */
static BOOL CheckFirstLine(const LINE* pLine, FILEERROR* pError)
{
    const char* szMagic = TRACKFILE_MAGIC;
    size_t cbMagic = strlen(szMagic);
    size_t cbLine = (size_t)(pLine->pEnd - pLine->pStart);
    const char* p;
    char szVersion[16];

    // At least one character must follow the magic. The length test also comes first so that
    // memcmp does not read past the line.
    if (cbLine <= cbMagic || memcmp(pLine->pStart, szMagic, cbMagic) != 0)
        return SetError(pError, 1, "This is not a ZELKMAP track file: it does not begin with \"%s%d\".", szMagic,
                        TRACKFILE_VERSION);
    // Only digits may follow. This separates the two messages: "ZELKMAP track x" is no track file,
    // while "ZELKMAP track 2" goes on to be refused as another version.
    for (p = pLine->pStart + cbMagic; p < pLine->pEnd; p++)
        if (*p < '0' || *p > '9')
            return SetError(pError, 1, "This is not a ZELKMAP track file: it does not begin with \"%s%d\".", szMagic,
                            TRACKFILE_VERSION);
    snprintf(szVersion, sizeof(szVersion), "%d", TRACKFILE_VERSION);
    // The number is compared as text, so a long run of digits cannot overflow, and "01" does not
    // pass for "1".
    if (cbLine - cbMagic != strlen(szVersion) || memcmp(pLine->pStart + cbMagic, szVersion, strlen(szVersion)) != 0)
        return SetError(pError, 1, "The track file is of another version of the format; this ZELKMAP reads version %d.",
                        TRACKFILE_VERSION);
    return TRUE;
}

// A last line without its line feed is refused even if its text is sound, since a cut in the
// middle of a record could otherwise pass as a shorter record.
static BOOL CheckEnded(const LINE* pLine, long nLine, FILEERROR* pError)
{
    if (!pLine->bEnded)
        return SetError(pError, nLine, "The file ends in the middle of this line; it may be cut short.");
    return TRUE;
}

BOOL LooksLikeTrackFile(const char* pBytes, long cbBytes)
{
    const size_t cbMagic = strlen(TRACKFILE_MAGIC);

    // The size is tested before each memcmp, so short input is never read past its end.
    if (cbBytes >= 3 && memcmp(pBytes, "\xEF\xBB\xBF", 3) == 0) {
        pBytes += 3;
        cbBytes -= 3;
    }
    return cbBytes >= (long)cbMagic && memcmp(pBytes, TRACKFILE_MAGIC, cbMagic) == 0;
}

BOOL ReadTrackFile(const char* pBytes, long cbBytes, STORMROWS* pRows, FILEERROR* pError)
{
    const char* p = pBytes;
    LINE line;

    // Clearing the rows sets nRecords to 0, which the record loop below uses as its index, and
    // leaves every text empty.
    memset(pRows, 0, sizeof(*pRows));
    memset(pError, 0, sizeof(*pError));
    if (cbBytes < 0 || cbBytes > FILE_MAX_BYTES)
        return SetError(pError, 0, "The file is larger than %ld MiB, far too large for a track file.",
                        FILE_MAX_BYTES / (1024L * 1024L));
    if (cbBytes == 0)
        return SetError(pError, 1, "The file is empty: it is not a ZELKMAP track file.");
    if (cbBytes >= 3 && memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;

    // The end is reckoned from pBytes, not p, so it stays right when a byte-order mark was
    // skipped.
    StartLines(&line, p, pBytes + cbBytes, 0);
    NextLine(&line);
    if (!CheckFirstLine(&line, pError) || !CheckEnded(&line, 1, pError))
        return FALSE;

    // The name line may be empty, but it must exist.
    if (!NextLine(&line))
        return SetError(pError, 2, "The file ends before the storm name; it may be cut short.");
    if (!DecodeLine(&line, 2, pRows->szName, TRACK_NAME_CHARS - 1, "storm name", pError) ||
        !CheckEnded(&line, 2, pError))
        return FALSE;

    while (NextLine(&line)) {
        // The test comes before the decoding, so a record too many is reported and not written
        // past the table.
        if (pRows->nRecords == TRACK_RECORD_ROWS)
            return SetError(pError, line.nLine, "The file holds more than %d position records.", TRACK_RECORD_ROWS);
        // Rows must be non-empty, so a blank line is an error even at the end of the file.
        if (line.pEnd == line.pStart)
            return SetError(pError, line.nLine, "The line is empty where a position record should be.");
        if (!DecodeLine(&line, line.nLine, pRows->szRecords[pRows->nRecords], TRACK_ROW_CHARS - 1, "position record",
                        pError) ||
            !CheckEnded(&line, line.nLine, pError))
            return FALSE;
        // A row is counted only after it has passed all its checks.
        pRows->nRecords++;
    }
    return TRUE;
}

#define WRITE_OK 0
#define WRITE_BREAK 1 /* the text holds a line break */
#define WRITE_FULL 2  /* the room runs out */

/* Appends the text as one UTF-8 line ended by a line feed. */
static int WriteLine(const char* szText, char* pOut, long cbOut, long* pnAt)
{
    char acUtf8[3];
    int nLength;
    const char* p;

    // The whole text is searched before any of it is written. A line break inside it would become
    // two lines in the file and shift every record after it.
    if (strpbrk(szText, "\r\n") != NULL)
        return WRITE_BREAK;
    for (p = szText; *p; p++) {
        nLength = Utf8From1252(*p, acUtf8);
        // Each character is encoded aside first and copied only if it fits whole, so pOut never
        // gets part of a character.
        if (*pnAt + nLength > cbOut)
            return WRITE_FULL;
        memcpy(pOut + *pnAt, acUtf8, (size_t)nLength);
        *pnAt += nLength;
    }
    // The line feed needs a byte of its own, so a text that exactly fills the room still fails.
    if (*pnAt >= cbOut)
        return WRITE_FULL;
    pOut[(*pnAt)++] = '\n';
    return WRITE_OK;
}

// Returns -1 in every case, so WriteTrackFile can pass the result straight on.
static long WriteFailed(int nWhy, FILEERROR* pError, long nLine, const char* szWhat)
{
    if (nWhy == WRITE_FULL)
        SetError(pError, nLine, "There is no room for the file's text.");
    else
        SetError(pError, nLine, "The %s holds a line break, which a track file cannot hold.", szWhat);
    return -1;
}

long WriteTrackFile(const STORMROWS* pRows, char* pOut, long cbOut, FILEERROR* pError)
{
    char szFirst[32];
    long nAt = 0;
    int nWhy;
    int i;

    memset(pError, 0, sizeof(*pError));
    snprintf(szFirst, sizeof(szFirst), "%s%d", TRACKFILE_MAGIC, TRACKFILE_VERSION);
    // nAt runs on through all the WriteLine calls, each line starting where the last one ended,
    // and so becomes the file's length.
    if ((nWhy = WriteLine(szFirst, pOut, cbOut, &nAt)) != WRITE_OK)
        return WriteFailed(nWhy, pError, 1, "first line");
    if ((nWhy = WriteLine(pRows->szName, pOut, cbOut, &nAt)) != WRITE_OK)
        return WriteFailed(nWhy, pError, 2, "storm name");
    for (i = 0; i < pRows->nRecords && i < TRACK_RECORD_ROWS; i++)
        if ((nWhy = WriteLine(pRows->szRecords[i], pOut, cbOut, &nAt)) != WRITE_OK)
            return WriteFailed(nWhy, pError, 3 + i, "position record");
    // No terminator is written, so the caller has only this length to tell where the text ends.
    return nAt;
}
