// A file handed over by a later start, as the running program takes it: opened as File > Open
// opens it, its question about a changed track included, never while a dialog or a message box
// waits for the user (it waits for their end), and only when it is one whole name that fits the
// program's file-name buffer.
#include "tests/e2e/session.h"

#include "platform/user/peer.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

using namespace zelk;
using namespace zelk::test;

namespace {

constexpr const char* kAndrew = "ZELKMAP track 1\nAndrew\n19930620 07:00 79.20 14.07\n";
constexpr const char* kBob = "ZELKMAP track 1\nBob\n19930620 13:00 80.01 17.29\n";

// What the platform does when a later start's message arrives: it keeps it for the window.
void handOver(const fs::path& file) {
    const std::string name = file.string();
    ASSERT_TRUE(user::receiveCopyData("ZELKMAP", CD_OPENFILE, std::span<const char>(name.c_str(), name.size() + 1)));
}

class HandOver : public ProgramTest {
protected:
    Script script;
    TempFolder folder{"e2e-handover"};
    const fs::path dir = folder.path();

    void SetUp() override {
        ProgramTest::SetUp();
        std::ofstream(dir / "andrew.trk") << kAndrew;
        std::ofstream(dir / "bob.trk") << kBob;
    }
    void run() {
        closeMainWindow(script);
        EXPECT_EQ(runProgram(), 1);
        EXPECT_EQ(script.stepsLeft(), 0u);
    }
    void expectOpened(const fs::path& file, const char* title) {
        script.onMain([file, title] {
            EXPECT_EQ(user::testing::windowTitle(hWndMain), title);
            EXPECT_EQ(std::string(szFileName), file.string());
            EXPECT_FALSE(TrackChanged());
        });
    }
};

TEST_F(HandOver, AtTheTopLevelTheFileOpensAndAMinimisedWindowIsRestored) {
    script.onMain([&] {
        ShowWindow(hWndMain, SW_MINIMIZE);
        ASSERT_TRUE(IsIconic(hWndMain));
        handOver(dir / "andrew.trk");
    });
    script.onMain([] { EXPECT_FALSE(IsIconic(hWndMain)); });
    expectOpened(dir / "andrew.trk", "Andrew");
    run();
}

// Opened behind the user's back, the file would replace what the dialog is about; it waits, and
// of several handed over meanwhile the last is opened.
TEST_F(HandOver, WhileADialogOrAFileDialogRunsTheFileWaitsForItsEnd) {
    script.onMain([] { clickBar("&Edit"); });
    script.onDialog([&] { handOver(dir / "andrew.trk"); });
    script.onDialog([] {
        EXPECT_EQ(user::testing::windowTitle(hWndMain), "") << "nothing opened under the dialog";
        EXPECT_TRUE(trackIsEmpty());
        click(IDCANCEL);
    });
    expectOpened(dir / "andrew.trk", "Andrew");

    script.onMain([] { clickBar("&File"); });
    script.onPopup([] { clickPopupItem("&Open..."); });
    script.onCommon([&] {
        ASSERT_NE(fileDialog(), nullptr);
        handOver(dir / "andrew.trk");
        handOver(dir / "bob.trk");
    });
    script.onCommon([] {
        ASSERT_NE(fileDialog(), nullptr) << "the file dialog stays";
        EXPECT_EQ(user::testing::windowTitle(hWndMain), "Andrew");
        pressEscape();
    });
    expectOpened(dir / "bob.trk", "Bob");
    run();
}

TEST_F(HandOver, AChangedTrackIsAskedAboutFirst) {
    script.onMain([] { clickBar("&Edit"); });
    script.onDialog([] {
        typeText("Carla");
        click(IDCANCEL);
    });
    script.onMain([&] {
        EXPECT_TRUE(TrackChanged());
        handOver(dir / "andrew.trk");
    });
    script.onCommon([] {
        ASSERT_NE(messageBox(), nullptr);
        EXPECT_NE(messageText().find("changed"), std::string::npos) << messageText();
        pressButton(QMessageBox::Cancel);
    });
    script.onMain([&] {
        EXPECT_EQ(user::testing::windowTitle(hWndMain), "Carla") << "Cancel keeps the track";
        EXPECT_TRUE(TrackChanged());
        handOver(dir / "andrew.trk");
    });
    script.onCommon([] {
        ASSERT_NE(messageBox(), nullptr);
        pressButton(QMessageBox::No);
    });
    expectOpened(dir / "andrew.trk", "Andrew");
    run();
}

// A path of exactly the given length to a real track file, in folders made for it.
fs::path pathOfLength(const fs::path& base, std::size_t length) {
    fs::path p = base;
    while (p.string().size() + 1 + 200 + 1 + 10 < length) p /= std::string(200, 'd');
    fs::create_directories(p);
    const std::size_t rest = length - p.string().size() - 1;
    p /= std::string(rest - 4, 'f') + ".trk";
    std::ofstream(p) << kAndrew;
    return p;
}

// The window procedure itself, as the platform calls it: only one name, ended by its zero and
// no longer than the file-name buffer, is opened; anything else is refused and changes nothing.
TEST_F(HandOver, OnlyOneWholeNameThatFitsTheBufferIsOpened) {
    const fs::path longest = pathOfLength(dir, FILE_NAME_CHARS - 1);
    const fs::path tooLong = pathOfLength(dir, FILE_NAME_CHARS);
    ASSERT_EQ(longest.string().size(), FILE_NAME_CHARS - 1u);
    const std::string andrew = (dir / "andrew.trk").string();
    struct Case {
        const char* what;
        DWORD dwData;
        std::string bytes;
        bool withData;
    };
    const std::vector<Case> refused = {
        {"a name one longer than the buffer holds", CD_OPENFILE, tooLong.string() + '\0', true},
        {"no zero at the end", CD_OPENFILE, andrew, true},
        {"a zero inside", CD_OPENFILE, andrew + '\0' + "x" + '\0', true},
        {"an empty name", CD_OPENFILE, std::string(1, '\0'), true},
        {"no bytes", CD_OPENFILE, "", false},
        {"another kind of data", CD_OPENFILE + 1, andrew + '\0', true},
    };
    script.onMain([&] {
        for (const Case& k : refused) {
            COPYDATASTRUCT cds{k.dwData, static_cast<DWORD>(k.bytes.size()),
                               k.withData ? const_cast<char*>(k.bytes.data()) : nullptr};
            EXPECT_EQ(SendMessage(hWndMain, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), FALSE) << k.what;
            EXPECT_EQ(SendMessage(hWndMain, WM_COPYDATA, 0, 0), FALSE) << "no structure at all";
            EXPECT_EQ(std::string(szFileName), "") << k.what;
            EXPECT_TRUE(trackIsEmpty()) << k.what;
        }
        const std::string name = longest.string();
        COPYDATASTRUCT cds{CD_OPENFILE, static_cast<DWORD>(name.size() + 1), const_cast<char*>(name.c_str())};
        EXPECT_EQ(SendMessage(hWndMain, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), TRUE);
    });
    expectOpened(longest, "Andrew");
    run();
}

}  // namespace
