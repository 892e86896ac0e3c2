// The clipboard's text as the classic calls give it: only while open, only as CF_TEXT, in
// Windows-1252 with CR LF line ends, in a block that GlobalLock opens and CloseClipboard frees.
#include "tests/platform/qt/qt_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstring>
#include <string>

using namespace zelk;
using namespace zelk::test;

namespace {

// Text is put on Qt's clipboard and read back through the classic calls, mostly by pasted(), which
// goes through the whole sequence from opening to closing. The clipboard outlives a single test,
// so TearDown closes and empties it; a test that stops at a failed assertion while it is open does
// not pass that state on.
class Clipboard : public QtTest {
protected:
    void TearDown() override {
        CloseClipboard();
        QGuiApplication::clipboard()->clear();
    }
    // The text as the program reads it: open, get, lock, copy, unlock, close.
    static std::string pasted() {
        EXPECT_TRUE(OpenClipboard(0));
        const HANDLE h = GetClipboardData(CF_TEXT);
        // This stays only when no handle comes back, so a missing text can be told from an empty
        // one.
        std::string text = "(none)";
        if (h) {
            const char* p = static_cast<const char*>(GlobalLock(h));
            EXPECT_NE(p, nullptr);
            if (p) text = p;
            GlobalUnlock(h);
        }
        EXPECT_TRUE(CloseClipboard());
        return text;
    }
};

TEST_F(Clipboard, TextComesAsWindows1252WithCrLfLines) {
    // In the second case a lone LF and a lone CR each become CR LF, while the existing CR LF stays
    // one break. In the third, the euro sign U+20AC becomes 0x80 and the ellipsis U+2026 becomes
    // 0x85.
    struct Case {
        const char16_t* set;
        const char* read;
    } cases[] = {
        {u"LOCATION...17.7N 72.5W", "LOCATION...17.7N 72.5W"},
        {u"one\ntwo\r\nthree\rfour\n", "one\r\ntwo\r\nthree\r\nfour\r\n"},
        {u"26.0\u00B0 N \u2026 caf\u00E9\u00A0\u20AC", "26.0\xB0 N \x85 caf\xE9\xA0\x80"},
        {u"\u2192 arrow", "? arrow"},
    };
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText(QString::fromUtf16(c.set));
        EXPECT_EQ(pasted(), c.read);
    }
}

TEST_F(Clipboard, NothingUnlessOpenAndTextIsThere) {
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0) << "not open";
    EXPECT_FALSE(CloseClipboard()) << "not open";
    ASSERT_TRUE(OpenClipboard(0));
    EXPECT_FALSE(OpenClipboard(0)) << "open already";
    EXPECT_EQ(GetClipboardData(2), 0) << "no other format";
    const HANDLE h = GetClipboardData(CF_TEXT);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GetClipboardData(CF_TEXT), h) << "the same block while open";
    // Locks are counted: two here, so the first unlock leaves one and returns true, and the second
    // reaches zero and returns false.
    ASSERT_NE(GlobalLock(h), nullptr);
    ASSERT_NE(GlobalLock(h), nullptr);
    EXPECT_TRUE(GlobalUnlock(h)) << "one lock left";
    EXPECT_FALSE(GlobalUnlock(h)) << "no lock left";
    EXPECT_FALSE(GlobalUnlock(h)) << "unlocked already";
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GlobalLock(h), nullptr) << "the clipboard's block goes when it closes";
    EXPECT_EQ(GlobalLock(0), nullptr);

    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(pasted(), "(none)");
}

}  // namespace
