/*
 * stormlist.cpp -- the picker's line for a storm and its filter.
 */
#include "files/stormlist.h"

#include "files/scan.h"

#include <stdio.h>
#include <string.h>

/* longer than any name of the archive; a name beyond it is cut */
#define LIST_NAME_CHARS 64

int FormatStormLine(const STORMENTRY* pStorm, LPSTR szLine, int nMax)
{
    char szName[LIST_NAME_CHARS];
    const long cbName = NameText(pStorm->pName, pStorm->cbName, szName, sizeof(szName));
    // The precisions bound both texts: at most eight characters of the id, and cbName of the name,
    // which therefore needs no terminator.
    const int n =
        snprintf(szLine, (size_t)nMax, "%.8s  %.*s  %d  %ld positions, %ld on the map  from %08ld", pStorm->pId,
                 (int)cbName, szName, pStorm->nYear, pStorm->nPositions, pStorm->nOnMap, pStorm->nFirstDate);

    // snprintf returns the length the whole line would have had. When the line was cut, what
    // szLine holds is nMax - 1 characters: with nMax 40 and a line of 70, the result is 39.
    return n < nMax ? n : nMax - 1;
}

static char Folded(char c)
{
    return Upper1252(c);
}

static BOOL ContainsFolded(const char* pHay, long cbHay, const char* pWord, long cbWord)
{
    long nAt;
    long i;

    // A word longer than the text never enters the loop and so is not found.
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
    // A null filter counts as an empty one, which keeps every storm.
    const char* p = szFilter ? szFilter : "";
    char szName[LIST_NAME_CHARS];
    char szYear[8];
    long cbWord;
    long cbName;
    int cbYear;

    cbYear = snprintf(szYear, sizeof(szYear), "%d", pStorm->nYear);
    cbName = NameText(pStorm->pName, pStorm->cbName, szName, sizeof(szName));
    for (;;) {
        p += strspn(p, " \t");
        if (*p == '\0')
            return TRUE;
        cbWord = (long)strcspn(p, " \t");
        // Each word may be found in a different field, so "kat 2005" keeps KATRINA of 2005, but
        // one word cannot run across two fields. The first word found nowhere drops the storm.
        if (!ContainsFolded(pStorm->pId, 8, p, cbWord) && !ContainsFolded(szName, cbName, p, cbWord) &&
            !ContainsFolded(szYear, cbYear, p, cbWord))
            return FALSE;
        p += cbWord;
    }
}
