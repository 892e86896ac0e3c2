/*
 * utf8.cpp -- Windows-1252 to UTF-8 and back. The five bytes the code page leaves undefined keep
 * their C1 code points, as everywhere else in the program, so every byte has exactly one form.
 */
#include "files/utf8.h"

static const unsigned short awHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

static long CodeOf1252(unsigned char b)
{
    return b >= 0x80 && b < 0xA0 ? awHigh[b - 0x80] : b;
}

/* The byte for a code point, or -1 when the code page has none. */
static int ByteFor(long nCode)
{
    int i;

    if (nCode < 0x80 || (nCode >= 0xA0 && nCode <= 0xFF))
        return (int)nCode;
    for (i = 0; i < 32; i++)
        if (awHigh[i] == nCode)
            return 0x80 + i;
    return -1;
}

static BOOL IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

int Utf8To1252(const char* p, const char* pEnd, char* pc, long* pnCode)
{
    unsigned char b = (unsigned char)p[0];
    int nLength;
    long nCode;
    long nLeast;
    int i;
    int nByte;

    if (b < 0x80) {
        *pc = (char)b;
        return 1;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        nLength = 2;
        nCode = b & 0x1F;
        nLeast = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        nLength = 3;
        nCode = b & 0x0F;
        nLeast = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        nLength = 4;
        nCode = b & 0x07;
        nLeast = 0x10000;
    } else {
        return UTF8_BAD;
    }
    if (pEnd - p < nLength)
        return UTF8_BAD;
    for (i = 1; i < nLength; i++) {
        if (!IsContinuation((unsigned char)p[i]))
            return UTF8_BAD;
        nCode = (nCode << 6) | ((unsigned char)p[i] & 0x3F);
    }
    if (nCode < nLeast || nCode > 0x10FFFF || (nCode >= 0xD800 && nCode <= 0xDFFF))
        return UTF8_BAD;
    nByte = ByteFor(nCode);
    if (nByte < 0) {
        *pnCode = nCode;
        return UTF8_NO_1252;
    }
    *pc = (char)nByte;
    return nLength;
}

int Utf8From1252(char c, char* p)
{
    long nCode = CodeOf1252((unsigned char)c);

    if (nCode < 0x80) {
        p[0] = (char)nCode;
        return 1;
    }
    if (nCode < 0x800) {
        p[0] = (char)(0xC0 | (nCode >> 6));
        p[1] = (char)(0x80 | (nCode & 0x3F));
        return 2;
    }
    p[0] = (char)(0xE0 | (nCode >> 12));
    p[1] = (char)(0x80 | ((nCode >> 6) & 0x3F));
    p[2] = (char)(0x80 | (nCode & 0x3F));
    return 3;
}
