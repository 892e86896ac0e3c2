/*
 * stormlist.cpp -- the picker's line for a storm and its filter.
 */
#include "files/stormlist.h"

#include <stdio.h>
#include <string.h>

int FormatStormLine(const STORMENTRY* pStorm, LPSTR szLine, int nMax)
{
    const int n = snprintf(szLine, (size_t)nMax, "%.8s  %.*s  %d  %ld positions, %ld on the map  from %08ld",
                           pStorm->pId, (int)pStorm->cbName, pStorm->pName, pStorm->nYear, pStorm->nPositions,
                           pStorm->nOnMap, pStorm->nFirstDate);

    return n < nMax ? n : nMax - 1;
}

static char Folded(char c)
{
    return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
}

static BOOL ContainsFolded(const char* pHay, long cbHay, const char* pWord, long cbWord)
{
    long nAt;
    long i;

    for (nAt = 0; nAt + cbWord <= cbHay; nAt++) {
        i = 0;
        while (i < cbWord && Folded(pHay[nAt + i]) == Folded(pWord[i]))
            i++;
        if (i == cbWord)
            return TRUE;
    }
    return FALSE;
}

BOOL StormMatches(const STORMENTRY* pStorm, LPCSTR szFilter)
{
    const char* p = szFilter ? szFilter : "";
    char szYear[8];
    long cbWord;
    int cbYear;

    cbYear = snprintf(szYear, sizeof(szYear), "%d", pStorm->nYear);
    for (;;) {
        p += strspn(p, " \t");
        if (*p == '\0')
            return TRUE;
        cbWord = (long)strcspn(p, " \t");
        if (!ContainsFolded(pStorm->pId, 8, p, cbWord) && !ContainsFolded(pStorm->pName, pStorm->cbName, p, cbWord) &&
            !ContainsFolded(szYear, cbYear, p, cbWord))
            return FALSE;
        p += cbWord;
    }
}
