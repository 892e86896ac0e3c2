/*
 * advisory.cpp -- an NHC advisory read from its own words. The text is first made plain: one
 * character set (UTF-8 or Windows-1252), one line end, capitals, single blanks and no blanks at
 * either end of a line, HTML's &amp;, &lt; and &gt; undone; then the title line names the
 * product, and the lines after it, up to the product's end ("$$"), give its parts. Every piece
 * of the text is a pointer and a length into the one plain copy.
 */
#include "files/advisory.h"
#include "files/forecastlines.h"
#include "files/scan.h"
#include "files/utf8.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define PRODUCT_TCP 1 /* the public advisory: local time, mph, a SUMMARY block */
#define PRODUCT_TCM 2 /* the forecast/advisory: UTC, knots, the centre's line */

#define COORDINATE_CHARS (TRACK_FIELD_CHARS - 2) /* a field's 10 characters, a sign among them */
#define AMOUNT_DIGITS 4                           /* a wind in mph or knots, a pressure in mb */
#define MAX_NUMBER 49   /* above the busiest season's last, Iota 2020, number 31 */
#define NUMBER_CHARS 16 /* "TWENTY-SEVEN" and the terminator */
#define ISSUANCE_WORDS 8

/* cb characters from p of the plain text; a piece that is not there has cb 0 */
typedef FIELD TEXT;

typedef struct tagTITLE {
    int nProduct;
    TEXT kind; /* "TROPICAL STORM" */
    TEXT name; /* "ISAAC" */
    char szStatus[TRACK_STATUS_CHARS];
    int nNumber; /* the advisory's */
} TITLE;

/* a clock time and a calendar day, as the advisory's lines give them */
typedef struct tagWHEN {
    int nYear, nMonth, nDay; /* nMonth from 1 */
    int nHhmm;               /* 0 to 2359 */
} WHEN;

/* one line of the plain text, and where it stood in the original */
typedef struct tagPART {
    TEXT s;
    long nLine;
} PART;

/* the lines that hold each part, once found; nLine 0 for a part not found */
typedef struct tagPARTS {
    TITLE title;
    PART head; /* the title's line */
    PART id, issue, summary, location, wind, pressure, centre;
    FORECASTSCAN scan; /* a forecast/advisory's forecast lines */
} PARTS;

/* the text made plain, never longer than what it was made from */
static char achPlain[ADVISORY_MAX_BYTES + 1];

/* ---- the text made plain ------------------------------------------------------------------ */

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
    pPart->s.p = pLine->pStart;
    pPart->s.cb = (long)(pLine->pEnd - pLine->pStart);
    pPart->nLine = pLine->nLine;
    return TRUE;
}

/* ---- pieces of text ----------------------------------------------------------------------- */

static TEXT MakeText(const char* p, long cb)
{
    TEXT t;

    t.p = p;
    t.cb = cb > 0 ? cb : 0;
    return t;
}

/* the piece from n on; empty when n is past its end */
static TEXT From(TEXT t, long n)
{
    return n >= t.cb ? MakeText(t.p + t.cb, 0) : MakeText(t.p + n, t.cb - n);
}

/* its first n characters; all of it when n is negative (a search that found nothing) or past its end */
static TEXT Before(TEXT t, long n)
{
    return n < 0 || n >= t.cb ? t : MakeText(t.p, n);
}

static BOOL TextIs(TEXT t, LPCSTR sz)
{
    long cb = (long)strlen(sz);

    return t.cb == cb && memcmp(t.p, sz, (size_t)cb) == 0;
}

static BOOL StartsWith(TEXT t, LPCSTR sz)
{
    long cb = (long)strlen(sz);

    return t.cb >= cb && memcmp(t.p, sz, (size_t)cb) == 0;
}

static BOOL EndsWith(TEXT t, LPCSTR sz)
{
    long cb = (long)strlen(sz);

    return t.cb >= cb && memcmp(t.p + t.cb - cb, sz, (size_t)cb) == 0;
}

/* t without each of the nEndings words it ends with, in their order, where more than the word stands */
static TEXT WithoutEndings(TEXT t, const char* const* aszEndings, int nEndings)
{
    long cb;
    int i;

    for (i = 0; i < nEndings; i++) {
        cb = (long)strlen(aszEndings[i]);
        if (t.cb > cb && EndsWith(t, aszEndings[i]))
            t.cb -= cb;
    }
    return t;
}

/* where sz (two characters or more) first starts in t, or -1; the two are tried first, as the
   search runs over every line */
static long FindText(TEXT t, LPCSTR sz)
{
    const long cb = (long)strlen(sz);
    long i;

    for (i = 0; i + cb <= t.cb; i++)
        if (t.p[i] == sz[0] && t.p[i + 1] == sz[1] && memcmp(t.p + i + 2, sz + 2, (size_t)cb - 2) == 0)
            return i;
    return -1;
}

/* where sz (not empty) last starts in t, or -1 */
static long FindLastText(TEXT t, LPCSTR sz)
{
    const long cb = (long)strlen(sz);
    long i;

    for (i = t.cb - cb; i >= 0; i--)
        if (t.p[i] == sz[0] && (cb == 1 || t.p[i + 1] == sz[1]) && memcmp(t.p + i, sz, (size_t)cb) == 0)
            return i;
    return -1;
}

static char LastChar(TEXT t)
{
    return t.cb > 0 ? t.p[t.cb - 1] : 0;
}

static BOOL IsCapital(char c)
{
    return c >= 'A' && c <= 'Z';
}

/* at most this many characters of the piece, for a message */
static int Shown(TEXT t, int nMost)
{
    return t.cb < nMost ? (int)t.cb : nMost;
}

/* ---- words and numbers -------------------------------------------------------------------- */

static BOOL IsDigits(TEXT t, long nMin, long nMax)
{
    return t.cb >= nMin && t.cb <= nMax && AllDigits(t.p, t.cb);
}

static int Number(TEXT t)
{
    return DigitsValue(t.p, (int)t.cb);
}

/* The next blank-separated word of *pt, which loses it; empty at the end. */
static TEXT NextWord(TEXT* pt)
{
    const char* pBlank = (const char*)memchr(pt->p, ' ', (size_t)pt->cb);
    TEXT word = MakeText(pt->p, pBlank ? (long)(pBlank - pt->p) : pt->cb);

    *pt = From(*pt, pBlank ? word.cb + 1 : pt->cb);
    return word;
}

/* The text before the first "..." of t (all of it when there is none). */
static TEXT BeforeDots(TEXT t)
{
    return Before(t, FindText(t, "..."));
}

/* "AUG": a month's short name in capitals (the names are ASCII, a capital and small letters) */
static int MonthOf(TEXT t)
{
    LPCSTR szName;
    int i;

    if (t.cb != 3)
        return 0;
    for (i = 1; i <= 12; i++) {
        szName = MonthName(i);
        if (szName[0] == t.p[0] && szName[1] - 'a' + 'A' == t.p[1] && szName[2] - 'a' + 'A' == t.p[2])
            return i;
    }
    return 0;
}

static BOOL IsDayName(TEXT t)
{
    static const char* const aszDays[7] = { "SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT" };
    int i;

    for (i = 0; i < 7; i++)
        if (TextIs(t, aszDays[i]))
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
static BOOL TwelveHour(TEXT time, TEXT half, int* pnHhmm)
{
    int nHour, nMinute;

    if (!IsDigits(time, 1, 4) || (!TextIs(half, "AM") && !TextIs(half, "PM")))
        return FALSE;
    nHour = time.cb <= 2 ? Number(time) : Number(Before(time, time.cb - 2));
    nMinute = time.cb <= 2 ? 0 : Number(From(time, time.cb - 2));
    if (nHour < 1 || nHour > 12 || nMinute > 59)
        return FALSE;
    *pnHhmm = (nHour % 12 + (TextIs(half, "PM") ? 12 : 0)) * 100 + nMinute;
    return TRUE;
}

static BOOL IsTimeZone(TEXT t)
{
    long i;

    if (t.cb < 3 || t.cb > 4)
        return FALSE;
    for (i = 0; i < t.cb; i++)
        if (!IsCapital(t.p[i]))
            return FALSE;
    return TRUE;
}

/* ---- the lines of an advisory ------------------------------------------------------------- */

/* The title's number: "16", "16A", each perhaps CORRECTED after it. */
static BOOL IsAdvisoryNumber(TEXT number)
{
    static const char* const aszCorrected[] = { "...CORRECTED", " CORRECTED" };

    /* a corrected advisory says so after its number */
    number = WithoutEndings(number, aszCorrected, (int)(sizeof aszCorrected / sizeof aszCorrected[0]));
    if (IsCapital(LastChar(number)))
        number.cb--;
    return IsDigits(number, 1, 3);
}

/* The advisory's number: the digits its mark is followed by. */
static int AdvisoryNumber(TEXT number)
{
    int n = 0;
    long i;

    for (i = 0; i < number.cb && number.p[i] >= '0' && number.p[i] <= '9'; i++)
        n = n * 10 + (number.p[i] - '0');
    return n;
}

/* The storm's kind and name before the title's mark, the words SPECIAL or INTERMEDIATE left out. */
static void KindAndName(TEXT head, TITLE* pTitle)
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
    static const char* const aszWords[] = { " SPECIAL", " INTERMEDIATE" };
    long cb;
    int i;

    head = WithoutEndings(head, aszWords, (int)(sizeof aszWords / sizeof aszWords[0]));
    pTitle->kind = head;
    pTitle->name = MakeText(head.p, 0);
    pTitle->szStatus[0] = 0;
    for (i = 0; i < (int)(sizeof aKinds / sizeof aKinds[0]); i++) {
        cb = (long)strlen(aKinds[i].szKind);
        if (head.cb > cb && StartsWith(head, aKinds[i].szKind)) {
            pTitle->kind = Before(head, cb - 1);
            pTitle->name = From(head, cb);
            strcpy(pTitle->szStatus, aKinds[i].szStatus);
            break;
        }
    }
}

/* "TROPICAL STORM ISAAC [SPECIAL|INTERMEDIATE] [FORECAST/]ADVISORY NUMBER 16[A][...CORRECTED]" */
static BOOL IsTitle(TEXT s, TITLE* pTitle)
{
    static const char szMark[] = "ADVISORY NUMBER ";
    long nMark = FindLastText(s, szMark);
    TEXT head;

    if (nMark <= 0 || !IsAdvisoryNumber(From(s, nMark + (long)strlen(szMark))))
        return FALSE;
    head = Before(s, nMark);
    pTitle->nNumber = AdvisoryNumber(From(s, nMark + (long)strlen(szMark)));
    pTitle->nProduct = PRODUCT_TCP;
    if (EndsWith(head, "FORECAST/")) {
        pTitle->nProduct = PRODUCT_TCM;
        head.cb -= 9;
    }
    /* the storm's kind and name come first, in letters */
    if (head.cb == 0 || LastChar(head) != ' ' || !IsCapital(head.p[0]))
        return FALSE;
    head.cb--;
    KindAndName(head, pTitle);
    return TRUE;
}

/* "1100 PM EDT FRI AUG 24 2012" or "0300 UTC MON SEP 11 2023": the local or UTC time and the day */
static BOOL IsIssuance(TEXT s, WHEN* pWhen)
{
    TEXT aWord[ISSUANCE_WORDS];
    int nWords = 0, nAt;

    while (s.cb > 0 && nWords < ISSUANCE_WORDS)
        aWord[nWords++] = NextWord(&s);
    if (s.cb > 0 || nWords < 6)
        return FALSE;
    if (nWords == 7 && TwelveHour(aWord[0], aWord[1], &pWhen->nHhmm) && IsTimeZone(aWord[2]))
        nAt = 3;
    else if (nWords == 6 && IsDigits(aWord[0], 4, 4) && (TextIs(aWord[1], "UTC") || TextIs(aWord[1], "GMT")))
        nAt = 2, pWhen->nHhmm = Number(aWord[0]);
    else
        return FALSE;
    if (!IsDayName(aWord[nAt]) || !MonthOf(aWord[nAt + 1]) || !IsDigits(aWord[nAt + 2], 1, 2) ||
        !IsDigits(aWord[nAt + 3], 4, 4))
        return FALSE;
    pWhen->nMonth = MonthOf(aWord[nAt + 1]);
    pWhen->nDay = Number(aWord[nAt + 2]);
    pWhen->nYear = Number(aWord[nAt + 3]);
    return TRUE;
}

/* "NWS NATIONAL HURRICANE CENTER MIAMI FL AL092012": the ATCF id ends the line */
static BOOL IsIdLine(TEXT s)
{
    long nBlank = FindLastText(s, " ");
    TEXT id = From(s, nBlank + 1);

    return nBlank >= 0 && id.cb == 8 && IsCapital(id.p[0]) && IsCapital(id.p[1]) && IsDigits(From(id, 2), 6, 6);
}

/* the ATCF id that ends the id line: "AL092012" */
static TEXT IdOf(const PART* pId)
{
    return From(pId->s, pId->s.cb - 8);
}

/* The public advisory's parts: the SUMMARY block's lines, which end at a blank line. */
static void FindTcpPart(const PART* pLine, BOOL* pbInSummary, PARTS* pParts)
{
    const TEXT s = pLine->s;

    if (!pParts->summary.nLine && StartsWith(s, "SUMMARY OF ")) {
        pParts->summary = *pLine;
        *pbInSummary = TRUE;
    }
    if (*pbInSummary && !pParts->location.nLine && StartsWith(s, "LOCATION..."))
        pParts->location = *pLine;
    if (*pbInSummary && !pParts->wind.nLine && StartsWith(s, "MAXIMUM SUSTAINED WINDS..."))
        pParts->wind = *pLine;
    if (*pbInSummary && !pParts->pressure.nLine && StartsWith(s, "MINIMUM CENTRAL PRESSURE..."))
        pParts->pressure = *pLine;
}

/* The forecast/advisory's parts: the centre's line, the wind and the pressure. */
static void FindTcmPart(const PART* pLine, PARTS* pParts)
{
    const TEXT s = pLine->s;

    if (!pParts->centre.nLine && FindText(s, "CENTER LOCATED NEAR ") >= 0)
        pParts->centre = *pLine;
    if (!pParts->wind.nLine && StartsWith(s, "MAX SUSTAINED WINDS "))
        pParts->wind = *pLine;
    if (!pParts->pressure.nLine &&
        (StartsWith(s, "ESTIMATED MINIMUM CENTRAL PRESSURE ") || StartsWith(s, "MINIMUM CENTRAL PRESSURE ")))
        pParts->pressure = *pLine;
}

/* Notes the first line of each part after the title, to the product's end. */
static void FindParts(LINE cursor, PART line, PARTS* pParts)
{
    BOOL bInSummary = FALSE;
    TITLE title;
    WHEN when;

    while (NextPart(&cursor, &line)) {
        if (TextIs(line.s, "$$") || IsTitle(line.s, &title))
            break;
        if (line.s.cb == 0) {
            bInSummary = FALSE;
            continue;
        }
        /* the id stands between the title and the issuance line */
        if (!pParts->id.nLine && !pParts->issue.nLine && IsIdLine(line.s))
            pParts->id = line;
        if (!pParts->issue.nLine && IsIssuance(line.s, &when))
            pParts->issue = line;
        if (pParts->title.nProduct == PRODUCT_TCP)
            FindTcpPart(&line, &bInSummary, pParts);
        else {
            FindTcmPart(&line, pParts);
            NoteForecastLine(&pParts->scan, line.s.p, line.s.cb, line.nLine);
        }
    }
}

/* The first title line of the cb characters at p; FALSE when the text has none. */
static BOOL FindTitle(const char* p, long cb, LINE* pCursor, PART* pLine, TITLE* pTitle)
{
    StartLines(pCursor, p, p + cb, 0);
    while (NextPart(pCursor, pLine))
        if (IsTitle(pLine->s, pTitle))
            return TRUE;
    return FALSE;
}

/* ---- the parts checked and turned into the record ----------------------------------------- */

/* "17.7N" or "72.5W": the record's text, west and north positive, and within the limit */
static BOOL Coordinate(TEXT word, char cPlus, char cMinus, double fLimit, LPSTR szOut)
{
    double fValue;

    if (word.cb < 2 || (LastChar(word) != cPlus && LastChar(word) != cMinus))
        return FALSE;
    return DegreesText(word.p, word.cb - 1, LastChar(word) == cMinus, szOut, &fValue) && fValue <= fLimit &&
           fValue >= -fLimit;
}

/* "17.7N 72.5W" into the record's two fields */
static BOOL Position(TEXT where, const PART* pLine, LPSTR szLon, LPSTR szLat, FILEERROR* pError)
{
    TEXT rest = where;
    TEXT lat = NextWord(&rest);
    TEXT lon = NextWord(&rest);

    if (lat.cb < 2 || (LastChar(lat) != 'N' && LastChar(lat) != 'S') || lon.cb < 2 ||
        (LastChar(lon) != 'W' && LastChar(lon) != 'E'))
        return SetError(pError, pLine->nLine,
                        "The advisory's position \"%.*s\" is not a latitude and a longitude such as 17.7N 72.5W.",
                        Shown(where, 40), where.p);
    if (lat.cb - 1 > COORDINATE_CHARS || lon.cb - 1 > COORDINATE_CHARS)
        return SetError(pError, pLine->nLine,
                        "The advisory's position \"%.*s\" is too long: a record holds a coordinate of at most %d "
                        "characters.",
                        Shown(where, 40), where.p, COORDINATE_CHARS);
    if (!Coordinate(lat, 'N', 'S', 90.0, szLat))
        return SetError(pError, pLine->nLine, "The advisory's latitude %.*s is not a number of degrees up to 90.",
                        Shown(lat, 20), lat.p);
    if (!Coordinate(lon, 'W', 'E', 180.0, szLon))
        return SetError(pError, pLine->nLine, "The advisory's longitude %.*s is not a number of degrees up to 180.",
                        Shown(lon, 20), lon.p);
    return TRUE;
}

#define AMOUNT_NONE 0 /* no whole number before the unit */
#define AMOUNT_READ 1
#define AMOUNT_LONG 2 /* a whole number of more digits than any wind or pressure has */

/* "70 MPH" or "105 KT": the number before the unit */
static int Amount(TEXT s, LPCSTR szUnit, int* pnValue)
{
    TEXT number = NextWord(&s);

    if (!IsDigits(number, 1, number.cb) || !TextIs(NextWord(&s), szUnit))
        return AMOUNT_NONE;
    if (number.cb > AMOUNT_DIGITS)
        return AMOUNT_LONG;
    *pnValue = Number(number);
    return AMOUNT_READ;
}

/* "...70 MPH..." or " 105 KT WITH GUSTS...": the wind in knots; 0 and TRUE for no wind line */
static BOOL Wind(const PARTS* pParts, int* pnKnots, FILEERROR* pError)
{
    const BOOL bTcp = pParts->title.nProduct == PRODUCT_TCP;
    const char* szStart = bTcp ? "MAXIMUM SUSTAINED WINDS..." : "MAX SUSTAINED WINDS ";
    TEXT s;
    int nValue, nRead;

    *pnKnots = 0;
    if (!pParts->wind.nLine)
        return TRUE;
    s = From(pParts->wind.s, (long)strlen(szStart));
    s = bTcp ? BeforeDots(s) : s;
    nRead = Amount(s, bTcp ? "MPH" : "KT", &nValue);
    if (nRead == AMOUNT_NONE)
        return SetError(pError, pParts->wind.nLine,
                        "The advisory's maximum sustained winds \"%.*s\" are not a number of %s.", Shown(s, 30), s.p,
                        bTcp ? "mph" : "knots");
    if (nRead == AMOUNT_LONG)
        return SetError(pError, pParts->wind.nLine,
                        "The advisory's maximum sustained winds \"%.*s\" are too long a number for any storm's.",
                        Shown(s, 30), s.p);
    *pnKnots = bTcp ? KnotsFromMph(nValue) : nValue;
    /* more than the record's limit is refused, never taken as the limit */
    if (*pnKnots > TRACK_MAX_WIND)
        return SetError(pError, pParts->wind.nLine,
                        "The advisory's maximum sustained winds of %d %s are more than any storm's.", nValue,
                        bTcp ? "mph" : "knots");
    return TRUE;
}

/* "...990 MB..." or " 950 MB": the pressure in mb; 0 and TRUE for no pressure line */
static BOOL Pressure(const PARTS* pParts, int* pnMb, FILEERROR* pError)
{
    TEXT s = pParts->pressure.s;
    int nRead;

    *pnMb = 0;
    if (!pParts->pressure.nLine)
        return TRUE;
    s = From(s, FindText(s, "PRESSURE") + (long)strlen("PRESSURE"));
    s = StartsWith(s, "...") ? BeforeDots(From(s, 3)) : From(s, s.cb == 0 ? 0 : 1);
    nRead = Amount(s, "MB", pnMb);
    if (nRead == AMOUNT_NONE)
        return SetError(pError, pParts->pressure.nLine,
                        "The advisory's minimum central pressure \"%.*s\" is not a number of mb.", Shown(s, 30), s.p);
    if (nRead == AMOUNT_LONG || *pnMb < TRACK_MIN_PRESSURE || *pnMb > TRACK_MAX_PRESSURE)
        return SetError(pError, pParts->pressure.nLine,
                        "The advisory's minimum central pressure \"%.*s\" is not from %d to %d mb, as any storm's is.",
                        Shown(s, 30), s.p, TRACK_MIN_PRESSURE, TRACK_MAX_PRESSURE);
    return TRUE;
}

/* the issuance line's day, which must be one of its month */
static BOOL IssueDay(const PARTS* pParts, WHEN* pIssue, FILEERROR* pError)
{
    if (!pParts->issue.nLine)
        return SetError(
            pError, 0,
            "This text is an NHC advisory, but it has no line with the time and date it was issued, such as \"%s\".",
            pParts->title.nProduct == PRODUCT_TCP ? "1100 PM EDT FRI AUG 24 2012" : "0300 UTC MON SEP 11 2023");
    IsIssuance(pParts->issue.s, pIssue);
    if (pIssue->nYear < TRACK_FIRST_YEAR)
        return SetError(pError, pParts->issue.nLine,
                        "The advisory's date is in the year %d, before any advisory of NHC's.", pIssue->nYear);
    if (pIssue->nYear > TRACK_LAST_YEAR)
        return SetError(pError, pParts->issue.nLine, "The advisory's date is in the year %d, after %d.",
                        pIssue->nYear, TRACK_LAST_YEAR);
    if (pIssue->nDay < 1 || pIssue->nDay > DaysIn(pIssue->nMonth, pIssue->nYear))
        return SetError(pError, pParts->issue.nLine, "The advisory's date is day %d of %s %d, which has no such day.",
                        pIssue->nDay, MonthName(pIssue->nMonth), pIssue->nYear);
    return TRUE;
}

/* "0300 UTC": the summary's UTC time */
static BOOL IsUtcTime(TEXT utc)
{
    return utc.cb == 8 && TextIs(From(utc, 4), " UTC") && IsDigits(Before(utc, 4), 4, 4) &&
           Number(Before(utc, 2)) <= 23 && Number(From(Before(utc, 4), 2)) <= 59;
}

/* The public advisory's position and time: the SUMMARY block's, in UTC. */
static BOOL TcpPosition(const PARTS* pParts, WHEN* pWhen, LPSTR szLon, LPSTR szLat, FILEERROR* pError)
{
    TEXT s, local, utc, rest, time, half;
    int nLocal, nHhmm;

    if (!pParts->summary.nLine)
        return SetError(pError, 0, "This text is an NHC advisory, but it has no SUMMARY block.");
    /* "SUMMARY OF 1100 PM EDT...0300 UTC...INFORMATION" */
    s = From(pParts->summary.s, (long)strlen("SUMMARY OF "));
    local = BeforeDots(s);
    utc = local.cb < s.cb ? BeforeDots(From(s, local.cb + 3)) : MakeText(s.p, 0);
    if (!IsUtcTime(utc))
        return SetError(pError, pParts->summary.nLine,
                        "This text is an NHC advisory, but its SUMMARY line gives no UTC time such as 0300 UTC.");
    /* the summary's own local time, else the issuance's: the UTC day is a day later when its
       hour comes earlier in the day than the local one */
    nLocal = pWhen->nHhmm;
    rest = local;
    time = NextWord(&rest);
    half = NextWord(&rest);
    if (TwelveHour(time, half, &nHhmm))
        nLocal = nHhmm;
    pWhen->nHhmm = Number(Before(utc, 4));
    if (pWhen->nHhmm < nLocal)
        NextDay(pWhen);
    if (!pParts->location.nLine)
        return SetError(pError, 0, "This text is an NHC advisory, but its SUMMARY block has no LOCATION line.");
    return Position(From(pParts->location.s, (long)strlen("LOCATION...")), &pParts->location, szLon, szLat, pError);
}

/* "11/0300Z": the centre's day of the month and UTC time */
static BOOL IsCentreTime(TEXT at)
{
    return at.cb == 8 && at.p[2] == '/' && at.p[7] == 'Z' && IsDigits(Before(at, 2), 2, 2) &&
           IsDigits(MakeText(at.p + 3, 4), 4, 4) && Number(MakeText(at.p + 3, 2)) <= 23 &&
           Number(MakeText(at.p + 5, 2)) <= 59;
}

/* The forecast/advisory's position and time: "CENTER LOCATED NEAR 22.6N 62.2W AT 11/0300Z". */
static BOOL TcmPosition(const PARTS* pParts, WHEN* pWhen, LPSTR szLon, LPSTR szLat, FILEERROR* pError)
{
    static const char szMark[] = "CENTER LOCATED NEAR ";
    TEXT s, at;
    WHEN before;
    long nAt;
    int nDay;

    if (!pParts->centre.nLine)
        return SetError(
            pError, 0,
            "This text is an NHC forecast/advisory, but it has no line with the CENTER LOCATED NEAR its position.");
    s = From(pParts->centre.s, FindText(pParts->centre.s, szMark) + (long)strlen(szMark));
    nAt = FindText(s, " AT ");
    at = nAt < 0 ? MakeText(s.p, 0) : From(s, nAt + 4);
    if (!IsCentreTime(at))
        return SetError(pError, pParts->centre.nLine,
                        "The advisory's CENTER LOCATED NEAR line gives no time such as AT 11/0300Z.");
    /* the centre's time is that of the issuance or a little before it, so the day is the
       issuance day or the one before, perhaps in the month before */
    nDay = Number(Before(at, 2));
    before = *pWhen;
    PreviousDay(&before);
    if (nDay == before.nDay && nDay != pWhen->nDay)
        *pWhen = before;
    else if (nDay < 1 || nDay > DaysIn(pWhen->nMonth, pWhen->nYear))
        return SetError(pError, pParts->centre.nLine,
                        "The advisory's centre is given on day %d of %s %d, which has no such day.", nDay,
                        MonthName(pWhen->nMonth), pWhen->nYear);
    else if (nDay != pWhen->nDay)
        return SetError(pError, pParts->centre.nLine,
                        "The advisory's centre is given on day %d, but it was issued on %s %d.", nDay,
                        MonthName(pWhen->nMonth), pWhen->nDay);
    pWhen->nHhmm = Number(MakeText(at.p + 3, 4));
    return Position(Before(s, nAt), &pParts->centre, szLon, szLat, pError);
}

/* a name's characters: capitals, digits, '-', '\'', blanks and the accented letters above 0xC0 */
static BOOL IsNameText(TEXT name)
{
    unsigned char c;
    long i;

    for (i = 0; i < name.cb; i++) {
        c = (unsigned char)name.p[i];
        if (!(IsCapital((char)c) || (c >= '0' && c <= '9') || c == '-' || c == '\'' || c == ' ' || c >= 0xC0))
            return FALSE;
    }
    return TRUE;
}

/* the storm's name and year as the other readers give them: "Isaac 2012" */
static BOOL StormName(const PARTS* pParts, const WHEN* pIssue, LPSTR szName, FILEERROR* pError)
{
    const TEXT name = pParts->title.name;
    TEXT id = MakeText(NULL, 0);
    int nYear = pIssue->nYear;

    if (!IsNameText(name))
        return SetError(pError, pParts->head.nLine, "The advisory's storm name \"%.*s\" is not a name.",
                        Shown(name, 30), name.p);
    /* the storm's year is its id's, which a storm that lasts into January keeps; an id of
       another year is not this advisory's */
    if (pParts->id.nLine) {
        id = IdOf(&pParts->id);
        if (Number(From(id, 4)) == nYear - 1)
            nYear--;
    }
    NameRow(name.p, name.cb, id.p, id.cb, nYear, szName);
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

/* The number a name in capitals spells, an east or central Pacific "-E" or "-C" after it; 0 for
   a name that is no number. */
static int SpelledNumber(TEXT name)
{
    char szNumber[NUMBER_CHARS];
    int n;

    if (name.cb > 2 && name.p[name.cb - 2] == '-' && IsCapital(LastChar(name)))
        name.cb -= 2;
    for (n = 1; n <= MAX_NUMBER; n++)
        if (SpellNumber(n, szNumber) && TextIs(name, szNumber))
            return n;
    return 0;
}

/* the storm's number in its season: its id's when the id is of this season, else its title's */
static int StormNumber(const PARTS* pParts, const WHEN* pIssue)
{
    TEXT id;
    int nYear;

    if (pParts->id.nLine) {
        id = IdOf(&pParts->id);
        nYear = Number(From(id, 4));
        if (nYear == pIssue->nYear || nYear == pIssue->nYear - 1)
            return Number(MakeText(id.p + 2, 2));
    }
    return SpelledNumber(pParts->title.name);
}

static void WriteRecord(const WHEN* pWhen, LPCSTR szLon, LPCSTR szLat, LPCSTR szStatus, int nKnots, int nMb,
                        LPSTR szRow)
{
    char szDate[40], szTime[20], szTail[TRACK_ROW_CHARS], szBuffer[TRACK_BUFFER_CHARS];
    int n;

    snprintf(szDate, sizeof szDate, "%04d%02d%02d", pWhen->nYear, pWhen->nMonth, pWhen->nDay);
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

/* The forecast/advisory's forecast, with its advisory's id, name, number, position and wind. */
static BOOL Forecast(const PARTS* pParts, const WHEN* pWhen, LPCSTR szLon, LPCSTR szLat, int nKnots, FORECAST* pf,
                     FILEERROR* pError)
{
    const TEXT name = pParts->title.name;

    if (!FinishForecast(&pParts->scan, pWhen->nYear, pWhen->nMonth, pWhen->nDay, pWhen->nHhmm, pf, pError))
        return FALSE;
    if (pParts->id.nLine)
        snprintf(pf->szId, sizeof pf->szId, "%.8s", pParts->id.s.p + pParts->id.s.cb - 8);
    snprintf(pf->szName, sizeof pf->szName, "%.*s", (int)name.cb, name.p);
    pf->nAdvisory = pParts->title.nNumber;
    pf->fLon = (float)atof(szLon);
    pf->fLat = (float)atof(szLat);
    pf->nWind = nKnots;
    return TRUE;
}

/* The position, its intensity and the name from the parts found; FALSE, having said why, when
   a part is missing or wrong. */
static BOOL ReadParts(const PARTS* pParts, ADVISORY* pAdvisory, FILEERROR* pError)
{
    char szLon[TRACK_FIELD_CHARS], szLat[TRACK_FIELD_CHARS];
    WHEN when, issue;
    int nKnots, nMb;
    BOOL bRead;

    if (!IssueDay(pParts, &issue, pError))
        return FALSE;
    when = issue;
    bRead = pParts->title.nProduct == PRODUCT_TCP ? TcpPosition(pParts, &when, szLon, szLat, pError)
                                                  : TcmPosition(pParts, &when, szLon, szLat, pError);
    if (!bRead || !Wind(pParts, &nKnots, pError) || !Pressure(pParts, &nMb, pError))
        return FALSE;
    /* a day before or after the issuance's can leave its years */
    if (when.nYear < TRACK_FIRST_YEAR || when.nYear > TRACK_LAST_YEAR)
        return SetError(pError, pParts->title.nProduct == PRODUCT_TCP ? pParts->summary.nLine : pParts->centre.nLine,
                        "The advisory's position falls on %d %s %d, outside the years %d to %d.", when.nDay,
                        MonthName(when.nMonth), when.nYear, TRACK_FIRST_YEAR, TRACK_LAST_YEAR);
    memset(pAdvisory, 0, sizeof(*pAdvisory));
    if (!StormName(pParts, &issue, pAdvisory->rows.szName, pError))
        return FALSE;
    WriteRecord(&when, szLon, szLat, pParts->title.szStatus, nKnots, nMb, pAdvisory->rows.szRecords[0]);
    pAdvisory->rows.nRecords = 1;
    pAdvisory->nNumber = StormNumber(pParts, &issue);
    if (pParts->title.nProduct == PRODUCT_TCM)
        return Forecast(pParts, &when, szLon, szLat, nKnots, &pAdvisory->rows.forecast, pError);
    return TRUE;
}

/* ---- the reader --------------------------------------------------------------------------- */

int KnotsFromMph(int nMph)
{
    int nKnots;

    /* NHC gives mph as its knots times 1.15078, to the nearest 5 */
    for (nKnots = 0; nKnots <= TRACK_MAX_WIND; nKnots += 5)
        if ((nKnots * 115078L + 250000L) / 500000L * 5 == nMph)
            return nKnots;
    /* a figure the table does not hold: the nearest 5 knots */
    return (int)((nMph * 100000L + 5 * 115078L / 2) / (5 * 115078L)) * 5;
}

BOOL LooksLikeAdvisory(const char* pBytes, long cbBytes)
{
    const long cbRead = cbBytes < ADVISORY_MAX_BYTES ? cbBytes : ADVISORY_MAX_BYTES;
    TITLE title;
    PART line;
    LINE cursor;

    if (pBytes == NULL || cbBytes <= 0)
        return FALSE;
    return FindTitle(achPlain, MakePlain(pBytes, cbRead, achPlain), &cursor, &line, &title);
}

BOOL ReadAdvisory(const char* pBytes, long cbBytes, ADVISORY* pAdvisory, FILEERROR* pError)
{
    static ADVISORY advisory;
    PARTS parts;
    PART line;
    LINE cursor;

    if (pBytes == NULL || cbBytes < 0)
        cbBytes = 0;
    if (cbBytes > ADVISORY_MAX_BYTES)
        return SetError(pError, 0, "This text is longer than %ld KiB, far longer than an NHC advisory.",
                        ADVISORY_MAX_BYTES / 1024);
    memset(&parts, 0, sizeof(parts));
    StartForecastScan(&parts.scan);
    if (!FindTitle(achPlain, cbBytes > 0 ? MakePlain(pBytes, cbBytes, achPlain) : 0, &cursor, &line, &parts.title))
        return SetError(pError, 0,
                        "This text is not an NHC advisory: it has no title line such as \"Tropical Storm Isaac "
                        "Advisory Number 16\".");
    parts.head = line;
    if (!parts.title.szStatus[0] || parts.title.name.cb == 0)
        return SetError(
            pError, line.nLine,
            "The advisory's title names no storm of a kind NHC advises on (Tropical Storm Isaac, Hurricane Ian...).");
    FindParts(cursor, line, &parts);
    if (!ReadParts(&parts, &advisory, pError))
        return FALSE;
    *pAdvisory = advisory;
    return TRUE;
}

/* "Nine 2012": the name before the year, in capitals; FALSE when the name does not end in a year
   of four digits after a blank. */
static BOOL NameBeforeYear(LPCSTR szName, TEXT year, char* szOut, int nOut)
{
    TEXT name = MakeText(szName, (long)strlen(szName));
    long i;

    while (name.cb > 0 && name.p[0] == ' ')
        name = From(name, 1);
    while (name.cb > 0 && LastChar(name) == ' ')
        name.cb--;
    if (!IsDigits(year, 4, 4) || name.cb <= year.cb + 1 ||
        memcmp(name.p + name.cb - year.cb, year.p, (size_t)year.cb) != 0 || name.p[name.cb - year.cb - 1] != ' ')
        return FALSE;
    name.cb -= year.cb + 1;
    if (name.cb >= nOut)
        return FALSE;
    /* the name in any case, as the same name is */
    for (i = 0; i < name.cb; i++)
        szOut[i] = Upper1252(name.p[i]);
    szOut[name.cb] = 0;
    return TRUE;
}

BOOL IsNumberName(LPCSTR szTrackName, LPCSTR szStormName, int nNumber)
{
    char szNumber[NUMBER_CHARS];
    char szSpelled[TRACK_NAME_CHARS];
    TEXT storm = MakeText(szStormName, (long)strlen(szStormName));
    long nBlank = FindLastText(storm, " ");

    if (!SpellNumber(nNumber, szNumber) ||
        !NameBeforeYear(szTrackName, From(storm, nBlank + 1), szSpelled, (int)sizeof(szSpelled)))
        return FALSE;
    return SpelledNumber(MakeText(szSpelled, (long)strlen(szSpelled))) == nNumber;
}
