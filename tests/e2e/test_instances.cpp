// One instance per user, with the real program started as separate processes: a second start
// while one runs ends at once with 0 and leaves the first as it was; an instance that was killed
// blocks no later start.
#include "tests/platform/qt/x11_client.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using zelk::test::Process;
using namespace zelk::test::x11;

namespace {

// Whether the process holds a flock on a file in `dir`, as /proc/locks lists it: found by
// looking only, since a lock taken to probe could turn a starting instance away.
bool holdsLockIn(pid_t pid, const fs::path& dir) {
    std::set<ino_t> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        struct stat st {};
        if (::stat(entry.path().c_str(), &st) == 0) files.insert(st.st_ino);
    }
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream in(line);
        std::string id, kind, advisory, mode, device;
        pid_t holder = 0;
        if (!(in >> id >> kind >> advisory >> mode >> holder >> device) || kind != "FLOCK" || holder != pid) continue;
        const ino_t inode = std::stoull(device.substr(device.rfind(':') + 1));
        if (files.count(inode)) return true;
    }
    return false;
}

// A private runtime directory for each test, as the session gives one: ours, mode 0700.
class Instances : public ::testing::Test {
protected:
    fs::path runtime;
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "zelk-e2e-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        runtime = templ;
    }
    void TearDown() override { fs::remove_all(runtime); }
    std::vector<std::string> env(const char* platform = "offscreen") const {
        return {"XDG_RUNTIME_DIR=" + runtime.string(), std::string("QT_QPA_PLATFORM=") + platform};
    }
    // Waits until the process holds its lock; false when it ended first or never took it.
    bool holdsItsLock(Process& p) {
        return eventually([&] { return !p.running() || holdsLockIn(p.pid(), runtime); }) && p.running();
    }
};

TEST_F(Instances, ASecondStartEndsAtOnceWithZeroAndTheFirstRunsOn) {
    Process first(ZELK_PROGRAM, {}, env());
    ASSERT_TRUE(holdsItsLock(first)) << "the first instance holds its lock";
    // A platform that cannot load: a start that touched the window system would abort.
    Process second(ZELK_PROGRAM, {}, env("no-such-platform"));
    EXPECT_EQ(second.wait(), 0);
    EXPECT_TRUE(first.running());
    EXPECT_TRUE(holdsLockIn(first.pid(), runtime)) << "the first instance keeps its lock";
    Process third(ZELK_PROGRAM, {}, env());
    EXPECT_EQ(third.wait(), 0) << "and still turns the next start away";
}

TEST_F(Instances, AStartAfterAKilledInstanceRunsNormally) {
    Process first(ZELK_PROGRAM, {}, env());
    ASSERT_TRUE(holdsItsLock(first));
    first.kill();
    Process next(ZELK_PROGRAM, {}, env());
    ASSERT_TRUE(holdsItsLock(next)) << "the killed instance's lock went with it";
    Process another(ZELK_PROGRAM, {}, env());
    EXPECT_EQ(another.wait(), 0) << "the new instance is the running one";
    EXPECT_TRUE(next.running());
}

// On a real X server, where the first instance's window can be looked at from outside.
class InstancesOnX11 : public ServerTest {
protected:
    Connection c;
    xcb_window_t root = 0;

    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        c.reset(xcb_connect(display.c_str(), nullptr));
        ASSERT_EQ(xcb_connection_has_error(c.get()), 0);
        root = rootOf(c.get());
    }
    void TearDown() override {
        c.reset();
        ServerTest::TearDown();
    }
    std::vector<std::string> env() const { return programEnvironment(display, runtime.string()); }

    // Everything of the window that a desktop sees: place, size, state, title and pixels.
    std::string look(xcb_window_t w) {
        std::ostringstream out;
        auto geometry = own(xcb_get_geometry_reply(c.get(), xcb_get_geometry(c.get(), w), nullptr));
        auto attributes = own(xcb_get_window_attributes_reply(c.get(), xcb_get_window_attributes(c.get(), w), nullptr));
        if (!geometry || !attributes) return "(no window)";
        out << geometry->x << "," << geometry->y << " " << geometry->width << "x" << geometry->height << " map "
            << int{attributes->map_state} << " title [" << title(c.get(), w) << "] ";
        auto image = own(xcb_get_image_reply(
            c.get(), xcb_get_image(c.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, geometry->width, geometry->height, ~0u),
            nullptr));
        if (image)
            out << std::hash<std::string>{}(
                std::string(reinterpret_cast<const char*>(xcb_get_image_data(image.get())),
                            static_cast<std::size_t>(xcb_get_image_data_length(image.get()))));
        return out.str();
    }

    // The program's one window once its first paint has emptied the title and its pixels settle.
    xcb_window_t paintedWindow() {
        xcb_window_t w = 0;
        const bool painted = eventually([&] {
            w = findProgramWindow(c.get(), root);
            return w && title(c.get(), w).empty();
        });
        if (!painted) return 0;
        std::string before = look(w);
        eventually([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const std::string now = look(w);
            const bool settled = now == before;
            before = now;
            return settled;
        });
        return w;
    }

    xcb_window_t inputFocus() {
        auto focus = own(xcb_get_input_focus_reply(c.get(), xcb_get_input_focus(c.get()), nullptr));
        return focus ? focus->focus : 0;
    }
};

TEST_F(InstancesOnX11, ASecondStartLeavesTheFirstsWindowAsItWas) {
    Process first(ZELK_PROGRAM, {}, env());
    const xcb_window_t w = paintedWindow();
    ASSERT_NE(w, 0u) << "the first instance's window, painted";
    const std::string seen = look(w);
    const xcb_window_t focus = inputFocus();

    Process second(ZELK_PROGRAM, {}, env());
    EXPECT_EQ(second.wait(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // time for a change to show, if one came
    EXPECT_EQ(programWindows(c.get(), root), std::vector<xcb_window_t>{w}) << "no window of the second start";
    EXPECT_EQ(look(w), seen);
    EXPECT_EQ(inputFocus(), focus) << "the first is not activated";
    EXPECT_TRUE(first.running());

    requestClose(c.get(), w);
    EXPECT_EQ(first.wait(), 1) << "the first still ends normally";
}

TEST_F(InstancesOnX11, AStartAfterAKilledInstanceShowsItsWindowAndClosesWithOne) {
    Process first(ZELK_PROGRAM, {}, env());
    ASSERT_NE(paintedWindow(), 0u);
    first.kill();
    ASSERT_TRUE(eventually([&] { return programWindows(c.get(), root).empty(); }))
        << "the killed instance's window went";

    Process next(ZELK_PROGRAM, {}, env());
    const xcb_window_t w = paintedWindow();
    ASSERT_NE(w, 0u) << "the next start shows its window and paints it";
    requestClose(c.get(), w);
    EXPECT_EQ(next.wait(), 1);
}

// The first argument that names an existing file is opened once the window is shown; every other
// argument is ignored, and a second start with a file still ends at once and opens nothing.
TEST_F(InstancesOnX11, TheFirstExistingFileOnTheCommandLineIsOpened) {
    const fs::path trk = runtime / "andrew.trk";
    const fs::path other = runtime / "bob.trk";
    std::ofstream(trk) << "ZELKMAP track 1\nAndrew\n19930620 07:00 79.20 14.07\n";
    std::ofstream(other) << "ZELKMAP track 1\nBob\n";
    Process first(ZELK_PROGRAM,
                  {"-platform", (runtime / "missing.trk").string(), runtime.string(), trk.string(), other.string()},
                  env());
    xcb_window_t w = 0;
    ASSERT_TRUE(eventually([&] {
        w = findProgramWindow(c.get(), root);
        return w && title(c.get(), w) == "Andrew";
    })) << "the window shows the file's storm";
    Process second(ZELK_PROGRAM, {other.string()}, env());
    EXPECT_EQ(second.wait(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(title(c.get(), w), "Andrew") << "the first opened nothing of the second's";
    requestClose(c.get(), w);
    EXPECT_EQ(first.wait(), 1);
}

TEST_F(InstancesOnX11, ArgumentsThatNameNoFileAreIgnored) {
    Process first(ZELK_PROGRAM, {(runtime / "missing.trk").string(), runtime.string(), "--help"}, env());
    const xcb_window_t w = paintedWindow();
    ASSERT_NE(w, 0u) << "an empty track: the painted window's title is empty";
    requestClose(c.get(), w);
    EXPECT_EQ(first.wait(), 1);
}

}  // namespace
