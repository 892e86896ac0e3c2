// The private profile calls on the user's settings file: what GetPrivateProfileInt reads, what
// WritePrivateProfileString keeps, and files that are not a settings file.
#include "platform.h"
#include "platform/qt/testing.h"
#include "platform/user/testing.h"
#include "platform/qt/settings.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Puts settings files of chosen bytes where the profile calls look for them, then checks what
// those calls read, write or refuse. SetUp points XDG_CONFIG_HOME at a temporary directory and
// registers the class whose name gives the file its path; both must come before a profile call. No
// file exists until a test writes one. write() goes round the profile calls, while read() asks for
// a number in [view] with the default -7, which no test file holds, so -7 means the value was not
// taken.
class Profile : public ::testing::Test {
protected:
    QTemporaryDir home;
    QString file;
    static LONG Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
    void SetUp() override {
        // the settings file is the program's, named after its first window class
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "ZELKMAP";
        ASSERT_TRUE(RegisterClass(&wc));
        // a refusal is told once a run in a message box, which these tests leave to the program's
        zelk::qt::holdSettingsRefusal();
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
        // QFile creates a file but not its directory, so write() depends on this.
        ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/ZELKMAP")));
        file = home.path() + QStringLiteral("/ZELKMAP/ZELKMAP.conf");
    }
    void TearDown() override { zelk::user::testing::unregisterAllClasses(); }
    void write(const QByteArray& bytes) {
        QFile f(file);
        // Truncating lets a test call write() again without remains of the earlier content. The
        // file is closed when f goes out of scope, so the bytes are there for the next call.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static int read(const char* key, int nDefault = -7) {
        return GetPrivateProfileInt("view", key, nDefault, "ZELKMAP.INI");
    }
};

TEST_F(Profile, AValueIsANumberWhollyOrTheDefault) {
    write("[view]\n"
          "one=1\nzero=0\nneg=-3\nblanks=\" 7 \"\nplus=+2\n"
          "word=yes\nlist=1,2\nempty=\ntrailing=12abc\nfloat=1.0\nhex=0x1\nhuge=99999999999\n"
          "[printing]\nother=5\n");
    struct Case {
        const char* key;
        int value;
    };
    // Blanks around a number and a plus sign are accepted, but 12abc is not cut to 12, and
    // 99999999999 gives the default because it exceeds the largest 32-bit int, 2147483647. The key
    // other exists, but in [printing], so [view] does not find it.
    const Case cases[] = {{"one", 1},      {"zero", 0},      {"neg", -3},   {"blanks", 7},   {"plus", 2},
                          {"word", -7},    {"list", -7},     {"empty", -7}, {"trailing", -7}, {"float", -7},
                          {"hex", -7},     {"huge", -7},     {"other", -7}, {"missing", -7}};
    for (const Case& c : cases) EXPECT_EQ(read(c.key), c.value) << c.key;
    EXPECT_EQ(GetPrivateProfileInt("printing", "other", 0, "ZELKMAP.INI"), 5) << "another section";
    EXPECT_EQ(GetPrivateProfileInt("view", "one", 0, "zelkmap.ini"), 1) << "the name in any case";
    // The stored value is 1, so a 4 here can only be the default.
    EXPECT_EQ(GetPrivateProfileInt("view", "one", 4, "OTHER.INI"), 4) << "no other file";
    EXPECT_EQ(GetPrivateProfileInt("view", "one", 4, nullptr), 4);
    EXPECT_EQ(GetPrivateProfileInt(nullptr, "one", 4, "ZELKMAP.INI"), 4);
}

TEST_F(Profile, AStringIsTheValueAsTheFileSpellsItAfterTheEqualsSign) {
    // Blanks around a key are dropped but those after the equals sign are kept: "  spaced = 1" is
    // the key spaced with the value " 1". Quotes stay and the carriage return goes. [view] appears
    // twice, and the later twice=0 wins over twice=1.
    write("[view]\none=1\nplus=+1\nzero=01\nblanks= 1 \nquoted=\"1\"\nempty=\ncrlf=1\r\n  spaced = 1\ntwice=1\n"
          "[other]\nx=9\n[view]\ntwice=0\n");
    const struct {
        const char* key;
        const char* value;
    } cases[] = {{"one", "1"},       {"plus", "+1"}, {"zero", "01"},    {"blanks", " 1 "}, {"quoted", "\"1\""},
                 {"empty", ""},      {"crlf", "1"},  {"spaced", " 1"},  {"twice", "0"},    {"x", "(default)"},
                 {"missing", "(default)"}};
    for (const auto& c : cases) {
        // Starting from "unset" shows that the call writes the buffer even when the value is
        // empty.
        char got[16] = "unset";
        const int n = GetPrivateProfileString("view", c.key, "(default)", got, sizeof got, "ZELKMAP.INI");
        EXPECT_STREQ(got, c.value) << c.key;
        // The result counts the characters copied without the terminating null.
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.value))) << c.key;
    }
    // Room for one character and the null: "+1" becomes "+", and the result is 1.
    char small[2] = "";
    EXPECT_EQ(GetPrivateProfileString("view", "plus", "", small, sizeof small, "ZELKMAP.INI"), 1);
    EXPECT_STREQ(small, "+") << "cut to the buffer";
    char other[8] = "";
    GetPrivateProfileString("view", "one", "d", other, sizeof other, "OTHER.INI");
    EXPECT_STREQ(other, "d") << "no other file";
    GetPrivateProfileString("view", nullptr, "d", other, sizeof other, "ZELKMAP.INI");
    EXPECT_STREQ(other, "d");
}

// A file over 1 MiB is none of the program's making; reading it for each choice held every
// choice up for seconds.
TEST_F(Profile, AFileOverOneMebibyteIsNeitherReadNorWritten) {
    // The closing semicolon opens a comment line that swallows the padding, so one=1 stays a valid
    // entry at either size.
    const QByteArray head("[view]\none=1\n;");
    for (const qsizetype size : {qsizetype{1} << 20, (qsizetype{1} << 20) + 1}) {
        // The head is 14 bytes and the newline 1, so a file of 1048576 bytes gets 1048561 fillers.
        const QByteArray bytes = head + QByteArray(size - head.size() - 1, 'x') + "\n";
        ASSERT_EQ(bytes.size(), size);
        write(bytes);
        // The limit is inclusive: 1048576 bytes are taken, 1048577 are not.
        const bool taken = size <= (1 << 20);
        char got[8] = "";
        GetPrivateProfileString("view", "one", "d", got, sizeof got, "ZELKMAP.INI");
        EXPECT_EQ(read("one"), taken ? 1 : -7) << size;
        EXPECT_STREQ(got, taken ? "1" : "d") << size;
        // Writing comes after both reads because it changes the file; the next round replaces the
        // content.
        EXPECT_EQ(WritePrivateProfileString("view", "two", "1", "ZELKMAP.INI"), taken ? TRUE : FALSE) << size;
        if (!taken) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), bytes) << "left as it was";
        }
    }
}

TEST_F(Profile, WrittenValuesAreReadBackAndOthersKept) {
    write("[printing]\nprinter=lp0\n");
    EXPECT_TRUE(WritePrivateProfileString("view", "TrackLine", "1", "ZELKMAP.INI"));
    EXPECT_TRUE(WritePrivateProfileString("view", "Legend", "0", "ZELKMAP.INI"));
    EXPECT_EQ(read("TrackLine"), 1);
    EXPECT_EQ(read("Legend"), 0);
    // Reads the file through QSettings, so the check does not rest on the profile calls agreeing
    // with themselves.
    QSettings s(file, QSettings::IniFormat);
    EXPECT_EQ(s.value(QStringLiteral("printing/printer")).toString(), QStringLiteral("lp0"));
    EXPECT_EQ(s.value(QStringLiteral("view/TrackLine")).toString(), QStringLiteral("1"));
    // A null value removes the key instead of storing an empty string.
    EXPECT_TRUE(WritePrivateProfileString("view", "TrackLine", nullptr, "ZELKMAP.INI"));
    EXPECT_EQ(read("TrackLine"), -7) << "removed";
    EXPECT_FALSE(WritePrivateProfileString("view", "TrackLine", "1", "OTHER.INI"));
}

TEST_F(Profile, NoFileOrGarbageGivesTheDefault) {
    EXPECT_EQ(read("one"), -7) << "no file yet";
    // The length is passed because the first byte is a null, where a plain C string would end.
    write(QByteArray("\x00\xff\xfe[view\n=\n\x01one=1", 16));
    EXPECT_EQ(read("one"), -7);
    write("one=1\n[view\n");
    EXPECT_EQ(read("one"), -7) << "a key outside [view]";
}

TEST_F(Profile, AFileThatIsNoRegularFileIsNeitherReadNorWritten) {
    // Makes a directory at the very path of the settings file; it has to go again before the pipe
    // can take the same name.
    ASSERT_TRUE(QDir().mkpath(file));
    EXPECT_EQ(read("one"), -7);
    EXPECT_FALSE(WritePrivateProfileString("view", "one", "1", "ZELKMAP.INI"));
    ASSERT_TRUE(QDir().rmdir(file));
    // a pipe would hold a reader up for as long as no one writes into it
    ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    EXPECT_EQ(read("one"), -7);
    EXPECT_FALSE(WritePrivateProfileString("view", "one", "1", "ZELKMAP.INI"));
    ASSERT_EQ(unlink(QFile::encodeName(file).constData()), 0);
}

TEST_F(Profile, AFileThatCannotBeReadGivesTheDefault) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    write("[view]\none=1\n");
    // With no permission bits left, opening the file fails for an ordinary user, though it exists
    // and holds a valid entry.
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0), 0);
    EXPECT_EQ(read("one"), -7);
    EXPECT_FALSE(WritePrivateProfileString("view", "one", "1", "ZELKMAP.INI"));
    chmod(QFile::encodeName(file).constData(), 0600);
}

}  // namespace
