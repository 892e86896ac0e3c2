// One instance per user: the lock in process, and the entry as separate processes.
#include "platform/qt/handover.h"
#include "platform/qt/instance_lock.h"
#include "spawn.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace zelk;
using qt::InstanceLock;
using qt::InstanceState;
namespace fs = std::filesystem;

namespace {

// A fresh directory of our own for each test, mode 0700 like a real runtime directory.
class LockTest : public ::testing::Test {
protected:
    // Root of everything a test creates. runtime() and fallback() only name places inside it; each
    // test makes the ones it needs, with the mode it wants to try.
    fs::path dir;
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X, so it needs a writable string, which then
        // holds the real path.
        std::string templ = (fs::temp_directory_path() / "zelk-lock-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir = templ;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string runtime() const { return (dir / "runtime").string(); }
    std::string fallback() const { return (dir / "tmp").string(); }
    // The mode is set by chmod because mkdir's is cut by the umask: 0777 under a umask of 022
    // would come out as 0755. A failed ASSERT here leaves only this helper; the test itself goes
    // on.
    void makeDir(const std::string& path, mode_t mode) {
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }
};

TEST_F(LockTest, TheSecondLockSeesTheFirstAndTheLockGoesWithItsHolder) {
    makeDir(runtime(), 0700);
    fs::create_directory(fallback());
    {
        // The named object holds the lock to the end of the block, while the temporaries below let
        // go at the end of their own statements. After the block the same name must be free again.
        const auto first = InstanceLock::acquireIn("ZELKTEST", runtime().c_str(), fallback());
        EXPECT_EQ(first.state(), InstanceState::First);
        EXPECT_TRUE(fs::exists(fs::path(runtime()) / "ZELKTEST.lock"));
        // Both holders are in one process here, so the lock has to tell apart two acquisitions and
        // not just two processes.
        EXPECT_EQ(InstanceLock::acquireIn("ZELKTEST", runtime().c_str(), fallback()).state(), InstanceState::Another);
        EXPECT_EQ(InstanceLock::acquireIn("OTHER", runtime().c_str(), fallback()).state(), InstanceState::First);
    }
    EXPECT_EQ(InstanceLock::acquireIn("ZELKTEST", runtime().c_str(), fallback()).state(), InstanceState::First);
}

TEST_F(LockTest, AnUnsafeOrMissingRuntimeDirectoryFallsBackToAPrivateOne) {
    // Open to everyone, like a shared temporary directory, so the privacy has to come from the
    // directory made inside it.
    makeDir(fallback(), 0777);
    const std::string privateDir = fallback() + "/ZELKTEST-" + std::to_string(::getuid());
    const std::string open = runtime();
    // 0755 lets others only look in, not write, and that is already enough for the directory to be
    // refused.
    makeDir(open, 0755);
    // The cast gives all elements one type, without which the list could not be deduced. The
    // private directory made in the first round stays for the others, so taking up an existing one
    // is tried as well.
    for (const char* runtimeDir : {static_cast<const char*>(nullptr), "", "relative/dir", open.c_str()}) {
        SCOPED_TRACE(runtimeDir ? runtimeDir : "(unset)");
        const auto lock = InstanceLock::acquireIn("ZELKTEST", runtimeDir, fallback());
        EXPECT_EQ(lock.state(), InstanceState::First);
        EXPECT_FALSE(fs::exists(fs::path(runtime()) / "ZELKTEST.lock")) << "no lock where others may look in";
        struct stat st {};
        // lstat looks at the name itself, so a link to a directory would not pass for a directory.
        ASSERT_EQ(::lstat(privateDir.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_TRUE(fs::exists(fs::path(privateDir) / "ZELKTEST.lock"));
    }
}

TEST_F(LockTest, ASymbolicLinkIsNeverFollowed) {
    makeDir(fallback(), 0700);
    const std::string target = (dir / "victim").string();
    std::ofstream(target) << "keep";
    // Someone else's link in place of the fallback directory, and in place of the lock file.
    const std::string privateDir = fallback() + "/ZELKTEST-" + std::to_string(::getuid());
    // The link's target is itself a private directory that would be accepted under its own name,
    // so the refusal is due to the link alone.
    makeDir(runtime(), 0700);
    fs::create_directory_symlink(runtime(), privateDir);
    EXPECT_EQ(InstanceLock::acquireIn("ZELKTEST", nullptr, fallback()).state(), InstanceState::Unknown);
    fs::create_symlink(target, fs::path(runtime()) / "ZELKTEST.lock");
    // Unknown differs from First: the caller is not told that it is the only instance when the
    // lock could not be taken.
    EXPECT_EQ(InstanceLock::acquireIn("ZELKTEST", runtime().c_str(), fallback()).state(), InstanceState::Unknown);
    std::ifstream in(target);
    std::string content;
    in >> content;
    // Opening the lock file through the link and truncating or writing it would have changed this
    // text.
    EXPECT_EQ(content, "keep");
}

// The socket's name must fit the system's 108 bytes: beside the lock when it does, else in the
// private fallback directory, held to the lock's rules, under a name of the lock's directory.
TEST_F(LockTest, ASocketPathPastTheSystemsLimitFallsBackToAShortPrivateDirectory) {
    makeDir(fallback(), 0777);
    const std::string privateDir = fallback() + "/ZELKTEST-" + std::to_string(::getuid());
    const std::string shortDir = runtime();
    const std::string longDir = runtime() + "/" + std::string(120, 'r');
    // Differs from longDir by one character at the end, so names that were merely cut to length
    // would collide.
    const std::string otherLongDir = runtime() + "/" + std::string(121, 'r');
    // Just at the limit: the name and its terminating zero fill sun_path's 108 bytes.
    const std::string edgeDir = runtime() + "/" + std::string(107 - runtime().size() - 1 - 16, 'e');
    // The 16 is the length of "/ZELKTEST.socket" and the 1 is the slash before the e's. A runtime
    // path of 29 characters leaves 61 e's: 29 + 1 + 61 + 16 = 107. The count is unsigned, so
    // runtime() may have at most 90 characters.
    ASSERT_EQ((edgeDir + "/ZELKTEST.socket").size(), 107u);
    const std::string besideEdge = edgeDir + "/ZELKTEST.socket";
    EXPECT_EQ(qt::handOverSocketPath(shortDir, "ZELKTEST", fallback()), shortDir + "/ZELKTEST.socket");
    EXPECT_EQ(qt::handOverSocketPath(edgeDir, "ZELKTEST", fallback()), besideEdge);
    // Has to stand before the long paths are asked for, since those calls create the directory.
    EXPECT_FALSE(fs::exists(privateDir)) << "made only when it is needed";
    EXPECT_EQ(qt::handOverSocketPath("", "ZELKTEST", fallback()), "") << "no lock directory: no socket";

    const std::string fromLong = qt::handOverSocketPath(longDir, "ZELKTEST", fallback());
    const std::string fromOtherLong = qt::handOverSocketPath(otherLongDir, "ZELKTEST", fallback());
    EXPECT_EQ(fs::path(fromLong).parent_path(), privateDir);
    EXPECT_EQ(fs::path(fromOtherLong).parent_path(), privateDir);
    EXPECT_NE(fromLong, fromOtherLong) << "each lock directory has a socket of its own";
    EXPECT_EQ(qt::handOverSocketPath(longDir, "ZELKTEST", fallback()), fromLong) << "and always the same one";
    // The 108 bytes include the terminating zero, so the name itself may have 107.
    EXPECT_LT(fromLong.size(), 108u);
    struct stat st {};
    ASSERT_EQ(::lstat(privateDir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A fallback directory that others may enter, or a link in its place, gives no socket at all.
    ASSERT_EQ(::chmod(privateDir.c_str(), 0755), 0);
    EXPECT_EQ(qt::handOverSocketPath(longDir, "ZELKTEST", fallback()), "");
    // fs::remove deletes a directory only when it is empty, so this also relies on the calls above
    // having made no file in it.
    fs::remove(privateDir);
    fs::create_directory_symlink(shortDir, privateDir);
    EXPECT_EQ(qt::handOverSocketPath(longDir, "ZELKTEST", fallback()), "");
    // A fallback root so long that even the short name passes the limit gives none either.
    const std::string deepRoot = fallback() + "/" + std::string(100, 't');
    fs::create_directories(deepRoot);
    // The 100 t's and "/ZELKTEST-" with the user's number already come to more than 107
    // characters, however short the temporary directory's path is.
    EXPECT_EQ(qt::handOverSocketPath(longDir, "ZELKTEST", deepRoot), "");
}

class EntryTest : public LockTest {
protected:
    // Pointing XDG_RUNTIME_DIR into the test's directory keeps the helpers' lock apart from other
    // tests and from an instance the user is running.
    std::vector<std::string> env() const { return {"XDG_RUNTIME_DIR=" + runtime(), "QT_QPA_PLATFORM=offscreen"}; }
};

TEST_F(EntryTest, ASecondStartEndsAtOnceAndAKilledInstanceBlocksNothing) {
    makeDir(runtime(), 0700);
    test::Process first(ZELK_INSTANCE_HELPER, {}, env());
    ASSERT_TRUE(first.started());
    // Reading this line also orders the two starts: the second helper is not launched before the
    // first has reported itself as the first instance. 3584 is 0x0E00.
    EXPECT_EQ(first.readLine(), "instance=3584 prev=0 show=1 cmd=[]");

    test::Process second(ZELK_INSTANCE_HELPER, {}, env());
    const std::string said = second.readLine();
    // Makes sure that a line came at all, since an empty one would pass the next check too.
    EXPECT_NE(said.find("prev="), std::string::npos);
    EXPECT_EQ(said.find("prev=0 "), std::string::npos) << said;
    // Its input is still open here, so the second helper has to end by itself, unlike the third,
    // whose input is closed first.
    EXPECT_EQ(second.wait(), 0);
    EXPECT_TRUE(first.running()) << "the first instance goes on";

    // SIGKILL leaves the helper no chance to tidy up, so the lock must go with the process. kill()
    // also waits for the end, so the third start cannot overtake it.
    first.kill();
    test::Process third(ZELK_INSTANCE_HELPER, {}, env());
    EXPECT_EQ(third.readLine(), "instance=3584 prev=0 show=1 cmd=[]");
    third.closeInput();
    EXPECT_EQ(third.wait(), 7) << "WinMain's result is the exit status";
}

TEST_F(EntryTest, TheCommandLineIsIgnoredQtsOwnOptionsIncluded) {
    makeDir(runtime(), 0700);
    // Qt would fail to start with this platform name if the options reached it, and the empty cmd
    // shows that not even file.txt is passed on.
    test::Process p(ZELK_INSTANCE_HELPER, {"-platform", "no-such-platform", "-style", "none", "file.txt"}, env());
    EXPECT_EQ(p.readLine(), "instance=3584 prev=0 show=1 cmd=[]");
    p.closeInput();
    EXPECT_EQ(p.wait(), 7);
}

}  // namespace
