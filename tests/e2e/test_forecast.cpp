// A forecast/advisory pasted in the real program: its forecast drawn over the map, the latest by
// advisory time held, saved with the track and opened back to the same picture; the map's menu
// turns it off, and then the picture is the track's alone.
#include "tests/e2e/session.h"
#include "tests/files/fixture.h"
#include "tests/temp_folder.h"

#include "map/layers.h"
#include "shell/DOCUMENT.h"
#include "shell/FILECMDS.h"
#include "track/forecast.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

using namespace zelk;
using namespace zelk::test;

namespace {

std::string replacedAll(std::string s, const std::string& from, const std::string& to) {
    std::size_t at = 0;
    EXPECT_NE(s.find(from), std::string::npos) << from;
    while ((at = s.find(from, at)) != std::string::npos) s.replace(at, from.size(), to), at += to.size();
    return s;
}

// Lee's advisory 22, six hours before the shared 23, from 22.3N 61.6W.
std::string lee22() {
    std::string s = fixture("tcm-lee-2023-23.txt");
    s = replacedAll(s, "NUMBER  23", "NUMBER  22");
    s = replacedAll(s, "0300 UTC MON SEP 11 2023", "2100 UTC SUN SEP 10 2023");
    s = replacedAll(s, "22.6N  62.2W AT 11/0300Z", "22.3N  61.6W AT 10/2100Z");
    return s;
}

class Forecast : public ProgramTest {
protected:
    Script script;  // the test's own settings folder holds no file: every view option as it is at first

    void TearDown() override {
        QGuiApplication::clipboard()->clear();
        ProgramTest::TearDown();
    }
    void paste(const std::string& text) {
        script.onMain([text] {
            QGuiApplication::clipboard()->setText(QString::fromLatin1(text.data(), static_cast<int>(text.size())));
            QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_V, Qt::ControlModifier);
        });
    }
    void run() {
        script.onMain([] { requestClose(hWndMain); });
        script.onCommon([] {
            if (messageBox() != nullptr) pressButton(QMessageBox::No);  // the save question of a changed track
        });
        EXPECT_EQ(runProgram(), 1);
    }
};

TEST_F(Forecast, APastedForecastIsDrawnSavedAndOpenedBackToTheSamePicture) {
    const TempFolder folder("e2e-forecast");
    const fs::path file = fs::path(folder.path()) / "lee.trk";
    static gdi::Surface withForecast;
    paste(fixture("tcm-lee-2023-23.txt"));
    script.onMain([file] {
        ASSERT_TRUE(forecastHeld.bHeld);
        EXPECT_EQ(forecastHeld.nAdvisory, 23);
        EXPECT_EQ(forecastHeld.nPoints, 6);
        EXPECT_TRUE(mapView.bForecast) << "on with no settings file";
        withForecast = mainSurface();
        // the 96 h point, 30.2N 67.9W, is a black dot
        const RECT rc = clientOf(hWndMain);
        const POINT dot = projected(rc, 67.9f, 30.2f);
        EXPECT_EQ(withForecast.at(dot.x + 4, dot.y), 0xFF000000u);
        EXPECT_TRUE(SaveTrackTo(hWndMain, file.c_str()));
        StartNewTrack();
        EXPECT_FALSE(forecastHeld.bHeld) << "a new track holds none";
        InvalidateRect(hWndMain, NULL, TRUE);
    });
    script.onMain([file] {
        EXPECT_GT(differingPixels(mainSurface(), withForecast), 1000) << "the cone is gone with the track";
        ASSERT_TRUE(OpenStormFile(hWndMain, file.c_str()));
        EXPECT_FALSE(TrackChanged());
        InvalidateRect(hWndMain, NULL, TRUE);
    });
    script.onMain([] {
        EXPECT_EQ(forecastHeld.nPoints, 6);
        EXPECT_EQ(differingPixels(mainSurface(), withForecast), 0) << "the same picture from the file";
        // Forecast off in the map's menu: the track's picture alone
        QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_F10, Qt::ShiftModifier);
    });
    script.onPopup([] { popupKey(Qt::Key_F); });
    script.onMain([] {
        EXPECT_FALSE(mapView.bForecast);
        EXPECT_GT(differingPixels(mainSurface(), withForecast), 1000);
    });
    run();
}

TEST_F(Forecast, TheLatestAdvisorysForecastIsHeldWhateverTheOrderOfPasting) {
    paste(fixture("tcm-lee-2023-23.txt"));
    paste(lee22());
    script.onMain([] {
        EXPECT_EQ(RecordCount(), 2) << "the older advisory's position goes in";
        EXPECT_STREQ(szData[0], "20230910 2100 61.6 22.3 HU 105 950") << "at its place in time";
        EXPECT_EQ(forecastHeld.nAdvisory, 23) << "the newer forecast stays";
        StartNewTrack();
    });
    paste(lee22());
    paste(fixture("tcm-lee-2023-23.txt"));
    script.onMain([] {
        EXPECT_EQ(RecordCount(), 2);
        EXPECT_EQ(forecastHeld.nAdvisory, 23) << "a newer advisory replaces the forecast";
        // a removed position leaves the forecast as it was
        RemoveRecord(1);
        EXPECT_EQ(forecastHeld.nAdvisory, 23);
        EXPECT_FLOAT_EQ(forecastHeld.fLon, 62.2f);
    });
    // the same advisory again: its time is held and its forecast is the one held, so it is told
    paste(lee22());
    script.onCommon([] {
        ASSERT_NE(messageBox(), nullptr);
        EXPECT_NE(messageText().find("already holds a position"), std::string::npos) << messageText();
        pressButton(QMessageBox::Ok);
    });
    run();
}

}  // namespace
