// The clipboard's text as the classic calls give it: only while open, only as CF_TEXT, in
// Windows-1252 with CR LF line ends, in a block that GlobalLock opens and CloseClipboard frees.
#include "tests/platform/qt/qt_fixture.h"

#include "platform/qt/testing.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstring>
#include <functional>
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

// The read asked for ahead ends with a posted message, whatever the owner gave, and the text
// is then there while the clipboard is open; a read cancelled is never told.
TEST_F(Clipboard, AReadAskedAheadIsToldByAPostedMessageAndACancelledOneNever) {
    const HWND hwnd = open();
    ASSERT_TRUE(hwnd);
    EXPECT_FALSE(RequestClipboardData(hwnd, 2)) << "no other format";
    EXPECT_FALSE(RequestClipboardData(0, CF_TEXT)) << "no window";

    qt::HeldClipboard held;
    ASSERT_TRUE(RequestClipboardData(hwnd, CF_TEXT));
    EXPECT_FALSE(RequestClipboardData(hwnd, CF_TEXT)) << "one read at a time";
    EXPECT_EQ(held.starts(), 1);
    runQueue();
    EXPECT_EQ(seen(WM_CLIPBOARDREAD), 0) << "nothing until the owner answers";
    held.answer("caf\xC3\xA9\nx");
    g_seen.clear();
    runQueue();
    ASSERT_EQ(seen(WM_CLIPBOARDREAD), 1);
    const MSG& told = g_seen.back();
    EXPECT_EQ(told.wParam, CLIPREAD_TEXT);
    EXPECT_EQ(told.lParam, 7) << "the bytes the owner sent, before CR LF and the 8-bit text";
    EXPECT_EQ(pasted(), "caf\xE9\r\nx");

    const struct {
        const char* name;
        std::function<void()> end;
        WPARAM code;
    } endings[] = {
        {"no text", [&] { held.answer(""); }, CLIPREAD_NONE},
        {"no answer", [&] { held.neverAnswer(); }, CLIPREAD_NOANSWER},
    };
    for (const auto& e : endings) {
        QGuiApplication::clipboard()->setText(QStringLiteral("the clipboard as it is now"));
        ASSERT_TRUE(RequestClipboardData(hwnd, CF_TEXT)) << e.name;
        e.end();
        g_seen.clear();
        runQueue();
        ASSERT_EQ(seen(WM_CLIPBOARDREAD), 1) << e.name;
        EXPECT_EQ(g_seen.back().wParam, e.code) << e.name;
        EXPECT_EQ(pasted(), "(none)") << e.name << ": what the read gave, not the clipboard read again";
    }

    // cancelled while it runs, and cancelled once it has been told but not yet taken
    ASSERT_TRUE(RequestClipboardData(hwnd, CF_TEXT));
    CancelClipboardRequest();
    EXPECT_FALSE(held.waiting());
    held.answer("late");
    ASSERT_TRUE(RequestClipboardData(hwnd, CF_TEXT));
    held.answer("told");
    CancelClipboardRequest();
    g_seen.clear();
    runQueue();
    EXPECT_EQ(seen(WM_CLIPBOARDREAD), 0);
}

}  // namespace
