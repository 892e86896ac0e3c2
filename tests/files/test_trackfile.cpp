// The track file: what the writer makes, what the reader gives back, and every fault it refuses.
#include "files/trackfile.h"
#include "files/utf8.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The counter doubles as the index of the next row, so nRecords ends as the number of records
// given. Nothing here checks it against the table, so callers pass at most TRACK_RECORD_ROWS
// records. A name or record too long for its array is cut by snprintf.
STORMROWS Rows(const std::string& name, const std::vector<std::string>& records) {
    // Zeroed first: nRecords must start at 0 for the loop below, and a table without keys or a
    // forecast is what the writer turns into version 1.
    STORMROWS rows{};
    std::snprintf(rows.szName, sizeof(rows.szName), "%s", name.c_str());
    for (const std::string& r : records)
        std::snprintf(rows.szRecords[rows.nRecords++], TRACK_ROW_CHARS, "%s", r.c_str());
    return rows;
}

// Gives the file's bytes, or an empty string after a recorded failure. The check is an EXPECT
// because gtest's ASSERT macros return without a value and can't be used in a function that
// returns one.
std::string Write(const STORMROWS& rows) {
    std::string out(TRACKFILE_MAX_WRITE, '\0');
    FILEERROR err{};
    const long n = WriteTrackFile(&rows, out.data(), static_cast<long>(out.size()), &err);
    EXPECT_GE(n, 0) << err.szText;
    // A failed write returns -1, which as a size_t would be a huge length and make resize throw,
    // so it becomes 0 here.
    out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return out;
}

struct Read {
    bool ok;
    STORMROWS rows;
    FILEERROR error;
};

// Zeroed before the call, so a test can print the error's line and text whatever the reader filled
// in. Tests check ok before they rely on rows.
Read ReadBytes(const std::string& bytes) {
    Read r{};
    r.ok = ReadTrackFile(bytes.data(), static_cast<long>(bytes.size()), &r.rows, &r.error);
    return r;
}

// Opened as binary so that no line end is translated, since the fixture is compared byte for byte.
// A file that can't be opened gives an empty string, which the caller must check for. Without the
// environment variable the path starts at the working directory.
std::string Fixture(const char* name) {
    const char* dir = std::getenv("ZELK_SOURCE_DIR");
    std::ifstream in(std::string(dir ? dir : ".") + "/tests/files/data/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TrackFile, WritesTheCommittedFixtureByteForByte) {
    // "Andr\xE9" is the table's Windows-1252 text for the name; the file holds it as UTF-8.
    const STORMROWS rows = Rows("Andr\xE9", {"19930620 07:00 79.20 14.07", "19930620 13:00 80.01 17.29", "   "});
    const std::string fixture = Fixture("andrew.trk");
    ASSERT_FALSE(fixture.empty());
    EXPECT_EQ(Write(rows), fixture);

    const Read back = ReadBytes(fixture);
    ASSERT_TRUE(back.ok) << back.error.nLine << ": " << back.error.szText;
    EXPECT_STREQ(back.rows.szName, "Andr\xE9");
    ASSERT_EQ(back.rows.nRecords, 3);
    EXPECT_STREQ(back.rows.szRecords[0], "19930620 07:00 79.20 14.07");
    EXPECT_STREQ(back.rows.szRecords[2], "   ");
}

// Every byte but the line breaks comes back as it went in: the whole code page, full rows,
// 99 records, an empty name.
TEST(TrackFile, EveryTableComesBackExactly) {
    // Byte 0 is left out because it would end the C string. With the two line breaks gone too, 253
    // bytes remain.
    std::string all1252;
    for (int b = 1; b < 256; ++b)
        if (b != '\n' && b != '\r') all1252 += static_cast<char>(b);
    std::vector<std::string> records;
    // 253 bytes in steps of 60 give five records, the last of 13 bytes. The loop after it adds 94
    // more to fill the table's 99, each of 60 bytes that take three bytes apiece in UTF-8, so the
    // writer's largest buffer is tried with long lines.
    for (std::size_t at = 0; at < all1252.size(); at += 60) records.push_back(all1252.substr(at, 60));
    while (records.size() < TRACK_RECORD_ROWS) records.push_back(std::string(60, '\x80'));

    // The second case holds a row of blanks, which is a record, while a line with nothing on it is
    // refused. The last name is made of the five bytes to which Windows-1252 assigns no character;
    // they must survive the way through UTF-8 as well.
    const STORMROWS cases[] = {
        Rows("", {}),
        Rows("", {"   "}),
        Rows(std::string(20, '\xFF'), records),
        Rows("\x81\x8D\x8F\x90\x9D", {"\x80\x9F \xA0\xC0 \t"}),
    };
    for (const STORMROWS& rows : cases) {
        const Read back = ReadBytes(Write(rows));
        ASSERT_TRUE(back.ok) << back.error.nLine << ": " << back.error.szText;
        EXPECT_STREQ(back.rows.szName, rows.szName);
        // An ASSERT, because the loop below indexes both tables by this count.
        ASSERT_EQ(back.rows.nRecords, rows.nRecords);
        for (int i = 0; i < rows.nRecords; ++i) EXPECT_STREQ(back.rows.szRecords[i], rows.szRecords[i]) << i;
    }
}

TEST(TrackFile, TheReaderTakesAByteOrderMarkAndCarriageReturnLineFeeds) {
    // A hex escape runs on for as long as hex digits follow. Z is not one, so the mark's last byte
    // ends where it should and the literal needs no split.
    const Read r = ReadBytes("\xEF\xBB\xBFZELKMAP track 1\r\nAndrew\r\n19930620 07:00 79.20 14.07\r\n");
    ASSERT_TRUE(r.ok) << r.error.szText;
    EXPECT_STREQ(r.rows.szName, "Andrew");
    EXPECT_STREQ(r.rows.szRecords[0], "19930620 07:00 79.20 14.07");
}

TEST(TrackFile, TheWriterRefusesALineBreakAndASmallBuffer) {
    STORMROWS rows = Rows("Andrew", {"a", "b\nc"});
    std::string out(TRACKFILE_MAX_WRITE, '\0');
    FILEERROR err{};
    EXPECT_EQ(WriteTrackFile(&rows, out.data(), static_cast<long>(out.size()), &err), -1);
    EXPECT_EQ(err.nLine, 4);
    EXPECT_NE(std::string(err.szText).find("line break"), std::string::npos) << err.szText;

    rows = Rows("Andrew\r", {});
    EXPECT_EQ(WriteTrackFile(&rows, out.data(), static_cast<long>(out.size()), &err), -1);
    EXPECT_EQ(err.nLine, 2);

    // The whole file is 16 bytes for the first line, 7 for the name and 27 for the record, 50 in
    // all. A size of 20 ends within the name line, 49 lacks only the last line feed, and 50 is
    // enough because no terminating zero is counted.
    rows = Rows("Andrew", {"19930620 07:00 79.20 14.07"});
    EXPECT_EQ(WriteTrackFile(&rows, out.data(), 20, &err), -1);
    EXPECT_EQ(WriteTrackFile(&rows, out.data(), 49, &err), -1) << "one byte short of the whole file";
    EXPECT_EQ(WriteTrackFile(&rows, out.data(), 50, &err), 50);
}

TEST(TrackFile, EachFaultIsNamedWithItsLine) {
    const std::string head = "ZELKMAP track 1\nAndrew\n";
    const std::string v2 = "ZELKMAP track 2\nAndrew\n";
    std::string nineKeys;
    for (int i = 0; i < 9; ++i) nineKeys += "key" + std::to_string(i) + ": v\n";
    std::string full = head;
    for (int i = 0; i < TRACK_RECORD_ROWS; ++i) full += "19930620 07:00 79.20 14.07\n";
    // Bytes are a std::string so that a case can hold zeros, given with an explicit length. Some
    // literals are split because a letter such as E or c would otherwise be read as part of the
    // hex escape before it. Limits count characters of the table's text, not bytes: the euro sign
    // and 60 digits are 63 bytes but 61 characters.
    const struct {
        const char* what;
        std::string bytes;
        // Where the file stops after a complete line, this is the line that should have come next:
        // a first line alone gives 2.
        long line;
        // Only a part of the message, so its wording can change around these words.
        const char* words;
    } cases[] = {
        {"empty", "", 1, "empty"},
        {"another format", "<?xml version=\"1.0\"?>\n", 1, "not a ZELKMAP track file"},
        {"binary",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0",
                     9),
         1, "not a ZELKMAP track file"},
        {"no version", "ZELKMAP track \nA\n", 1, "not a ZELKMAP track file"},
        {"a later version", "ZELKMAP track 3\nA\n", 1, "versions 1 and 2"},
        {"version 2 cut before its empty line", "ZELKMAP track 2\nA\nsource: NHC\n", 4, "empty line after the keys"},
        {"version 2 with no empty line", "ZELKMAP track 2\nA\n19930620 07:00 79.20 14.07\n", 3, "key: value"},
        {"a key without its blank", v2 + "source:NHC\n\n", 3, "key: value"},
        {"a key without a value", v2 + "source: \n\n", 3, "key: value"},
        {"a key in capitals", v2 + "Source: NHC\n\n", 3, "lower-case"},
        {"a key of 16", v2 + std::string(16, 'k') + ": v\n\n", 3, "1 to 15"},
        {"a key from a digit", v2 + "1st: v\n\n", 3, "from a letter"},
        {"a key twice", v2 + "source: a\nnote: b\nsource: c\n\n", 5, "\"source\" is given twice"},
        {"nine keys", v2 + nineKeys, 11, "more than 8 keys"},
        {"a value of 512", v2 + "note: " + std::string(512, 'v') + "\n\n", 3, "longer than 511"},
        {"a value not UTF-8", v2 + "note: \xE9\n\n", 3, "not UTF-8"},
        {"a key line cut", v2 + "source: NHC", 3, "cut short"},
        {"a block after the positions that is no forecast", v2 + "\nrecord\n\nforecast\n", 6, "forecast's advisory"},
        {"a forecast cut short", v2 + "\nrecord\n\nforecast: AL132023 23 2023-09-11T03:00Z +3\nname: LEE\n", 7,
         "ends before the advisory's position"},
        {"only the first line", "ZELKMAP track 1\n", 2, "ends before the storm name"},
        {"first line cut", "ZELKMAP track 1", 1, "cut short"},
        {"name cut", "ZELKMAP track 1\nAndr", 2, "cut short"},
        {"record cut", head + "19930620 07:00 79.2", 3, "cut short"},
        {"100 records", full + "19930620 07:00 79.20 14.07\n", 102, "more than 99"},
        {"name of 21", "ZELKMAP track 1\n" + std::string(21, 'N') + "\n", 2, "longer than 20"},
        {"record of 61", head + std::string(61, '1') + "\n", 3, "longer than 60"},
        {"record of 61 wide", head + "\xE2\x82\xAC" + std::string(60, '1') + "\n", 3, "longer than 60"},
        {"empty record line", head + "a\n\nb\n", 4, "empty"},
        {"stray byte",
         head + "a\nb\xFF"
                "c\n",
         4, "not UTF-8"},
        {"Latin-1 not UTF-8", "ZELKMAP track 1\nAndr\xE9\n", 2, "not UTF-8"},
        {"overlong", head + "\xC0\xAF\n", 3, "not UTF-8"},
        {"surrogate", head + "\xED\xA0\x80\n", 3, "not UTF-8"},
        {"cut sequence", head + "\xE2\x82\n", 3, "not UTF-8"},
        {"beyond Unicode", head + "\xF4\x90\x80\x80\n", 3, "not UTF-8"},
        {"CJK", head + "\xE5\x8F\xB0\n", 3, "U+53F0"},
        {"emoji", "ZELKMAP track 1\n\xF0\x9F\x8C\x80\n", 2, "U+1F300"},
        {"zero byte", head + std::string("a\0b\n", 4), 3, "zero byte"},
        {"lone carriage return", head + "a\rb\n", 3, "carriage return"},
    };
    // EXPECT rather than ASSERT, so one failing case doesn't hide those after it; what names the
    // case in the output.
    for (const auto& c : cases) {
        const Read r = ReadBytes(c.bytes);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error.nLine, c.line) << c.what << ": " << r.error.szText;
        EXPECT_NE(std::string(r.error.szText).find(c.words), std::string::npos) << c.what << ": " << r.error.szText;
    }
    // Shows that the case of 100 records fails for its last line alone.
    EXPECT_TRUE(ReadBytes(full).ok) << "99 records are a full table";
}

// A track with keys is version 2: the keys after the name, an empty line, then the positions;
// what is read is what was written, and an empty line that ends the file is no later block.
TEST(TrackFile, KeysMakeVersionTwoAndComeBackAsWritten) {
    STORMROWS rows = Rows("Ivan 2004", {"20040902 1800 -27.6 9.7 TD 30 1009"});
    ASSERT_TRUE(SetRowsKey(&rows, TRACKKEY_SOURCE, SOURCE_HURDAT2));
    ASSERT_TRUE(SetRowsKey(&rows, "original", "/home/ana/Caf\xE9/ivan.trk"));
    const std::string v2 =
        "ZELKMAP track 2\nIvan 2004\nsource: NHC HURDAT2 best track\noriginal: /home/ana/Caf\xC3\xA9/ivan.trk\n\n"
        "20040902 1800 -27.6 9.7 TD 30 1009\n";
    EXPECT_EQ(Write(rows), v2);

    // The exact file, the same with an extra empty line at its end, and a version 2 file with
    // neither keys nor positions.
    for (const std::string& bytes : {v2, v2 + "\n", std::string("ZELKMAP track 2\nIvan 2004\n\n")}) {
        const Read back = ReadBytes(bytes);
        ASSERT_TRUE(back.ok) << back.error.nLine << ": " << back.error.szText;
        EXPECT_STREQ(back.rows.szName, "Ivan 2004");
        // Only the third input is shorter than v2. It has no key to keep, so writing it again
        // gives version 1 and not the bytes that were read.
        if (bytes.size() < v2.size()) {
            EXPECT_EQ(back.rows.nKeys, 0);
            EXPECT_EQ(back.rows.nRecords, 0);
            EXPECT_EQ(Write(back.rows), "ZELKMAP track 1\nIvan 2004\n") << "no key: version 1";
            continue;
        }
        EXPECT_STREQ(RowsKey(&back.rows, "source"), "NHC HURDAT2 best track");
        EXPECT_STREQ(RowsKey(&back.rows, "original"), "/home/ana/Caf\xE9/ivan.trk");
        // The start of a key's name is not a match.
        EXPECT_EQ(RowsKey(&back.rows, "sourc"), nullptr);
        // Holds for the second input too: its extra empty line is not written back.
        EXPECT_EQ(Write(back.rows), v2);
    }

    // the key's value holds a line break: refused on the key's line
    ASSERT_TRUE(SetRowsKey(&rows, "original", "a\nb"));
    std::string out(TRACKFILE_MAX_WRITE, '\0');
    FILEERROR err{};
    EXPECT_EQ(WriteTrackFile(&rows, out.data(), static_cast<long>(out.size()), &err), -1);
    // Setting original again keeps its place after source, so its line is still 4. SetRowsKey
    // accepts the line break; it is the writer that refuses it.
    EXPECT_EQ(err.nLine, 4);
    EXPECT_NE(std::string(err.szText).find("line break"), std::string::npos) << err.szText;
}

// A forecast makes version 2 even without a key, after the positions and an empty line, and
// comes back as it was written.
TEST(TrackFile, AForecastFollowsThePositionsAndComesBack) {
    const std::string block =
        "forecast: AL132023 23 2023-09-11T03:00Z +3\nname: LEE\ncentre: 62.2 22.6 105\nradii: 34 150 140 100 140\n"
        "point: +12 2023-09-11T12:00Z 63.1 23.1 115\n";
    const std::string file = "ZELKMAP track 2\nLee 2023\n\n20230911 0300 62.2 22.6 HU 105 950\n\n" + block;
    const Read r = ReadBytes(file);
    ASSERT_TRUE(r.ok) << r.error.nLine << ": " << r.error.szText;
    EXPECT_EQ(r.rows.nRecords, 1);
    EXPECT_TRUE(r.rows.forecast.bHeld);
    EXPECT_EQ(r.rows.forecast.nPoints, 1);
    EXPECT_EQ(Write(r.rows), file);
    const Read bad = ReadBytes(file + "point: +24 2023-09-11T12:00Z 64.4 23.6 120\n");
    EXPECT_FALSE(bad.ok) << "a point not after the one before";
    EXPECT_EQ(bad.error.nLine, 11);
}

TEST(TrackFile, AKeyIsSetReplacedAndTakenAwayAndABadOneChangesNothing) {
    STORMROWS rows{};
    EXPECT_TRUE(SetRowsKey(&rows, "source", "NHC ATCF b-deck"));
    EXPECT_TRUE(SetRowsKey(&rows, "note", "first"));
    // Replaces the value of a key already there, so the count stays at 2.
    EXPECT_TRUE(SetRowsKey(&rows, "source", "NHC advisories"));
    EXPECT_EQ(rows.nKeys, 2);
    EXPECT_STREQ(RowsKey(&rows, "source"), "NHC advisories");
    // An empty value takes the key away. A null value for a key that isn't there also succeeds and
    // changes nothing, which leaves note alone.
    EXPECT_TRUE(SetRowsKey(&rows, "source", ""));
    EXPECT_TRUE(SetRowsKey(&rows, "absent", nullptr));
    EXPECT_EQ(rows.nKeys, 1);
    EXPECT_EQ(RowsKey(&rows, "source"), nullptr);
    EXPECT_STREQ(RowsKey(&rows, "note"), "first");

    // In turn: no name, a capital, a digit first, a blank, a colon, and 16 letters where 15 are
    // allowed.
    for (const char* bad : {"", "Source", "9a", "a b", "a:b", "abcdefghijklmnop"})
        EXPECT_FALSE(SetRowsKey(&rows, bad, "v")) << bad;
    EXPECT_FALSE(SetRowsKey(&rows, "note", std::string(ROWS_VALUE_CHARS, 'v').c_str()));
    // Starts from the one key left, so it fills the table only if the refused calls above added
    // nothing.
    for (int i = rows.nKeys; i < ROWS_KEYS; ++i) EXPECT_TRUE(SetRowsKey(&rows, ("k" + std::to_string(i)).c_str(), "v"));
    EXPECT_FALSE(SetRowsKey(&rows, "ninth", "v"));
    EXPECT_TRUE(SetRowsKey(&rows, "note", "second")) << "a key there already is replaced when all are taken";
    EXPECT_EQ(rows.nKeys, ROWS_KEYS);
    EXPECT_STREQ(RowsKey(&rows, "note"), "second");
}

TEST(TrackFile, TheReaderRefusesMoreThanTheLimitWithoutLookingAtIt) {
    STORMROWS rows{};
    FILEERROR err{};
    // The bytes are never touched: a null pointer with a size above the limit is refused as is.
    EXPECT_FALSE(ReadTrackFile(nullptr, FILE_MAX_BYTES + 1, &rows, &err));
    EXPECT_EQ(err.nLine, 0);
    EXPECT_NE(std::string(err.szText).find("64 MiB"), std::string::npos) << err.szText;
}

TEST(Utf8, EachWindows1252ByteHasOneFormAndBack) {
    // Includes 0 and the bytes without an assigned character, so the conversion has to be
    // reversible for the whole range.
    for (int b = 0; b < 256; ++b) {
        char utf8[3];
        const int n = Utf8From1252(static_cast<char>(b), utf8);
        char back = 0;
        long code = 0;
        // The return value is the number of bytes taken, which must be all that the other
        // direction wrote.
        ASSERT_EQ(Utf8To1252(utf8, utf8 + n, &back, &code), n) << b;
        // Where char is signed, a byte from 128 up would compare as negative without the cast.
        EXPECT_EQ(static_cast<unsigned char>(back), b);
    }
    char euro[3];
    ASSERT_EQ(Utf8From1252('\x80', euro), 3);
    // The length is given because no terminating zero follows the three bytes.
    EXPECT_EQ(std::string(euro, 3), "\xE2\x82\xAC");
}

}  // namespace
