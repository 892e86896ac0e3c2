/*
 * utf8.h -- the table's 8-bit text is Windows-1252; files hold UTF-8. Both ways, one character
 * at a time, with every decoding fault told apart.
 */
#ifndef ZELK_UTF8_H
#define ZELK_UTF8_H

#include "platform.h"

#define UTF8_BAD (-1)     /* not UTF-8: a stray byte, a cut or overlong sequence, a surrogate */
#define UTF8_NO_1252 (-2) /* a well-formed character that Windows-1252 cannot hold */

/*
 * Decodes the character at p (before pEnd) into its Windows-1252 byte *pc and returns how many
 * bytes it took, or UTF8_BAD, or UTF8_NO_1252 with the code point in *pnCode.
 */
int Utf8To1252(const char* p, const char* pEnd, char* pc, long* pnCode);

/* Writes the UTF-8 form of the Windows-1252 byte c to p (room for 3) and returns its length. */
int Utf8From1252(char c, char* p);

#endif
