#include "platform/kernel/codepage.h"

#include <gtest/gtest.h>

namespace zelk::kernel {
namespace {

TEST(Codepage, Utf16To1252) {
    struct Case {
        std::u16string utf16;
        std::string cp1252;
    };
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

}  // namespace
}  // namespace zelk::kernel
