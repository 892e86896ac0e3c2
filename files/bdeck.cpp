/*
 * bdeck.cpp -- ATCF b-decks: one storm's best track, comma-separated, one line per time and
 * wind-radii threshold ("AL, 12, 2005082522, 30, BEST,   0, 260N,  801W, ..."). The lines of
 * one time give one position; lines of other techniques (an a-deck's aids) are passed over.
 */
#include "files/scan.h"

#include <cstdio>
#include <cstring>

using namespace zelk::files;

namespace {

/* the fields read: basin, number, date and hour, minutes, technique, forecast hour, latitude,
   longitude, and the name, which short lines leave out */
constexpr int kFieldsNeeded = 8;
constexpr int kNameField = 27;

struct Deck {
    std::string_view sBasin, sNumber, sName;
    int nYear = 0;
};

struct Line {
    std::string_view asField[kNameField + 1];
    int nFields = 0;
};

bool IsUpperLetters(std::string_view s)
{
    for (char c : s)
        if (c < 'A' || c > 'Z')
            return false;
    return !s.empty();
}

bool IsAlnum(std::string_view s)
{
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return !s.empty();
}

void Split(std::string_view sLine, Line* pLine)
{
    FieldCursor fields(sLine);
    pLine->nFields = 0;
    std::string_view f;
    while (fields.next(f)) {
        if (pLine->nFields <= kNameField)
            pLine->asField[pLine->nFields] = f;
        pLine->nFields++;
    }
}

/* "231N" in tenths of a degree: "23.1", negative for the letter cMinus */
BOOL ParseTenths(std::string_view sField, char cPlus, char cMinus, double fLimit, LPCSTR szWhat, int nLine, LPSTR szOut,
                 double* pfValue, FILEERROR* pError)
{
    const int nSize = static_cast<int>(sField.size());
    if (sField.empty() || (sField.back() != cPlus && sField.back() != cMinus)) {
        SetError(pError, nLine, "the %s \"%.*s\" has no hemisphere letter %c or %c", szWhat, nSize, sField.data(),
                 cPlus, cMinus);
        return FALSE;
    }
    const std::string_view sDigits = sField.substr(0, sField.size() - 1);
    char szNumber[TRACK_FIELD_CHARS];
    if (!AllDigits(sDigits) || sDigits.size() > 5) {
        SetError(pError, nLine, "the %s \"%.*s\" is not in tenths of a degree", szWhat, nSize, sField.data());
        return FALSE;
    }
    /* "5" is half a degree: "0.5" */
    const std::size_t nWhole = sDigits.size() - 1;
    std::size_t n = 0;
    if (nWhole == 0)
        szNumber[n++] = '0';
    memcpy(szNumber + n, sDigits.data(), nWhole);
    n += nWhole;
    szNumber[n++] = '.';
    szNumber[n++] = sDigits.back();
    if (!DegreesText(std::string_view(szNumber, n), sField.back() == cMinus, szOut, pfValue) || *pfValue > fLimit ||
        *pfValue < -fLimit) {
        SetError(pError, nLine, "the %s \"%.*s\" is out of range", szWhat, nSize, sField.data());
        return FALSE;
    }
    return TRUE;
}

BOOL ParseTime(const Line& line, int nLine, Position* pPosition, FILEERROR* pError)
{
    const std::string_view sDtg = line.asField[2], sMinutes = line.asField[3];
    if (sDtg.size() == 8 && AllDigits(sDtg)) {
        SetError(pError, nLine, "the date \"%.*s\" has a two-digit year", (int)sDtg.size(), sDtg.data());
        return FALSE;
    }
    if (sDtg.size() != 10 || !IsDate(sDtg.substr(0, 8)) || (sDtg[8] - '0') * 10 + (sDtg[9] - '0') > 23 ||
        !AllDigits(sDtg.substr(8))) {
        SetError(pError, nLine, "the date and hour \"%.*s\" is not YYYYMMDDHH", (int)sDtg.size(), sDtg.data());
        return FALSE;
    }
    uint32_t nMinutes = 0;
    if (!sMinutes.empty() && (sMinutes.size() > 2 || !ParseCount(sMinutes, &nMinutes) || nMinutes > 59)) {
        SetError(pError, nLine, "the minutes \"%.*s\" are not 0 to 59", (int)sMinutes.size(), sMinutes.data());
        return FALSE;
    }
    memcpy(pPosition->szDate, sDtg.data(), 8);
    pPosition->szDate[8] = 0;
    pPosition->szTime[0] = sDtg[8];
    pPosition->szTime[1] = sDtg[9];
    pPosition->szTime[2] = static_cast<char>('0' + nMinutes / 10);
    pPosition->szTime[3] = static_cast<char>('0' + nMinutes % 10);
    pPosition->szTime[4] = 0;
    return TRUE;
}

/* A southern hemisphere season runs from July to June and is named after the year it ends in. */
int SeasonYear(std::string_view sBasin, LPCSTR szDate)
{
    const int nYear = (szDate[0] - '0') * 1000 + (szDate[1] - '0') * 100 + (szDate[2] - '0') * 10 + (szDate[3] - '0');
    const int nMonth = (szDate[4] - '0') * 10 + (szDate[5] - '0');
    return sBasin == "SH" && nMonth >= 7 ? nYear + 1 : nYear;
}

BOOL IsBestTrack(const Line& line)
{
    return line.asField[4] == "BEST" && (line.asField[5] == "0" || line.asField[5] == "00" || line.asField[5] == "000");
}

/* Every best-track line is checked; each new time is handed to `visit` as one position. */
template <typename Visit>
BOOL WalkDeck(std::string_view sText, Deck* pDeck, FILEERROR* pError, Visit visit)
{
    LineCursor lines(sText);
    std::string_view sLine;
    char szLastTime[13] = "";
    Line line;
    bool bAny = false;
    while (lines.nextFilled(sLine)) {
        const int nLine = lines.line();
        Split(sLine, &line);
        if (line.nFields < kFieldsNeeded || !IsUpperLetters(line.asField[0]) || line.asField[0].size() != 2 ||
            !IsAlnum(line.asField[1]) || line.asField[1].size() != 2) {
            SetError(pError, nLine,
                     "not a b-deck line (basin, number, date, minutes, technique, hour, latitude, "
                     "longitude...)");
            return FALSE;
        }
        if (!IsBestTrack(line))
            continue;
        Position p;
        double fNorth, fWest;
        if (!ParseTime(line, nLine, &p, pError) ||
            !ParseTenths(line.asField[6], 'N', 'S', 90.0, "latitude", nLine, p.szLat, &fNorth, pError) ||
            !ParseTenths(line.asField[7], 'W', 'E', 180.0, "longitude", nLine, p.szLon, &fWest, pError))
            return FALSE;
        if (!bAny) {
            pDeck->sBasin = line.asField[0];
            pDeck->sNumber = line.asField[1];
            pDeck->nYear = SeasonYear(pDeck->sBasin, p.szDate);
        } else if (line.asField[0] != pDeck->sBasin || line.asField[1] != pDeck->sNumber) {
            SetError(pError, nLine, "storm %.*s %.*s in the b-deck of storm %.*s %.*s", (int)line.asField[0].size(),
                     line.asField[0].data(), (int)line.asField[1].size(), line.asField[1].data(),
                     (int)pDeck->sBasin.size(), pDeck->sBasin.data(), (int)pDeck->sNumber.size(),
                     pDeck->sNumber.data());
            return FALSE;
        }
        if (line.nFields > kNameField && HasZeroByte(line.asField[kNameField])) {
            SetError(pError, nLine, "the storm's name holds a zero byte, which text does not hold");
            return FALSE;
        }
        /* the name changes as the storm grows (INVEST, NINE, IKE): the last one is its name */
        if (line.nFields > kNameField && !line.asField[kNameField].empty())
            pDeck->sName = line.asField[kNameField];
        /* one line for each wind threshold of the same time: one position */
        char szTime[13];
        memcpy(szTime, p.szDate, 8);
        memcpy(szTime + 8, p.szTime, 5);
        if (bAny && strcmp(szTime, szLastTime) == 0)
            continue;
        memcpy(szLastTime, szTime, sizeof szTime);
        p.bOnMap = OnMap(fWest, fNorth);
        bAny = true;
        visit(p);
    }
    if (!bAny) {
        SetError(pError, lines.line(), "the file holds no best-track position");
        return FALSE;
    }
    return TRUE;
}

}  // namespace

BOOL ReadBDeck(std::string_view sText, StormTrack* pTrack, FILEERROR* pError)
{
    Deck deck;
    int nPositions = 0;
    if (!WalkDeck(sText, &deck, pError, [&](const Position&) { nPositions++; }))
        return FALSE;
    TrackBuilder builder(pTrack, nPositions);
    WalkDeck(sText, &deck, pError, [&](const Position& p) { builder.add(p); });
    char szId[16];
    const int nId = snprintf(szId, sizeof szId, "%.2s%.2s%04d", deck.sBasin.data(), deck.sNumber.data(), deck.nYear);
    NameRow(deck.sName, std::string_view(szId, static_cast<std::size_t>(nId)), deck.nYear, pTrack->rows.szName);
    return TRUE;
}
