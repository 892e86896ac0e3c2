// One position chosen by keyboard on the map, as a user works it: Right, Left, Home and End step
// through the table (a row whose position does not parse among them), the chosen marker's ring and
// details, Enter and the map's menu acting on it, and Escape, a click elsewhere, a change to the
// table and a new size.
#include "tests/e2e/session.h"

#include "map/marker.h"

#include <QLabel>
#include <QLineEdit>

#include <array>

using namespace zelk;
using namespace zelk::test;

namespace {

const std::array<const char*, 4> kRows = {"20050823 1800 75.1 23.1 TD 30 1008", "abc def ghi",
                                          "20050825 2230 80.1 26.0 HU 70 985", "20050826 0600 81.0 25.4"};

constexpr gdi::Pixel kWhite = 0xFFFFFFFFu;
constexpr gdi::Pixel kBlack = 0xFF000000u;

QWidget* clientWidget() { return topOf(hWndMain) ? topOf(hWndMain)->client() : nullptr; }

void mainKey(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    ASSERT_NE(clientWidget(), nullptr);
    QTest::keyClick(clientWidget(), k, mods);
}

POINT markerOf(int nRow) {
    float lon = 0, lat = 0;
    char a[TRACK_FIELD_CHARS], b[TRACK_FIELD_CHARS];
    ParseRecord(szData[nRow], a, b, &lon, &lat);
    return projected(clientOf(hWndMain), lon, lat);
}

QLabel* shownTip() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::ToolTip)
            if (auto* label = qobject_cast<QLabel*>(w)) return label;
    return nullptr;
}

std::string tipText() { return shownTip() ? shownTip()->text().toStdString() : std::string("(no tip)"); }

// Where the tip stands, in client coordinates of the main window: beside the point it was shown for.
QPoint tipPlace() { return shownTip() ? clientWidget()->mapFromGlobal(shownTip()->pos()) : QPoint(-1, -1); }

// The ring's pixels at its four points of the compass: white 9 from the centre, black 10.
bool ringAround(POINT c) {
    const gdi::Surface s = mainSurface();
    const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& v : d) {
        if (s.at(c.x + 9 * v[0], c.y + 9 * v[1]) != kWhite || s.at(c.x + 10 * v[0], c.y + 10 * v[1]) != kBlack)
            return false;
    }
    return true;
}

class MapKeys : public ProgramTest {
protected:
    Script script;

    void SetUp() override {
        ProgramTest::SetUp();
        for (std::size_t i = 0; i < kRows.size(); ++i) StoreRecord(static_cast<int>(i), kRows[i]);
        StoreStormName("Katrina 2005");
        MarkTrackSaved();
    }
    void run() {
        closeMainWindow(script);
        EXPECT_EQ(runProgram(), 1);
        EXPECT_EQ(script.stepsLeft(), 0u);
    }
};

TEST_F(MapKeys, TheKeysStepThroughEveryRowAndTheChosenOneHasItsRingAndDetails) {
    struct Step {
        Qt::Key key;
        int nRow;  // chosen after the key, -1 for none
    };
    // from none, Left takes the last and Right the first; no wrap at either end
    const Step steps[] = {{Qt::Key_Left, 3},  {Qt::Key_Left, 2}, {Qt::Key_Left, 1},   {Qt::Key_Left, 0},
                          {Qt::Key_Left, 0},  {Qt::Key_Right, 1}, {Qt::Key_End, 3},   {Qt::Key_Right, 3},
                          {Qt::Key_Home, 0},  {Qt::Key_Escape, -1}, {Qt::Key_Right, 0}, {Qt::Key_Escape, -1}};
    const std::string details[] = {"23 Aug 2005 18:00 UTC · 23.1° N 75.1° W · tropical depression, 30 kt, 1008 mb",
                                   "abc def ghi",
                                   "25 Aug 2005 22:30 UTC · 26.0° N 80.1° W · category 1 hurricane, 70 kt, 985 mb",
                                   "26 Aug 2005 06:00 UTC · 25.4° N 81.0° W"};
    auto bare = std::make_shared<gdi::Surface>();
    script.onMain([bare] { *bare = mainSurface(); });
    for (const Step& s : steps) {
        script.onMain([s] { mainKey(s.key); });
        script.onMain([s, bare, &details] {
            SCOPED_TRACE("key " + std::to_string(s.key) + ", row " + std::to_string(s.nRow));
            if (s.nRow < 0) {
                EXPECT_EQ(shownTip(), nullptr);
                EXPECT_EQ(mainSurface().pixels, bare->pixels) << "no ring left";
                return;
            }
            EXPECT_EQ(tipText(), details[s.nRow]);
            if (s.nRow == 1) {
                // no position: its text at the map's centre, and no ring anywhere
                const RECT rc = clientOf(hWndMain);
                const QPoint centre((rc.right - XOffset(rc.right)) / 2, (rc.bottom - YOffset(rc.bottom)) / 2);
                EXPECT_LE((tipPlace() - centre).manhattanLength(), 60) << tipPlace().x() << "," << tipPlace().y();
                EXPECT_EQ(mainSurface().pixels, bare->pixels);
                return;
            }
            const POINT c = markerOf(s.nRow);
            EXPECT_TRUE(ringAround(c));
            EXPECT_LE((tipPlace() - QPoint(c.x, c.y)).manhattanLength(), 60) << "beside its marker";
            for (int other : {0, 2, 3}) {
                if (other != s.nRow) {
                    EXPECT_FALSE(ringAround(markerOf(other))) << other;
                }
            }
        });
    }
    // a new size: the ring goes round the marker's new place
    script.onMain([] {
        mainKey(Qt::Key_End);
        topOf(hWndMain)->resize(800, 520);
    });
    script.onMain([] { EXPECT_TRUE(ringAround(markerOf(3))); },
                  [] { return clientOf(hWndMain).right > 700; });
    run();
}

TEST_F(MapKeys, EnterAndTheMapsMenuActOnTheChosenRowAndAChangeLetsItGo) {
    script.onMain([] {
        mainKey(Qt::Key_Right);
        mainKey(Qt::Key_Right);
        mainKey(Qt::Key_F10, Qt::ShiftModifier);
    });
    script.onPopup([] {
        QMenu* popup = openPopup();
        QAction* edit = findAction(popup->actions(), "Edit &position...");
        QAction* remove = findAction(popup->actions(), "&Remove position");
        ASSERT_TRUE(edit && remove);
        EXPECT_TRUE(edit->isEnabled() && remove->isEnabled()) << "for the row chosen, though it has no marker";
        popupKey(Qt::Key_P);
    });
    script.onDialog([] {
        EXPECT_EQ(fieldText(IDD_DATE), "abc");
        EXPECT_EQ(fieldText(IDD_TIME), "def");
        EXPECT_EQ(fieldText(IDD_LONGITUDE), "ghi");
        EXPECT_EQ(fieldText(IDD_LATITUDE), "");
        typeText("20050824");
        key(Qt::Key_Tab);
        typeText("1200");
        key(Qt::Key_Tab);
        typeText("76.2");
        key(Qt::Key_Tab);
        typeText("24.5");
        key(Qt::Key_Return);
    });
    script.onMain([] {
        EXPECT_EQ(std::string(szData[1]), "20050824 1200 76.2 24.5") << "the row mended";
        EXPECT_TRUE(TrackChanged());
        EXPECT_FALSE(ringAround(markerOf(1))) << "a change to the table lets the choice go";
        mainKey(Qt::Key_End);
        mainKey(Qt::Key_Menu);
    });
    script.onPopup([] { popupKey(Qt::Key_R); });
    script.onMain([] {
        EXPECT_EQ(rowsNow(), (std::vector<std::string>{kRows[0], "20050824 1200 76.2 24.5", kRows[2]}));
        EXPECT_EQ(shownTip(), nullptr);
        mainKey(Qt::Key_Home);
        mainKey(Qt::Key_Return);
    });
    script.onDialog([] {
        EXPECT_EQ(fieldText(IDD_DATE), "20050823") << "Enter edits the row chosen";
        key(Qt::Key_Escape);
    });
    script.onMain([] {
        EXPECT_TRUE(ringAround(markerOf(0))) << "Cancel changes nothing: the choice holds";
        mainKey(Qt::Key_Escape);
    });
    script.onMain([] { EXPECT_FALSE(ringAround(markerOf(0))); });
    run();
}

TEST_F(MapKeys, AClickElsewhereLetsTheChoiceGoAndOneOnItsMarkerKeepsIt) {
    script.onMain([] {
        mainKey(Qt::Key_Home);
        const POINT c = markerOf(0);
        QTest::mouseClick(clientWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(c.x + 3, c.y));
    });
    script.onMain([] {
        EXPECT_TRUE(ringAround(markerOf(0)));
        QTest::mouseClick(clientWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    });
    script.onMain([] {
        EXPECT_FALSE(ringAround(markerOf(0)));
        mainKey(Qt::Key_Right);
        // a right click on another marker: its menu, and the choice gone
        const POINT c = markerOf(2);
        QTest::mouseClick(clientWidget(), Qt::RightButton, Qt::NoModifier, QPoint(c.x, c.y));
    });
    script.onPopup([] { popupKey(Qt::Key_Escape); });
    script.onMain([] { EXPECT_FALSE(ringAround(markerOf(0))); });
    run();
}

}  // namespace
