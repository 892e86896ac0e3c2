/*
 * Parses dialog and menu templates and compares every field checked with known values, then makes
 * sure that damaged ones give nullopt. TemplateTest fetches resources from the fixture image by
 * type and name; the Templates tests write their own bytes with Writer where the fixture has no
 * such form. expectItems compares controls one by one, and describe turns a menu tree into lines
 * so that nesting can be compared as plain text. Damaged input comes from cutting at every byte or
 * from overwriting single words of a template that has just parsed.
 */
#include "platform/kernel/resources.h"
#include "tests/platform/kernel/fixture.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace zelk::kernel::test {
namespace {

struct Item {
    const char* className;
    WORD id;
    DWORD style;
    int x, y, cx, cy;
    const char* text;
};

void expectItems(const std::vector<DialogItemTemplate>& items, const std::vector<Item>& expected) {
    // Ends only this helper when the counts differ, which keeps the loop from indexing past the
    // shorter list; the calling test goes on.
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE("control " + std::to_string(i + 1));
        const DialogItemTemplate& got = items[i];
        const Item& want = expected[i];
        EXPECT_EQ(got.className, want.className);
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.style, want.style);
        // One vector for all four numbers shows the whole rectangle when one is wrong. The extra
        // parentheses keep the macro from splitting its arguments at the commas in the braces.
        EXPECT_EQ((std::vector<int>{got.x, got.y, got.cx, got.cy}),
                  (std::vector<int>{want.x, want.y, want.cx, want.cy}));
        EXPECT_EQ(got.text, want.text);
    }
}

// One line per item: "popup <flags> <text>", "item <flags> <id> <text>" or "separator",
// indented by two blanks a level.
void describe(const std::vector<MenuItemTemplate>& items, int depth, std::vector<std::string>& out) {
    for (const MenuItemTemplate& m : items) {
        char flags[8];
        std::snprintf(flags, sizeof flags, "%04X", m.flags);
        std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
        // Tested before the pop-up flag, because a separator has no text or id worth printing.
        if (m.separator) {
            out.push_back(indent + "separator " + flags);
        } else if (m.flags & menuflag::Popup) {
            // The pop-up's own line goes out before its items, so the output has the order in
            // which the menu is stored.
            out.push_back(indent + "popup " + flags + " " + m.text);
            describe(m.items, depth + 1, out);
        } else {
            out.push_back(indent + "item " + flags + " " + std::to_string(m.id) + " " + m.text);
        }
    }
}

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(image.size(), 32u) << ZELK_FIXTURE_RES; }
    // A missing resource becomes an empty buffer, which both parsers refuse, so the caller's
    // ASSERT on the parse result catches it too.
    Buffer resource(ResType type, LPCSTR name) {
        std::optional<Bytes> data = findResourceIn(image, type, name);
        return data ? Buffer(data->begin(), data->end()) : Buffer{};
    }
    Buffer image = loadFixture();
};

TEST_F(TemplateTest, DialogWithMenuClassFontAndEveryControlForm) {
    std::optional<DialogTemplate> dlg = parseDialogTemplate(resource(ResType::Dialog, "FIX_DIALOG"));
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->style, 0x80C800C0u);
    // The negative x shows that positions are read as signed 16-bit values.
    EXPECT_EQ((std::vector<int>{dlg->x, dlg->y, dlg->cx, dlg->cy}), (std::vector<int>{-10, 20, 300, 200}));
    EXPECT_EQ(dlg->menu, "FIX_MENU");
    EXPECT_EQ(dlg->className, "FIXCLASS");
    EXPECT_EQ(dlg->caption, "Caf\xE9 \x80 ? ?");  // é and € have 8-bit forms, Ω and the emoji not
    EXPECT_EQ(dlg->pointSize, 8);
    EXPECT_EQ(dlg->faceName, "Helv");
    // LTEXT to COMBOBOX are stored as class ordinals 0x80-0x85, the CONTROL lines as text.
    expectItems(dlg->items, {
                                {"STATIC", 0xFFFF, 0x50020000, 1, 2, 30, 8, "Label"},
                                {"EDIT", 101, 0x50810000, -4, 12, 40, 12, ""},
                                {"BUTTON", 102, 0x50010000, 50, 12, 30, 14, "&Go"},
                                {"LISTBOX", 103, 0x50800001, 1, 30, 60, 40, ""},
                                {"SCROLLBAR", 104, 0x50000000, 70, 30, 8, 40, ""},
                                {"COMBOBOX", 105, 0x50010001, 80, 30, 60, 40, ""},
                                {"MYCLASS", 106, 0x50010000, 150, 30, 20, 10, "mine"},
                                {"EDIT", 107, 0x50A10004, 150, 50, 40, 40, ""},
                            });
}

TEST_F(TemplateTest, DialogWithNothingOptional) {
    std::optional<DialogTemplate> dlg = parseDialogTemplate(resource(ResType::Dialog, "MIXED_CASE"));
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->style, 0x80C00080u);
    EXPECT_EQ((std::vector<int>{dlg->x, dlg->y, dlg->cx, dlg->cy}), (std::vector<int>{1, 2, 3, 4}));
    // A menu, class, caption or font that is absent gives an empty string and does not make the
    // parse fail.
    EXPECT_EQ(dlg->menu, "");
    EXPECT_EQ(dlg->className, "");
    EXPECT_EQ(dlg->caption, "");
    EXPECT_EQ(dlg->faceName, "");
    EXPECT_TRUE(dlg->items.empty());
}

// A dialog with no font and one item, written here so each field can be set at will.
Buffer handDialog(const Writer& menu, const Writer& itemClass, const Writer& itemText,
                  const Buffer& creationData = {}) {
    Writer w;
    // These fields take 18 bytes: style, extended style, the number of items, then position and
    // size. The count of 2 matches the loop below, which writes two items with ids 40 and 41.
    w.u32(0x80C00080).u32(0).u16(2).u16(1).u16(2).u16(3).u16(4);
    // The zero word between menu and caption says that the dialog names no window class.
    w.raw(menu.bytes).u16(0).text(u"T");
    for (int i = 0; i < 2; ++i) {
        // Each item starts on a multiple of four, so padding may follow the caption or the
        // previous item's creation data.
        w.align4().u32(0x50000000).u32(0).u16(5).u16(6).u16(7).u16(8).u16(static_cast<std::uint16_t>(40 + i));
        w.raw(itemClass.bytes).raw(itemText.bytes);
        // The stored size counts the creation bytes alone, without this word itself.
        w.u16(static_cast<std::uint16_t>(creationData.size())).raw(creationData);
    }
    return w.bytes;
}

TEST(Templates, ClassAsLowerCaseTextOrdinalTextsAndCreationData) {
    Writer menuOrdinal, classText, textOrdinal;
    menuOrdinal.ordinal(5);
    classText.text(u"listbox");
    textOrdinal.ordinal(7);
    // No bytes, one and five: the odd lengths leave the first item's end unaligned, so the parser
    // has to skip the data and then the padding to reach the second item.
    for (const Buffer& extra : {Buffer{}, Buffer{9}, Buffer{9, 9, 9, 9, 9}}) {
        std::optional<DialogTemplate> dlg = parseDialogTemplate(handDialog(menuOrdinal, classText, textOrdinal, extra));
        ASSERT_TRUE(dlg) << extra.size() << " bytes of creation data";
        EXPECT_EQ(dlg->menu, "#5");
        EXPECT_EQ(dlg->caption, "T");
        ASSERT_EQ(dlg->items.size(), 2u);
        for (const DialogItemTemplate& item : dlg->items) {
            // Stored in lower case; the parser gives class names in upper case, whether they came
            // as text or as ordinals.
            EXPECT_EQ(item.className, "LISTBOX");
            EXPECT_EQ(item.text, "#7");
        }
        EXPECT_EQ(dlg->items[1].id, 41);  // the second item was found past the first's data
    }
}

TEST(Templates, UnknownOrMissingClassGivesNullopt) {
    Writer noMenu, text;
    noMenu.u16(0);
    text.text(u"x");
    // 0x7F and 0x86 lie just outside the known class ordinals 0x80 to 0x85.
    for (std::uint16_t ordinal : {0x7F, 0x86, 0xFFFF}) {
        Writer cls;
        cls.ordinal(ordinal);
        EXPECT_FALSE(parseDialogTemplate(handDialog(noMenu, cls, text))) << ordinal;
    }
    Writer emptyClass;
    // A zero word means "none" for the dialog's menu and class, but a control cannot do without a
    // class.
    emptyClass.u16(0);
    EXPECT_FALSE(parseDialogTemplate(handDialog(noMenu, emptyClass, text)));
}

TEST_F(TemplateTest, DialogCutAtEveryByteGivesNullopt) {
    for (const char* name : {"FIX_DIALOG", "MIXED_CASE"}) {
        Buffer data = resource(ResType::Dialog, name);
        ASSERT_TRUE(parseDialogTemplate(data)) << name;
        // Even the last cut, one byte short, must fail: it splits the size word of the last item's
        // creation data, although no data follows it.
        for (std::size_t cut = 0; cut < data.size(); ++cut) {
            const Buffer prefix(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_FALSE(parseDialogTemplate(prefix)) << name << " cut at " << cut;
        }
    }
}

TEST_F(TemplateTest, MalformedDialogsGiveNullopt) {
    const Buffer sound = resource(ResType::Dialog, "FIX_DIALOG");
    ASSERT_TRUE(parseDialogTemplate(sound));
    struct Case {
        const char* what;
        std::size_t at;
        std::uint16_t value;
    };
    // The item count is the word at offset 8, after the two style fields. The dialog stores eight
    // controls, so a count of 9 sends the parser past the end.
    const Case cases[] = {
        {"one control more than stored", 8, 9},
        {"absurd control count", 8, 0xFFFF},
        {"the extended form's signature", 0, 1},  // with 0xFFFF written next
    };
    for (const Case& c : cases) {
        Buffer bad = sound;
        store16(bad, c.at, c.value);
        if (c.at == 0) {
            store16(bad, 2, 0xFFFF);
        }
        EXPECT_FALSE(parseDialogTemplate(bad)) << c.what;
    }
    Writer noMenu, cls, text;
    noMenu.u16(0);
    cls.ordinal(0x80);
    text.text(u"x");
    Buffer creation = handDialog(noMenu, cls, text);
    // With no creation data, the last word of the buffer is the last item's creation size, here 0
    // before it is overwritten.
    store16(creation, creation.size() - 2, 0x7FFF);  // the last item's creation data runs past the end
    EXPECT_FALSE(parseDialogTemplate(creation));
    Buffer unterminatedCaption = handDialog(noMenu, cls, text);
    // The 18 bytes of fixed fields, the empty menu, the empty class and one character make 24, so
    // the caption's terminator is just missing.
    unterminatedCaption.resize(18 + 2 + 2 + 2);  // up to "T" of the caption
    EXPECT_FALSE(parseDialogTemplate(unterminatedCaption));
}

TEST_F(TemplateTest, MenuWithNestedPopUpsSeparatorsFlagsAndEndMarks) {
    std::optional<std::vector<MenuItemTemplate>> menu = parseMenuTemplate(resource(ResType::Menu, "FIX_MENU"));
    ASSERT_TRUE(menu);
    std::vector<std::string> lines;
    describe(*menu, 0, lines);
    // The last item of each level has 0x80 in its flags, as in 0081, 0088 and 4080: the parser
    // leaves the end mark in, unlike the one for accelerators. The text with \xE9 is split because
    // the c after it would be read as another hex digit.
    const std::vector<std::string> expected = {
        "popup 0010 &Outer",
        "  item 0000 11 &Plain",
        "  popup 0010 &Inner",
        "    item 0081 21 &Deep",
        "  separator 0000",
        "  item 0088 12 Ch\xE9"
        "cked\tF2",
        "item 0000 13 &Bar",
        "item 4080 14 &Right",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(TemplateTest, MenuCutAtEveryByteGivesNullopt) {
    for (LPCSTR name : {static_cast<LPCSTR>("FIX_MENU"), MAKEINTRESOURCE(7)}) {
        Buffer data = resource(ResType::Menu, name);
        ASSERT_TRUE(parseMenuTemplate(data));
        // Every cut removes at least part of the last item, whose end mark is needed to close the
        // top level.
        for (std::size_t cut = 0; cut < data.size(); ++cut) {
            const Buffer prefix(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_FALSE(parseMenuTemplate(prefix)) << "cut at " << cut;
        }
    }
}

TEST(Templates, MalformedMenusGiveNullopt) {
    // Builds a menu of one item with id 5. When the flags say pop-up there is no id field, so the
    // 5 is read as the first character of the text and the data ends where the pop-up's items
    // should begin.
    auto menu = [](std::uint16_t version, std::uint16_t headerSize, std::uint16_t flags) {
        Writer w;
        w.u16(version).u16(headerSize).u16(flags).u16(5).text(u"Only");
        return w.bytes;
    };
    ASSERT_TRUE(parseMenuTemplate(menu(0, 0, menuflag::End)));
    EXPECT_FALSE(parseMenuTemplate(menu(1, 0, menuflag::End))) << "the extended form";
    EXPECT_FALSE(parseMenuTemplate(menu(0, 100, menuflag::End))) << "header past the end";
    EXPECT_FALSE(parseMenuTemplate(menu(0, 0, 0))) << "no end mark";
    EXPECT_FALSE(parseMenuTemplate(menu(0, 0, menuflag::Popup))) << "a pop-up with no items";

    Writer deep;
    deep.u16(0).u16(0);
    // Each pop-up is the last item of its level and holds the next one, and the leaf closes the
    // innermost. Every level is well formed, so only a limit on depth can refuse it; a parser that
    // recursed without one could run out of stack.
    for (int i = 0; i < 5000; ++i) {
        deep.u16(menuflag::Popup | menuflag::End).text(u"");
    }
    deep.u16(menuflag::End).u16(1).text(u"leaf");
    EXPECT_FALSE(parseMenuTemplate(deep.bytes)) << "nesting deeper than any menu";
}

}  // namespace
}  // namespace zelk::kernel::test
