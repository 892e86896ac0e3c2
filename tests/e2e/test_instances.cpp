// One instance per user, with the real program started as separate processes: a second start
// while one runs ends at once with 0 and leaves the first as it was, or hands it the file it
// names; an instance that was killed blocks no later start.
#include "tests/platform/qt/x11_client.h"
#include "tests/temp_folder.h"

#include "shell/DOCUMENT.h"
#include "shell/ZELKMAP.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using zelk::test::Process;
using namespace zelk::test::x11;
using zelk::test::TempFolder;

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

constexpr const char* kAndrew = "ZELKMAP track 1\nAndrew\n19930620 07:00 79.20 14.07\n";

// A client of the running instance's socket that writes the wire format by hand.
class RawClient {
public:
    explicit RawClient(const fs::path& socket) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socket.c_str());
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    ~RawClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool connected() const { return fd_ >= 0; }
    // Writes what it can; the instance may close the connection before all of it is taken.
    void send(const std::string& bytes) {
        for (std::size_t at = 0; at < bytes.size();) {
            const ssize_t n = ::send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return;
            at += static_cast<std::size_t>(n);
        }
    }
    // What the instance answers before it closes the connection; "(open)" when it keeps it open
    // past the time.
    std::string answer(std::chrono::milliseconds within = std::chrono::seconds(5)) {
        std::string out;
        const auto end = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buffer[64];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return out;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return "(open)";
    }

private:
    int fd_ = -1;
};

std::string le32(std::uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

// One message as a later start writes it: the magic, the class, dwData, the size and the bytes.
std::string frame(const std::string& cls, std::uint32_t dwData, const std::string& bytes,
                  std::uint32_t declared = UINT32_MAX) {
    return "ZELKCOPY" + std::string(1, static_cast<char>(cls.size())) + cls + le32(dwData) +
           le32(declared == UINT32_MAX ? static_cast<std::uint32_t>(bytes.size()) : declared) + bytes;
}

// The same message with a desktop's activation id before its class, as a later start sends it.
std::string withId(char kind, const std::string& id, const std::string& message) {
    return "ZELKCOPI" + std::string(1, kind) + std::string(1, static_cast<char>(id.size())) + id + message.substr(8);
}

// A private runtime directory for each test, as the session gives one: ours, mode 0700.
class Instances : public ::testing::Test {
protected:
    TempFolder folder{"e2e-instances"};
    const fs::path runtime = folder.path();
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

// The instance is the program's, not its file's: the build folder's zelkmap, its ZELKMAP link and
// an installed copy under any name turn one another away.
TEST_F(Instances, TheProgramIsOneInstanceWhateverItsFileIsCalled) {
    const fs::path copy = runtime / "zelkmap-1.0";
    fs::copy_file(ZELK_PROGRAM, copy);
    Process first(copy.string(), {}, env());
    ASSERT_TRUE(holdsItsLock(first));
    EXPECT_TRUE(fs::exists(runtime / "ZELKMAP.lock"));
    const fs::path link = fs::path(ZELK_PROGRAM).parent_path() / "ZELKMAP";
    for (const std::string& other : {std::string(ZELK_PROGRAM), link.string()}) {
        Process second(other, {}, env("no-such-platform"));
        EXPECT_EQ(second.wait(), 0) << other;
    }
    EXPECT_TRUE(first.running());
}

// The hand-over needs no window system in the second start either.
TEST_F(Instances, ASecondStartWithAFileHandsItOverWithoutTheWindowSystem) {
    const fs::path trk = runtime / "andrew.trk";
    std::ofstream(trk) << kAndrew;
    Process first(ZELK_PROGRAM, {}, env());
    ASSERT_TRUE(holdsItsLock(first));
    ASSERT_TRUE(eventually([&] { return RawClient(runtime / "ZELKMAP.socket").connected(); }))
        << "the first listens beside its lock";
    struct stat st {};
    ASSERT_EQ(::stat((runtime / "ZELKMAP.socket").c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u) << "only this user may connect";
    Process second(ZELK_PROGRAM, {trk.string()}, env("no-such-platform"));
    EXPECT_EQ(second.wait(), 0);
    EXPECT_TRUE(first.running());
}

// --help and --version only tell, on standard output, wherever they stand among the arguments,
// and need no window system: here there is none that could load.
TEST_F(Instances, HelpAndVersionAreToldWithoutAWindowSystem) {
    const fs::path trk = runtime / "andrew.trk";
    std::ofstream(trk) << kAndrew;
    struct Case {
        std::vector<std::string> args;
        const char* firstLine;
    };
    const Case cases[] = {
        {{"--version"}, "ZELKMAP 1.0"},
        {{trk.string(), "--version", "--help"}, "ZELKMAP 1.0"},
        {{"--help"}, "Usage: zelkmap [FILE]"},
        {{"-x", "--help", trk.string()}, "Usage: zelkmap [FILE]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        Process p(ZELK_PROGRAM, c.args, env("no-such-platform"), {}, true);
        EXPECT_EQ(p.readLine(), c.firstLine);
        EXPECT_EQ(p.wait(), 0);
    }
    Process first(ZELK_PROGRAM, {}, env());
    ASSERT_TRUE(holdsItsLock(first));
    Process later(ZELK_PROGRAM, {"--version", trk.string()}, env("no-such-platform"), {}, true);
    EXPECT_EQ(later.readLine(), "ZELKMAP 1.0") << "beside a running instance too, handing nothing over";
    EXPECT_EQ(later.wait(), 0);
    EXPECT_TRUE(first.running());
}

// A start with no display to open says so in one line and ends as a failed start, never aborting.
TEST_F(Instances, WithNoDisplayTheStartSaysSoAndEndsWithZero) {
    const fs::path trk = runtime / "andrew.trk";
    std::ofstream(trk) << kAndrew;
    struct Case {
        std::vector<std::string> env;
        std::vector<std::string> args;
        const char* line;
    };
    const std::string home = "XDG_RUNTIME_DIR=" + runtime.string();
    const Case cases[] = {
        {{home, "QT_QPA_PLATFORM", "DISPLAY=:9999"}, {}, "ZELKMAP: cannot open the display :9999."},
        {{home, "QT_QPA_PLATFORM=xcb", "DISPLAY=:9999"}, {trk.string()}, "ZELKMAP: cannot open the display :9999."},
        {{home, "QT_QPA_PLATFORM", "DISPLAY"}, {}, "ZELKMAP: cannot open a display: DISPLAY is not set."},
        {{home, "QT_QPA_PLATFORM=no-such-platform"}, {}, "ZELKMAP: cannot open the window system no-such-platform."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Process p(ZELK_PROGRAM, c.args, c.env, {}, true);
        EXPECT_EQ(p.readLine(), c.line);
        EXPECT_EQ(p.readLine(std::chrono::milliseconds(500)), "") << "that line alone";
        EXPECT_EQ(p.wait(), 0);
    }
    Process next(ZELK_PROGRAM, {}, env());
    EXPECT_TRUE(holdsItsLock(next)) << "the failed start left no lock behind";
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

    // A window of another program over the whole screen, with the keyboard: the desktop as a
    // user has it when a file manager hands a file to the program.
    xcb_window_t coveringWindow() {
        const xcb_window_t w = xcb_generate_id(c.get());
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data;
        xcb_create_window(c.get(), XCB_COPY_FROM_PARENT, w, root, 0, 0, screen->width_in_pixels,
                          screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(c.get(), w);
        xcb_set_input_focus(c.get(), XCB_INPUT_FOCUS_POINTER_ROOT, w, XCB_CURRENT_TIME);
        xcb_flush(c.get());
        eventually([&] { return inputFocus() == w; });
        return w;
    }

    // Whether `upper` is stacked above `lower` among the root's children.
    bool above(xcb_window_t upper, xcb_window_t lower) {
        auto tree = own(xcb_query_tree_reply(c.get(), xcb_query_tree(c.get(), root), nullptr));
        if (!tree) return false;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        int upperAt = -1, lowerAt = -1;
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            if (children[i] == upper) upperAt = i;
            if (children[i] == lower) lowerAt = i;
        }
        return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;  // bottom to top
    }
};

// A file manager's "open with" while the program runs behind another window: the second start,
// from another working directory with a relative name, ends at once; the first opens the file
// and comes to the front with the keyboard.
TEST_F(InstancesOnX11, ASecondStartHandsItsFileToTheFirstWhichOpensItInFront) {
    fs::create_directory(runtime / "storms");
    std::ofstream(runtime / "storms" / "andrew.trk") << kAndrew;
    Process first(ZELK_PROGRAM, {}, env());
    const xcb_window_t w = paintedWindow();
    ASSERT_NE(w, 0u);
    const xcb_window_t cover = coveringWindow();
    ASSERT_TRUE(above(cover, w));

    const auto started = std::chrono::steady_clock::now();
    Process second(ZELK_PROGRAM, {"andrew.trk"}, env(), (runtime / "storms").string());
    EXPECT_EQ(second.wait(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3)) << "it ends at once";
    EXPECT_TRUE(eventually([&] { return title(c.get(), w) == "Andrew"; })) << "the first opened the file";
    EXPECT_TRUE(eventually([&] { return above(w, cover); })) << "in front";
    EXPECT_TRUE(eventually([&] { return inputFocus() == w; })) << "with the keyboard";
    EXPECT_EQ(programWindows(c.get(), root), std::vector<xcb_window_t>{w}) << "no window of the second start";
    requestClose(c.get(), w);
    EXPECT_EQ(first.wait(), 1);
}

// What reaches the socket that is not one whole message of a later start changes nothing: bad
// bytes, a size beyond the bound, a name longer than the program's file-name buffer, another
// class, a client that never finishes. None of it holds up a real hand-over meanwhile.
TEST_F(InstancesOnX11, MalformedOrTooLongMessagesAreIgnoredAndASilentClientBlocksNothing) {
    const fs::path trk = runtime / "andrew.trk";
    std::ofstream(trk) << kAndrew;
    Process first(ZELK_PROGRAM, {}, env());
    const xcb_window_t w = paintedWindow();
    ASSERT_NE(w, 0u);
    const std::string seen = look(w);
    const fs::path socket = runtime / "ZELKMAP.socket";

    const std::string tooLong = "/" + std::string(FILE_NAME_CHARS, 'a') + ".trk";
    struct Case {
        const char* what;
        std::string bytes;
        const char* answer;
    };
    const std::vector<Case> cases = {
        {"bad magic", "ZELKCOPX" + frame("ZELKMAP", CD_OPENFILE, trk.string() + '\0').substr(8), ""},
        {"a size beyond the bound", frame("ZELKMAP", CD_OPENFILE, "", 1u << 20), ""},
        {"bytes after the message", frame("ZELKMAP", CD_OPENFILE, trk.string() + '\0') + "x", ""},
        {"an empty class", frame("", CD_OPENFILE, trk.string() + '\0'), ""},
        // An activation id before the class: of a kind no desktop gives, empty, or with a blank.
        {"an id of no kind", withId('Q', "id_TIME1", frame("ZELKMAP", CD_OPENFILE, trk.string() + '\0')), ""},
        {"an empty id", withId('X', "", frame("ZELKMAP", CD_OPENFILE, trk.string() + '\0')), ""},
        {"an id with a blank", withId('X', "a b", frame("ZELKMAP", CD_OPENFILE, trk.string() + '\0')), ""},
        // Whole messages the platform takes, which the program refuses.
        {"a name beyond the buffer", frame("ZELKMAP", CD_OPENFILE, tooLong + '\0'), "Y"},
        {"a name without its zero", frame("ZELKMAP", CD_OPENFILE, trk.string()), "Y"},
        {"a zero inside the name", frame("ZELKMAP", CD_OPENFILE, trk.string() + '\0' + "x" + '\0'), "Y"},
        {"another kind of data", frame("ZELKMAP", CD_OPENFILE + 1, trk.string() + '\0'), "Y"},
        {"another class", frame("OTHER", CD_OPENFILE, trk.string() + '\0'), "Y"},
    };
    for (const Case& k : cases) {
        RawClient client(socket);
        ASSERT_TRUE(client.connected()) << k.what;
        client.send(k.bytes);
        EXPECT_EQ(client.answer(), k.answer) << k.what;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(look(w), seen) << "nothing changed";

    // Clients that send half a message and then nothing, as many as are waited for at once: the
    // real start still gets through, in the place of the oldest of them.
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < 8; ++i) {
        silent.push_back(std::make_unique<RawClient>(socket));
        ASSERT_TRUE(silent.back()->connected());
        silent.back()->send(frame("ZELKMAP", CD_OPENFILE, trk.string() + '\0').substr(0, 12));
    }
    Process second(ZELK_PROGRAM, {trk.string()}, env());
    EXPECT_EQ(second.wait(), 0);
    EXPECT_TRUE(eventually([&] { return title(c.get(), w) == "Andrew"; })) << "the first opened the file";
    EXPECT_EQ(silent.front()->answer(std::chrono::milliseconds(500)), "") << "the oldest gave up its place";
    for (auto& client : silent) EXPECT_EQ(client->answer(std::chrono::seconds(5)), "") << "dropped in time";
    requestClose(c.get(), w);
    EXPECT_EQ(first.wait(), 1);
}

// A socket left behind by an instance that was killed turns no later start away, and the next
// instance takes hand-overs as the first did.
TEST_F(InstancesOnX11, AStaleSocketBlocksNeitherTheNextStartNorItsHandOvers) {
    const fs::path trk = runtime / "andrew.trk";
    std::ofstream(trk) << kAndrew;
    Process killed(ZELK_PROGRAM, {}, env());
    ASSERT_NE(paintedWindow(), 0u);
    killed.kill();
    ASSERT_TRUE(fs::exists(runtime / "ZELKMAP.socket")) << "the killed instance left its socket";
    ASSERT_TRUE(eventually([&] { return programWindows(c.get(), root).empty(); }));

    Process next(ZELK_PROGRAM, {}, env());
    const xcb_window_t w = paintedWindow();
    ASSERT_NE(w, 0u);
    Process second(ZELK_PROGRAM, {trk.string()}, env());
    EXPECT_EQ(second.wait(), 0);
    EXPECT_TRUE(eventually([&] { return title(c.get(), w) == "Andrew"; }));
    requestClose(c.get(), w);
    EXPECT_EQ(next.wait(), 1);
}

// With no file, or arguments that name none, the first is not even raised.
TEST_F(InstancesOnX11, ASecondStartWithoutAFileLeavesTheFirstsWindowAsItWas) {
    Process first(ZELK_PROGRAM, {}, env());
    const xcb_window_t w = paintedWindow();
    ASSERT_NE(w, 0u) << "the first instance's window, painted";
    const xcb_window_t cover = coveringWindow();
    const std::string seen = look(w);
    const xcb_window_t focus = inputFocus();
    const std::vector<std::vector<std::string>> starts = {
        {}, {(runtime / "missing.trk").string()}, {runtime.string()}, {"--help", "-platform", "xcb"}};
    for (const auto& args : starts) {
        Process second(ZELK_PROGRAM, args, env());
        EXPECT_EQ(second.wait(), 0) << args.size() << " arguments";
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // time for a change to show, if one came
        EXPECT_EQ(programWindows(c.get(), root), std::vector<xcb_window_t>{w}) << "no window of the second start";
        EXPECT_EQ(look(w), seen);
        EXPECT_EQ(inputFocus(), focus) << "the first is not activated";
        EXPECT_TRUE(above(cover, w)) << "nor raised";
        EXPECT_TRUE(first.running());
    }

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
// argument is ignored, and a second start with a file ends at once and hands it to the first.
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
    Process second(ZELK_PROGRAM, {(runtime / "missing.trk").string(), runtime.string(), other.string()}, env());
    EXPECT_EQ(second.wait(), 0);
    EXPECT_TRUE(eventually([&] { return title(c.get(), w) == "Bob"; })) << "the first opened the second's file";
    requestClose(c.get(), w);
    EXPECT_EQ(first.wait(), 1);
}

TEST_F(InstancesOnX11, ArgumentsThatNameNoFileAreIgnored) {
    Process first(ZELK_PROGRAM, {(runtime / "missing.trk").string(), runtime.string(), "--verbose"}, env());
    const xcb_window_t w = paintedWindow();
    ASSERT_NE(w, 0u) << "an empty track: the painted window's title is empty";
    requestClose(c.get(), w);
    EXPECT_EQ(first.wait(), 1);
}

// A runtime directory so deep that the socket's name beside the lock would pass the system's
// 108 bytes: the socket goes to a short private directory, and hand-overs work as before.
TEST_F(InstancesOnX11, ASocketPathPastTheLimitFallsBackAndHandOversStillArrive) {
    const fs::path deep = runtime / std::string(120, 'd');
    ASSERT_TRUE(fs::create_directory(deep));
    fs::permissions(deep, fs::perms::owner_all, fs::perm_options::replace);
    const fs::path trk = runtime / "andrew.trk";
    std::ofstream(trk) << kAndrew;
    std::vector<std::string> deepEnv = env();
    deepEnv.push_back("XDG_RUNTIME_DIR=" + deep.string());
    Process first(ZELK_PROGRAM, {}, deepEnv);
    const xcb_window_t w = paintedWindow();
    ASSERT_NE(w, 0u);
    Process second(ZELK_PROGRAM, {trk.string()}, deepEnv);
    EXPECT_EQ(second.wait(), 0);
    EXPECT_TRUE(eventually([&] { return title(c.get(), w) == "Andrew"; })) << "the first opened the file";
    requestClose(c.get(), w);
    EXPECT_EQ(first.wait(), 1);
    // The socket the first left in the shared fallback directory.
    const fs::path fallback = "/tmp/ZELKMAP-" + std::to_string(::getuid());
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fallback, ec))
        if (e.is_socket() && e.path().filename().string().rfind("ZELKMAP-", 0) == 0 &&
            !RawClient(e.path()).connected())
            fs::remove(e.path(), ec);
}

// The top-level windows titled `text` that are not the program's main window: a message box.
std::vector<xcb_window_t> windowsTitled(xcb_connection_t* c, xcb_window_t root, const std::string& text) {
    std::vector<xcb_window_t> out;
    auto tree = own(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree) return out;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        auto attributes = own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && title(c, children[i]) == text)
            out.push_back(children[i]);
    }
    return out;
}

// A later start that cannot deliver its file says so, on its standard error and in a message
// box of its own, and ends with 2; never 0, which a start that handed its file over gives.
TEST_F(InstancesOnX11, ASecondStartThatCannotHandItsFileOverSaysSoAndEndsWithTwo) {
    const fs::path trk = runtime / "andrew.trk";
    std::ofstream(trk) << kAndrew;
    fs::path longName = runtime;
    while (longName.string().size() < 520) longName /= std::string(100, 'n');
    fs::create_directories(longName);
    longName /= "andrew.trk";
    std::ofstream(longName) << kAndrew;
    Process first(ZELK_PROGRAM, {}, env());
    const xcb_window_t w = paintedWindow();
    ASSERT_NE(w, 0u);
    const fs::path socket = runtime / "ZELKMAP.socket";
    const fs::path moved = runtime / "moved.socket";

    struct Case {
        const char* what;
        fs::path file;
        std::function<void()> before, after;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"the name passes 511 bytes", longName, [] {}, [] {}, "Its name is too long for ZELKMAP."},
        {"no socket to reach", trk, [&] { fs::rename(socket, moved); }, [&] { fs::rename(moved, socket); },
         "The running ZELKMAP cannot be reached."},
        {"the first does not answer", trk, [&] { ::kill(first.pid(), SIGSTOP); },
         [&] { ::kill(first.pid(), SIGCONT); }, "The running ZELKMAP did not answer."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.before();
        Process second(ZELK_PROGRAM, {k.file.string()}, env(), {}, true);
        std::vector<xcb_window_t> boxes;
        EXPECT_TRUE(eventually([&] { return !(boxes = windowsTitled(c.get(), root, "ZELKMAP")).empty(); }))
            << "a message box";
        EXPECT_EQ(second.readLine(std::chrono::seconds(1)),
                  "ZELKMAP: Cannot hand " + k.file.string() + " over to the running ZELKMAP. " + k.reason);
        for (const xcb_window_t box : boxes) requestClose(c.get(), box);
        EXPECT_EQ(second.wait(), 2);
        k.after();
        // A first that wakes up finds the message of a start that gave up, and leaves it.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_EQ(title(c.get(), w), "") << "nothing opened";
    }

    // With no window system to show the box, it is said on the standard error alone.
    fs::rename(socket, moved);
    std::vector<std::string> noDisplay = env();
    noDisplay.push_back("QT_QPA_PLATFORM=no-such-platform");
    Process blind(ZELK_PROGRAM, {trk.string()}, noDisplay, {}, true);
    EXPECT_EQ(blind.wait(), 2);
    EXPECT_NE(blind.readLine().find("cannot be reached"), std::string::npos);
    fs::rename(moved, socket);

    Process handed(ZELK_PROGRAM, {trk.string()}, env());
    EXPECT_EQ(handed.wait(), 0) << "once it can, the hand-over goes through";
    EXPECT_TRUE(eventually([&] { return title(c.get(), w) == "Andrew"; }));
    requestClose(c.get(), w);
    EXPECT_EQ(first.wait(), 1);
}

// Under a real window manager: openbox, whose focus-stealing prevention keeps a window from
// taking the focus when the user has worked in another one since the request's time.
class InstancesUnderOpenbox : public InstancesOnX11 {
protected:
    std::unique_ptr<Process> wm;

    void SetUp() override {
        InstancesOnX11::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* tool : {"/usr/bin/openbox", "/usr/bin/xdotool"})
            if (!fs::exists(tool)) GTEST_SKIP() << tool << " is not installed";
        fs::create_directories(runtime / "config");
        wm = std::make_unique<Process>("/usr/bin/openbox", std::vector<std::string>{"--sm-disable"},
                                       std::vector<std::string>{"DISPLAY=" + display, "HOME=" + runtime.string(),
                                                                "XDG_CONFIG_HOME=" + (runtime / "config").string()});
        ASSERT_TRUE(eventually([&] { return !clients().empty() || property(c.get(), root, atom(c.get(), "_NET_SUPPORTING_WM_CHECK")); }))
            << "openbox runs";
    }
    void TearDown() override {
        wm.reset();
        InstancesOnX11::TearDown();
    }

    std::vector<xcb_window_t> windowList(const char* name) {
        std::vector<xcb_window_t> out;
        const auto value = property(c.get(), root, atom(c.get(), name));
        if (!value || value->size() < 4) return out;
        out.resize(value->size() / 4);
        std::memcpy(out.data(), value->data(), out.size() * 4);
        return out;
    }
    // The windows openbox manages, bottom to top.
    std::vector<xcb_window_t> clients() { return windowList("_NET_CLIENT_LIST_STACKING"); }
    xcb_window_t active() {
        const std::vector<xcb_window_t> a = windowList("_NET_ACTIVE_WINDOW");
        return a.empty() ? 0 : a.front();
    }
    xcb_window_t programClient() {
        for (const xcb_window_t w : clients()) {
            const auto cls = property(c.get(), w, XCB_ATOM_WM_CLASS);
            if (cls && *cls == std::string("ZELKMAP\0ZELKMAP\0", 16)) return w;
        }
        return 0;
    }
    // A window of another program, which the user clicks: openbox gives it the focus and
    // notes the click's time as the user's last.
    xcb_window_t clickedWindow() {
        const xcb_window_t w = xcb_generate_id(c.get());
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data;
        xcb_create_window(c.get(), XCB_COPY_FROM_PARENT, w, root, 0, 0, 800, 600, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        xcb_map_window(c.get(), w);
        xcb_flush(c.get());
        if (!eventually([&] { return !clients().empty() && clients().back() == w; })) return 0;
        Process click("/usr/bin/xdotool", {"mousemove", "300", "300", "click", "1"},
                      {"DISPLAY=" + display});
        EXPECT_EQ(click.wait(), 0);
        eventually([&] { return active() == w && inputFocus() == w; });
        return w;
    }
    // The server's time now, read off a property change of a window of the test's own.
    xcb_timestamp_t serverTime() {
        const xcb_window_t w = xcb_generate_id(c.get());
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c.get(), XCB_COPY_FROM_PARENT, w, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        xcb_change_property(c.get(), XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 1, "t");
        xcb_flush(c.get());
        xcb_timestamp_t time = 0;
        while (!time) {
            auto e = own(xcb_wait_for_event(c.get()));
            if (!e) break;
            if ((e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY)
                time = reinterpret_cast<xcb_property_notify_event_t*>(e.get())->time;
        }
        xcb_destroy_window(c.get(), w);
        xcb_flush(c.get());
        return time;
    }
};

// A desktop's "open with" launches a start with a startup id made at the user's click: the
// running window ends that launch's notification, asks openbox to activate it as an
// application with the launch's time, and takes the focus on top of the window the user left.
TEST_F(InstancesUnderOpenbox, AHandOverWithAStartupIdRaisesTheWindowAndGivesItTheFocus) {
    const fs::path trk = runtime / "andrew.trk";
    const fs::path bob = runtime / "bob.trk";
    std::ofstream(trk) << kAndrew;
    std::ofstream(bob) << "ZELKMAP track 1\nBob\n";
    Process first(ZELK_PROGRAM, {}, env());
    xcb_window_t w = 0;
    ASSERT_TRUE(eventually([&] { return (w = programClient()) != 0 && title(c.get(), w).empty(); }));
    // What the program sends to the root window: startup notifications and activation requests.
    const uint32_t rootMask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c.get(), root, XCB_CW_EVENT_MASK, &rootMask);
    const xcb_atom_t begin = atom(c.get(), "_NET_STARTUP_INFO_BEGIN"), more = atom(c.get(), "_NET_STARTUP_INFO");
    const xcb_atom_t activate = atom(c.get(), "_NET_ACTIVE_WINDOW");

    const struct {
        const char* file;
        const char* title;
        std::string prefix;  // the id is this and the launch's time
        std::string removed;  // the id as the notification spells it, with that time
    } cases[] = {
        {trk.c_str(), "Andrew", "files-1234-host-xdg_open_TIME", "files-1234-host-xdg_open_TIME"},
        {bob.c_str(), "Bob", "odd\"id\\_TIME", "\"odd\\\"id\\\\_TIME"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.prefix);
        const xcb_window_t other = clickedWindow();
        ASSERT_NE(other, 0u);
        ASSERT_EQ(active(), other);
        const std::string time = std::to_string(serverTime());
        std::vector<std::string> launched = env();
        launched.push_back("DESKTOP_STARTUP_ID=" + k.prefix + time);
        Process second(ZELK_PROGRAM, {k.file}, launched);
        EXPECT_EQ(second.wait(), 0);
        EXPECT_TRUE(eventually([&] { return title(c.get(), w) == k.title; })) << "the first opened the file";

        std::string notice;
        std::vector<std::string> requests;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end && (notice.empty() || notice.back() != '\0' || requests.empty())) {
            auto e = own(xcb_poll_for_event(c.get()));
            if (!e) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            if ((e->response_type & 0x7F) != XCB_CLIENT_MESSAGE) continue;
            const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e.get());
            if (m->type == begin) notice.clear();
            if (m->type == begin || m->type == more) notice.append(reinterpret_cast<const char*>(m->data.data8), 20);
            if (m->type == activate && m->window == w)
                requests.push_back(std::to_string(m->data.data32[0]) + " " + std::to_string(m->data.data32[1]));
        }
        std::string expected = "remove: ID=" + k.removed + time;
        if (k.removed.front() == '"') expected += '"';
        EXPECT_EQ(std::string(notice.c_str()), expected) << "the launch's notification ends";
        EXPECT_EQ(requests, std::vector<std::string>{"1 " + time}) << "an application's request at the launch's time";
        EXPECT_TRUE(eventually([&] { return active() == w && inputFocus() == w; })) << "it takes the focus";
        EXPECT_EQ(clients().back(), w) << "on top";
        xcb_destroy_window(c.get(), other);
        xcb_flush(c.get());
    }
    requestClose(c.get(), w);
    EXPECT_EQ(first.wait(), 1);
}

}  // namespace
