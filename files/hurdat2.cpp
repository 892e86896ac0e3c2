/*
 * hurdat2.cpp -- NHC's HURDAT2 best-track archive: for each storm a header line (id, name,
 * count, as in "AL122005,            KATRINA,     34,") and that many data lines
 * ("20050823, 1800,  , TD, 23.1N,  75.1W,  30, 1008, ..."). Editions differ in whether data
 * lines end with a comma; only the first six fields are read.
 */
#include "files/scan.h"

#include <cstdio>
#include <cstring>

using namespace zelk::files;

namespace {

struct Header {
    std::string_view sId;
    std::string_view sName;
    uint32_t nCount;
};

/* two letters for the basin, two digits for the number, four for the year: AL041992 */
bool IsStormId(std::string_view s)
{
    if (s.size() != 8)
        return false;
    for (int i = 0; i < 2; i++)
        if (s[i] < 'A' || s[i] > 'Z')
            return false;
    return AllDigits(s.substr(2));
}

int YearOf(std::string_view sId)
{
    return (sId[4] - '0') * 1000 + (sId[5] - '0') * 100 + (sId[6] - '0') * 10 + (sId[7] - '0');
}

/* A header has three fields, and a fourth only when it is the empty one after a last comma. */
bool SplitHeader(std::string_view sLine, Header* pHeader, std::string_view* pCount)
{
    FieldCursor fields(sLine);
    std::string_view f;
    int n = 0;
    while (fields.next(f)) {
        if (n == 0)
            pHeader->sId = f;
        else if (n == 1)
            pHeader->sName = f;
        else if (n == 2)
            *pCount = f;
        else if (n > 3 || !f.empty())
            return false;
        n++;
    }
    return n >= 3;
}

bool LooksLikeHeader(std::string_view sLine)
{
    /* a data line starts with its date: most lines are told by their first letter */
    const std::string_view sStart = Trim(sLine);
    if (sStart.empty() || sStart[0] < 'A' || sStart[0] > 'Z')
        return false;
    Header h;
    std::string_view sCount;
    return SplitHeader(sLine, &h, &sCount) && IsStormId(h.sId);
}

BOOL ParseHeader(std::string_view sLine, int nLine, Header* pHeader, FILEERROR* pError)
{
    std::string_view sCount;
    if (!SplitHeader(sLine, pHeader, &sCount) || !IsStormId(pHeader->sId)) {
        SetError(pError, nLine, "not a storm's header line (id, name, number of positions)");
        return FALSE;
    }
    if (HasZeroByte(pHeader->sName)) {
        SetError(pError, nLine, "the storm's name holds a zero byte, which text does not hold");
        return FALSE;
    }
    if (!ParseCount(sCount, &pHeader->nCount) || pHeader->nCount == 0) {
        SetError(pError, nLine, "the number of positions \"%.*s\" is not a count", (int)sCount.size(), sCount.data());
        return FALSE;
    }
    return TRUE;
}

/* "28.0N" or "94.8W": the number, then the hemisphere's letter */
BOOL ParseCoordinate(std::string_view sField, char cPlus, char cMinus, double fLimit, LPCSTR szWhat, int nLine,
                     LPSTR szOut, double* pfValue, FILEERROR* pError)
{
    if (sField.empty()) {
        SetError(pError, nLine, "the %s is missing", szWhat);
        return FALSE;
    }
    const char cLetter = sField.back();
    if (cLetter != cPlus && cLetter != cMinus) {
        SetError(pError, nLine, "the %s \"%.*s\" has no hemisphere letter %c or %c", szWhat, (int)sField.size(),
                 sField.data(), cPlus, cMinus);
        return FALSE;
    }
    if (!DegreesText(Trim(sField.substr(0, sField.size() - 1)), cLetter == cMinus, szOut, pfValue)) {
        SetError(pError, nLine, "the %s \"%.*s\" is not a number of degrees", szWhat, (int)sField.size(),
                 sField.data());
        return FALSE;
    }
    if (*pfValue > fLimit || *pfValue < -fLimit) {
        SetError(pError, nLine, "the %s \"%.*s\" is out of range", szWhat, (int)sField.size(), sField.data());
        return FALSE;
    }
    return TRUE;
}

BOOL ParseDataLine(std::string_view sLine, int nLine, Position* pPosition, FILEERROR* pError)
{
    /* date, time, record, status, latitude, longitude; the record and status are not used */
    std::string_view asField[6] = { {}, {}, {}, {}, {}, {} };
    FieldCursor fields(sLine);
    if (!fields.next(asField[0]) || !fields.next(asField[1]) || !fields.next(asField[2]) || !fields.next(asField[3]) ||
        !fields.next(asField[4]) || !fields.next(asField[5])) {
        SetError(pError, nLine, "a position needs a date, time, record, status, latitude and longitude");
        return FALSE;
    }
    if (!IsDate(asField[0])) {
        SetError(pError, nLine, "the date \"%.*s\" is not YYYYMMDD", (int)asField[0].size(), asField[0].data());
        return FALSE;
    }
    if (!IsTime(asField[1])) {
        SetError(pError, nLine, "the time \"%.*s\" is not hhmm", (int)asField[1].size(), asField[1].data());
        return FALSE;
    }
    double fNorth, fWest;
    if (!ParseCoordinate(asField[4], 'N', 'S', 90.0, "latitude", nLine, pPosition->szLat, &fNorth, pError) ||
        !ParseCoordinate(asField[5], 'W', 'E', 180.0, "longitude", nLine, pPosition->szLon, &fWest, pError))
        return FALSE;
    memcpy(pPosition->szDate, asField[0].data(), 8);
    pPosition->szDate[8] = 0;
    memcpy(pPosition->szTime, asField[1].data(), 4);
    pPosition->szTime[4] = 0;
    pPosition->bOnMap = OnMap(fWest, fNorth);
    return TRUE;
}

/*
 * Reads one storm from its header line on: the header, then exactly its count of data lines.
 * Each data line is handed to `visit`; the cursor is left after the storm's last line.
 */
template <typename Visit>
BOOL WalkStorm(LineCursor& lines, std::string_view sHeader, Header* pHeader, FILEERROR* pError, Visit visit)
{
    const int nHeaderLine = lines.line();
    if (!ParseHeader(sHeader, nHeaderLine, pHeader, pError))
        return FALSE;
    std::string_view sLine;
    for (uint32_t i = 0; i < pHeader->nCount; i++) {
        if (!lines.nextFilled(sLine)) {
            SetError(pError, nHeaderLine, "%.*s ends after %u of its %u positions", (int)pHeader->sId.size(),
                     pHeader->sId.data(), i, pHeader->nCount);
            return FALSE;
        }
        if (LooksLikeHeader(sLine)) {
            SetError(pError, lines.line(), "a new storm begins after %u of the %u positions of %.*s", i,
                     pHeader->nCount, (int)pHeader->sId.size(), pHeader->sId.data());
            return FALSE;
        }
        Position p;
        if (!ParseDataLine(sLine, lines.line(), &p, pError))
            return FALSE;
        visit(p);
    }
    return TRUE;
}

bool IsUnnamed(std::string_view sName)
{
    return sName.empty() || sName == "UNNAMED";
}

uint32_t DateNumber(LPCSTR szDate)
{
    uint32_t n = 0;
    for (int i = 0; i < 8; i++)
        n = n * 10 + static_cast<uint32_t>(szDate[i] - '0');
    return n;
}

}  // namespace

BOOL IndexHurdat2(std::string_view sText, std::vector<StormEntry>& storms, FILEERROR* pError)
{
    storms.clear();
    if (sText.size() > UINT32_MAX) {
        SetError(pError, 0, "the file is too large");
        return FALSE;
    }
    LineCursor lines(sText);
    std::string_view sLine;
    while (lines.nextFilled(sLine)) {
        StormEntry e{};
        e.nOffset = static_cast<uint32_t>(lines.offset());
        e.nLine = static_cast<uint32_t>(lines.line());
        if (!storms.empty() && !LooksLikeHeader(sLine)) {
            const StormEntry& last = storms.back();
            SetError(pError, lines.line(), "%.*s has more positions than its count of %u", (int)last.sId.size(),
                     last.sId.data(), last.nPositions);
            return FALSE;
        }
        Header h;
        bool bFirst = true;
        if (!WalkStorm(lines, sLine, &h, pError, [&](const Position& p) {
                if (bFirst)
                    e.nFirstDate = DateNumber(p.szDate);
                bFirst = false;
            }))
            return FALSE;
        e.sId = h.sId;
        e.sName = h.sName;
        e.nPositions = h.nCount;
        e.nYear = static_cast<uint16_t>(YearOf(h.sId));
        storms.push_back(e);
    }
    if (storms.empty()) {
        SetError(pError, 1, "the file holds no storm");
        return FALSE;
    }
    return TRUE;
}

BOOL ReadHurdat2Storm(std::string_view sText, const StormEntry& storm, StormTrack* pTrack, FILEERROR* pError)
{
    if (storm.nOffset >= sText.size()) {
        SetError(pError, static_cast<int>(storm.nLine), "the storm is not in the file");
        return FALSE;
    }
    int nOnMap = 0;
    Header h;
    std::string_view sLine;
    {
        /* first the positions are counted, to know whether any must be left out */
        LineCursor lines(sText, storm.nOffset, static_cast<int>(storm.nLine) - 1);
        lines.next(sLine);
        if (!WalkStorm(lines, sLine, &h, pError, [&](const Position& p) { nOnMap += p.bOnMap; }))
            return FALSE;
    }
    LineCursor lines(sText, storm.nOffset, static_cast<int>(storm.nLine) - 1);
    lines.next(sLine);
    TrackBuilder builder(pTrack, static_cast<int>(h.nCount));
    WalkStorm(lines, sLine, &h, pError, [&](const Position& p) { builder.add(p); });
    NameRow(IsUnnamed(h.sName) ? std::string_view{} : h.sName, h.sId, YearOf(h.sId), pTrack->rows.szName);
    return TRUE;
}

int FormatStormLine(const StormEntry& storm, LPSTR szLine, int nMax)
{
    const int n = snprintf(szLine, static_cast<std::size_t>(nMax), "%.*s  %.*s  %u  %u positions  from %08u",
                           (int)storm.sId.size(), storm.sId.data(), (int)storm.sName.size(), storm.sName.data(),
                           storm.nYear, storm.nPositions, storm.nFirstDate);
    return n < nMax ? n : nMax - 1;
}

namespace {

char Folded(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool ContainsFolded(std::string_view sHay, std::string_view sWord)
{
    if (sWord.size() > sHay.size())
        return false;
    for (std::size_t at = 0; at + sWord.size() <= sHay.size(); at++) {
        std::size_t i = 0;
        while (i < sWord.size() && Folded(sHay[at + i]) == Folded(sWord[i]))
            i++;
        if (i == sWord.size())
            return true;
    }
    return false;
}

}  // namespace

BOOL StormMatches(const StormEntry& storm, LPCSTR szFilter)
{
    char szYear[8];
    snprintf(szYear, sizeof szYear, "%u", storm.nYear);
    std::string_view sRest = szFilter ? szFilter : "";
    while (!sRest.empty()) {
        const std::size_t nStart = sRest.find_first_not_of(" \t");
        if (nStart == std::string_view::npos)
            break;
        sRest.remove_prefix(nStart);
        const std::size_t nEnd = sRest.find_first_of(" \t");
        const std::string_view sWord = sRest.substr(0, nEnd);
        if (!ContainsFolded(storm.sId, sWord) && !ContainsFolded(storm.sName, sWord) && !ContainsFolded(szYear, sWord))
            return FALSE;
        sRest.remove_prefix(sWord.size());
    }
    return TRUE;
}
