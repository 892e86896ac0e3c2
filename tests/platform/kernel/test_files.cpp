// Reading files, and writing that replaces a file whole or leaves it as it was, with the system's
// faults made on purpose: a full disk, a failed flush, a read-only folder, a folder removed.
#include "platform.h"
#include "tests/platform/kernel/system_faults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace zelk::test;

namespace {

// A file that cannot be opened reads as an empty string, so a match with some text also proves
// that the file is there.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on; older contents are cut off first.
void Put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::string Words(DWORD code) {
    char sz[128];
    FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0, sz, sizeof(sz), nullptr);
    return sz;
}

// Gives each test an empty folder of its own. Faults are cleared before and after, because a
// failed ASSERT_ can leave a test before it reaches its own stopFailing().
class Files : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        // mkdtemp writes the name it chose over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/zelk-files-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        stopFailing();
    }
    void TearDown() override {
        stopFailing();
        // AReadOnlyFolderKeepsItsFile takes the folder's write permission away, and without it
        // remove_all could not delete what is inside.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }

    // Writes the bytes to the path through the platform; the result of _lclose.
    HFILE WriteAll(const fs::path& p, const std::string& bytes) {
        const HFILE h = _lcreat(p.c_str(), 0);
        if (h == HFILE_ERROR) return HFILE_ERROR;
        // The result is left unchecked on purpose of the callers' checks: a write that failed must
        // still show in what _lclose returns.
        _hwrite(h, bytes.data(), static_cast<LONG>(bytes.size()));
        return _lclose(h);
    }

    // Names that begin with a dot are counted too, so a new file left behind under such a name is
    // noticed; "." and ".." are not.
    int EntriesInDir() const { return static_cast<int>(std::distance(fs::directory_iterator(dir), {})); }
};

TEST_F(Files, WrittenReadBackAndTheOldFileStaysUntilTheClose) {
    const fs::path p = dir / "storm.trk";
    Put(p, "old");
    // This is 0640, not the 0600 that mkstemp gives a file, so the check after the close passes
    // only if the old file's mode was carried over.
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const HFILE h = _lcreat(p.c_str(), 0);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(_hwrite(h, "new bytes", 9), 9);
    EXPECT_EQ(Slurp(p), "old") << "nothing of the new file shows before the close";
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(Slurp(p), "new bytes");
    EXPECT_EQ(EntriesInDir(), 1) << "no temporary file is left";
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
        << "the replaced file keeps its permissions";

    const HFILE r = _lopen(p.c_str(), OF_READ);
    ASSERT_NE(r, HFILE_ERROR);
    // A seek returns the new position, so seeking to the end gives the size, 9. The seek back to 0
    // is needed before the read, which would otherwise start at the end and get nothing.
    EXPECT_EQ(_llseek(r, 0, FILE_END), 9);
    EXPECT_EQ(_llseek(r, 0, FILE_BEGIN), 0);
    char buf[32] = {};
    EXPECT_EQ(_hread(r, buf, sizeof(buf)), 9);
    EXPECT_STREQ(buf, "new bytes");
    EXPECT_EQ(_lclose(r), 0);
    EXPECT_EQ(_lclose(r), HFILE_ERROR) << "a closed handle is no handle";
}

TEST_F(Files, TheEightBitNameIsTheFileSystemsUtf8Name) {
    // In code page 1252 byte E9 is U+00E9 and byte 80 is the euro sign, U+20AC; in UTF-8 they are
    // C3 A9 and E2 82 AC, the name looked for below. Byte 80 tells that code page from Latin-1,
    // where it is a control character.
    const std::string name = (dir / "Andr\xE9 \x80.trk").string();
    ASSERT_EQ(WriteAll(name, "x"), 0);
    EXPECT_TRUE(fs::exists(dir / "Andr\xC3\xA9 \xE2\x82\xAC.trk"));
    EXPECT_NE(_lopen(name.c_str(), OF_READ), HFILE_ERROR);
}

// Each fault leaves the old file exactly as it was, and nothing else in its folder.
TEST_F(Files, AFailedWriteLeavesTheOldFileAsItWas) {
    // An errno with no ERROR_ code of its own in this table is expected as 0x20000000 | errno:
    // EIO, 5 on Linux, comes back as 0x20000005.
    const struct {
        const char* call;
        int err;
        DWORD code;
    } cases[] = {
        {"write", ENOSPC, ERROR_DISK_FULL},       {"write", EIO, 0x20000000 | EIO},
        {"fsync", EIO, 0x20000000 | EIO},         {"fsync", ENOSPC, ERROR_DISK_FULL},
        {"rename", EXDEV, 0x20000000 | EXDEV},    {"mkstemp", EROFS, ERROR_WRITE_PROTECT},
        {"mkstemp", EACCES, ERROR_ACCESS_DENIED},
    };
    const fs::path p = dir / "storm.trk";
    for (const auto& c : cases) {
        Put(p, "old track");
        failCalls(c.call, c.err);
        EXPECT_EQ(WriteAll(p, "new track"), HFILE_ERROR) << c.call;
        // Lifted before the checks, so the fault covers the save and nothing else. The last error
        // survives this, as stopFailing() just clears a string.
        stopFailing();
        EXPECT_EQ(GetLastError(), c.code) << c.call;
        // Holds the way back as well: the code must give the text of the very errno it was made
        // from.
        EXPECT_EQ(Words(c.code), std::strerror(c.err)) << c.call;
        EXPECT_EQ(Slurp(p), "old track") << c.call;
        EXPECT_EQ(EntriesInDir(), 1) << c.call;
    }
}

TEST_F(Files, AFolderRemovedBeforeTheCloseFailsTheClose) {
    const fs::path sub = dir / "gone";
    fs::create_directory(sub);
    const HFILE h = _lcreat((sub / "storm.trk").c_str(), 0);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(_hwrite(h, "abc", 3), 3);
    // The new file lies beside its target, so it goes with the folder. The open handle still took
    // the three bytes; it is the close, which has to put the file under its name, that fails.
    fs::remove_all(sub);
    EXPECT_EQ(_lclose(h), HFILE_ERROR);
    // The system reports a missing folder and a missing file with the same ENOENT, so both come
    // out as this code.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(_lcreat((sub / "storm.trk").c_str(), 0), HFILE_ERROR) << "no folder, no file";
}

TEST_F(Files, AReadOnlyFolderKeepsItsFile) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root; the mkstemp faults above stand in";
    const fs::path p = dir / "storm.trk";
    Put(p, "old track");
    // The old file itself stays writable, so writing into it in place would succeed. The refusal
    // comes from the folder, where the new file has to be made.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(WriteAll(p, "new track"), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Slurp(p), "old track");
}

// Opens through the platform and not with Slurp, so an 8-bit name is converted just as it was for
// the write. Reading at most 63 of the 64 zeroed bytes keeps a zero at the end.
std::string ReadBack(const std::string& name) {
    char buf[64] = {};
    const HFILE h = _lopen(name.c_str(), OF_READ);
    if (h == HFILE_ERROR) return "(does not open)";
    _hread(h, buf, sizeof buf - 1);
    _lclose(h);
    return buf;
}

// The names take 244 + 4 = 248, 251 + 4 = 255 and 127 * 2 + 1 = 255 bytes in the folder. A leading
// dot and six random characters would make 262 of a 255-byte name, over the usual limit of 255, so
// the new file's name cannot hold the whole of it.
TEST_F(Files, EveryNameTheFileSystemAllowsCanBeWrittenOver) {
    // 248 to 255 bytes as the file system spells them; \xE9 takes two bytes there
    const std::string names[] = {std::string(244, 's') + ".trk", std::string(251, 's') + ".trk",
                                 std::string(127, '\xE9') + "."};
    for (const std::string& name : names) {
        const std::string p = (dir / name).string();
        ASSERT_EQ(WriteAll(p, "old"), 0) << name.size() << ": " << Words(GetLastError());
        EXPECT_EQ(WriteAll(p, "new"), 0) << name.size() << ": " << Words(GetLastError());
        EXPECT_EQ(ReadBack(p), "new");
    }
    // These are the converted names, so the \xE9 one counts 255 bytes here and not its 128
    // characters. A shortened name left in the folder would fall below 248.
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_GE(e.path().filename().string().size(), 248u);
    EXPECT_EQ(EntriesInDir(), 3) << "no new file left beside";
}

// The new file of a save under way, found beside its target; empty when there is none.
std::string NewFileBeside(const fs::path& dir, const fs::path& target) {
    // Takes the first entry that is not the target, and directory order is not defined. The answer
    // is sure only while the folder holds at most one other entry, so call it before adding more
    // files.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path() != target) return e.path().filename().string();
    return {};
}

// Swaps in '1' where a '0' already stands, so the result differs from the input whatever was
// there. The index must lie inside the string.
std::string Changed(std::string s, std::size_t at) {
    s[at] = s[at] == '0' ? '1' : '0';
    return s;
}

TEST_F(Files, ASaveRemovesWhatKilledSavesOfThatFileLeftAndNothingElse) {
    // The short name and the 254-byte one (250 + 4) are both tried because the new file's name is
    // built differently for them: a long name cannot go in whole.
    for (const std::string& name : {std::string("storm.trk"), std::string(250, 'L') + ".trk"}) {
        const fs::path target = dir / name;
        Put(target, "old");
        // a save under way shows the new file's name; a killed save leaves one of that pattern
        const HFILE h = _lcreat(target.c_str(), 0);
        ASSERT_NE(h, HFILE_ERROR);
        const std::string open = NewFileBeside(dir, target);
        // Also guards the next line: with fewer than six characters, size() - 6 would wrap round
        // to a huge number. What remains after the last six characters are dropped is the part
        // that marks this target's new files.
        ASSERT_EQ(open.size() > 6 ? open.substr(0, 1) : "", ".") << open;
        const std::string stem = open.substr(0, open.size() - 6);
        // Five near misses, each off in one respect, so a looser match would delete at least one.
        // The last has a wrong beginning: the short name gets an x in front, while the long one
        // loses its first character, since one more could pass the length limit.
        const std::string others[] = {
            stem + "abc12",                             // not six characters
            stem + "abc-12",                            // not what the system puts there
            Changed(stem, stem.size() / 2) + "ABC123",  // another file's
            Changed(stem, stem.size() - 3) + "ABC123",  // the long name's hash, or the short one's extension
            name.size() < 20 ? "x" + stem + "ABC123" : stem.substr(1) + "ABC123",
        };
        for (const std::string& o : others) Put(dir / o, "other");
        Put(dir / (stem + "Zz9Zz9"), "killed");
        Put(dir / (stem + "a1B2c3"), "killed");
        // "FOLDER", "LINKED" and "Theirs" have six letters each and fit the pattern, so it is
        // their kind or their owner, not their name, that must keep them from being removed.
        fs::create_directory(dir / (stem + "FOLDER"));
        fs::create_symlink(target, dir / (stem + "LINKED"));
        if (geteuid() == 0) {  // a file of another user's is left alone
            Put(dir / (stem + "Theirs"), "theirs");
            ASSERT_EQ(chown((dir / (stem + "Theirs")).c_str(), 12345, 12345), 0);
        }
        // A second save of the same target while h is still open. This is the one that must clear
        // the killed files, and the new file behind h fits the same pattern.
        EXPECT_EQ(WriteAll(target, "another save"), 0);
        EXPECT_TRUE(fs::exists(dir / open)) << "the save under way keeps its new file";
        ASSERT_NE(_hwrite(h, "new", 3), HFILE_ERROR);
        ASSERT_EQ(_lclose(h), 0);

        // The save closed last wins: "another save" stood in the target until h was closed.
        EXPECT_EQ(Slurp(target), "new");
        EXPECT_FALSE(fs::exists(dir / (stem + "Zz9Zz9")));
        EXPECT_FALSE(fs::exists(dir / (stem + "a1B2c3")));
        for (const std::string& o : others) EXPECT_EQ(Slurp(dir / o), "other") << o;
        EXPECT_TRUE(fs::is_directory(dir / (stem + "FOLDER")));
        EXPECT_TRUE(fs::is_symlink(dir / (stem + "LINKED")));
        // Five near misses, the target, and the folder and link make 8; as root the other user's
        // file makes 9. The new file behind h is not counted, as the close turned it into the
        // target.
        EXPECT_EQ(EntriesInDir(), 5 + 1 + 2 + (geteuid() == 0)) << name.size();
        // The next name needs an empty folder, both for NewFileBeside and for the count above.
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    }
}

TEST_F(Files, OnlyAnExistingRegularFileOpens) {
    fs::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    const struct {
        fs::path path;
        DWORD code;
    } cases[] = {
        {dir / "missing.trk", ERROR_FILE_NOT_FOUND},
        {dir / "no-folder" / "storm.trk", ERROR_FILE_NOT_FOUND},
        {dir / "folder", ERROR_DIRECTORY},
        {dir / "pipe", ERROR_BAD_FILE_TYPE},  // refused at once, never waited on
        {"/dev/null", ERROR_BAD_FILE_TYPE},
        {"/dev/tty", ERROR_BAD_FILE_TYPE},  // would become the program's terminal
    };
    std::vector<std::string> opened;
    watchOpens([&](const char* path, int) { opened.push_back(path); });
    for (const auto& c : cases) {
        EXPECT_EQ(_lopen(c.path.c_str(), OF_READ), HFILE_ERROR) << c.path;
        EXPECT_EQ(GetLastError(), c.code) << c.path;
        EXPECT_FALSE(Words(c.code).empty()) << c.path;
    }
    // The lambda refers to this test's locals and TearDown does not reset the watch, so it must be
    // dropped before the test ends.
    watchOpens({});
    EXPECT_EQ(opened, std::vector<std::string>{}) << "none of them was opened, not even to look";
    EXPECT_EQ(_lcreat((dir / "folder").c_str(), 0), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    // Writing "over" a device would put a plain file in its place (in /dev, as root).
    EXPECT_EQ(_lcreat("/dev/full", 0), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FILE_TYPE));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_EQ(_lcreat((dir / "pipe").c_str(), 0), HFILE_ERROR);

    Put(dir / "locked.trk", "x");
    // The look at the file succeeds and the open is what fails. Unlike a mode without read
    // permission, this fault holds for root too.
    failCalls("open", EACCES);
    EXPECT_EQ(_lopen((dir / "locked.trk").c_str(), OF_READ), HFILE_ERROR);
    stopFailing();
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Words(ERROR_ACCESS_DENIED), std::strerror(EACCES));
}

// What lies under the name can change between the look and the open: whatever was opened is
// looked at again, and only the regular file that was looked at is read.
TEST_F(Files, AFileSwappedBetweenTheLookAndTheOpenIsCheckedAgain) {
    fs::create_directory(dir / "folder");
    Put(dir / "other.trk", "other");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    const struct {
        const char* what;
        fs::path swapIn;  // of its kind
        DWORD code;  // ERROR_SUCCESS: opened, and reads what is there now
    } cases[] = {
        {"a pipe", dir / "pipe", ERROR_BAD_FILE_TYPE},
        {"a folder", dir / "folder", ERROR_DIRECTORY},
        {"another regular file", dir / "other.trk", ERROR_SUCCESS},
    };
    for (const auto& c : cases) {
        const fs::path storm = dir / "storm.trk";
        Put(storm, "storm");
        int flags = 0, swaps = 0;
        watchOpens([&](const char* path, int f) {
            // Opens of other paths are passed over without being counted. A second open of
            // storm.trk leaves the swapped-in entry alone, so flags holds those of the first.
            if (path != storm.string() || swaps++ > 0) return;
            flags = f;
            fs::remove(storm);
            if (fs::is_fifo(c.swapIn)) ASSERT_EQ(mkfifo(storm.c_str(), 0600), 0);
            else if (fs::is_directory(c.swapIn)) fs::create_directory(storm);
            else fs::copy_file(c.swapIn, storm);
        });
        const HFILE h = _lopen(storm.c_str(), OF_READ);
        watchOpens({});
        // O_NONBLOCK keeps the open from waiting on a pipe without a writer, and O_NOCTTY keeps a
        // terminal from becoming the program's own. They must be in the open itself, because what
        // was opened can be checked only afterwards.
        EXPECT_EQ(flags & (O_NOCTTY | O_NONBLOCK), O_NOCTTY | O_NONBLOCK) << c.what;
        if (c.code == ERROR_SUCCESS) {
            ASSERT_NE(h, HFILE_ERROR) << c.what;
            char bytes[16] = {};
            EXPECT_EQ(_hread(h, bytes, sizeof bytes), 5) << c.what;
            // "storm" is five bytes long as well, so the text, not the count, tells which file was
            // read.
            EXPECT_STREQ(bytes, "other") << c.what;
            _lclose(h);
        } else {
            EXPECT_EQ(h, HFILE_ERROR) << c.what;
            EXPECT_EQ(GetLastError(), c.code) << c.what;
        }
        // The name may now belong to a pipe or a folder. The next round's Put would wait for a
        // reader on the one and fail on the other.
        fs::remove_all(storm);
    }
}

// Folders made, files removed and renamed, each refusing what the platform refuses with its reason.
TEST_F(Files, FoldersAreMadeAndFilesRemovedAndRenamedWithoutTakingAnothersName) {
    const fs::path sub = dir / "state";
    EXPECT_TRUE(CreateDirectory(sub.c_str(), nullptr));
    EXPECT_EQ(fs::status(sub).permissions() & fs::perms::all, fs::perms::owner_all) << "the user's alone";
    EXPECT_FALSE(CreateDirectory(sub.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectory((dir / "no" / "such").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    const fs::path a = sub / "a.trk", b = sub / "b.trk";
    Put(a, "one");
    Put(b, "two");
    // A plain rename() would replace b without a word, so the refusal has to come from the
    // platform.
    EXPECT_FALSE(MoveFile(a.c_str(), b.c_str())) << "the new name is another file's";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(Slurp(b), "two");
    EXPECT_TRUE(DeleteFile(b.c_str()));
    EXPECT_FALSE(fs::exists(b));
    EXPECT_TRUE(MoveFile(a.c_str(), b.c_str()));
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(Slurp(b), "one");
    EXPECT_FALSE(MoveFile(a.c_str(), (sub / "c.trk").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    EXPECT_FALSE(DeleteFile(a.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(DeleteFile(sub.c_str())) << "a folder is no file";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    EXPECT_TRUE(fs::is_directory(sub));
}

TEST(LocalTime, IsTheClocksTimeOfDayWhereTheUserIs) {
    SYSTEMTIME st{};
    // Taken before GetLocalTime, so the clock can be ahead of it but not behind: 10:59 followed by
    // 11:00 gives 660 - 659 = 1 minute.
    const std::time_t before = std::time(nullptr);
    GetLocalTime(&st);
    std::tm local{};
    localtime_r(&before, &local);
    EXPECT_EQ(st.wYear, local.tm_year + 1900);
    EXPECT_EQ(st.wMonth, local.tm_mon + 1);
    EXPECT_EQ(st.wDay, local.tm_mday);
    // the minute may have turned in between
    EXPECT_LE((st.wHour * 60 + st.wMinute) - (local.tm_hour * 60 + local.tm_min), 1);
    EXPECT_LT(st.wMilliseconds, 1000);
}

}  // namespace
