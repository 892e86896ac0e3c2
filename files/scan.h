/*
 * scan.h -- what the best-track readers share: lines and comma-separated fields as views into
 * the file's bytes, coordinates turned into record text, and the storm's positions gathered
 * into the table's 99 rows. Nothing here allocates.
 */
#ifndef ZELK_FILES_SCAN_H
#define ZELK_FILES_SCAN_H

#include "files/stormfile.h"

#include <string_view>

namespace zelk::files {

/* The file's lines in order, without their line end (LF or CR LF), numbered from 1. */
class LineCursor {
public:
    explicit LineCursor(std::string_view text, std::size_t at = 0, int line = 0) : text_(text), at_(at), line_(line)
    {
    }
    bool next(std::string_view& line);
    /* the next line that is not blank; false at the end of the file */
    bool nextFilled(std::string_view& line);
    int line() const
    {
        return line_;
    }
    std::size_t offset() const
    {
        return start_;
    } /* where the last line given starts */

private:
    std::string_view text_;
    std::size_t at_;
    std::size_t start_ = 0;
    int line_;
};

inline bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

inline std::string_view Trim(std::string_view s)
{
    std::size_t nStart = 0, nEnd = s.size();
    while (nStart < nEnd && IsSpace(s[nStart]))
        nStart++;
    while (nEnd > nStart && IsSpace(s[nEnd - 1]))
        nEnd--;
    return s.substr(nStart, nEnd - nStart);
}

/* The comma-separated fields of a line, each without the blanks around it. Inline, since a
   reader spends most of its time here. */
class FieldCursor {
public:
    explicit FieldCursor(std::string_view line) : rest_(line)
    {
    }
    bool next(std::string_view& field)
    {
        if (done_)
            return false;
        /* fields are short: a plain loop beats a library search */
        std::size_t nComma = 0;
        while (nComma < rest_.size() && rest_[nComma] != ',')
            nComma++;
        field = Trim(rest_.substr(0, nComma));
        done_ = nComma == rest_.size();
        rest_.remove_prefix(done_ ? nComma : nComma + 1);
        return true;
    }

private:
    std::string_view rest_;
    bool done_ = false;
};
BOOL IsBlank(std::string_view s);
BOOL AllDigits(std::string_view s);
/* a zero byte would end the name row's text there: a name holding one is not text */
inline BOOL HasZeroByte(std::string_view s)
{
    return s.find('\0') != std::string_view::npos;
}
/* a whole field of digits into a number; false when it is empty, has other characters or is too big */
BOOL ParseCount(std::string_view s, uint32_t* pnValue);

/* YYYYMMDD with a month from 01 to 12 and a day from 01 to 31 */
BOOL IsDate(std::string_view s);
/* hhmm from 0000 to 2359 */
BOOL IsTime(std::string_view s);

/* A position ready for the table: record text, and whether it lies on the fixed map. */
struct Position {
    char szDate[9];
    char szTime[5];
    char szLon[TRACK_FIELD_CHARS];
    char szLat[TRACK_FIELD_CHARS];
    bool bOnMap;
};

BOOL OnMap(double fWest, double fNorth);
/* "28.0" and the letter: the text for the record (E and S negative) and its value there */
BOOL DegreesText(std::string_view sNumber, BOOL bNegative, LPSTR szOut, double* pfValue);

/* Gathers a storm's positions into the table's rows by the rule for more than 99: when the
   storm has too many, those off the map go first, then those after the 99th. */
class TrackBuilder {
public:
    TrackBuilder(StormTrack* track, int nPositions);
    void add(const Position& p);

private:
    StormTrack* track_;
    bool keepOffMap_;
};

/* "ANDREW" and 1992 give "Andrew 1992"; no name gives the id alone. */
void NameRow(std::string_view sName, std::string_view sId, int nYear, LPSTR szRow);

void SetError(FILEERROR* pError, int nLine, LPCSTR szFormat, ...);

}  // namespace zelk::files

#endif
