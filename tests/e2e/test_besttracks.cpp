// Official best tracks opened as a user opens them: a HURDAT2 archive through File > Open and the
// storm picker, a b-deck at once, a storm with more positions than the table holds and the
// message that says what was left out, and broken or single-storm archives.
#include "tests/e2e/session.h"
#include "track/season.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

using namespace zelk;
using namespace zelk::test;

namespace {

fs::path sample(const char* name) { return fs::path(std::getenv("ZELK_SOURCE_DIR")) / "tests/data" / name; }

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> stored() {
    std::vector<std::string> out;
    for (int i = 0; IsRecord(i); ++i) out.push_back(szData[i]);
    return out;
}

class BestTracks : public ProgramTest {
protected:
    Script script;
    TempFolder folder{"e2e-besttracks"};
    const fs::path dir = folder.path();

    void fileOpen(const fs::path& path) {
        script.onMain([] { clickBar("&File"); });
        script.onPopup([] { clickPopupItem("&Open..."); });
        script.onCommon([path] {
            ASSERT_NE(fileDialog(), nullptr) << messageText();
            typeFileName(path.string());
        });
    }
    // The message box that comes up: every text expected in it, then OK.
    void expectMessage(std::vector<std::string> texts) {
        script.onCommon([texts] {
            ASSERT_NE(messageBox(), nullptr) << commonTitle();
            for (const std::string& t : texts)
                EXPECT_NE(messageText().find(t), std::string::npos) << t << " in: " << messageText();
            pressButton(QMessageBox::Ok);
        });
    }
    void run(std::string commandLine = "") {
        closeMainWindow(script);
        EXPECT_EQ(runProgram(std::move(commandLine)), 1);
        EXPECT_EQ(script.stepsLeft(), 0u);
    }
};

TEST_F(BestTracks, AnArchiveOpensTheStormPickedByTypingAndEnterAndCancelKeepsTheTrack) {
    fileOpen(sample("hurdat2-sample.txt"));
    script.onDialog([] {
        EXPECT_EQ(user::testing::windowTitle(user::activeDialog()), "OPEN STORM");
        EXPECT_EQ(focusedId(), IDD_PICKFILTER);
        typeText("katr");
        key(Qt::Key_Return);
    });
    script.onMain([] {
        const std::vector<std::string> r = stored();
        ASSERT_EQ(r.size(), 34u);
        EXPECT_EQ(r.front(), "20050823 1800 75.1 23.1 TD 30 1008");
        EXPECT_EQ(r.back(), "20050831 0600 82.9 40.1 EX 25 996");
        EXPECT_EQ(user::testing::windowTitle(hWndMain), "Katrina 2005");
        // The markers are drawn where the records say.
        const RECT client = clientOf(hWndMain);
        EXPECT_EQ(unmarkedGlyphPixels(mainSurface(), projected(client, 80.1f, 26.0f)), "");
        EXPECT_EQ(std::string(szFileName), "") << "Save asks for a name rather than write over the archive";
        EXPECT_FALSE(TrackChanged()) << "nothing to lose: the archive still holds the storm";
        EXPECT_STREQ(TrackSource(), "NHC HURDAT2 best track");
    });
    fileOpen(sample("hurdat2-sample.txt"));
    script.onDialog([] {
        typeText("ivan");
        key(Qt::Key_Escape);
    });
    script.onMain([] {
        EXPECT_EQ(stored().size(), 34u) << "Cancel leaves everything as it was";
        EXPECT_EQ(user::testing::windowTitle(hWndMain), "Katrina 2005");
    });
    run();
}

TEST_F(BestTracks, ABDeckOpensAtOnceWithOnePositionForEachTime) {
    script.onMain([] {
        const std::vector<std::string> r = stored();
        ASSERT_EQ(r.size(), 58u);
        EXPECT_EQ(r.front(), "20080901 0600 37.0 17.2 TD 30 1006");
        EXPECT_EQ(user::testing::windowTitle(hWndMain), "Ike 2008");
        EXPECT_STREQ(TrackSource(), "NHC ATCF b-deck");
    });
    run(sample("bal092008.dat").string());
}

TEST_F(BestTracks, AStormWithMoreThan99PositionsSaysWhatWasLeftOut) {
    script.onDialog([] {
        typeText("ginger");
        key(Qt::Key_Return);
    });
    expectMessage({"Ginger 1971 has 118 positions, and the track holds at most 99.",
                   "The 41 positions off the map were left out."});
    script.onMain([] {
        EXPECT_EQ(stored().size(), 77u);
        EXPECT_EQ(user::testing::windowTitle(hWndMain), "Ginger 1971");
    });
    run(sample("hurdat2-sample.txt").string());
}

// One storm opens without the picker; a broken line is named and the track stays as it was.
TEST_F(BestTracks, ABrokenArchiveIsRefusedAndOneStormNeedsNoPicker) {
    const std::string text = slurp(sample("hurdat2-sample.txt"));
    const std::size_t katrina = text.find("AL122005");
    const std::size_t wilma = text.find("AL252005");
    std::ofstream(dir / "katrina.txt", std::ios::binary) << text.substr(katrina, wilma - katrina);
    std::string broken = text;
    broken.replace(broken.find("28.0N,  95.4W"), 13, "28.0X,  95.4W");
    std::ofstream(dir / "broken.txt", std::ios::binary) << broken;

    fileOpen(dir / "broken.txt");
    expectMessage({"Cannot open", "broken.txt", "Line 3: The latitude \"28.0X\" has no hemisphere letter N or S."});
    script.onMain([] { EXPECT_EQ(stored().size(), 58u) << "Ike's track is still there"; });
    fileOpen(dir / "katrina.txt");
    script.onMain([] {
        EXPECT_EQ(stored().size(), 34u);
        EXPECT_EQ(user::testing::windowTitle(hWndMain), "Katrina 2005");
    });
    run(sample("bal092008.dat").string());
}

// A storm with no position on the map opens as any other, then says so once; one partly on the
// map opens without a word.
TEST_F(BestTracks, AStormWithNoPositionOnTheMapSaysSoOnce) {
    expectMessage({"None of Kevin 2021's 25 positions is on this map (100\xC2\xB0 W to 60\xC2\xB0 W, 14\xC2\xB0 N to "
                   "40\xC2\xB0 N)."});
    script.onMain([] {
        EXPECT_EQ(stored().size(), 25u);
        EXPECT_EQ(user::testing::windowTitle(hWndMain), "Kevin 2021");
        // Ike starts east of 60 W and comes onto the map: no message, so this step finds the
        // main window active with no box over it.
        EXPECT_TRUE(OpenStormFile(hWndMain, sample("bal092008.dat").c_str()));
    });
    script.onMain([] {
        EXPECT_EQ(stored().size(), 58u);
        EXPECT_EQ(commonDialog(), nullptr);
    });
    run(sample("bep112021.dat").string());
}

// Save for a storm of no file offers its title as the name, in the folder of the last track
// file, else the home folder; never the folder the NHC file came from.
TEST_F(BestTracks, SaveOffersTheStormsTitleInTheLastTrackFolderOrHome) {
    const fs::path home = dir / "home";
    const fs::path tracks = dir / "tracks";
    fs::create_directory(home);
    fs::create_directory(tracks);
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    auto offered = [](const fs::path& folder, const std::string& name) {
        QFileDialog* d = fileDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(commonTitle(), "Save Track As");
        EXPECT_EQ(d->directory().absolutePath().toStdString(), folder.string());
        ASSERT_FALSE(d->selectedFiles().isEmpty());
        EXPECT_EQ(d->selectedFiles().first().toStdString(), (folder / name).string());
    };
    script.onMain([] {
        QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    });
    script.onCommon([&] {
        offered(home, "Katrina 2005.trk");
        typeFileName((tracks / "katrina.trk").string());
    });
    script.onMain([&] {
        EXPECT_EQ(std::string(szFileName), (tracks / "katrina.trk").string());
        // the b-deck's track keeps its source in the file, and has it again when opened
        const std::string head =
            "ZELKMAP track 2\nKatrina 2005\nsource: NHC ATCF b-deck\n\n20050823 1800 75.1 23.1 TD 30 1008\n";
        EXPECT_EQ(slurp(tracks / "katrina.trk").substr(0, head.size()), head);
        ClearTrack();
        EXPECT_TRUE(OpenStormFile(hWndMain, (tracks / "katrina.trk").c_str()));
        EXPECT_STREQ(TrackSource(), "NHC ATCF b-deck");
        EXPECT_FALSE(TrackChanged());
        // A track with a file offers that file.
        QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    });
    script.onCommon([&] {
        offered(tracks, "katrina.trk");
        pressEscape();
    });
    script.onMain([] { EXPECT_TRUE(OpenStormFile(hWndMain, sample("bal092008.dat").c_str())); });
    script.onMain([] { QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_S, Qt::ControlModifier); });
    script.onCommon([&] {
        offered(tracks, "Ike 2008.trk");
        pressEscape();
    });
    script.onMain([] {
        // a title holding what a file name cannot hold
        StoreStormName("A/B: C? <D>");
        MarkTrackSaved();
        QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_S, Qt::ControlModifier);
    });
    script.onCommon([&] {
        offered(tracks, "A_B_ C_ _D_.trk");
        pressEscape();
    });
    run(sample("bal122005.dat").string());
    setenv("HOME", savedHome.c_str(), 1);
}

// Season in OPEN STORM shows the selected storm's year under the track, which stays as it is;
// the map's menu has it checked and takes it away, and New keeps it, the caption then the title.
TEST_F(BestTracks, SeasonShowsTheYearUnderTheTrackAndTheMapsMenuTakesItAway) {
    static gdi::Surface withIke;
    script.onMain([] { withIke = mainSurface(); });
    fileOpen(sample("hurdat2-2004.txt"));
    script.onDialog([] {
        typeText("charley");  // the filter narrows the list; the season is the whole year's
        key(Qt::Key_S, Qt::AltModifier);
    });
    script.onMain([] {
        ASSERT_NE(ShownSeason(), nullptr);
        EXPECT_EQ(ShownSeason()->nStorms, 16);
        EXPECT_EQ(stored().size(), 58u) << "Ike's track stays";
        EXPECT_EQ(user::testing::windowTitle(hWndMain), "Ike 2008");
        EXPECT_FALSE(TrackChanged());
        const gdi::Surface now = mainSurface();
        EXPECT_GT(differingPixels(withIke, now), 1000) << "the season is drawn";
        // Ike's markers whole on top of it
        const RECT client = clientOf(hWndMain);
        int onTop = 0;
        for (int i = 0; IsRecord(i); ++i) {
            float lon = 0, lat = 0;
            if (!RecordPosition(szData[i], &lon, &lat) || lon < 66 || lon > 94 || lat < 16 || lat > 38) continue;
            EXPECT_EQ(unmarkedGlyphPixels(now, projected(client, lon, lat)), "") << szData[i];
            ++onTop;
        }
        EXPECT_GT(onTop, 10);
    });
    script.onMain([] { QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_F10, Qt::ShiftModifier); });
    script.onPopup([] {
        QAction* a = findAction(openPopup()->actions(), "&Season layer");
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isChecked());
        popupKey(Qt::Key_S);
    });
    script.onMain([] {
        EXPECT_EQ(ShownSeason(), nullptr);
        EXPECT_EQ(differingPixels(withIke, mainSurface()), 0) << "the picture as it was, to the pixel";
    });
    fileOpen(sample("hurdat2-2004.txt"));
    script.onDialog([] { key(Qt::Key_S, Qt::AltModifier); });  // the first storm, Alex: 2004 all the same
    script.onMain([] {
        ASSERT_NE(ShownSeason(), nullptr);
        clickBar("&File");
    });
    script.onPopup([] { clickPopupItem("&New"); });
    script.onMain([] {
        EXPECT_TRUE(stored().empty());
        ASSERT_NE(ShownSeason(), nullptr) << "New keeps the layer";
        EXPECT_EQ(user::testing::windowTitle(hWndMain), "2004 Atlantic season: 15 storms, 9 hurricanes, 6 major \xB7 ACE 227");
        QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_F10, Qt::ShiftModifier);
    });
    script.onPopup([] { popupKey(Qt::Key_S); });
    script.onMain([] {
        EXPECT_EQ(ShownSeason(), nullptr);
        EXPECT_EQ(user::testing::windowTitle(hWndMain), "");
    });
    run(sample("bal092008.dat").string());
}

// After No to Open's question, Season leaves the changed track as it is, changes and all.
TEST_F(BestTracks, SeasonAfterNoToTheSaveQuestionKeepsTheChangedTrack) {
    script.onMain([] {
        ASSERT_TRUE(RemoveRecord(0));
        EXPECT_TRUE(TrackChanged());
        clickBar("&File");
    });
    script.onPopup([] { clickPopupItem("&Open..."); });
    script.onCommon([] {
        EXPECT_NE(messageText().find("Save the changes?"), std::string::npos) << messageText();
        pressButton(QMessageBox::No);
    });
    script.onCommon([] {
        ASSERT_NE(fileDialog(), nullptr) << messageText();
        typeFileName(sample("hurdat2-2004.txt").string());
    });
    script.onDialog([] { key(Qt::Key_S, Qt::AltModifier); });
    script.onMain([] {
        EXPECT_EQ(stored().size(), 57u) << "Ike less the position removed";
        EXPECT_TRUE(TrackChanged()) << "nothing was saved or replaced";
        ASSERT_NE(ShownSeason(), nullptr);
        EXPECT_EQ(ShownSeason()->nYear, 2004);
        ShowSeason(nullptr);
    });
    run(sample("bal092008.dat").string());
}

// A year of more storms than a season holds: the season is shown, and a message says what was left out.
TEST_F(BestTracks, ASeasonPastItsRoomSaysHowManyStormsWereLeftOut) {
    std::string text;
    for (int i = 1; i <= 61; ++i) {
        char sz[160];
        std::snprintf(sz, sizeof sz, "AL%02d2033,               SOME,      2,\n", i);
        text += sz;
        text += "20330801, 0000,  , HU, 25.0N,  80.0W,  70,  990,\n20330801, 0600,  , HU, 26.0N,  81.0W,  70,  990,\n";
    }
    std::ofstream(dir / "crowded.txt", std::ios::binary) << text;
    fileOpen(dir / "crowded.txt");
    script.onDialog([] { key(Qt::Key_S, Qt::AltModifier); });
    expectMessage({"1 of the 61 storms of 2033 was left out: a season on the map holds at most 60 storms and 10000 positions."});
    script.onMain([] {
        ASSERT_NE(ShownSeason(), nullptr);
        EXPECT_EQ(ShownSeason()->nStorms, 60);
        EXPECT_EQ(stored().size(), 58u);
        ShowSeason(nullptr);
    });
    run(sample("bal092008.dat").string());
}

}  // namespace
