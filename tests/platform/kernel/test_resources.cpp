/*
 * Looks up resources in raw .res images and checks exactly which bytes come back, or that nothing
 * does. FixtureTest works on the image from loadFixture; the other tests build small images with
 * resImage, and the malformed ones are made by patching a sound copy. The rule behind most cases
 * is that an image counts as a whole: damage in a later entry also hides a sound earlier one.
 * Results are views into the image searched, so that image has to stay alive while they are used.
 */
#include "platform/kernel/resources.h"
#include "tests/platform/kernel/fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace zelk::kernel::test {
namespace {

struct Lookup {
    ResType type;
    LPCSTR name;
};

// Every resource of fixture.rc that a ResType can name.
const std::vector<Lookup> kFixtureLookups = {
    {ResType::Bitmap, "FIX_BITMAP"},     {ResType::Icon, MAKEINTRESOURCE(1)}, {ResType::Menu, "FIX_MENU"},
    {ResType::Menu, MAKEINTRESOURCE(7)}, {ResType::Dialog, "FIX_DIALOG"},     {ResType::Dialog, "MIXED_CASE"},
    {ResType::GroupIcon, "FIX_ICON"},    {ResType::Accelerator, "FIX_ACCEL"}, {ResType::RcData, "FIX.HLP"},
};

class FixtureTest : public ::testing::Test {
protected:
    // A 32-bit .res file starts with an empty entry of 32 bytes, so an image no longer than that
    // holds no resource.
    void SetUp() override { ASSERT_GT(image.size(), 32u) << ZELK_FIXTURE_RES; }
    Buffer image = loadFixture();
};

TEST_F(FixtureTest, FindsByNameWithoutRegardToCaseAndById) {
    struct Case {
        ResType type;
        LPCSTR name;
        std::size_t size;
    };
    // Sizes count the data alone, without header or padding. The icon has 40 + 64 + 8 + 8 = 120
    // bytes, and the group has a 6-byte header and one 14-byte entry.
    const Case cases[] = {
        {ResType::Bitmap, "FIX_BITMAP", 40 + 64 + 8}, {ResType::Bitmap, "fix_bitmap", 40 + 64 + 8},
        {ResType::Dialog, "Mixed_Case", 24},          {ResType::Dialog, "mIXED_cASE", 24},
        {ResType::Menu, MAKEINTRESOURCE(7), 20},      {ResType::Icon, MAKEINTRESOURCE(1), 40 + 64 + 8 + 8},
        {ResType::GroupIcon, "Fix_Icon", 6 + 14},
    };
    for (const Case& c : cases) {
        // MAKEINTRESOURCE packs a 16-bit number into the pointer, so values up to 0xFFFF are ids
        // and must not be read as text.
        SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(c.name) > 0xFFFF ? c.name : "(id)");
        std::optional<Bytes> found = findResourceIn(image, c.type, c.name);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->size(), c.size);
        // The result has to lie inside the image, which shows that it is a view and not a copy.
        EXPECT_GE(found->data(), image.data());
        EXPECT_LE(found->data() + found->size(), image.data() + image.size());
    }
}

TEST_F(FixtureTest, MissingTypesAndNamesGiveNullopt) {
    const Lookup cases[] = {
        {ResType::Menu, "FIX_DIALOG"},        // a name of another type
        {ResType::Cursor, "FIX_ICON"},        // a type the image lacks
        {ResType::Dialog, "FIX_DIALO"},       // a prefix
        {ResType::Dialog, "FIX_DIALOGS"},     // longer
        {ResType::Menu, MAKEINTRESOURCE(8)},  // an id the image lacks
        {ResType::Menu, "7"},                 // text is not the id 7
        {ResType::Menu, "FIX_DATA"},          // stored under a type given as text
        {ResType::Icon, "FIX_ICON"},          // the group's name is not its image's
        {ResType::Menu, nullptr},
    };
    for (const Lookup& c : cases) {
        EXPECT_FALSE(findResourceIn(image, c.type, c.name));
    }
}

TEST(Resources, EmbeddedImageIsEmptyWhenNotLinked) {
    EXPECT_TRUE(embeddedResources().empty());
    EXPECT_FALSE(findResource(ResType::Menu, "MNU_MAIN"));
}

TEST(Resources, NamesFoldCaseForTheLettersOfTheCodePage) {
    // Types 4 and 5 are menu and dialog. Names are stored as UTF-16 while lookups use Windows-1252
    // bytes, so a match needs conversion as well as case folding; accents still count, as the last
    // lookup shows.
    Buffer image = resImage({{5, u"caf\u00e9_\u0161", 0, {1, 2}}, {5, u"plain", 0, {3}}});
    EXPECT_TRUE(findResourceIn(image, ResType::Dialog, "CAF\xC9_\x8A"));  // É, Š
    EXPECT_TRUE(findResourceIn(image, ResType::Dialog, "caf\xE9_\x9A"));
    EXPECT_TRUE(findResourceIn(image, ResType::Dialog, "PLAIN"));
    EXPECT_FALSE(findResourceIn(image, ResType::Dialog, "CAFE_S"));
}

TEST(Resources, FirstOfTwoEqualNamesWinsAndLastEntryNeedsNoPadding) {
    Buffer image = resImage({{4, u"A", 0, {1}}, {4, u"a", 0, {2, 2, 2}}}, false);
    // Confirms that resImage really left out the final padding: the last data has three bytes, and
    // headers and earlier data are padded to four.
    ASSERT_EQ(image.size() % 4, 3u);
    // The second entry matches this spelling exactly, yet the first one, stored as "A", is
    // returned.
    std::optional<Bytes> found = findResourceIn(image, ResType::Menu, "a");
    ASSERT_TRUE(found);
    EXPECT_EQ(Buffer(found->begin(), found->end()), Buffer{1});
}

// A cut that ends after an entry's data, with or without its padding, leaves a sound,
// shorter image; any other cut leaves a broken one, in which nothing is found.
TEST_F(FixtureTest, EveryCutFindsOnlyWholeEntriesAndOnlyAtEntryBoundaries) {
    std::vector<std::size_t> ends;
    std::vector<Buffer> contents;
    for (const Lookup& l : kFixtureLookups) {
        std::optional<Bytes> full = findResourceIn(image, l.type, l.name);
        ASSERT_TRUE(full);
        std::size_t end = offsetIn(image, *full) + full->size();
        ends.push_back(end);
        contents.emplace_back(full->begin(), full->end());
    }
    std::set<std::size_t> boundaries;
    for (std::size_t end : ends) {
        // Runs from the end of the data up to the next multiple of four. With an end at 113 the
        // sound cuts are 113, 114, 115 and 116; with an end at 112 there is only 112.
        for (std::size_t b = end; b <= (end + 3) / 4 * 4; ++b) {
            boundaries.insert(b);
        }
    }
    for (std::size_t cut = 0; cut < image.size(); ++cut) {
        // A buffer of its own, so the sanitizer sees any read past the cut.
        const Buffer prefix(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut));
        for (std::size_t i = 0; i < kFixtureLookups.size(); ++i) {
            std::optional<Bytes> found = findResourceIn(prefix, kFixtureLookups[i].type, kFixtureLookups[i].name);
            // Two conditions: the cut must fall on a boundary, or the whole prefix is refused, and
            // this entry must end at or before it.
            bool expected = boundaries.count(cut) != 0 && ends[i] <= cut;
            ASSERT_EQ(found.has_value(), expected) << "cut " << cut << ", lookup " << i;
            if (found) {
                EXPECT_EQ(Buffer(found->begin(), found->end()), contents[i]);
            }
        }
    }
}

// Each case breaks the second of two entries; the first is then not found either.
TEST(Resources, MalformedHeadersGiveNullopt) {
    const Buffer sound = resImage({{4, u"GOOD", 0, {1, 2, 3, 4}}, {5, u"NEXT", 0, {5, 6, 7, 8}}});
    // Two size words, the type, the name with its terminator, padding to four, the fixed fields
    // and the data add up to 44.
    const std::size_t second = 8 + 4 + 10 + 2 + 16 + 4;  // after GOOD's header and data
    ASSERT_TRUE(findResourceIn(sound, ResType::Menu, "GOOD"));
    ASSERT_TRUE(findResourceIn(sound, ResType::Dialog, "NEXT"));
    // An entry starts with its data size, followed by its header size. Finding the expected 40
    // here proves that the offset is right, so the cases below patch the fields they name.
    ASSERT_EQ(load32(sound, second + 4), 8u + 4 + 10 + 2 + 16);

    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    // The data size of 5 is one more than the four bytes left. A header of 18 bytes stops after
    // three units of the name; one of 32 holds only 8 of the 16 bytes of fixed fields.
    const Case cases[] = {
        {"header size 0", second + 4, 0},
        {"header size 7", second + 4, 7},
        {"header size past the end", second + 4, 1000},
        {"header size absurd", second + 4, 0xFFFFFFF0},
        {"data size past the end", second, 5},
        {"data size absurd", second, 0xFFFFFFFF},
        {"header ends inside the name", second + 4, 8 + 4 + 6},
        {"header ends inside the fixed fields", second + 4, 8 + 4 + 10 + 2 + 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buffer bad = sound;
        store32(bad, c.at, c.value);
        EXPECT_FALSE(findResourceIn(bad, ResType::Menu, "GOOD"));
        EXPECT_FALSE(findResourceIn(bad, ResType::Dialog, "NEXT"));
    }
}

TEST(Resources, UnterminatedNameAndTrailingBytesGiveNullopt) {
    const Buffer sound = resImage({{4, u"FIRST", 0, {1, 2, 3, 4}}, {4, u"GOOD", 0, {5, 6, 7, 8}}});
    ASSERT_TRUE(findResourceIn(sound, ResType::Menu, "FIRST"));
    // FIRST takes 12 bytes with its terminator, which brings the header to 24 without padding, so
    // the second entry starts at 44.
    const std::size_t second = 8 + 4 + 12 + 16 + 4;
    const std::size_t secondHeaderEnd = second + load32(sound, second + 4);
    Buffer unterminated = sound;
    // The name begins after the two sizes and the type, 12 bytes in. Overwriting everything from
    // there, terminator, padding and fixed fields included, leaves no zero to stop at inside the
    // header.
    for (std::size_t at = second + 12; at < secondHeaderEnd; at += 2) {
        store16(unterminated, at, u'X');  // the name runs on to the end of its header
    }
    EXPECT_FALSE(findResourceIn(unterminated, ResType::Menu, "FIRST"));

    // The image already ends on a multiple of four, so none of these zeros can pass for padding;
    // eight of them read as an entry whose header size is 0.
    for (std::size_t extra = 1; extra <= 8; ++extra) {
        Buffer trailing = sound;
        trailing.resize(trailing.size() + extra, 0);
        EXPECT_FALSE(findResourceIn(trailing, ResType::Menu, "FIRST")) << extra << " bytes";
    }
}

TEST_F(FixtureTest, IconImageIsTheGroupsFirstImage) {
    std::optional<Bytes> icon = findIconImage(image, "fix_icon");
    ASSERT_TRUE(icon);
    std::optional<Bytes> direct = findResourceIn(image, ResType::Icon, MAKEINTRESOURCE(1));
    ASSERT_TRUE(direct);
    // Equal pointers show that the group was followed to the icon entry itself, not merely to one
    // with the same content.
    EXPECT_EQ(icon->data(), direct->data());
    EXPECT_EQ(icon->size(), direct->size());
    Buffer dib(icon->begin(), icon->end());
    EXPECT_EQ(load32(dib, 0), 40u);  // header size
    EXPECT_EQ(load32(dib, 4), 2u);   // width
    EXPECT_EQ(load32(dib, 8), 4u);   // height, with the mask

    EXPECT_FALSE(findIconImage(image, "FIX_BITMAP"));
    // Id 1 belongs to an icon image, and findIconImage accepts only the name of a group.
    EXPECT_FALSE(findIconImage(image, MAKEINTRESOURCE(1)));
}

TEST_F(FixtureTest, MalformedIconGroupsGiveNullopt) {
    std::optional<Bytes> groupData = findResourceIn(image, ResType::GroupIcon, "FIX_ICON");
    std::optional<Bytes> iconData = findResourceIn(image, ResType::Icon, MAKEINTRESOURCE(1));
    ASSERT_TRUE(groupData && iconData);
    const Buffer group(groupData->begin(), groupData->end());
    const Buffer icon(iconData->begin(), iconData->end());
    // Puts the sound icon under id 1 next to the group to be tested, so a refusal can come only
    // from the group.
    auto imageWith = [&](const Buffer& g) { return resImage({{3, u"", 1, icon}, {14, u"G", 0, g}}); };
    ASSERT_TRUE(findIconImage(imageWith(group), "G"));

    struct Case {
        const char* what;
        std::size_t at;
        std::uint16_t value;
    };
    // The group header holds a reserved word, the type and the count at 0, 2 and 4. Its first
    // entry starts at 6, with the image size at 14 and the id at 18. The stored size must equal
    // the icon's 120 bytes, so 119 and 121 both fail.
    const Case cases[] = {
        {"reserved word set", 0, 1},       {"a cursor group", 2, 2},          {"no images", 4, 0},
        {"image size too small", 14, 119}, {"image size too large", 14, 121}, {"image id missing", 18, 2},
        {"image id zero", 18, 0},
    };
    for (const Case& c : cases) {
        Buffer bad = group;
        store16(bad, c.at, c.value);
        EXPECT_FALSE(findIconImage(imageWith(bad), "G")) << c.what;
    }
    for (std::size_t cut = 0; cut < group.size(); ++cut) {
        Buffer cutGroup(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(findIconImage(imageWith(cutGroup), "G")) << "cut " << cut;
    }
}

}  // namespace
}  // namespace zelk::kernel::test
