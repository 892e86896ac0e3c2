/*
 * trackfile.h -- the ZELKMAP track file (.trk): UTF-8 text, one line each, every line ended by
 * a line feed. Version 1, for a track that has no key:
 *
 *     ZELKMAP track 1              the format and its version
 *     Andrew                       the storm name, at most 20 characters, maybe empty
 *     19930620 07:00 79.20 14.07   one position record per line, in table order, verbatim,
 *     ...                          1 to 60 characters each, at most 99 of them
 *
 * Version 2, for a track with facts about it as a whole:
 *
 *     ZELKMAP track 2
 *     Andrew
 *     source: NHC HURDAT2 best track   up to 8 key lines, "key: value", each key once: the key
 *     ...                              1 to 15 lower-case letters, digits and hyphens from a
 *                                      letter, the value 1 to 511 characters
 *                                      an empty line ends the keys
 *     19920816 1800 -35.5 10.8 TD 25   the position records as in version 1
 *     ...
 *
 * After the positions of version 2 an empty line may begin the forecast the track holds (see
 * files/forecastblock.h); a track with a forecast is written in version 2 even without a key. A reader may meet a byte-order mark before the first
 * line and a carriage return before a line feed; the writer writes neither.
 */
#ifndef ZELK_TRACKFILE_H
#define ZELK_TRACKFILE_H

#include "files/forecastblock.h"
#include "files/stormrows.h"

#define TRACKFILE_MAGIC "ZELKMAP track "
#define TRACKFILE_VERSION 2       /* the newest version this program reads and writes */
#define TRACKFILE_PLAIN_VERSION 1 /* a track with no key is written in version 1, which every build reads */
#define TRACKFILE_EXTENSION "trk"

/* The keys the program itself gives a track: where its positions came from. */
#define TRACKKEY_SOURCE "source"
#define SOURCE_HURDAT2 "NHC HURDAT2 best track"
#define SOURCE_BDECK "NHC ATCF b-deck"
#define SOURCE_ADVISORY "NHC advisories"

/* Room enough for any table's file: the first line, the keys, then every character at its widest. */
#define TRACKFILE_MAX_WRITE                                                                                     \
    (32 + 3 * TRACK_NAME_CHARS + ROWS_KEYS * (ROWS_KEY_CHARS + 2 + 3 * ROWS_VALUE_CHARS) + 1 +                  \
     TRACK_RECORD_ROWS * (3 * TRACK_ROW_CHARS + 1) + 1 + FORECAST_BLOCK_MAX_WRITE)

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
 * *pError, when a text holds a line break (which no line can hold), a key is not one or pOut
 * is too small. Rows with no key are written as version 1, byte for byte as before keys were.
 */
long WriteTrackFile(const STORMROWS* pRows, char* pOut, long cbOut, FILEERROR* pError);

/* The value of the key, or NULL when the rows have none. */
LPCSTR RowsKey(const STORMROWS* pRows, LPCSTR szKey);
/*
 * Gives the rows the key with that value, replacing its old one; an empty or NULL value takes
 * the key away. FALSE, changing nothing, when the key is not one, the value is too long or all
 * eight keys are taken.
 */
BOOL SetRowsKey(STORMROWS* pRows, LPCSTR szKey, LPCSTR szValue);

#endif
