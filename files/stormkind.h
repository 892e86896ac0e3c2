/*
 * stormkind.h -- which kind of file File > Open was given, told from its text, not its name:
 * each reader's own "looks like" test, asked in turn.
 */
#ifndef ZELK_STORMKIND_H
#define ZELK_STORMKIND_H

#include "platform.h"

#define FILE_UNKNOWN 0
#define FILE_TRACK 1   /* begins with the track file's first line, after a byte-order mark maybe */
#define FILE_HURDAT2 2 /* its first line that is not blank is a HURDAT2 header */
#define FILE_BDECK 3   /* its first line that is not blank begins as a b-deck line */
#define FILE_ADVISORY 4 /* a line among its first 64 KiB is an NHC advisory's title */

int SniffStormFile(const char* pBytes, long cbBytes);

#endif
