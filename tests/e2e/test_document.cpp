// The track as a document in the real program: the save question before New, Exit and closing
// the window, with each answer, and none for a track without changes; a changed track kept for
// recovery by the real program, which a SIGKILL does not lose, offered at the next start.
#include "tests/e2e/session.h"
#include "tests/platform/kernel/system_faults.h"
#include "tests/platform/qt/spawn.h"

#include "files/trackfile.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <thread>

namespace fs = std::filesystem;

using namespace zelk;
using namespace zelk::test;

namespace {

const char* const kAndrew = "19930620 07:00 79.20 14.07";
const char* const kIsaac = "20120825 0300 72.5 17.7 TS 60 990";

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> stored() {
    std::vector<std::string> out;
    for (int i = 0; IsRecord(i); ++i) out.push_back(szData[i]);
    return out;
}

// Whether `until` comes true within the time, looked at every 20 ms.
bool eventually(const std::function<bool()>& until, std::chrono::milliseconds within = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < end) {
        if (until()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return until();
}

// ---- the save question ----------------------------------------------------------------------

enum class Way { New, Exit, Close };
const char* const kWays[] = {"New", "Exit", "Close"};

void leave(Way way) {
    switch (way) {
    case Way::New:
    case Way::Exit:
        clickBar("&File");
        break;
    case Way::Close: requestClose(hWndMain); break;
    }
}

void choose(Way way) {
    if (way == Way::New) clickPopupItem("&New");
    if (way == Way::Exit) clickPopupItem("E&xit");
}

// Each case is a run of its own, with a script of its own.
class SaveQuestion : public ProgramTest {
protected:
    TempFolder folder{"e2e-document"};
};

struct Answer {
    QMessageBox::StandardButton button;
    const char* name;
};

// Every way out of the track with every answer: Yes saves it (Save as, since it has no file)
// and goes on, No goes on without a file written, Cancel keeps the program and the track.
TEST_F(SaveQuestion, NewExitAndCloseAskFirstAndDoWhatTheAnswerSays) {
    for (Way way : {Way::New, Way::Exit, Way::Close}) {
        for (Answer answer : {Answer{QMessageBox::Yes, "Yes"}, Answer{QMessageBox::No, "No"},
                              Answer{QMessageBox::Cancel, "Cancel"}}) {
            SCOPED_TRACE(std::string(kWays[static_cast<int>(way)]) + ", " + answer.name);
            const fs::path file = folder / (std::string(kWays[static_cast<int>(way)]) + answer.name + ".trk");
            StartNewTrack();
            StoreRecord(0, kAndrew);
            StoreStormName("Andrew");
            Script run;
            run.onMain([way] { leave(way); });
            if (way != Way::Close) run.onPopup([way] { choose(way); });
            run.onCommon([answer] {
                EXPECT_EQ(messageText(), "The track has changed since it was last opened or saved.\n\nSave the changes?");
                pressButton(answer.button);
            });
            if (answer.button == QMessageBox::Yes)
                run.onCommon([file] {
                    ASSERT_NE(fileDialog(), nullptr) << "a track of no file is saved as";
                    typeFileName(file.string());
                });
            const bool goesOn = answer.button != QMessageBox::Cancel;
            // New goes on in the window; Cancel keeps it with the track; either is closed after
            if (way == Way::New || !goesOn)
                run.onMain([way, goesOn] {
                    EXPECT_TRUE(user::isWindow(hWndMain));
                    EXPECT_EQ(trackIsEmpty(), way == Way::New && goesOn);
                    EXPECT_EQ(TrackChanged(), !goesOn) << "kept as it was";
                    if (way == Way::New && goesOn) {
                        EXPECT_STREQ(szFileName, "") << "a new track, of no file";
                    }
                });
            if (way == Way::New || !goesOn) closeMainWindow(run);
            EXPECT_EQ(runProgram(), 1) << "a run ended by the window closed";
            EXPECT_EQ(run.stepsLeft(), 0u);
            EXPECT_EQ(fs::exists(file), answer.button == QMessageBox::Yes);
            if (fs::exists(file)) {
                EXPECT_EQ(readAll(file), "ZELKMAP track 1\nAndrew\n" + std::string(kAndrew) + "\n");
            }
            TearDown();
            SetUp();
        }
    }
}

// With nothing changed since the track was opened, each goes at once: no question stops it.
TEST_F(SaveQuestion, AnUnchangedTrackGoesAtOnce) {
    const fs::path file = folder / "andrew.trk";
    std::ofstream(file) << "ZELKMAP track 1\nAndrew\n" << kAndrew << "\n";
    for (Way way : {Way::New, Way::Exit, Way::Close}) {
        SCOPED_TRACE(kWays[static_cast<int>(way)]);
        Script run;
        run.onMain([way] {
            ASSERT_EQ(stored(), std::vector<std::string>{kAndrew});
            ASSERT_FALSE(TrackChanged());
            leave(way);
        });
        if (way != Way::Close) run.onPopup([way] { choose(way); });
        if (way == Way::New)
            run.onAny(
                [] {
                    EXPECT_EQ(messageBox(), nullptr) << messageText();
                    requestClose(hWndMain);
                },
                [] { return trackIsEmpty() || messageBox() != nullptr; });
        EXPECT_EQ(runProgram(file.string()), 1);
        EXPECT_EQ(run.stepsLeft(), 0u);
        TearDown();
        SetUp();
    }
}

// ---- recovery -------------------------------------------------------------------------------

// The recovery folder of a test of its own: the state folder is made the test's, for the
// program run in this process and for the real program started beside it.
class Recovery : public ProgramTest {
protected:
    TempFolder folder{"e2e-recovery"};
    const fs::path state = folder / "state";
    const fs::path kept = state / "ZELKMAP" / "recovery.trk";
    const fs::path aside = state / "ZELKMAP" / "damaged.trk";
    std::string stateBefore;

    void SetUp() override {
        ProgramTest::SetUp();
        if (const char* s = std::getenv("XDG_STATE_HOME")) stateBefore = s;
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    }
    void TearDown() override {
        ::setenv("XDG_STATE_HOME", stateBefore.c_str(), 1);
        ProgramTest::TearDown();
    }

    std::vector<std::string> env() const {
        return {"XDG_STATE_HOME=" + state.string(), "XDG_RUNTIME_DIR=" + (folder / "run").string(),
                "XDG_CONFIG_HOME=" + (folder / "config").string(), "QT_QPA_PLATFORM=offscreen"};
    }
    // The real program started on a saved advisory, which makes a changed track of no file.
    std::unique_ptr<Process> startChanged() {
        fs::create_directories(folder / "run");
        fs::permissions(folder / "run", fs::perms::owner_all);
        const fs::path advisory = folder / "isaac-16.txt";
        fs::copy_file(fs::path(std::getenv("ZELK_SOURCE_DIR")) / "tests/data/tcp-isaac-2012-16.txt", advisory,
                      fs::copy_options::overwrite_existing);
        return std::make_unique<Process>(ZELK_PROGRAM, std::vector<std::string>{advisory.string()}, env());
    }
    // Killed as the system kills it, once it has kept its changed track.
    void killChanged() {
        const std::unique_ptr<Process> p = startChanged();
        ASSERT_TRUE(p->started());
        ASSERT_TRUE(eventually([&] { return readAll(kept).find(kIsaac) != std::string::npos; }))
            << "the changed track was not kept in " << kept;
        p->kill();
    }
    // The question the next start asks, with the time of day the file keeps.
    static std::string question(const std::string& track, const std::string& file) {
        std::smatch m;
        const std::string text = readAll(file);
        EXPECT_TRUE(std::regex_search(text, m, std::regex("\nchanged: \\d{4}-\\d\\d-\\d\\d (\\d\\d:\\d\\d)\n"))) << text;
        return "ZELKMAP did not end normally. Recover the track " + track + " (1 position, changed at " + m[1].str() +
               ")?";
    }
};

TEST_F(Recovery, AKilledProgramsTrackComesBackChangedAndOfNoFile) {
    Script script;
    killChanged();
    const std::string text = readAll(kept);
    EXPECT_EQ(text.rfind("ZELKMAP track 2\nIsaac 2012\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nsource: NHC advisories\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("original:"), std::string::npos) << "the track had no file";
    const std::string asked = question("Isaac 2012", kept);
    script.onCommon([asked] {
        EXPECT_EQ(messageText(), asked);
        pressButton(QMessageBox::Yes);
    });
    script.onMain([this] {
        EXPECT_EQ(stored(), std::vector<std::string>{kIsaac});
        EXPECT_STREQ(StormName(), "Isaac 2012");
        EXPECT_STREQ(TrackSource(), "NHC advisories");
        EXPECT_TRUE(TrackChanged()) << "its changes are not saved anywhere yet";
        EXPECT_STREQ(szFileName, "") << "Save asks for a name";
        EXPECT_TRUE(fs::exists(kept)) << "kept until it is saved or given up";
        // a change made now is kept as well
        StoreRecord(1, kAndrew);
    });
    script.onAny([] {}, [this] { return readAll(kept).find(kAndrew) != std::string::npos; });
    closeMainWindow(script);
    EXPECT_EQ(runProgram(), 1);
    EXPECT_EQ(script.stepsLeft(), 0u);
    EXPECT_FALSE(fs::exists(kept)) << "given up at the question on closing";
}

TEST_F(Recovery, NoRemovesTheKeptTrackAndTheProgramStartsEmpty) {
    Script script;
    killChanged();
    const std::string asked = question("Isaac 2012", kept);
    script.onCommon([asked] {
        EXPECT_EQ(messageText(), asked);
        pressButton(QMessageBox::No);
    });
    script.onMain([this] {
        EXPECT_TRUE(trackIsEmpty());
        EXPECT_FALSE(TrackChanged());
        EXPECT_FALSE(fs::exists(kept));
    });
    closeMainWindow(script);
    EXPECT_EQ(runProgram(), 1);
    EXPECT_EQ(script.stepsLeft(), 0u);
    EXPECT_FALSE(fs::exists(kept));
}

// A kept track that names its own file says so; recovered, it is still a track of no file.
TEST_F(Recovery, TheQuestionNamesTheTracksOwnFile) {
    Script script;
    fs::create_directories(kept.parent_path());
    std::ofstream(kept) << "ZELKMAP track 2\nKatrina 2005\noriginal: /home/forecaster/katrina.trk\n"
                           "changed: 2027-01-03 14:32\n\n20050825 1800 76.7 26.2\n20050826 0000 77.0 26.2\n";
    script.onCommon([] {
        EXPECT_EQ(messageText(),
                  "ZELKMAP did not end normally. Recover the track Katrina 2005 (2 positions, changed at 14:32)?\n\n"
                  "Its file was /home/forecaster/katrina.trk.");
        pressButton(QMessageBox::Yes);
    });
    script.onMain([] {
        EXPECT_EQ(stored().size(), 2u);
        EXPECT_STREQ(szFileName, "");
        EXPECT_TRUE(TrackChanged());
    });
    closeMainWindow(script);
    EXPECT_EQ(runProgram(), 1);
    EXPECT_EQ(script.stepsLeft(), 0u);
}

// A kept track that cannot be read is told and set aside; the program starts all the same.
TEST_F(Recovery, ADamagedKeptTrackIsToldAndSetAside) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* why;
    };
    const Case cases[] = {
        {"no track file", "not a track\n", "Line 1: "},
        {"cut short in its keys", "ZELKMAP track 2\nIsaac 2012\nsource: NHC advisories\n", ""},
        {"longer than any track", "ZELKMAP track 1\nBig\n" + std::string(TRACKFILE_MAX_WRITE, 'x'),
         "It is longer than any track."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(kept.parent_path());
        std::ofstream(kept, std::ios::binary) << c.bytes;
        Script run;
        const std::string why = c.why;
        run.onCommon([this, why] {
            const std::string text = messageText();
            EXPECT_EQ(text.rfind("ZELKMAP did not end normally, and the track it kept for recovery cannot be read.\n\n", 0),
                      0u)
                << text;
            EXPECT_NE(text.find(why), std::string::npos) << text;
            EXPECT_NE(text.find("It is set aside as " + aside.string() + "."), std::string::npos) << text;
            pressButton(QMessageBox::Ok);
        });
        run.onMain([] {
            EXPECT_TRUE(trackIsEmpty());
            requestClose(hWndMain);
        });
        EXPECT_EQ(runProgram(), 1);
        EXPECT_EQ(run.stepsLeft(), 0u);
        EXPECT_FALSE(fs::exists(kept));
        EXPECT_EQ(readAll(aside), c.bytes) << "set aside as it was, in place of one set aside before";
        TearDown();
        SetUp();
    }
}

// A track opened from its file and changed is kept naming that file, unless no key line can hold
// the name; then it is kept all the same, without it.
TEST_F(Recovery, AChangedTracksCopyNamesItsFileWhenALineCanHoldIt) {
    for (const char* name : {"andrew.trk", "two\nlines.trk"}) {
        SCOPED_TRACE(name);
        const fs::path file = folder / name;
        std::ofstream(file) << "ZELKMAP track 1\nAndrew\n" << kAndrew << "\n";
        const bool named = std::string(name).find('\n') == std::string::npos;
        Script run;
        run.onMain([] { StoreRecord(1, kIsaac); });
        run.onAny([] {}, [this] { return readAll(kept).find(kIsaac) != std::string::npos; });
        run.onMain([this, file, named] {
            const std::string text = readAll(kept);
            EXPECT_EQ(text.find("\noriginal: " + file.string() + "\n") != std::string::npos, named) << text;
            EXPECT_EQ(text.find("original:") != std::string::npos, named) << text;
        });
        closeMainWindow(run);
        EXPECT_EQ(runProgram(file.string()), 1);
        EXPECT_EQ(run.stepsLeft(), 0u);
        EXPECT_FALSE(fs::exists(kept));
        TearDown();
        SetUp();
    }
}

// A position typed in STORM DATA is kept while the dialog is still open, as a killed program
// would need it.
TEST_F(Recovery, APositionTypedIsKeptWhileTheDialogIsStillOpen) {
    Script script;
    script.onMain([] { clickBar("&Edit"); });
    script.onDialog([] {
        typeText("Andrew");
        for (const char* field : {"19930620", "07:00", "79.20", "14.07"}) {
            key(Qt::Key_Tab);
            typeText(field);
        }
        click(IDOK);
    });
    script.onAny([] { EXPECT_NE(user::activeDialog(), 0) << "still typing"; },
                 [this] { return readAll(kept).find(kAndrew) != std::string::npos; });
    script.onDialog([] { click(IDCANCEL); });
    closeMainWindow(script);
    EXPECT_EQ(runProgram(), 1);
    EXPECT_EQ(script.stepsLeft(), 0u);
}

// A change that cannot be kept leaves the older copy on the disk; it still goes with the changes.
TEST_F(Recovery, ACopyLeftByAFailedWriteGoesWhenTheTrackIsCleared) {
    Script script;
    auto since = std::make_shared<std::chrono::steady_clock::time_point>();
    script.onMain([] {
        StoreRecord(0, kAndrew);
        StoreStormName("Andrew");
    });
    script.onAny([since] { *since = std::chrono::steady_clock::now(); },
                 [this] { return readAll(kept).find(kAndrew) != std::string::npos; });
    script.onMain([since] {
        failCalls("rename", EIO);  // the new copy never replaces the old
        StoreRecord(1, kIsaac);
        *since = std::chrono::steady_clock::now();
    });
    // longer than the timer takes, so its write has been tried and failed
    script.onAny([] { stopFailing(); },
                 [since] { return std::chrono::steady_clock::now() - *since > std::chrono::milliseconds(1500); });
    script.onMain([this] {
        EXPECT_EQ(readAll(kept).find(kIsaac), std::string::npos) << "the failed copy is not there";
        EXPECT_TRUE(fs::exists(kept));
        clickBar("&File");
    });
    script.onPopup([] { clickPopupItem("&New"); });
    script.onCommon([] { pressButton(QMessageBox::No); });
    script.onMain([this] {
        EXPECT_TRUE(trackIsEmpty());
        EXPECT_FALSE(fs::exists(kept)) << "a track given up leaves no copy to be offered at the next start";
    });
    closeMainWindow(script);
    EXPECT_EQ(runProgram(), 1);
    EXPECT_EQ(script.stepsLeft(), 0u);
    stopFailing();
}

// A second start hands its file over and ends; the running instance's kept track is untouched.
TEST_F(Recovery, ASecondInstanceNeverTouchesTheFirstsKeptTrack) {
    const std::unique_ptr<Process> first = startChanged();
    ASSERT_TRUE(eventually([&] { return readAll(kept).find(kIsaac) != std::string::npos; }));
    const std::string before = readAll(kept);
    const auto writtenBefore = fs::last_write_time(kept);
    Process second(ZELK_PROGRAM, {}, env());
    EXPECT_EQ(second.wait(), 0) << "a later start ends at once";
    // longer than the first's timer takes, so a write of the second's would be seen
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(first->running());
    EXPECT_EQ(readAll(kept), before);
    EXPECT_EQ(fs::last_write_time(kept), writtenBefore);
    first->kill();
}

}  // namespace
