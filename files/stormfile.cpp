/*
 * stormfile.cpp -- which kind of file a text is, and a storm put into the track table.
 */
#include "files/scan.h"
#include "files/trackfile.h"

#include <cstring>

using namespace zelk::files;

namespace {

/* "AL122005,            KATRINA,     34," */
bool IsHurdat2Header(std::string_view sLine)
{
    FieldCursor fields(sLine);
    std::string_view sId, sName, sCount, sRest;
    uint32_t nCount;
    if (!fields.next(sId) || !fields.next(sName) || !fields.next(sCount) || !ParseCount(sCount, &nCount))
        return false;
    // After the count, at most one more field may follow, and it must be empty, as after a
    // trailing comma; a line with more data than that is no header.
    if (fields.next(sRest) && (!sRest.empty() || fields.next(sRest)))
        return false;
    // The id is two capital letters and six digits, as in AL122005. The length is tested first, so
    // the indexing and the substr stay inside the text.
    return sId.size() == 8 && sId[0] >= 'A' && sId[0] <= 'Z' && sId[1] >= 'A' && sId[1] <= 'Z' &&
           AllDigits(sId.substr(2));
}

/* "AL, 12, 2005082318,   , BEST,   0, 231N,  751W, ..." */
bool IsBDeckLine(std::string_view sLine)
{
    FieldCursor fields(sLine);
    std::string_view asField[8];
    // A line of fewer than eight fields is refused; the eighth only has to be there, its text is
    // not examined.
    for (std::string_view& f : asField)
        if (!fields.next(f))
            return false;
    const std::string_view sBasin = asField[0], sDtg = asField[2], sLat = asField[6];
    // The time may be 8 or 10 digits, so both 20050823 and 2005082318 pass, and the latitude must
    // end in its hemisphere letter, as 231N does.
    return sBasin.size() == 2 && sBasin[0] >= 'A' && sBasin[0] <= 'Z' && sBasin[1] >= 'A' && sBasin[1] <= 'Z' &&
           AllDigits(sDtg) && (sDtg.size() == 8 || sDtg.size() == 10) && !sLat.empty() &&
           (sLat.back() == 'N' || sLat.back() == 'S');
}

}  // namespace

int SniffStormFile(std::string_view sText)
{
    const std::string_view sMagic = TRACKFILE_MAGIC;
    const std::string_view sBom = "\xEF\xBB\xBF";
    const std::string_view sStart = sText.substr(0, sBom.size()) == sBom ? sText.substr(sBom.size()) : sText;
    // The magic stops before the version number, so a track file of any version is told as one
    // here.
    if (sStart.substr(0, sMagic.size()) == sMagic)
        return FILE_TRACK;
    LineCursor lines(sText);
    std::string_view sLine;
    if (!lines.nextFilled(sLine))
        return FILE_UNKNOWN;
    if (IsHurdat2Header(sLine))
        return FILE_HURDAT2;
    if (IsBDeckLine(sLine))
        return FILE_BDECK;
    return FILE_UNKNOWN;
}
