/*
 * season.cpp -- the season shown under the track, and its caption as NHC counts a season.
 */
#include "track/season.h"

#include <stdio.h>
#include <string.h>

static SEASON seasonShown;
static BOOL bShown;
static DWORD dwSeasonChange;

const SEASON* ShownSeason(void)
{
    return bShown ? &seasonShown : NULL;
}

void ShowSeason(const SEASON* pSeason)
{
    if (pSeason != NULL && pSeason != &seasonShown)
        memcpy(&seasonShown, pSeason, sizeof(SEASON));
    bShown = pSeason != NULL;
    dwSeasonChange++;
}

DWORD SeasonChange(void)
{
    return dwSeasonChange;
}

/* "1 storm", "14 storms" */
static LPCSTR Plural(int n, LPCSTR szOne, LPCSTR szMore)
{
    return n == 1 ? szOne : szMore;
}

int SeasonCaption(const SEASON* pSeason, LPSTR szCaption)
{
    /* ACE is rounded to the whole number, or to a tenth while under 10 */
    const long lTenths = (pSeason->lWindSquares + 500) / 1000;
    const long lWhole = (pSeason->lWindSquares + 5000) / 10000;
    char szAce[24];
    char szYear[SEASON_BASIN_CHARS + 8];

    if (lTenths < 100)
        snprintf(szAce, sizeof(szAce), "%ld.%ld", lTenths / 10, lTenths % 10);
    else
        snprintf(szAce, sizeof(szAce), "%ld", lWhole);
    if (pSeason->szBasin[0])
        snprintf(szYear, sizeof(szYear), "%d %s", pSeason->nYear, pSeason->szBasin);
    else
        snprintf(szYear, sizeof(szYear), "%d", pSeason->nYear);
    return snprintf(szCaption, SEASON_CAPTION_CHARS, "%s season: %d %s, %d %s, %d major \xB7 ACE %s", szYear,
                    pSeason->nNamed, Plural(pSeason->nNamed, "storm", "storms"), pSeason->nHurricanes,
                    Plural(pSeason->nHurricanes, "hurricane", "hurricanes"), pSeason->nMajors, szAce);
}
