/*
 * utf8.cpp -- Windows-1252 to UTF-8 and back, one character at a time, through the platform's
 * code page calls, so the program has one table and one encoder.
 */
#include "files/utf8.h"

#include <stddef.h>

/* How many bytes the sequence that starts with b claims; the decoder then checks them all. */
static int ClaimedLength(unsigned char b)
{
    if (b < 0x80)
        return 1;
    if (b >= 0xC0 && b <= 0xDF)
        return 2;
    if (b >= 0xE0 && b <= 0xEF)
        return 3;
    if (b >= 0xF0 && b <= 0xF7)
        return 4;
    return 0;
}

int Utf8To1252(const char* p, const char* pEnd, char* pc, long* pnCode)
{
    int nLength = ClaimedLength((unsigned char)p[0]);
    WCHAR awUnits[2];
    BOOL bUsedDefault = FALSE;
    int nUnits;

    if (nLength == 0 || pEnd - p < nLength)
        return UTF8_BAD;
    nUnits = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, p, nLength, awUnits, 2);
    if (nUnits == 0)
        return UTF8_BAD;
    WideCharToMultiByte(CP_ACP, 0, awUnits, nUnits, pc, 1, NULL, &bUsedDefault);
    if (bUsedDefault) {
        *pnCode = nUnits == 2 ? 0x10000 + (((long)awUnits[0] - 0xD800) << 10) + ((long)awUnits[1] - 0xDC00)
                              : (long)awUnits[0];
        return UTF8_NO_1252;
    }
    return nLength;
}

int Utf8From1252(char c, char* p)
{
    WCHAR wUnit;

    MultiByteToWideChar(CP_ACP, 0, &c, 1, &wUnit, 1);
    return WideCharToMultiByte(CP_UTF8, 0, &wUnit, 1, p, 3, NULL, NULL);
}
