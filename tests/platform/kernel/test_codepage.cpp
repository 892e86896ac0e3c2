/*
 * Checks the conversions between Windows-1252, UTF-16 and UTF-8, through the kernel helpers and
 * through MultiByteToWideChar and WideCharToMultiByte. The helpers are held to fixed pairs and a
 * round trip; then the classic calls are compared with them byte by byte, with iconv as an
 * independent judge. The last two tests turn to broken UTF-8, surrogate pairs, too little room and
 * an unsupported code page. Error codes come from GetLastError, so each is read straight after the
 * call that failed.
 */
#include "platform/kernel/codepage.h"

#include "platform.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

namespace zelk::kernel {
namespace {

TEST(Codepage, Utf16To1252) {
    struct Case {
        std::u16string utf16;
        std::string cp1252;
    };
    // Lone surrogates are built from numeric units, since a universal character name in a literal
    // may not name a surrogate.
    const Case cases[] = {
        {u"Plain text 123", "Plain text 123"},
        {u"caf\u00e9 \u00b0 \u00ff", "caf\xE9 \xB0 \xFF"},
        {u"\u20ac \u201c\u201d \u0160 \u0178", "\x80 \x93\x94 \x8A \x9F"},
        {u"\u03a9\u4e2d", "??"},                      // no 8-bit forms
        {u"a\U0001F600b", "a?b"},                     // a surrogate pair is one character
        {std::u16string{u'a', 0xD800, u'b'}, "a?b"},  // lone high surrogate
        {std::u16string{0xDC00}, "?"},                // lone low surrogate
        {std::u16string{0xD800}, "?"},                // high surrogate at the end
        {u"\u0080\u0081", "?\x81"},                   // U+0080 is no character of the page; 0x81 keeps its C1 point
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toWindows1252(c.utf16), c.cp1252);
    }
}

TEST(Codepage, EveryByteRoundTrips) {
    std::string all;
    // Byte 0 is left out, so byte b stands at index b - 1; the lookups of 0x80 and 0x99 below
    // subtract one for that reason.
    for (int b = 1; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    std::u16string wide = fromWindows1252(all);
    ASSERT_EQ(wide.size(), all.size());
    EXPECT_EQ(wide[0x80 - 1], u'\u20ac');
    EXPECT_EQ(wide[0x99 - 1], u'\u2122');
    EXPECT_EQ(toWindows1252(wide), all);
}

TEST(Codepage, UpperCaseOfTheLettersOfThePage) {
    EXPECT_EQ(upperCase1252(u'a'), u'A');
    EXPECT_EQ(upperCase1252(u'z'), u'Z');
    EXPECT_EQ(upperCase1252(u'\u00e9'), u'\u00c9');
    EXPECT_EQ(upperCase1252(u'\u00ff'), u'\u0178');
    EXPECT_EQ(upperCase1252(u'\u0161'), u'\u0160');
    EXPECT_EQ(upperCase1252(u'\u00f7'), u'\u00f7');  // division sign, no letter
    EXPECT_EQ(upperCase1252(u'\u00df'), u'\u00df');  // sharp s has no single upper case
    EXPECT_EQ(upperCase1252(u'_'), u'_');
    EXPECT_EQ(upperCase1252(u'A'), u'A');
}

// Every byte through the classic calls and back, against glibc's own WINDOWS-1252 table; the five
// bytes it leaves undefined keep their C1 code points.
TEST(Codepage, EveryByteAgreesBothWaysAndWithTheSystemsTable) {
    // iconv_open takes the target encoding first and the source second.
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1252");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int defined = 0;
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const char byte = static_cast<char>(b);
        WCHAR wide = 0;
        // The length of 1 is explicit, so byte 0 is converted as a character and not taken for the
        // end of a text.
        ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, &byte, 1, &wide, 1), 1);
        EXPECT_EQ(wide, fromWindows1252(std::string(1, byte))[0]);
        char back = 0;
        // Starts as TRUE, so the check below holds only if the call itself clears it.
        BOOL used = TRUE;
        ASSERT_EQ(WideCharToMultiByte(1252, 0, &wide, 1, &back, 1, nullptr, &used), 1);
        EXPECT_EQ(back, byte);
        EXPECT_FALSE(used);

        char utf8[4] = {};
        const int n = WideCharToMultiByte(CP_UTF8, 0, &wide, 1, utf8, 4, nullptr, nullptr);
        char in[1] = {byte}, out[8] = {};
        // iconv moves both pointers and lowers both counts, so they are set afresh for each byte;
        // afterwards pOut marks the end of the output.
        char* pIn = in;
        char* pOut = out;
        std::size_t nIn = 1, nOut = sizeof out;
        if (iconv(cd, &pIn, &nIn, &pOut, &nOut) != static_cast<std::size_t>(-1)) {
            EXPECT_EQ(std::string(utf8, n), std::string(out, pOut)) << "the system's table";
            ++defined;
        } else {
            EXPECT_EQ(wide, b) << "an undefined byte keeps its C1 code point";
            // A call with null arguments puts the descriptor back in its initial state after the
            // failure, before the next byte uses it.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        WCHAR again = 0;
        ASSERT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, n, &again, 1), 1);
        EXPECT_EQ(again, wide);
        EXPECT_EQ(utf8FromWindows1252(std::string(1, byte)), std::string(utf8, n));
    }
    iconv_close(cd);
    // Guards the branch above: if iconv refused more bytes than the five undefined ones, the
    // comparison with its table would be skipped unnoticed.
    EXPECT_EQ(defined, 256 - 5);
}

TEST(Codepage, IllFormedUtf8FailsOrBecomesTheReplacementCharacter) {
    // In order: a continuation byte alone, overlong forms of two and three bytes, the surrogate
    // U+D800, a sequence cut short, U+110000 just past the last code point, a lead byte beyond the
    // range, and a stray 0xFF. The final b is written \x62 because a plain b would be read as part
    // of the hex escape.
    const char* const bad[] = {"\x80",     "\xC0\x80",         "\xC1\xBF",         "\xE0\x80\x80", "\xED\xA0\x80",
                               "\xE2\x82", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "a\xFF\x62"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        WCHAR wide[8];
        // Clears any earlier error, so the code checked below must come from this call.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide, 8), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
        const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, 8);
        // Must stop the test here, because n is the end of the range read from wide on the next
        // line.
        ASSERT_GT(n, 0);
        EXPECT_NE(std::u16string(wide, wide + n).find(u'\uFFFD'), std::u16string::npos);
    }
}

TEST(Codepage, PairsRoomAndTheDefaultCharacter) {
    // U+1F600 is a surrogate pair, one character: one default byte, four UTF-8 bytes
    const char emoji[] = "\xF0\x9F\x98\x80";
    WCHAR wide[4];
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, emoji, 4, wide, 4), 2);
    // 0x1F600 - 0x10000 is 0xF600; its upper ten bits, 0x3D, are added to 0xD800 and its lower
    // ten, 0x200, to 0xDC00.
    EXPECT_EQ(wide[0], 0xD83D);
    EXPECT_EQ(wide[1], 0xDE00);
    char bytes[8];
    BOOL used = FALSE;
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, 2, bytes, 8, "#", &used), 1);
    EXPECT_EQ(bytes[0], '#');
    EXPECT_TRUE(used);
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, 2, bytes, 8, nullptr, nullptr), 4);
    EXPECT_EQ(std::string(bytes, 4), emoji);
    // a lone surrogate has no UTF-8 form of its own
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, 1, bytes, 8, nullptr, nullptr), 3);
    EXPECT_EQ(std::string(bytes, 3), "\xEF\xBF\xBD");
    // 0 for the room: the size needed, nothing written; too little room fails
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "caf\xC3\xA9", -1, nullptr, 0), 5);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, 2, nullptr, 0, nullptr, nullptr), 4);
    // One byte less than the four the pair needs; the call fails and does not return a partial
    // count.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, 2, bytes, 3, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(MultiByteToWideChar(437, 0, "a", 1, wide, 4), 0) << "no other code page";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace zelk::kernel
