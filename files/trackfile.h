/*
 * trackfile.h -- the ZELKMAP track file (.trk): UTF-8 text, one line each, every line ended by
 * a line feed:
 *
 *     ZELKMAP track 1              the format and its version
 *     Andrew                       the storm name, at most 20 characters, maybe empty
 *     19930620 07:00 79.20 14.07   one position record per line, in table order, verbatim,
 *     ...                          1 to 60 characters each, at most 99 of them
 *
 * A reader may meet a byte-order mark before the first line and a carriage return before a
 * line feed; the writer writes neither.
 */
#ifndef ZELK_TRACKFILE_H
#define ZELK_TRACKFILE_H

#include "files/stormrows.h"

#define TRACKFILE_MAGIC "ZELKMAP track "
#define TRACKFILE_VERSION 1
#define TRACKFILE_EXTENSION "trk"

/* Room enough for any table's file: the first line, then every character at its widest. */
#define TRACKFILE_MAX_WRITE (32 + 3 * TRACK_NAME_CHARS + TRACK_RECORD_ROWS * (3 * TRACK_ROW_CHARS + 1))

/* Whether the bytes begin as a track file does, with its first line (after a byte-order mark). */
BOOL LooksLikeTrackFile(const char* pBytes, long cbBytes);

/*
 * Reads a whole track file from the cbBytes bytes at pBytes into *pRows. FALSE, with *pError
 * saying what is wrong and on which line, when the bytes are not a whole, sound track file;
 * then *pRows holds nothing to use.
 */
BOOL ReadTrackFile(const char* pBytes, long cbBytes, STORMROWS* pRows, FILEERROR* pError);

/*
 * Writes *pRows as a track file into the cbOut bytes at pOut and returns its length; -1, with
 * *pError, when a text holds a line break (which no line can hold) or pOut is too small.
 */
long WriteTrackFile(const STORMROWS* pRows, char* pOut, long cbOut, FILEERROR* pError);

#endif
