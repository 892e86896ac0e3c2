// Accelerator tables and help files: read from what windres writes, and refused when cut short.
#include "platform/kernel/accelerators.h"
#include "platform/kernel/helpfile.h"
#include "tests/platform/kernel/fixture.h"

#include <gtest/gtest.h>

namespace zelk::kernel {
namespace {

using test::Buffer;

// Both overloads give a view and copy nothing, so the buffer or string must outlive everything
// read through the result.
Bytes bytesOf(const Buffer& b) { return {b.data(), b.size()}; }
Bytes bytesOf(const std::string& s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

TEST(Accelerators, EveryKindOfEntryReadsAsWindresWritesIt) {
    const Buffer image = test::loadFixture();
    const auto data = findResourceIn(bytesOf(image), ResType::Accelerator, "fix_accel");
    ASSERT_TRUE(data);
    const auto table = parseAcceleratorTable(*data);
    ASSERT_TRUE(table);
    const std::vector<Accelerator> expected = {
        {FVIRTKEY, 0x70, 901},
        {FVIRTKEY | FSHIFT | FCONTROL | FNOINVERT, 0x71, 902},
        {FVIRTKEY | FCONTROL, 'A', 5},  // windres writes "^A" as Ctrl and the key A
        {FALT, 'b', 6},                 // a character, with Alt
    };
    EXPECT_EQ(*table, expected);
}

TEST(Accelerators, ATableWithoutItsEndMarkOrCutShortIsRefused) {
    test::Writer w;
    // Each entry is four 16-bit words, eight bytes: flags, key, command number and padding. A
    // table ends at the entry whose flags hold 0x80, so this single entry is refused although it
    // is whole.
    w.u16(FVIRTKEY).u16(0x70).u16(901).u16(0);
    EXPECT_FALSE(parseAcceleratorTable(bytesOf(w.bytes))) << "no entry carries the end mark";
    w.u16(FVIRTKEY | 0x80).u16(0x71).u16(902).u16(0);
    const auto whole = parseAcceleratorTable(bytesOf(w.bytes));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), 2u);
    EXPECT_EQ(whole->back().flags, FVIRTKEY) << "the end mark is not a flag of the entry";
    // The cuts run from 0 to 15 bytes. Cut 8 keeps the first entry whole but loses the one with
    // the end mark; cut 15 lacks only a byte of the last padding word.
    for (std::size_t cut = 0; cut < w.bytes.size(); ++cut)
        EXPECT_FALSE(parseAcceleratorTable(bytesOf(w.bytes).first(cut))) << cut;
}

TEST(HelpFiles, TheMapReadsAsWindresWritesIt) {
    const Buffer image = test::loadFixture();
    const auto data = findResourceIn(bytesOf(image), ResType::RcData, "FIX.HLP");
    ASSERT_TRUE(data);
    const auto file = parseHelpFile(*data);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->contents, "start.html");
    EXPECT_EQ(file->helpOnHelp, "about-help.html");
    ASSERT_EQ(file->contexts.size(), 2u);
    EXPECT_EQ(file->contexts[0].context, 7);
    EXPECT_EQ(file->contexts[0].topic, "seven.html#here");
    EXPECT_EQ(file->contexts[1].context, 65535);
    EXPECT_EQ(file->contexts[1].topic, "last.html");
}

TEST(HelpFiles, BrokenMapsAreRefused) {
    // The length is given because the text holds NULs. The bytes are contents "a", help-on-help
    // "b", context 7 as a little-endian word with topic "c", then a zero word that ends the map;
    // cut 8 drops just that word.
    const std::string whole("a\0b\0\x07\0c\0\0\0", 10);
    ASSERT_TRUE(parseHelpFile(bytesOf(whole)));
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        EXPECT_FALSE(parseHelpFile(bytesOf(whole.substr(0, cut)))) << "cut at " << cut;
    struct Case {
        const char* why;
        std::string bytes;
    };
    // Each case keeps the closing zero word, so the empty topic alone is the reason for the
    // refusal.
    const Case cases[] = {
        {"no contents topic", std::string("\0b\0\0\0", 5)},
        {"no help-on-help topic", std::string("a\0\0\0\0", 5)},
        {"a context without a topic", std::string("a\0b\0\x07\0\0\0\0", 9)},
    };
    for (const Case& c : cases) EXPECT_FALSE(parseHelpFile(bytesOf(c.bytes))) << c.why;
}

}  // namespace
}  // namespace zelk::kernel
