/*
 * advisory.cpp -- an NHC advisory read from its own words. The text is first made plain: one
 * character set (UTF-8 or Windows-1252), one line end, capitals, single blanks and no blanks at
 * either end of a line, HTML's &amp;, &lt; and &gt; undone; then the title line names the
 * product, and the lines after it, up to the product's end ("$$"), give its parts.
 */
#include "files/advisory.h"
#include "files/scan.h"
#include "files/utf8.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#define PRODUCT_TCP 1 /* the public advisory: local time, mph, a SUMMARY block */
#define PRODUCT_TCM 2 /* the forecast/advisory: UTC, knots, the centre's line */

#define FIRST_YEAR 1851 /* the first season of NHC's records */
#define MAX_KNOTS 300   /* far above the strongest wind measured, about 185 knots */
#define MAX_NUMBER 49   /* above the busiest season's last, Iota 2020, number 31 */
#define NUMBER_CHARS 16 /* "TWENTY-SEVEN" and the terminator */

typedef struct tagTITLE {
    int nProduct;
    std::string_view sKind; /* "TROPICAL STORM" */
    std::string_view sName; /* "ISAAC" */
    char szStatus[TRACK_STATUS_CHARS];
} TITLE;

/* a clock time and a calendar day, as the advisory's lines give them */
typedef struct tagWHEN {
    int nYear, nMonth, nDay; /* nMonth from 1 */
    int nHhmm;               /* 0 to 2359 */
} WHEN;

/* one line of the plain text, and where it stood in the original */
typedef struct tagPART {
    std::string_view s;
    long nLine;
} PART;

/* the lines that hold each part, once found; nLine 0 for a part not found */
typedef struct tagPARTS {
    TITLE title;
    PART head; /* the title's line */
    PART id, issue, summary, location, wind, pressure, centre;
} PARTS;

/* ---- the text made plain ------------------------------------------------------------------ */


/* Whether every byte belongs to a well-formed UTF-8 character. */
static BOOL IsUtf8(const char* p, const char* pEnd)
{
    char c;
    long nCode;
    int n;

    while (p < pEnd) {
        /* the text is nearly all ASCII, which reads the same either way */
        if ((unsigned char)*p < 0x80) {
            p++;
            continue;
        }
        n = Utf8To1252(p, pEnd, &c, &nCode);
        if (n == UTF8_BAD)
            return FALSE;
        p += n > 0 ? n : ((unsigned char)*p >= 0xF0 ? 4 : (unsigned char)*p >= 0xE0 ? 3 : 2);
    }
    return TRUE;
}

/* The entity at p, or 0: a web page's copy holds &amp; for every ampersand. */
static char Entity(const char* p, const char* pEnd, int* pcb)
{
    static const struct {
        const char* sz;
        char c;
    } aEntities[] = { { "&amp;", '&' }, { "&lt;", '<' }, { "&gt;", '>' }, { "&nbsp;", ' ' } };
    size_t i, n;

    for (i = 0; i < sizeof aEntities / sizeof aEntities[0]; i++) {
        n = strlen(aEntities[i].sz);
        if ((size_t)(pEnd - p) >= n && memcmp(p, aEntities[i].sz, n) == 0) {
            *pcb = (int)n;
            return aEntities[i].c;
        }
    }
    return 0;
}

/* The next character of the text in Windows-1252 and how many bytes it took. */
static char NextChar(const char* p, const char* pEnd, BOOL bUtf8, int* pcb)
{
    char c;
    long nCode;
    int n;

    if (*p == '&' && (c = Entity(p, pEnd, pcb)) != 0)
        return c;
    if (*p == '\r') {
        *pcb = p + 1 < pEnd && p[1] == '\n' ? 2 : 1;
        return '\n';
    }
    if (!bUtf8 || (unsigned char)*p < 0x80) {
        *pcb = 1;
        return *p;
    }
    n = Utf8To1252(p, pEnd, &c, &nCode);
    if (n > 0) {
        *pcb = n;
        return c;
    }
    /* well-formed, but beyond Windows-1252 */
    *pcb = (unsigned char)*p >= 0xF0 ? 4 : (unsigned char)*p >= 0xE0 ? 3 : 2;
    return '?';
}

/* Capitals, single blanks, no blank at a line's either end, LF alone; never longer than the input. */
static long MakePlain(const char* pBytes, long cbBytes, char* pOut)
{
    const char* p = pBytes;
    const char* pEnd = pBytes + cbBytes;
    long cbOut = 0;
    BOOL bUtf8;
    int cb;
    char c;

    bUtf8 = IsUtf8(p, pEnd);
    while (p < pEnd) {
        /* a byte-order mark says nothing, at the start or where pieces of text were joined */
        if (pEnd - p >= 3 && memcmp(p, "\xEF\xBB\xBF", 3) == 0) {
            p += 3;
            continue;
        }
        c = NextChar(p, pEnd, bUtf8, &cb);
        p += cb;
        if (c == '\n') {
            if (cbOut > 0 && pOut[cbOut - 1] == ' ')
                cbOut--;
            pOut[cbOut++] = '\n';
            continue;
        }
        /* tabs, a web page's no-break spaces and every other control character count as blanks */
        if ((unsigned char)c < 0x20 || c == 0x7F || (unsigned char)c == 0xA0)
            c = ' ';
        if (c == ' ' && (cbOut == 0 || pOut[cbOut - 1] == ' ' || pOut[cbOut - 1] == '\n'))
            continue;
        pOut[cbOut++] = c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
    }
    if (cbOut > 0 && pOut[cbOut - 1] == ' ')
        cbOut--;
    return cbOut;
}

/* The next line of the plain text into *pPart, as the files' line reader walks it. */
static BOOL NextPart(LINE* pLine, PART* pPart)
{
    if (!NextLine(pLine))
        return FALSE;
    pPart->s = std::string_view(pLine->pStart, (size_t)(pLine->pEnd - pLine->pStart));
    pPart->nLine = pLine->nLine;
    return TRUE;
}

/* ---- words and numbers -------------------------------------------------------------------- */

static BOOL IsDigits(std::string_view s, size_t nMin, size_t nMax)
{
    return s.size() >= nMin && s.size() <= nMax && AllDigits(s.data(), (long)s.size());
}

static int Number(std::string_view s)
{
    return DigitsValue(s.data(), (int)s.size());
}

/* The next blank-separated word of *ps, which loses it; empty at the end. */
static std::string_view NextWord(std::string_view* ps)
{
    size_t nBlank = ps->find(' ');
    std::string_view sWord = ps->substr(0, nBlank);

    ps->remove_prefix(nBlank == std::string_view::npos ? ps->size() : nBlank + 1);
    return sWord;
}

/* The text before the first "..." of s (all of it when there is none). */
static std::string_view BeforeDots(std::string_view s)
{
    return s.substr(0, s.find("..."));
}

/* "AUG": a month's short name in capitals */
static int MonthOf(std::string_view s)
{
    LPCSTR szName;
    int i;

    if (s.size() != 3)
        return 0;
    for (i = 1; i <= 12; i++) {
        szName = MonthName(i);
        if (Upper1252(szName[0]) == s[0] && Upper1252(szName[1]) == s[1] && Upper1252(szName[2]) == s[2])
            return i;
    }
    return 0;
}

static BOOL IsDayName(std::string_view s)
{
    static const char* const aszDays[7] = { "SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT" };
    int i;

    for (i = 0; i < 7; i++)
        if (s == aszDays[i])
            return TRUE;
    return FALSE;
}

static int DaysIn(int nMonth, int nYear)
{
    static const int anDays[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    BOOL bLeap = (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;

    return nMonth == 2 && bLeap ? 29 : anDays[nMonth - 1];
}

static void NextDay(WHEN* pWhen)
{
    if (++pWhen->nDay <= DaysIn(pWhen->nMonth, pWhen->nYear))
        return;
    pWhen->nDay = 1;
    if (++pWhen->nMonth <= 12)
        return;
    pWhen->nMonth = 1;
    pWhen->nYear++;
}

static void PreviousDay(WHEN* pWhen)
{
    if (--pWhen->nDay >= 1)
        return;
    if (--pWhen->nMonth < 1) {
        pWhen->nMonth = 12;
        pWhen->nYear--;
    }
    pWhen->nDay = DaysIn(pWhen->nMonth, pWhen->nYear);
}

/* "1100" and "PM" as 2300; "11" alone is the hour. FALSE when it is no time of a 12-hour clock. */
static BOOL TwelveHour(std::string_view sTime, std::string_view sHalf, int* pnHhmm)
{
    int nHour, nMinute;

    if (!IsDigits(sTime, 1, 4) || (sHalf != "AM" && sHalf != "PM"))
        return FALSE;
    nHour = sTime.size() <= 2 ? Number(sTime) : Number(sTime.substr(0, sTime.size() - 2));
    nMinute = sTime.size() <= 2 ? 0 : Number(sTime.substr(sTime.size() - 2));
    if (nHour < 1 || nHour > 12 || nMinute > 59)
        return FALSE;
    *pnHhmm = (nHour % 12 + (sHalf == "PM" ? 12 : 0)) * 100 + nMinute;
    return TRUE;
}

static BOOL IsTimeZone(std::string_view s)
{
    size_t i;

    if (s.size() < 3 || s.size() > 4)
        return FALSE;
    for (i = 0; i < s.size(); i++)
        if (s[i] < 'A' || s[i] > 'Z')
            return FALSE;
    return TRUE;
}

/* ---- the lines of an advisory ------------------------------------------------------------- */

/* "TROPICAL STORM ISAAC [SPECIAL|INTERMEDIATE] [FORECAST/]ADVISORY NUMBER 16[A][...CORRECTED]" */
static BOOL IsTitle(std::string_view s, TITLE* pTitle)
{
    static const struct {
        const char* szKind;
        const char* szStatus;
    } aKinds[] = {
        { "TROPICAL DEPRESSION ", "TD" }, { "TROPICAL STORM ", "TS" },
        { "HURRICANE ", "HU" },           { "SUBTROPICAL DEPRESSION ", "SD" },
        { "SUBTROPICAL STORM ", "SS" },   { "POST-TROPICAL CYCLONE ", "LO" },
        { "REMNANTS OF ", "LO" },         { "POTENTIAL TROPICAL CYCLONE ", "DB" },
    };
    const std::string_view sMark = "ADVISORY NUMBER ";
    size_t nMark = s.rfind(sMark), i;
    std::string_view sNumber, sHead;

    if (nMark == std::string_view::npos || nMark == 0)
        return FALSE;
    sNumber = s.substr(nMark + sMark.size());
    /* a corrected advisory says so after its number */
    for (const char* szMark : { "...CORRECTED", " CORRECTED" })
        if (sNumber.size() > strlen(szMark) && sNumber.substr(sNumber.size() - strlen(szMark)) == szMark)
            sNumber.remove_suffix(strlen(szMark));
    if (!sNumber.empty() && sNumber.back() >= 'A' && sNumber.back() <= 'Z')
        sNumber.remove_suffix(1);
    if (!IsDigits(sNumber, 1, 3))
        return FALSE;
    sHead = s.substr(0, nMark);
    pTitle->nProduct = PRODUCT_TCP;
    if (sHead.size() >= 9 && sHead.substr(sHead.size() - 9) == "FORECAST/") {
        pTitle->nProduct = PRODUCT_TCM;
        sHead.remove_suffix(9);
    }
    /* the storm's kind and name come first, in letters */
    if (sHead.empty() || sHead.back() != ' ' || sHead[0] < 'A' || sHead[0] > 'Z')
        return FALSE;
    sHead.remove_suffix(1);
    for (const char* szWord : { " SPECIAL", " INTERMEDIATE" })
        if (sHead.size() > strlen(szWord) && sHead.substr(sHead.size() - strlen(szWord)) == szWord)
            sHead.remove_suffix(strlen(szWord));
    pTitle->sKind = sHead;
    pTitle->sName = std::string_view();
    pTitle->szStatus[0] = 0;
    for (i = 0; i < sizeof aKinds / sizeof aKinds[0]; i++) {
        const std::string_view sKind = aKinds[i].szKind;
        if (sHead.size() > sKind.size() && sHead.substr(0, sKind.size()) == sKind) {
            pTitle->sKind = sHead.substr(0, sKind.size() - 1);
            pTitle->sName = sHead.substr(sKind.size());
            strcpy(pTitle->szStatus, aKinds[i].szStatus);
            break;
        }
    }
    return TRUE;
}

/* "1100 PM EDT FRI AUG 24 2012" or "0300 UTC MON SEP 11 2023": the local or UTC time and the day */
static BOOL IsIssuance(std::string_view s, WHEN* pWhen)
{
    std::string_view asWord[8];
    int nWords = 0, nAt;

    while (!s.empty() && nWords < 8)
        asWord[nWords++] = NextWord(&s);
    if (!s.empty() || nWords < 6)
        return FALSE;
    if (nWords == 7 && TwelveHour(asWord[0], asWord[1], &pWhen->nHhmm) && IsTimeZone(asWord[2]))
        nAt = 3;
    else if (nWords == 6 && IsDigits(asWord[0], 4, 4) && (asWord[1] == "UTC" || asWord[1] == "GMT"))
        nAt = 2, pWhen->nHhmm = Number(asWord[0]);
    else
        return FALSE;
    if (!IsDayName(asWord[nAt]) || !MonthOf(asWord[nAt + 1]) || !IsDigits(asWord[nAt + 2], 1, 2) ||
        !IsDigits(asWord[nAt + 3], 4, 4))
        return FALSE;
    pWhen->nMonth = MonthOf(asWord[nAt + 1]);
    pWhen->nDay = Number(asWord[nAt + 2]);
    pWhen->nYear = Number(asWord[nAt + 3]);
    return TRUE;
}

/* "NWS NATIONAL HURRICANE CENTER MIAMI FL AL092012": the ATCF id ends the line */
static BOOL IsIdLine(std::string_view s)
{
    size_t nBlank = s.rfind(' ');
    std::string_view sId = nBlank == std::string_view::npos ? s : s.substr(nBlank + 1);

    return nBlank != std::string_view::npos && sId.size() == 8 && sId[0] >= 'A' && sId[0] <= 'Z' && sId[1] >= 'A' &&
           sId[1] <= 'Z' && IsDigits(sId.substr(2), 6, 6);
}

static BOOL StartsWith(std::string_view s, std::string_view sStart)
{
    return s.size() >= sStart.size() && s.substr(0, sStart.size()) == sStart;
}

/* Notes the first line of each part after the title, to the product's end. */
static void FindParts(LINE cursor, PART line, PARTS* pParts)
{
    BOOL bInSummary = FALSE;
    TITLE title;
    WHEN when;

    while (NextPart(&cursor, &line)) {
        const std::string_view s = line.s;
        if (s == "$$" || IsTitle(s, &title))
            break;
        if (s.empty()) {
            bInSummary = FALSE;
            continue;
        }
        /* the id stands between the title and the issuance line */
        if (!pParts->id.nLine && !pParts->issue.nLine && IsIdLine(s))
            pParts->id = line;
        if (!pParts->issue.nLine && IsIssuance(s, &when))
            pParts->issue = line;
        if (pParts->title.nProduct == PRODUCT_TCP) {
            if (!pParts->summary.nLine && StartsWith(s, "SUMMARY OF ")) {
                pParts->summary = line;
                bInSummary = TRUE;
            }
            if (bInSummary && !pParts->location.nLine && StartsWith(s, "LOCATION..."))
                pParts->location = line;
            if (bInSummary && !pParts->wind.nLine && StartsWith(s, "MAXIMUM SUSTAINED WINDS..."))
                pParts->wind = line;
            if (bInSummary && !pParts->pressure.nLine && StartsWith(s, "MINIMUM CENTRAL PRESSURE..."))
                pParts->pressure = line;
        } else {
            if (!pParts->centre.nLine && s.find("CENTER LOCATED NEAR ") != std::string_view::npos)
                pParts->centre = line;
            if (!pParts->wind.nLine && StartsWith(s, "MAX SUSTAINED WINDS "))
                pParts->wind = line;
            if (!pParts->pressure.nLine &&
                (StartsWith(s, "ESTIMATED MINIMUM CENTRAL PRESSURE ") || StartsWith(s, "MINIMUM CENTRAL PRESSURE ")))
                pParts->pressure = line;
        }
    }
}

/* The first title line; FALSE when the text has none. */
static BOOL FindTitle(std::string_view sText, LINE* pCursor, PART* pLine, TITLE* pTitle)
{
    StartLines(pCursor, sText.data(), sText.data() + sText.size(), 0);
    while (NextPart(pCursor, pLine))
        if (IsTitle(pLine->s, pTitle))
            return TRUE;
    return FALSE;
}

/* ---- the parts checked and turned into the record ----------------------------------------- */

/* "17.7N" or "72.5W": the record's text, west and north positive, and within the limit */
static BOOL Coordinate(std::string_view sWord, char cPlus, char cMinus, double fLimit, LPSTR szOut)
{
    double fValue;

    if (sWord.size() < 2 || (sWord.back() != cPlus && sWord.back() != cMinus))
        return FALSE;
    return DegreesText(sWord.data(), (long)sWord.size() - 1, sWord.back() == cMinus, szOut, &fValue) &&
           fValue <= fLimit && fValue >= -fLimit;
}

/* "17.7N 72.5W" into the record's two fields */
static BOOL Position(std::string_view sWhere, const PART* pLine, LPSTR szLon, LPSTR szLat, FILEERROR* pError)
{
    std::string_view sRest = sWhere;
    std::string_view sLat = NextWord(&sRest), sLon = NextWord(&sRest);
    const int nShown = (int)(sWhere.size() < 40 ? sWhere.size() : 40);

    if (sLat.size() < 2 || (sLat.back() != 'N' && sLat.back() != 'S') || sLon.size() < 2 ||
        (sLon.back() != 'W' && sLon.back() != 'E')) {
        SetError(pError, pLine->nLine,
                 "The advisory's position \"%.*s\" is not a latitude and a longitude such as 17.7N 72.5W.", nShown,
                 sWhere.data());
        return FALSE;
    }
    if (!Coordinate(sLat, 'N', 'S', 90.0, szLat)) {
        SetError(pError, pLine->nLine, "The advisory's latitude %.*s is not a number of degrees up to 90.",
                 (int)(sLat.size() < 20 ? sLat.size() : 20), sLat.data());
        return FALSE;
    }
    if (!Coordinate(sLon, 'W', 'E', 180.0, szLon)) {
        SetError(pError, pLine->nLine, "The advisory's longitude %.*s is not a number of degrees up to 180.",
                 (int)(sLon.size() < 20 ? sLon.size() : 20), sLon.data());
        return FALSE;
    }
    return TRUE;
}

/* "70 MPH" or "105 KT": the number before the unit; FALSE when it is not a whole number */
static BOOL Amount(std::string_view s, std::string_view sUnit, int* pnValue)
{
    std::string_view sNumber = NextWord(&s);

    if (!IsDigits(sNumber, 1, 4) || NextWord(&s) != sUnit)
        return FALSE;
    *pnValue = Number(sNumber);
    return TRUE;
}

/* "...70 MPH..." or " 105 KT WITH GUSTS...": the wind in knots; 0 and TRUE for no wind line */
static BOOL Wind(const PARTS* pParts, int* pnKnots, FILEERROR* pError)
{
    const BOOL bTcp = pParts->title.nProduct == PRODUCT_TCP;
    const std::string_view sStart = bTcp ? "MAXIMUM SUSTAINED WINDS..." : "MAX SUSTAINED WINDS ";
    std::string_view s;
    int nValue;

    *pnKnots = 0;
    if (!pParts->wind.nLine)
        return TRUE;
    s = pParts->wind.s.substr(sStart.size());
    s = bTcp ? BeforeDots(s) : s;
    if (!Amount(s, bTcp ? "MPH" : "KT", &nValue)) {
        SetError(pError, pParts->wind.nLine, "The advisory's maximum sustained winds \"%.*s\" are not a number of %s.",
                 (int)(s.size() < 30 ? s.size() : 30), s.data(), bTcp ? "mph" : "knots");
        return FALSE;
    }
    *pnKnots = bTcp ? KnotsFromMph(nValue) : nValue;
    if (*pnKnots > MAX_KNOTS) {
        SetError(pError, pParts->wind.nLine,
                 "The advisory's maximum sustained winds of %d %s are more than any storm's.", nValue,
                 bTcp ? "mph" : "knots");
        return FALSE;
    }
    return TRUE;
}

/* "...990 MB..." or " 950 MB": the pressure in mb; 0 and TRUE for no pressure line */
static BOOL Pressure(const PARTS* pParts, int* pnMb, FILEERROR* pError)
{
    std::string_view s = pParts->pressure.s;
    size_t nStart;

    *pnMb = 0;
    if (!pParts->pressure.nLine)
        return TRUE;
    nStart = s.find("PRESSURE") + strlen("PRESSURE");
    s = s.substr(nStart);
    s = StartsWith(s, "...") ? BeforeDots(s.substr(3)) : s.substr(s.empty() ? 0 : 1);
    if (!Amount(s, "MB", pnMb) || *pnMb == 0) {
        SetError(pError, pParts->pressure.nLine,
                 "The advisory's minimum central pressure \"%.*s\" is not a number of mb.",
                 (int)(s.size() < 30 ? s.size() : 30), s.data());
        return FALSE;
    }
    return TRUE;
}

/* the issuance line's day, which must be one of its month */
static BOOL IssueDay(const PARTS* pParts, WHEN* pIssue, FILEERROR* pError)
{
    if (!pParts->issue.nLine) {
        SetError(
            pError, 0,
            "This text is an NHC advisory, but it has no line with the time and date it was issued, such as \"%s\".",
            pParts->title.nProduct == PRODUCT_TCP ? "1100 PM EDT FRI AUG 24 2012" : "0300 UTC MON SEP 11 2023");
        return FALSE;
    }
    IsIssuance(pParts->issue.s, pIssue);
    if (pIssue->nYear < FIRST_YEAR) {
        SetError(pError, pParts->issue.nLine, "The advisory's date is in the year %d, before any advisory of NHC's.",
                 pIssue->nYear);
        return FALSE;
    }
    if (pIssue->nDay < 1 || pIssue->nDay > DaysIn(pIssue->nMonth, pIssue->nYear)) {
        SetError(pError, pParts->issue.nLine, "The advisory's date is day %d of %s %d, which has no such day.",
                 pIssue->nDay, MonthName(pIssue->nMonth), pIssue->nYear);
        return FALSE;
    }
    return TRUE;
}

/* The public advisory's position and time: the SUMMARY block's, in UTC. */
static BOOL TcpPosition(const PARTS* pParts, WHEN* pWhen, LPSTR szLon, LPSTR szLat, FILEERROR* pError)
{
    std::string_view s, sLocal, sUtc;
    int nLocal;

    if (!pParts->summary.nLine) {
        SetError(pError, 0, "This text is an NHC advisory, but it has no SUMMARY block.");
        return FALSE;
    }
    /* "SUMMARY OF 1100 PM EDT...0300 UTC...INFORMATION" */
    s = pParts->summary.s.substr(strlen("SUMMARY OF "));
    sLocal = BeforeDots(s);
    sUtc = sLocal.size() < s.size() ? BeforeDots(s.substr(sLocal.size() + 3)) : std::string_view();
    if (sUtc.size() != 8 || sUtc.substr(4) != " UTC" || !IsDigits(sUtc.substr(0, 4), 4, 4) ||
        Number(sUtc.substr(0, 2)) > 23 || Number(sUtc.substr(2, 2)) > 59) {
        SetError(pError, pParts->summary.nLine,
                 "This text is an NHC advisory, but its SUMMARY line gives no UTC time such as 0300 UTC.");
        return FALSE;
    }
    /* the summary's own local time, else the issuance's: the UTC day is a day later when its
       hour comes earlier in the day than the local one */
    nLocal = pWhen->nHhmm;
    {
        std::string_view sRest = sLocal;
        std::string_view sTime = NextWord(&sRest), sHalf = NextWord(&sRest);
        int nHhmm;
        if (TwelveHour(sTime, sHalf, &nHhmm))
            nLocal = nHhmm;
    }
    pWhen->nHhmm = Number(sUtc.substr(0, 4));
    if (pWhen->nHhmm < nLocal)
        NextDay(pWhen);
    if (!pParts->location.nLine) {
        SetError(pError, 0, "This text is an NHC advisory, but its SUMMARY block has no LOCATION line.");
        return FALSE;
    }
    return Position(pParts->location.s.substr(strlen("LOCATION...")), &pParts->location, szLon, szLat, pError);
}

/* The forecast/advisory's position and time: "CENTER LOCATED NEAR 22.6N 62.2W AT 11/0300Z". */
static BOOL TcmPosition(const PARTS* pParts, WHEN* pWhen, LPSTR szLon, LPSTR szLat, FILEERROR* pError)
{
    const std::string_view sMark = "CENTER LOCATED NEAR ";
    std::string_view s, sAt;
    WHEN before;
    int nDay;

    if (!pParts->centre.nLine) {
        SetError(
            pError, 0,
            "This text is an NHC forecast/advisory, but it has no line with the CENTER LOCATED NEAR its position.");
        return FALSE;
    }
    s = pParts->centre.s.substr(pParts->centre.s.find(sMark) + sMark.size());
    sAt = s.find(" AT ") == std::string_view::npos ? std::string_view() : s.substr(s.find(" AT ") + 4);
    if (sAt.size() != 8 || sAt[2] != '/' || sAt[7] != 'Z' || !IsDigits(sAt.substr(0, 2), 2, 2) ||
        !IsDigits(sAt.substr(3, 4), 4, 4) || Number(sAt.substr(3, 2)) > 23 || Number(sAt.substr(5, 2)) > 59) {
        SetError(pError, pParts->centre.nLine,
                 "The advisory's CENTER LOCATED NEAR line gives no time such as AT 11/0300Z.");
        return FALSE;
    }
    /* the centre's time is that of the issuance or a little before it, so the day is the
       issuance day or the one before, perhaps in the month before */
    nDay = Number(sAt.substr(0, 2));
    before = *pWhen;
    PreviousDay(&before);
    if (nDay == before.nDay && nDay != pWhen->nDay) {
        *pWhen = before;
    } else if (nDay < 1 || nDay > DaysIn(pWhen->nMonth, pWhen->nYear)) {
        SetError(pError, pParts->centre.nLine,
                 "The advisory's centre is given on day %d of %s %d, which has no such day.", nDay,
                 MonthName(pWhen->nMonth), pWhen->nYear);
        return FALSE;
    } else if (nDay != pWhen->nDay) {
        SetError(pError, pParts->centre.nLine, "The advisory's centre is given on day %d, but it was issued on %s %d.",
                 nDay, MonthName(pWhen->nMonth), pWhen->nDay);
        return FALSE;
    }
    pWhen->nHhmm = Number(sAt.substr(3, 4));
    return Position(s.substr(0, s.find(" AT ")), &pParts->centre, szLon, szLat, pError);
}

/* the storm's name and year as the other readers give them: "Isaac 2012" */
static BOOL StormName(const PARTS* pParts, const WHEN* pIssue, LPSTR szName, FILEERROR* pError)
{
    const std::string_view sName = pParts->title.sName;
    std::string_view sId;
    size_t i;
    int nYear = pIssue->nYear;

    for (i = 0; i < sName.size(); i++) {
        const unsigned char c = (unsigned char)sName[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '\'' || c == ' ' || c >= 0xC0)) {
            SetError(pError, pParts->head.nLine, "The advisory's storm name \"%.*s\" is not a name.",
                     (int)(sName.size() < 30 ? sName.size() : 30), sName.data());
            return FALSE;
        }
    }
    /* the storm's year is its id's, which a storm that lasts into January keeps; an id of
       another year is not this advisory's */
    if (pParts->id.nLine) {
        sId = pParts->id.s.substr(pParts->id.s.size() - 8);
        if (Number(sId.substr(4)) == nYear - 1)
            nYear--;
    }
    NameRow(sName.data(), (long)sName.size(), sId.data(), (long)sId.size(), nYear, szName);
    return TRUE;
}

/* NHC's spelling of a depression's number, "NINE" or "TWENTY-ONE"; FALSE beyond its table. */
static BOOL SpellNumber(int nNumber, char* szOut)
{
    static const char* const aszOnes[20] = { "",        "ONE",     "TWO",       "THREE",    "FOUR",
                                             "FIVE",    "SIX",     "SEVEN",     "EIGHT",    "NINE",
                                             "TEN",     "ELEVEN",  "TWELVE",    "THIRTEEN", "FOURTEEN",
                                             "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN" };
    static const char* const aszTens[5] = { "", "", "TWENTY", "THIRTY", "FORTY" };

    if (nNumber < 1 || nNumber > MAX_NUMBER)
        return FALSE;
    if (nNumber < 20)
        snprintf(szOut, NUMBER_CHARS, "%s", aszOnes[nNumber]);
    else
        snprintf(szOut, NUMBER_CHARS, "%s%s%s", aszTens[nNumber / 10], nNumber % 10 ? "-" : "", aszOnes[nNumber % 10]);
    return TRUE;
}

/* The number a name in capitals spells, an east or central Pacific "-E" or "-C" after it; 0 for
   a name that is no number. */
static int SpelledNumber(std::string_view sName)
{
    char szNumber[NUMBER_CHARS];
    int n;

    if (sName.size() > 2 && sName[sName.size() - 2] == '-' && sName.back() >= 'A' && sName.back() <= 'Z')
        sName.remove_suffix(2);
    for (n = 1; n <= MAX_NUMBER; n++)
        if (SpellNumber(n, szNumber) && sName == szNumber)
            return n;
    return 0;
}

/* the storm's number in its season: its id's when the id is of this season, else its title's */
static int StormNumber(const PARTS* pParts, const WHEN* pIssue)
{
    std::string_view sId;
    int nYear;

    if (pParts->id.nLine) {
        sId = pParts->id.s.substr(pParts->id.s.size() - 8);
        nYear = Number(sId.substr(4));
        if (nYear == pIssue->nYear || nYear == pIssue->nYear - 1)
            return Number(sId.substr(2, 2));
    }
    return SpelledNumber(pParts->title.sName);
}

static void WriteRecord(const WHEN* pWhen, LPCSTR szLon, LPCSTR szLat, LPCSTR szStatus, int nKnots, int nMb,
                        LPSTR szRow)
{
    char szDate[40], szTime[20], szTail[TRACK_ROW_CHARS], szBuffer[TRACK_BUFFER_CHARS];
    int n;

    snprintf(szDate, sizeof szDate, "%04d%02d%02d", pWhen->nYear % 10000, pWhen->nMonth, pWhen->nDay);
    snprintf(szTime, sizeof szTime, "%04d", pWhen->nHhmm);
    /* the tail: status, then wind, then pressure, each only after the one before it */
    n = snprintf(szTail, sizeof szTail, "%s", szStatus);
    if (nKnots > 0) {
        n += snprintf(szTail + n, sizeof szTail - n, " %d", nKnots);
        if (nMb > 0)
            snprintf(szTail + n, sizeof szTail - n, " %d", nMb);
    }
    AppendTail(szBuffer, FormatRecord(szBuffer, szDate, szTime, szLon, szLat), szTail);
    strcpy(szRow, szBuffer);
}

/* ---- the reader --------------------------------------------------------------------------- */

int KnotsFromMph(int nMph)
{
    int nKnots;

    /* NHC gives mph as its knots times 1.15078, to the nearest 5 */
    for (nKnots = 0; nKnots <= MAX_KNOTS; nKnots += 5)
        if ((nKnots * 115078L + 250000L) / 500000L * 5 == nMph)
            return nKnots;
    /* a figure the table does not hold: the nearest 5 knots */
    return (int)((nMph * 100000L + 5 * 115078L / 2) / (5 * 115078L)) * 5;
}

BOOL LooksLikeAdvisory(const char* pBytes, long cbBytes)
{
    const long cbRead = cbBytes < ADVISORY_MAX_BYTES ? cbBytes : ADVISORY_MAX_BYTES;
    std::vector<char> plain((size_t)(cbRead > 0 ? cbRead : 0) + 1);
    TITLE title;
    PART line;
    LINE cursor;

    if (pBytes == NULL || cbBytes <= 0)
        return FALSE;
    const std::string_view sText(plain.data(), (size_t)MakePlain(pBytes, cbRead, plain.data()));
    return FindTitle(sText, &cursor, &line, &title);
}

BOOL ReadAdvisory(const char* pBytes, long cbBytes, STORMROWS* pRows, int* pnNumber, FILEERROR* pError)
{
    static STORMROWS rows;
    char szLon[TRACK_FIELD_CHARS], szLat[TRACK_FIELD_CHARS];
    PARTS parts = {};
    WHEN when, issue;
    PART line;
    LINE cursor;
    int nKnots, nMb;
    BOOL bRead;

    if (pBytes == NULL || cbBytes < 0)
        cbBytes = 0;
    if (cbBytes > ADVISORY_MAX_BYTES) {
        SetError(pError, 0, "This text is longer than %ld KiB, far longer than an NHC advisory.",
                 ADVISORY_MAX_BYTES / 1024);
        return FALSE;
    }
    std::vector<char> plain((size_t)cbBytes + 1);
    const std::string_view sText(plain.data(), (size_t)(cbBytes > 0 ? MakePlain(pBytes, cbBytes, plain.data()) : 0));
    if (!FindTitle(sText, &cursor, &line, &parts.title)) {
        SetError(pError, 0,
                 "This text is not an NHC advisory: it has no title line such as \"Tropical Storm Isaac Advisory "
                 "Number 16\".");
        return FALSE;
    }
    parts.head = line;
    if (!parts.title.szStatus[0] || parts.title.sName.empty()) {
        SetError(
            pError, line.nLine,
            "The advisory's title names no storm of a kind NHC advises on (Tropical Storm Isaac, Hurricane Ian...).");
        return FALSE;
    }
    FindParts(cursor, line, &parts);
    if (!IssueDay(&parts, &issue, pError))
        return FALSE;
    when = issue;
    bRead = parts.title.nProduct == PRODUCT_TCP ? TcpPosition(&parts, &when, szLon, szLat, pError)
                                                : TcmPosition(&parts, &when, szLon, szLat, pError);
    if (!bRead || !Wind(&parts, &nKnots, pError) || !Pressure(&parts, &nMb, pError))
        return FALSE;
    memset(&rows, 0, sizeof rows);
    if (!StormName(&parts, &issue, rows.szName, pError))
        return FALSE;
    WriteRecord(&when, szLon, szLat, parts.title.szStatus, nKnots, nMb, rows.szRecords[0]);
    rows.nRecords = 1;
    *pRows = rows;
    if (pnNumber)
        *pnNumber = StormNumber(&parts, &issue);
    return TRUE;
}

BOOL IsNumberName(LPCSTR szTrackName, LPCSTR szStormName, int nNumber)
{
    std::string_view sTrack = szTrackName, sStorm = szStormName, sYear, sSpelled;
    char szNumber[NUMBER_CHARS];
    size_t i;

    if (!SpellNumber(nNumber, szNumber))
        return FALSE;
    while (!sTrack.empty() && sTrack.front() == ' ')
        sTrack.remove_prefix(1);
    while (!sTrack.empty() && sTrack.back() == ' ')
        sTrack.remove_suffix(1);
    sYear = sStorm.substr(sStorm.rfind(' ') == std::string_view::npos ? 0 : sStorm.rfind(' ') + 1);
    if (!IsDigits(sYear, 4, 4) || sTrack.size() <= sYear.size() + 1 ||
        sTrack.substr(sTrack.size() - sYear.size()) != sYear || sTrack[sTrack.size() - sYear.size() - 1] != ' ')
        return FALSE;
    sSpelled = sTrack.substr(0, sTrack.size() - sYear.size() - 1);
    /* the name in any case, as the same name is */
    std::string sUpper(sSpelled);
    for (i = 0; i < sUpper.size(); i++)
        sUpper[i] = Upper1252(sUpper[i]);
    return SpelledNumber(sUpper) == nNumber;
}
