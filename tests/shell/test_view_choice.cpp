// A view option as the settings file spells it: one off by default is on for "1" alone, one on by
// default is off for "0" alone; blanks, signs, leading zeros and quotes are neither.
#include "shell/MAPMENU.h"

#include "platform/user/testing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

LONG Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

TEST(ViewChoice, OnlyTheOppositeOfTheDefaultChangesIt) {
    // the settings file is the program's, named after its first window class
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "ZELKMAP";
    ASSERT_TRUE(RegisterClass(&wc));
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/ZELKMAP")));
    QFile f(home.path() + QStringLiteral("/ZELKMAP/ZELKMAP.conf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[view]\none=1\nzero=0\nplus=+1\nlead=01\nblanks= 1 \nquoted=\"1\"\nminus=-0\nzeros=00\nspaced= 0\n"
            "word=yes\nempty=\n");
    f.close();
    const struct {
        const char* key;
        BOOL offByDefault;  // what an option off by default reads
        BOOL onByDefault;   // what an option on by default reads
    } cases[] = {
        {"one", TRUE, TRUE},      {"zero", FALSE, FALSE},   {"plus", FALSE, TRUE},   {"lead", FALSE, TRUE},
        {"blanks", FALSE, TRUE},  {"quoted", FALSE, TRUE},  {"minus", FALSE, TRUE},  {"zeros", FALSE, TRUE},
        {"spaced", FALSE, TRUE},  {"word", FALSE, TRUE},    {"empty", FALSE, TRUE},  {"missing", FALSE, TRUE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadViewChoice(c.key, FALSE), c.offByDefault) << c.key;
        EXPECT_EQ(ReadViewChoice(c.key, TRUE), c.onByDefault) << c.key;
    }
    zelk::user::testing::unregisterAllClasses();
}

}  // namespace
