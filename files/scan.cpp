/*
 * scan.cpp -- lines, fields, coordinates and the gathering of positions, for both readers.
 */
#include "files/scan.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace zelk::files {

bool LineCursor::next(std::string_view& line)
{
    if (at_ >= text_.size())
        return false;
    start_ = at_;
    const std::size_t end = text_.find('\n', at_);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
    line = text_.substr(at_, stop - at_);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    at_ = end == std::string_view::npos ? text_.size() : end + 1;
    ++line_;
    return true;
}

bool LineCursor::nextFilled(std::string_view& line)
{
    while (next(line))
        if (!IsBlank(line))
            return true;
    return false;
}

BOOL IsBlank(std::string_view s)
{
    for (char c : s)
        if (!IsSpace(c) && c != '\r')
            return FALSE;
    return TRUE;
}

BOOL AllDigits(std::string_view s)
{
    if (s.empty())
        return FALSE;
    for (char c : s)
        if (c < '0' || c > '9')
            return FALSE;
    return TRUE;
}

BOOL ParseCount(std::string_view s, uint32_t* pnValue)
{
    if (!AllDigits(s))
        return FALSE;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), *pnValue);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

static int TwoDigits(std::string_view s, std::size_t at)
{
    return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

BOOL IsDate(std::string_view s)
{
    if (s.size() != 8 || !AllDigits(s))
        return FALSE;
    const int nMonth = TwoDigits(s, 4), nDay = TwoDigits(s, 6);
    return nMonth >= 1 && nMonth <= 12 && nDay >= 1 && nDay <= 31;
}

BOOL IsTime(std::string_view s)
{
    return s.size() == 4 && AllDigits(s) && TwoDigits(s, 0) < 24 && TwoDigits(s, 2) < 60;
}

BOOL OnMap(double fWest, double fNorth)
{
    return fWest >= MAP_EAST_EDGE && fWest <= MAP_WEST_EDGE && fNorth >= MAP_SOUTH_EDGE && fNorth <= MAP_NORTH_EDGE;
}

/* The whole degrees and the decimals, each all digits (one of them may be empty); false if not. */
static bool ParseParts(std::string_view sPart, uint32_t* pnValue)
{
    const auto r = std::from_chars(sPart.data(), sPart.data() + sPart.size(), *pnValue);
    return sPart.empty() || (r.ec == std::errc() && r.ptr == sPart.data() + sPart.size());
}

/* Digits with at most one point, copied as they are, so the record keeps the data's precision. */
BOOL DegreesText(std::string_view sNumber, BOOL bNegative, LPSTR szOut, double* pfValue)
{
    /* the sign and the number fit a record field of 10 characters */
    if (sNumber.empty() || sNumber.size() > TRACK_FIELD_CHARS - 2 || sNumber == ".")
        return FALSE;
    const std::size_t nPoint = sNumber.find('.');
    const std::string_view sWhole = sNumber.substr(0, nPoint);
    const std::string_view sDecimals =
        nPoint == std::string_view::npos ? std::string_view{} : sNumber.substr(nPoint + 1);
    uint32_t nWhole = 0, nDecimals = 0;
    if (!ParseParts(sWhole, &nWhole) || !ParseParts(sDecimals, &nDecimals))
        return FALSE;
    /* at most 8 digits each: exact in a double */
    static const double afScale[] = { 1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9 };
    *pfValue = nWhole + nDecimals / afScale[sDecimals.size()];
    /* zero has no sign */
    if (bNegative && *pfValue != 0) {
        *pfValue = -*pfValue;
        *szOut++ = '-';
    }
    memcpy(szOut, sNumber.data(), sNumber.size());
    szOut[sNumber.size()] = 0;
    return TRUE;
}

TrackBuilder::TrackBuilder(StormTrack* track, int nPositions)
    : track_(track), keepOffMap_(nPositions <= TRACK_RECORD_ROWS)
{
    memset(track_, 0, sizeof *track_);
    track_->nPositions = nPositions;
}

void TrackBuilder::add(const Position& p)
{
    if (!keepOffMap_ && !p.bOnMap) {
        track_->nOffMap++;
        return;
    }
    if (track_->rows.nRecords == TRACK_RECORD_ROWS) {
        track_->nPastLimit++;
        return;
    }
    char szBuffer[TRACK_BUFFER_CHARS];
    FormatRecord(szBuffer, p.szDate, p.szTime, p.szLon, p.szLat);
    memcpy(track_->rows.szRecords[track_->rows.nRecords++], szBuffer, strlen(szBuffer) + 1);
}

static char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
static char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
static bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void NameRow(std::string_view sName, std::string_view sId, int nYear, LPSTR szRow)
{
    /* the name is cut so that the year still fits the row */
    const std::size_t nRoom = TRACK_NAME_CHARS - 1 - 5;
    if (sName.empty()) {
        const std::size_t n = sId.size() < TRACK_NAME_CHARS - 1 ? sId.size() : TRACK_NAME_CHARS - 1;
        memcpy(szRow, sId.data(), n);
        szRow[n] = 0;
        return;
    }
    std::size_t n = 0;
    bool bWordStart = true;
    for (char c : sName.substr(0, nRoom)) {
        szRow[n++] = bWordStart ? Upper(c) : Lower(c);
        bWordStart = !IsLetter(c);
    }
    snprintf(szRow + n, TRACK_NAME_CHARS - n, " %d", nYear);
}

void SetError(FILEERROR* pError, int nLine, LPCSTR szFormat, ...)
{
    if (pError == nullptr)
        return;
    va_list args;
    va_start(args, szFormat);
    pError->nLine = nLine;
    const int n = vsnprintf(pError->szText, sizeof pError->szText - 1, szFormat, args);
    va_end(args);
    /* each message is a sentence: a capital letter first and a full stop at the end */
    pError->szText[0] = Upper(pError->szText[0]);
    const std::size_t nEnd = n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof pError->szText - 2);
    pError->szText[nEnd] = '.';
    pError->szText[nEnd + 1] = 0;
}

}  // namespace zelk::files
