// Track files as a user works them: Save as, Save, New and Open through the real menu, Qt's file
// dialog and the message boxes, the question before a changed track is replaced, the files that
// are refused, the writes that fail, and a file named on the command line.
#include "tests/e2e/session.h"
#include "tests/platform/kernel/system_faults.h"

#include "files/stormrows.h"
#include "platform/qt/convert.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

using namespace zelk;
using namespace zelk::test;

namespace {

using Track = std::array<std::array<char, TRACK_ROW_CHARS>, TRACK_ROWS>;

Track trackNow() {
    Track t{};
    for (int i = 0; i < TRACK_ROWS; ++i) std::memcpy(t[i].data(), szData[i], TRACK_ROW_CHARS);
    return t;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

fs::path fixturePath() { return fs::path(std::getenv("ZELK_SOURCE_DIR")) / "tests/files/data/andrew.trk"; }

// The fixture's track as the table holds it (the name in Windows-1252).
const char* const kName = "Andr\xE9";
const std::array<std::array<const char*, 4>, 3> kRecords = {{
    {"19930620", "07:00", "79.20", "14.07"},
    {"19930620", "13:00", "80.01", "17.29"},
    {"", "", "", ""},  // four empty fields: a record of three blanks
}};
const std::vector<std::string> kListed = {"19930620 07:00 79.20 14.07", "19930620 13:00 80.01 17.29", "   "};

// Typing as typeText does, with the letters beyond ASCII (QTest knows no key for them) given as
// the text of a key press, as a keyboard layout that has them gives it.
void typeAnyText(const char* text) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    for (const char* p = text; *p; ++p) {
        const QString ch = qt::toQString(std::string_view(p, 1));
        if (static_cast<unsigned char>(*p) < 0x80)
            QTest::keyClick(w, *p);
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, ch, Qt::NoModifier);
    }
}

class Files : public ProgramTest {
protected:
    Script script;
    TempFolder folder{"e2e-files"};
    const fs::path dir = folder.path();

    void SetUp() override {
        ProgramTest::SetUp();
        stopFailing();
    }
    void TearDown() override {
        stopFailing();
        ProgramTest::TearDown();
    }

    // Edit, a storm name typed over the one shown, the record's four fields, OK and Cancel.
    void enterRecord(const char* name, const std::array<const char*, 4>& fields) {
        script.onMain([] { clickBar("&Edit"); });
        script.onDialog([name, fields] {
            for (int i = 0; i < 20; ++i) key(Qt::Key_Backspace);
            typeAnyText(name);
            for (const char* field : fields) {
                key(Qt::Key_Tab);
                typeText(field);
            }
            click(IDOK);
        });
        script.onDialog([] { click(IDCANCEL); });
    }
    void enterTheFixturesTrack() {
        for (const auto& r : kRecords) enterRecord(kName, r);
    }

    void fileMenu(const char* item) {
        script.onMain([] { clickBar("&File"); });
        script.onPopup([item] { clickPopupItem(item); });
    }

    // The file dialog that comes up: its title, then a whole path typed and Enter.
    void answerFileDialog(const char* title, const fs::path& path) {
        script.onCommon([title, path] {
            ASSERT_NE(fileDialog(), nullptr) << commonTitle();
            EXPECT_EQ(commonTitle(), title);
            EXPECT_FALSE(user::isWindowEnabled(hWndMain)) << "the owner is disabled";
            typeFileName(path.string());
        });
    }
    void cancelFileDialog() {
        script.onCommon([] {
            ASSERT_NE(fileDialog(), nullptr) << messageText();
            pressEscape();
        });
    }

    // The message box that comes up: every word expected in its text, then a button.
    void answerMessage(std::vector<std::string> words, QMessageBox::StandardButton button) {
        script.onCommon([words, button] {
            ASSERT_NE(messageBox(), nullptr) << commonTitle();
            EXPECT_EQ(commonTitle(), "ZELKMAP");
            for (const std::string& w : words)
                EXPECT_NE(messageText().find(w), std::string::npos) << w << " in: " << messageText();
            pressButton(button);
        });
    }

    // The list box lines of the storm data dialog, opened and closed with Cancel.
    void expectListed(const std::vector<std::string>& lines) {
        script.onMain([] { clickBar("&Edit"); });
        script.onDialog([lines] {
            EXPECT_EQ(listShown(IDD_LIST), lines);
            click(IDCANCEL);
        });
    }

    void run(std::string commandLine = "") {
        closeMainWindow(script);
        EXPECT_EQ(runProgram(std::move(commandLine)), 1);
        EXPECT_EQ(script.stepsLeft(), 0u);
    }
};

TEST_F(Files, SaveAsNewAndOpenGiveBackTheSameTrackByteForByte) {
    gdi::Surface bare;
    gdi::Surface plotted;
    script.onMain([&] { bare = mainSurface(); });
    enterTheFixturesTrack();
    script.onMain([&] {
        plotted = mainSurface();
        EXPECT_EQ(user::testing::windowTitle(hWndMain), kName);
    });
    fileMenu("Save &as...");
    answerFileDialog("Save Track As", dir / "andrew");  // the extension is added
    script.onMain([&] {
        EXPECT_EQ(slurp(dir / "andrew.trk"), slurp(fixturePath()));
        EXPECT_FALSE(TrackChanged());
    });
    fileMenu("&New");
    script.onMain([&] {
        EXPECT_TRUE(trackIsEmpty());
        EXPECT_EQ(differingPixels(bare, mainSurface()), 0);
        EXPECT_EQ(user::testing::windowTitle(hWndMain), "");
    });
    fileMenu("&Open...");  // no question: New left nothing to save
    answerFileDialog("Open Track", dir / "andrew.trk");
    script.onMain([&] {
        EXPECT_EQ(differingPixels(plotted, mainSurface()), 0) << "the same markers on the same map";
        EXPECT_EQ(user::testing::windowTitle(hWndMain), kName);
        EXPECT_EQ(shownTitle(hWndMain), "Andr\xC3\xA9");
        EXPECT_EQ(std::string(szFileName), (dir / "andrew.trk").string());
    });
    expectListed(kListed);
    run();
}

// The Open dialog starts in the folder it chose from last, which the settings keep for the next
// run; a kept folder that has gone since is passed over. Save as keeps its own rule.
TEST_F(Files, TheOpenDialogStartsInTheFolderItChoseFromLastInThisRunAndTheNext) {
    const fs::path a = dir / "a", b = dir / "b", gone = dir / "gone";
    for (const fs::path& f : {a, b, gone}) fs::create_directory(f);
    fs::copy_file(fixturePath(), a / "andrew.trk");
    const fs::path conf = settings.path() / "ZELKMAP" / "ZELKMAP.conf";
    // Kept by an earlier run.
    fs::create_directories(conf.parent_path());
    put(conf, "[files]\nOpenFolder=" + b.string() + "\n");
    fileMenu("&Open...");
    script.onCommon([&] {
        ASSERT_NE(fileDialog(), nullptr);
        EXPECT_EQ(fileDialog()->directory().absolutePath().toStdString(), b.string()) << "the earlier run's";
        typeFileName((a / "andrew.trk").string());
    });
    script.onMain([&] {
        EXPECT_EQ(std::string(szFileName), (a / "andrew.trk").string());
        EXPECT_EQ(slurp(conf), "[files]\nOpenFolder=" + a.string() + "\n");
    });
    fileMenu("Save &as...");
    script.onCommon([&] {
        ASSERT_NE(fileDialog(), nullptr) << commonTitle();
        EXPECT_EQ(fileDialog()->directory().absolutePath().toStdString(), a.string()) << "the track's own file";
        typeFileName((dir / "saved.trk").string());
    });
    fileMenu("&Open...");
    script.onCommon([&] {
        ASSERT_NE(fileDialog(), nullptr) << commonTitle();
        EXPECT_EQ(fileDialog()->directory().absolutePath().toStdString(), a.string()) << "where Open chose last";
        pressEscape();
    });
    script.onMain([&] {
        EXPECT_EQ(slurp(conf), "[files]\nOpenFolder=" + a.string() + "\n") << "a cancelled Open keeps nothing";
        put(conf, "[files]\nOpenFolder=" + gone.string() + "\n");
        fs::remove(gone);
    });
    fileMenu("&Open...");
    script.onCommon([&] {
        ASSERT_NE(fileDialog(), nullptr) << "a kept folder that has gone";
        EXPECT_NE(fileDialog()->directory().absolutePath().toStdString(), gone.string());
        pressEscape();
    });
    run();
}

// Save without a file asks for one as Save as does; with one it writes there at once.
TEST_F(Files, SaveWritesToTheFileLastOpenedOrSaved) {
    enterRecord("Bob", kRecords[0]);
    fileMenu("&Save");
    answerFileDialog("Save Track As", dir / "bob.trk");
    script.onMain([&] { EXPECT_EQ(slurp(dir / "bob.trk"), "ZELKMAP track 1\nBob\n19930620 07:00 79.20 14.07\n"); });
    enterRecord("Bob", kRecords[1]);
    fileMenu("&Save");
    script.onMain([&] {
        EXPECT_EQ(slurp(dir / "bob.trk"),
                  "ZELKMAP track 1\nBob\n19930620 07:00 79.20 14.07\n19930620 13:00 80.01 17.29\n");
        EXPECT_FALSE(TrackChanged());
    });
    // Save as over an existing file asks first; No leaves the dialog open and the file as it was.
    put(dir / "other.trk", "keep me");
    fileMenu("Save &as...");
    answerFileDialog("Save Track As", dir / "other.trk");
    script.onCommon([] {
        ASSERT_NE(messageBox(), nullptr);
        EXPECT_NE(messageText().find("already exists"), std::string::npos) << messageText();
        pressButton(QMessageBox::No);
    });
    cancelFileDialog();
    script.onMain([&] {
        EXPECT_EQ(slurp(dir / "other.trk"), "keep me");
        EXPECT_EQ(std::string(szFileName), (dir / "bob.trk").string());
    });
    run();
}

TEST_F(Files, TheQuestionComesOnlyAfterAChangeAndEachAnswerDoesWhatItSays) {
    const fs::path copy = dir / "andrew.trk";
    fs::copy_file(fixturePath(), copy);
    // Nothing changed yet, nor by an Edit that only looks: the file dialog comes at once.
    fileMenu("&Open...");
    cancelFileDialog();
    expectListed({});
    fileMenu("&Open...");
    cancelFileDialog();

    Track typed{};
    enterRecord("Bob", kRecords[0]);
    script.onMain([&] { typed = trackNow(); });
    fileMenu("&Open...");
    answerMessage({"changed", "Save the changes?"}, QMessageBox::Cancel);
    script.onMain([&] {
        EXPECT_TRUE(trackNow() == typed) << "Cancel keeps everything";
        EXPECT_TRUE(TrackChanged());
    });
    fileMenu("&Open...");
    answerMessage({"changed"}, QMessageBox::No);
    answerFileDialog("Open Track", copy);
    script.onMain([&] { EXPECT_EQ(user::testing::windowTitle(hWndMain), kName); });
    expectListed(kListed);

    enterRecord(kName, {"19930621", "01:00", "81.00", "18.00"});
    script.onMain([&] { typed = trackNow(); });
    fileMenu("&Open...");
    answerMessage({"changed"}, QMessageBox::Yes);  // saved to the file it came from, no dialog
    cancelFileDialog();
    script.onMain([&] {
        EXPECT_TRUE(trackNow() == typed);
        EXPECT_FALSE(TrackChanged());
        EXPECT_EQ(slurp(copy), slurp(fixturePath()) + "19930621 01:00 81.00 18.00\n");
    });
    run();
}

// Each refused file: a message naming the file and what is wrong, and the track as it was.
TEST_F(Files, ARefusedFileSaysWhyAndLeavesTheTrackAsItWas) {
    const std::string head = "ZELKMAP track 1\nAndrew\n";
    std::string hundred = head;
    for (int i = 0; i < 100; ++i) hundred += "19930620 07:00 79.20 14.07\n";
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> words;
    } cases[] = {
        {"version.trk", "ZELKMAP track one\nAndrew\n", {"Line 1:", "not a ZELKMAP track file"}},
        {"cut.trk", head + "19930620 07:0", {"Line 3:", "cut short"}},
        {"hundred.trk", hundred, {"Line 102:", "more than 99"}},
        {"long.trk", head + std::string(61, '7') + "\n", {"Line 3:", "longer than 60"}},
        {"name.trk", "ZELKMAP track 1\n" + std::string(21, 'N') + "\n", {"Line 2:", "longer than 20"}},
        {"latin1.trk", head + "19930620 07:00 79.20 14.07 \xB0\n", {"Line 3:", "not UTF-8"}},
        {"cjk.trk", head + "\xE5\x8F\xB0\n", {"Line 3:", "U+53F0", "Windows-1252"}},
    };
    Track before{};
    gdi::Surface shown;
    enterRecord("Andrew", kRecords[0]);
    fileMenu("Save &as...");
    answerFileDialog("Save Track As", dir / "kept.trk");  // saved, so Open asks nothing
    script.onMain([&] {
        before = trackNow();
        shown = mainSurface();
    });
    auto unchanged = [&] {
        EXPECT_TRUE(trackNow() == before);
        EXPECT_EQ(differingPixels(shown, mainSurface()), 0);
        EXPECT_EQ(user::testing::windowTitle(hWndMain), "Andrew");
        EXPECT_EQ(std::string(szFileName), (dir / "kept.trk").string());
    };
    for (const auto& c : cases) {
        put(dir / c.name, c.bytes);
        fileMenu("&Open...");
        answerFileDialog("Open Track", dir / c.name);
        std::vector<std::string> words = c.words;
        words.push_back((dir / c.name).string());
        answerMessage(words, QMessageBox::Ok);
        script.onMain(unchanged);
    }

    // What the file dialog never hands over (it refuses a missing name and walks into a folder)
    // can still be gone or changed by the time it is read: the program's own open says so too.
    put(dir / "locked.trk", head);
    put(dir / "huge.trk", "");
    fs::resize_file(dir / "huge.trk", FILE_MAX_BYTES + 1);
    fs::create_directory(dir / "folder.trk");
    const struct {
        fs::path path;
        const char* failCall;
        std::vector<std::string> words;
    } opened[] = {
        {dir / "missing.trk", "", {"No such file or directory"}},
        {dir / "folder.trk", "", {"Is a directory"}},
        {dir / "locked.trk", "open", {"Permission denied"}},
        {dir / "huge.trk", "", {"larger than 64 MiB"}},
        {dir / std::string(FILE_NAME_CHARS, 'x'), "", {"name is too long"}},
    };
    for (const auto& c : opened) {
        script.onMain([&c] {
            failCalls(c.failCall, EACCES);
            EXPECT_FALSE(OpenStormFile(hWndMain, c.path.c_str()));
        });
        std::vector<std::string> words = c.words;
        words.push_back(c.path.string());
        script.onCommon([words] {
            stopFailing();
            ASSERT_NE(messageBox(), nullptr);
            for (const std::string& w : words)
                EXPECT_NE(messageText().find(w), std::string::npos) << w << " in: " << messageText();
            pressButton(QMessageBox::Ok);
        });
        script.onMain(unchanged);
    }
    run();
}

// A write that fails keeps the file that was there, the track, and the question before Open.
TEST_F(Files, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    const fs::path p = dir / "storm.trk";
    put(p, "the old track");
    enterRecord("Andrew", kRecords[0]);
    const struct {
        const char* call;
        int err;
        const char* words;
    } faults[] = {
        {"write", ENOSPC, "No space left on device"},
        {"mkstemp", EROFS, "Read-only file system"},
        {"mkstemp", EACCES, "Permission denied"},
    };
    for (const auto& f : faults) {
        fileMenu("Save &as...");
        answerFileDialog("Save Track As", p);
        script.onCommon([&f] {
            pressButton(QMessageBox::Yes);  // the file exists: replace it
            failCalls(f.call, f.err);
        });
        answerMessage({p.string(), f.words, "unchanged"}, QMessageBox::Ok);
        script.onMain([&] {
            stopFailing();
            EXPECT_EQ(slurp(p), "the old track");
            std::string entries;
            for (const auto& e : fs::directory_iterator(dir)) entries += e.path().filename().string() + " ";
            EXPECT_EQ(entries, "storm.trk ") << "nothing else is left in the folder";
            EXPECT_TRUE(TrackChanged());
            EXPECT_EQ(std::string(szFileName), "") << "a failed Save as names no file";
        });
    }
    // An export that cannot be written whole leaves the old file of its name as it was.
    for (const char* name : {"storm.kml", "storm.geojson", "storm.csv"}) {
        const fs::path e = dir / name;
        script.onMain([e] { put(e, "the old export"); });
        fileMenu("Save &as...");
        answerFileDialog("Save Track As", e);
        script.onCommon([] {
            pressButton(QMessageBox::Yes);
            failCalls("write", ENOSPC);
        });
        answerMessage({e.string(), "No space left on device", "unchanged"}, QMessageBox::Ok);
        script.onMain([e] {
            stopFailing();
            EXPECT_EQ(slurp(e), "the old export");
            fs::remove(e);
        });
    }
    // Yes to the question, and the save fails: Open goes no further.
    fileMenu("&Open...");
    answerMessage({"changed"}, QMessageBox::Yes);
    script.onCommon([&] {
        failCalls("write", ENOSPC);
        typeFileName((dir / "new.trk").string());
    });
    answerMessage({"No space left on device"}, QMessageBox::Ok);
    script.onMain([&] {
        stopFailing();
        EXPECT_FALSE(fs::exists(dir / "new.trk"));
        EXPECT_TRUE(TrackChanged());
    });
    // The folder of the file last saved is gone: Save says so.
    script.onMain([&] { fs::create_directory(dir / "sub"); });
    fileMenu("Save &as...");
    answerFileDialog("Save Track As", dir / "sub" / "a.trk");
    script.onMain([&] { fs::remove_all(dir / "sub"); });
    fileMenu("&Save");
    answerMessage({(dir / "sub" / "a.trk").string(), "No such file or directory"}, QMessageBox::Ok);
    run();
}

// A file that is none of the kinds the program reads is called that, by its name, whatever its
// extension; the track stays as it was.
TEST_F(Files, AFileOfNoKindTheProgramReadsIsCalledThat) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"notes.txt", "Dear diary,\n"},
        {"empty.trk", ""},
        {"blank.dat", "\n\n   \n"},
        {"picture.trk", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"almost.txt", "AL122005,            KATRINA\n"},  // a header that lacks its count
    };
    enterRecord("Andrew", kRecords[0]);
    fileMenu("Save &as...");
    answerFileDialog("Save Track As", dir / "kept.trk");
    for (const auto& c : cases) {
        put(dir / c.name, c.bytes);
        fileMenu("&Open...");
        answerFileDialog("Open Track", dir / c.name);
        const std::string expected =
            (dir / c.name).string() + " is not a ZELKMAP track, a HURDAT2 best-track archive, an ATCF b-deck or an NHC advisory.";
        script.onCommon([expected] {
            ASSERT_NE(messageBox(), nullptr);
            EXPECT_EQ(messageText(), expected);
            pressButton(QMessageBox::Ok);
        });
        script.onMain([&] {
            EXPECT_EQ(user::testing::windowTitle(hWndMain), "Andrew");
            EXPECT_EQ(std::string(szFileName), (dir / "kept.trk").string());
        });
    }
    run();
}

// A save that fails speaks of the file that was there only when there was one.
TEST_F(Files, AFailedSaveToANewNameSpeaksOfNoOldFile) {
    put(dir / "old.trk", "the old track");
    enterRecord("Andrew", kRecords[0]);
    const struct {
        const char* name;
        bool there;
    } cases[] = {{"new.trk", false}, {"old.trk", true}, {"new.png", false}};
    for (const auto& c : cases) {
        const fs::path p = dir / c.name;
        fileMenu("Save &as...");
        // The write fails once the dialog is answered: the save runs when its step has ended.
        script.onCommon([p, c] {
            ASSERT_NE(fileDialog(), nullptr);
            typeFileName(p.string());
            if (!c.there) failCalls("mkstemp", ENOSPC);
        });
        if (c.there)
            script.onCommon([] {
                pressButton(QMessageBox::Yes);
                failCalls("mkstemp", ENOSPC);
            });
        const std::string what = fs::path(c.name).extension() == ".png" ? "the map" : "the track";
        const std::string expected = "Cannot save " + what + " to " + p.string() + ".\n\nNo space left on device." +
                                     (c.there ? "\n\nA file of that name that was there before is unchanged." : "");
        script.onCommon([expected] {
            stopFailing();
            ASSERT_NE(messageBox(), nullptr);
            EXPECT_EQ(messageText(), expected);
            pressButton(QMessageBox::Ok);
        });
        script.onMain([&] {
            EXPECT_EQ(slurp(dir / "old.trk"), "the old track");
            EXPECT_FALSE(fs::exists(dir / "new.trk"));
            EXPECT_FALSE(fs::exists(dir / "new.png"));
        });
    }
    run();
}

TEST_F(Files, AFileOnTheCommandLineIsOpenedOnceTheWindowIsShown) {
    const fs::path copy = dir / "andrew.trk";
    fs::copy_file(fixturePath(), copy);
    script.onMain([&] {
        EXPECT_EQ(user::testing::windowTitle(hWndMain), kName);
        EXPECT_FALSE(TrackChanged());
        EXPECT_EQ(std::string(szFileName), copy.string());
        const int shown = calls::firstIndex(calls::Call::ShowWindow, hWndMain);
        EXPECT_GE(shown, 0);
    });
    expectListed(kListed);
    run(copy.string());
}

TEST_F(Files, ABadFileOnTheCommandLineSaysWhyOverTheShownWindow) {
    put(dir / "bad.trk", "ZELKMAP track 1\nname\nno end");
    script.onCommon([&] {
        const qt::TopLevel* main = topOf(hWndMain);
        EXPECT_TRUE(main && main->isVisible()) << "the window is shown first";
        ASSERT_NE(messageBox(), nullptr);
        EXPECT_NE(messageText().find("Line 3:"), std::string::npos) << messageText();
        pressButton(QMessageBox::Ok);
    });
    script.onMain([] { EXPECT_TRUE(trackIsEmpty()); });
    run((dir / "bad.trk").string());
}

}  // namespace
