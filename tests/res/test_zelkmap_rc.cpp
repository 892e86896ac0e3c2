// The compiled ZELKMAP.rc, read back through the embedded image.
#include "platform/kernel/resources.h"
#include "res/zelkmap_ids.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zelk::kernel {
namespace {

// Finds the template, then parses it. A resource that is absent and one that does not parse both
// come back as nullopt, so the tests assert the result before they dereference it.
std::optional<DialogTemplate> dialog(LPCSTR name) {
    std::optional<Bytes> data = findResource(ResType::Dialog, name);
    return data ? parseDialogTemplate(*data) : std::nullopt;
}

// One row of an expected dialog. The tables fill it by position, so changing the order of the
// fields means changing the tables too. The id is an unsigned 16-bit WORD, which is why a control
// with identifier -1 is written as 0xFFFF.
struct Control {
    const char* className;
    WORD id;
    DWORD style;
    int x, y, cx, cy;
    const char* text;  // nullptr: checked elsewhere
};

// Compares by index, so the order of the controls in the template is checked as well as their
// contents. The size assertion must stay first: it leaves this function before items[i] could run
// past the end. It does not stop the calling test, which goes on after the call.
void expectControls(const DialogTemplate& dlg, const std::vector<Control>& expected) {
    ASSERT_EQ(dlg.items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("control " + std::to_string(i + 1));
        const DialogItemTemplate& got = dlg.items[i];
        const Control& want = expected[i];
        EXPECT_EQ(got.className, want.className);
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.style, want.style);
        // The four numbers are compared as one vector so that a failure prints the whole
        // rectangle. The extra parentheses keep the preprocessor from splitting the braced list at
        // its commas into more macro arguments.
        EXPECT_EQ((std::vector<int>{got.x, got.y, got.cx, got.cy}),
                  (std::vector<int>{want.x, want.y, want.cx, want.cy}));
        if (want.text != nullptr) {
            EXPECT_EQ(got.text, want.text);
        }
        EXPECT_EQ(got.exStyle, 0u);
    }
}

// The rectangle is x, y, width, height. Menu, class and font must be empty for each dialog checked
// here, so giving one of them a font or a menu in the script fails the test.
void expectFrame(const DialogTemplate& dlg, DWORD style, std::vector<int> rect, const char* caption) {
    EXPECT_EQ(dlg.style, style);
    EXPECT_EQ(dlg.exStyle, 0u);
    EXPECT_EQ((std::vector<int>{dlg.x, dlg.y, dlg.cx, dlg.cy}), rect);
    EXPECT_EQ(dlg.caption, caption);
    EXPECT_EQ(dlg.menu, "");
    EXPECT_EQ(dlg.className, "");
    EXPECT_EQ(dlg.faceName, "");
}

TEST(ZelkmapRc, EmbeddedImageHoldsEveryNamedResource) {
    ASSERT_FALSE(embeddedResources().empty());
    EXPECT_TRUE(findResource(ResType::Menu, MNU_MAIN));
    EXPECT_TRUE(findResource(ResType::Dialog, DLG_ABOUT));
    EXPECT_TRUE(findResource(ResType::Dialog, DLG_DATA));
    EXPECT_TRUE(findResource(ResType::Dialog, DLG_DATA_HELP));
    EXPECT_TRUE(findResource(ResType::Bitmap, BM_ZELK_MAP));
    EXPECT_TRUE(findResource(ResType::GroupIcon, IC_ZELK_MAP));
}

TEST(ZelkmapRc, SharedIdentifiersHaveTheirFixedValues) {
    // The right-hand numbers are written out on purpose: comparing against the macros alone would
    // let a renumbered header pass. The menu and dialog tables below use the same literal numbers,
    // for example 101 in the line for &New.
    const std::pair<int, int> ids[] = {
        {IDM_QUIT, 1},           {IDM_NEW, 101},          {IDM_OPEN, 102},           {IDM_SAVE, 103},
        {IDM_SAVEAS, 104},       {IDM_PRINT, 105},        {IDM_PAGESETUP, 106},      {IDM_PRINTSETUP, 107},
        {IDM_EXIT, 108},         {IDM_DATA, 200},         {IDM_EDIT, 201},           {IDM_HELPINDEX, 901},
        {IDM_HELPKEYBOARD, 902}, {IDM_HELPCOMMANDS, 903}, {IDM_HELPPROCEDURES, 904}, {IDM_HELPUSING, 905},
        {IDM_ABOUT, 999},        {IDD_STATIC, -1},        {IDD_HELP, 998},           {IDD_SAVE, 1001},
        {IDD_DATE, 1002},        {IDD_TIME, 1003},        {IDD_LONGITUDE, 1004},     {IDD_LATITUDE, 1005},
        {IDD_LIST, 1006},        {IDD_STORMNAME, 1007},   {IDD_HELPTEXT, 1008},
    };
    for (auto [value, fixed] : ids) {
        EXPECT_EQ(value, fixed);
    }
}

// One line per item: "popup <flags> <text>", "item <flags> <id> <text>" or "separator <flags>".
std::vector<std::string> describe(const std::vector<MenuItemTemplate>& items, int depth = 0) {
    // Flattens the menu tree in display order: a popup's own line comes first, then its items from
    // the recursive call, two spaces deeper. That makes nesting visible in a plain list, so "
    // item 0000 101 &New" is inside a popup while "item 0000 201 &Edit" stands on the bar itself.
    std::vector<std::string> out;
    for (const MenuItemTemplate& m : items) {
        // Four hexadecimal digits and the terminator take five of the eight characters; snprintf
        // would cut a longer value rather than overrun.
        char flags[8];
        std::snprintf(flags, sizeof flags, "%04X", m.flags);
        std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
        // Separators are tested first, so their line carries neither id nor text. A popup's line
        // leaves out the id as well, which means a change there goes unnoticed by the comparison.
        if (m.separator) {
            out.push_back(indent + "separator " + flags);
        } else if (m.flags & menuflag::Popup) {
            out.push_back(indent + "popup " + flags + " " + m.text);
            std::vector<std::string> inner = describe(m.items, depth + 1);
            out.insert(out.end(), inner.begin(), inner.end());
        } else {
            out.push_back(indent + "item " + flags + " " + std::to_string(m.id) + " " + m.text);
        }
    }
    return out;
}

TEST(ZelkmapRc, MainMenu) {
    std::optional<Bytes> data = findResource(ResType::Menu, MNU_MAIN);
    ASSERT_TRUE(data);
    std::optional<std::vector<MenuItemTemplate>> menu = parseMenuTemplate(*data);
    ASSERT_TRUE(menu);
    // No item is greyed, disabled, checked or right-aligned; 0080 is the end mark.
    const std::vector<std::string> expected = {
        "popup 0010 &File",          "  item 0000 101 &New",           "  item 0000 102 &Open...\tCtrl+O",
        "  item 0000 103 &Save\tCtrl+S",     "  item 0000 104 Save &as...\tCtrl+Shift+S",    "  separator 0000",
        "  item 0000 105 &Print...\tCtrl+P", "  item 0000 106 Page se&tup...", "  item 0000 107 P&rinter setup...",
        "  separator 0000",          "  item 0080 108 E&xit",          "item 0000 201 &Edit",
        "popup 0090 &Help",          "  item 0000 901 &Index\tF1",     "  item 0000 902 &Keyboard",
        "  item 0000 903 &Commands", "  item 0000 904 &Procedures",    "  item 0000 905 &Using help",
        "  separator 0000",          "  item 0080 999 &About...",
    };
    // The flags add up: "popup 0090 &Help" is the popup bit 0010 plus the end mark 0080, because
    // Help is the last entry on the bar. An item appended after E&xit would therefore change two
    // lines, as the end mark moves to the new last item.
    EXPECT_EQ(describe(*menu), expected);
}

TEST(ZelkmapRc, AboutDialog) {
    std::optional<DialogTemplate> dlg = dialog(DLG_ABOUT);
    ASSERT_TRUE(dlg);
    expectFrame(*dlg, 0x80400080, {18, 18, 225, 183}, "ABOUT");
    std::vector<Control> expected;
    for (int n = 1; n <= 20; ++n) {
        expected.push_back({"STATIC", 0xFFFF, 0x50020000, 4, 4 + 8 * (n - 1), 216, 8, nullptr});
    }
    expected.push_back({"BUTTON", 1, 0x50010000, 93, 167, 24, 14, "&OK"});
    expectControls(*dlg, expected);
}

// The lines' roles: a title, the project's name and where to report problems, two
// paragraphs, closing lines; 2, 7, 12 and 16 empty. About 50 characters fit a line.
TEST(ZelkmapRc, AboutLinesHoldTheirRoles) {
    std::optional<DialogTemplate> dlg = dialog(DLG_ABOUT);
    ASSERT_TRUE(dlg);
    ASSERT_EQ(dlg->items.size(), 21u);
    std::string contact;
    for (int n = 1; n <= 20; ++n) {
        const std::string& line = dlg->items[n - 1].text;
        SCOPED_TRACE("line " + std::to_string(n) + ": " + line);
        bool empty = n == 2 || n == 7 || n == 12 || n == 16;
        // Works in both directions: a listed line must be empty, and any other line must have
        // text.
        EXPECT_EQ(line.empty(), empty);
        EXPECT_LE(line.size(), 50u);
        if (n >= 3 && n <= 6) {
            contact += line + " ";
            EXPECT_EQ(line.find_first_of("0123456789"), std::string::npos) << "no invented number";
        }
    }
    EXPECT_NE(dlg->items[0].text.find("ZELKMAP"), std::string::npos);
    EXPECT_NE(contact.find("ZELKMAP"), std::string::npos);
    EXPECT_NE(contact.find("issue tracker"), std::string::npos);
    // The text is expected in a single-byte encoding, where the degree sign is B0. In UTF-8 a C2
    // byte would stand between "100" and B0 and the search would fail.
    EXPECT_NE(dlg->items[8].text.find("100\xB0 W"), std::string::npos);  // the degree sign survives
    // The second paragraph tells of the commands that keep the track, not that it cannot be kept.
    const std::string kept = dlg->items[12].text + " " + dlg->items[13].text + " " + dlg->items[14].text;
    for (const char* word : {"Save as", "Save", "Open", "New", ".trk"})
        EXPECT_NE(kept.find(word), std::string::npos) << word << " in: " << kept;
    EXPECT_EQ(kept.find("not"), std::string::npos) << kept;
}

TEST(ZelkmapRc, StormDataDialog) {
    std::optional<DialogTemplate> dlg = dialog(DLG_DATA);
    ASSERT_TRUE(dlg);
    expectFrame(*dlg, 0x80C00080, {27, 18, 180, 193}, "STORM DATA");
    // An empty string here demands an empty text, whereas nullptr would skip the check. The labels
    // come last in the template, after the fields they describe, and the comparison holds them to
    // that order.
    expectControls(*dlg, {
                             {"EDIT", 1007, 0x50810000, 78, 4, 76, 12, ""},
                             {"EDIT", 1002, 0x50810000, 4, 29, 40, 12, ""},
                             {"EDIT", 1003, 0x50810000, 48, 29, 40, 12, ""},
                             {"EDIT", 1004, 0x50810000, 92, 29, 40, 12, ""},
                             {"EDIT", 1005, 0x50810000, 136, 29, 40, 12, ""},
                             {"LISTBOX", 1006, 0x50A00001, 4, 43, 172, 128, ""},
                             {"BUTTON", 1, 0x50010000, 20, 175, 32, 14, "&OK"},
                             {"BUTTON", 2, 0x50010000, 56, 175, 32, 14, "&Cancel"},
                             {"BUTTON", 998, 0x50010000, 92, 175, 32, 14, "&Help"},
                             {"BUTTON", 1001, 0x58010000, 128, 175, 32, 14, "&Save"},
                             {"STATIC", 0xFFFF, 0x50820001, 4, 19, 40, 8, "Date"},
                             {"STATIC", 0xFFFF, 0x50820001, 48, 19, 40, 8, "Time"},
                             {"STATIC", 0xFFFF, 0x50820001, 92, 19, 40, 8, "Longitude"},
                             {"STATIC", 0xFFFF, 0x50820001, 136, 19, 40, 8, "Latitude"},
                             {"STATIC", 0xFFFF, 0x50820002, 26, 4, 48, 12, "Storm Name:"},
                         });
}

TEST(ZelkmapRc, DataHelpDialog) {
    std::optional<DialogTemplate> dlg = dialog(DLG_DATA_HELP);
    ASSERT_TRUE(dlg);
    expectFrame(*dlg, 0x80C00080, {8, 16, 298, 193}, "STORM DATA HELP");
    // The first fifteen rows repeat the STORM DATA dialog at the same coordinates, some with
    // sample values. The name field and the OK, Cancel and Help copies have 0xFFFF in place of
    // their identifiers, which leaves id 1 to the closing button alone. The last three rows are
    // what this dialog adds.
    expectControls(*dlg, {
                             {"EDIT", 0xFFFF, 0x58810000, 78, 4, 76, 12, "Andrew"},
                             {"EDIT", 1002, 0x58810000, 4, 29, 40, 12, "19930620"},
                             {"EDIT", 1003, 0x58810000, 48, 29, 40, 12, "0900"},
                             {"EDIT", 1004, 0x58810000, 92, 29, 40, 12, "80.01"},
                             {"EDIT", 1005, 0x58810000, 136, 29, 40, 12, "17.29"},
                             {"LISTBOX", 1006, 0x50A00001, 4, 43, 172, 128, ""},
                             {"BUTTON", 0xFFFF, 0x58010000, 20, 175, 32, 14, "&OK"},
                             {"BUTTON", 0xFFFF, 0x58010000, 56, 175, 32, 14, "&Cancel"},
                             {"BUTTON", 0xFFFF, 0x58010000, 92, 175, 32, 14, "&Help"},
                             {"BUTTON", 1001, 0x58010000, 128, 175, 32, 14, "&Save"},
                             {"STATIC", 0xFFFF, 0x50820001, 4, 19, 40, 8, "Date"},
                             {"STATIC", 0xFFFF, 0x50820001, 48, 19, 40, 8, "Time"},
                             {"STATIC", 0xFFFF, 0x50820001, 92, 19, 40, 8, "Longitude"},
                             {"STATIC", 0xFFFF, 0x50820001, 136, 19, 40, 8, "Latitude"},
                             {"STATIC", 0xFFFF, 0x50820002, 26, 4, 48, 12, "Storm Name:"},
                             {"STATIC", 0xFFFF, 0x50000007, 2, 2, 176, 188, ""},
                             {"EDIT", 1008, 0x50A10004, 180, 4, 116, 168, ""},
                             {"BUTTON", 1, 0x50010000, 184, 176, 108, 14, "End Edit Box Help"},
                         });
}

// Reads a little-endian value: 35 02 00 00 gives 0x235 = 565. There is no bounds check, so callers
// assert the size of the data first. The top byte is widened before the shift because a value of
// 0x80 or more shifted by 24 would not fit in an int.
std::uint32_t le32(Bytes b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

std::uint16_t le16(Bytes b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }

TEST(ZelkmapRc, BaseMapHeader) {
    std::optional<Bytes> bmp = findResource(ResType::Bitmap, BM_ZELK_MAP);
    ASSERT_TRUE(bmp);
    // A row of 565 pixels at 4 bits needs 282.5 bytes and is padded to a multiple of four, 284.
    // With 375 rows that makes 106500 bytes of pixels, the same figure the header gives at offset
    // 20.
    ASSERT_EQ(bmp->size(), 40u + 16 * 4 + 284 * 375);  // header, colours, rows; no file header
    EXPECT_EQ(le32(*bmp, 0), 40u);
    EXPECT_EQ(le32(*bmp, 4), 565u);
    EXPECT_EQ(le32(*bmp, 8), 375u);
    EXPECT_EQ(le16(*bmp, 12), 1);   // planes
    EXPECT_EQ(le16(*bmp, 14), 4);   // bits per pixel
    EXPECT_EQ(le32(*bmp, 16), 0u);  // no compression
    EXPECT_EQ(le32(*bmp, 20), 106500u);
}

TEST(ZelkmapRc, IconHeader) {
    std::optional<Bytes> group = findResource(ResType::GroupIcon, IC_ZELK_MAP);
    ASSERT_TRUE(group);
    // A 6-byte header, with the image count at offset 4, is followed by one 14-byte entry starting
    // at offset 6. The offsets below are counted from the start of the group, so they hold for the
    // first entry only.
    ASSERT_EQ(group->size(), 6u + 14u);  // one image
    EXPECT_EQ(le16(*group, 4), 1);
    EXPECT_EQ((*group)[6], 32);      // width
    EXPECT_EQ((*group)[7], 32);      // height
    EXPECT_EQ((*group)[8], 16);      // colours
    EXPECT_EQ(le16(*group, 12), 4);  // bits per pixel
    // The group is only a directory; the pixels are in a resource of their own, so the image is
    // looked up separately.
    std::optional<Bytes> icon = findIconImage(embeddedResources(), IC_ZELK_MAP);
    ASSERT_TRUE(icon);
    // Each of the 32 rows takes 16 bytes of pixels (32 at 4 bits) and 4 bytes of mask (32 at 1
    // bit), 744 bytes in all. The height field counts both parts, hence 64 for an icon 32 high.
    ASSERT_EQ(icon->size(), 40u + 16 * 4 + 32 * 16 + 32 * 4);  // header, colours, pixels, mask
    EXPECT_EQ(le32(*icon, 0), 40u);
    EXPECT_EQ(le32(*icon, 4), 32u);
    EXPECT_EQ(le32(*icon, 8), 64u);  // pixels and mask
    EXPECT_EQ(le16(*icon, 14), 4);
}

}  // namespace
}  // namespace zelk::kernel
