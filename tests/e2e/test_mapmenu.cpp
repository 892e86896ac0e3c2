// The map's context menu as a user works it: by keyboard (Shift+F10, the Menu key, arrows,
// mnemonics, Enter) and by a right click on a marker; the view options kept in the settings
// file; EDIT POSITION and Remove position; and the details shown beside a resting pointer.
#include "tests/e2e/session.h"
#include "map/seasonlayer.h"
#include "track/season.h"

#include "platform/qt/settings.h"
#include "platform/qt/testing.h"
#include "platform/user/peer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

#include <array>

using namespace zelk;
using namespace zelk::test;
using calls::Call;

namespace {

// The first three of Katrina 2005's positions as the HURDAT2 reader writes them, and a typed one.
const std::array<const char*, 4> kRows = {"20050823 1800 75.1 23.1 TD 30 1008", "20050824 1200 76.2 24.5 TS 40 1003",
                                          "20050825 2230 80.1 26.0 HU 70 985", "20050826 0600 81.0 25.4"};

// Looked up afresh at each call: the steps run while the program does, long after the test body
// queued them, and hWndMain may have no window before then.
QWidget* clientWidget() { return topOf(hWndMain) ? topOf(hWndMain)->client() : nullptr; }

// A key in the main window, where the user's keys go while it is active.
void mainKey(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // In a plain function ASSERT_NE leaves only this function, so the key is not sent to a null
    // widget, but the calling step goes on.
    ASSERT_NE(clientWidget(), nullptr);
    QTest::keyClick(clientWidget(), k, mods);
}

// Gives the client pixel of a row of kRows, not of szData. After a row is removed the numbers
// therefore still name the seeded positions: markerOf(2) is the place of 80.1 26.0 even when that
// record has moved up to row 1.
QPoint markerOf(int nRow) {
    float lon = 0, lat = 0;
    char a[TRACK_FIELD_CHARS], b[TRACK_FIELD_CHARS];
    ParseRecord(kRows[static_cast<std::size_t>(nRow)], a, b, &lon, &lat);
    const POINT p = projected(clientOf(hWndMain), lon, lat);
    return QPoint(p.x, p.y);
}

// What the open pop-up shows: each item's text, "-" for a separator, then [x] when checked and
// (grey) when it cannot be chosen.
std::vector<std::string> popupShown() {
    std::vector<std::string> out;
    QMenu* popup = openPopup();
    // With no menu open the list is empty, so a comparison with the expected items fails and
    // prints the difference.
    if (!popup) return out;
    for (QAction* a : popup->actions()) {
        if (a->isSeparator()) {
            out.push_back("-");
            continue;
        }
        // The text keeps its & marks, so comparing it also checks which letter chooses the item.
        std::string s = a->text().toStdString();
        if (a->isChecked()) s += " [x]";
        if (!a->isEnabled()) s += " (grey)";
        out.push_back(s);
    }
    return out;
}

// Finds the details by their kind of window: the first visible top-level QLabel of type
// Qt::ToolTip. Null means that no details are showing, which several steps expect.
QLabel* shownTip() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::ToolTip)
            if (auto* label = qobject_cast<QLabel*>(w)) return label;
    return nullptr;
}

class MapMenu : public ProgramTest {
protected:
    Script script;

    void SetUp() override {
        ProgramTest::SetUp();
        for (std::size_t i = 0; i < kRows.size(); ++i) StoreRecord(static_cast<int>(i), kRows[i]);
        StoreStormName("Katrina 2005");
        MarkTrackSaved();
    }

    QString settingsFolder() const { return QString::fromStdString(settings.path().string()) + QStringLiteral("/ZELKMAP"); }
    QString settingsPath() const { return settingsFolder() + QStringLiteral("/ZELKMAP.conf"); }
    void writeSettings(const char* text) const {
        ASSERT_TRUE(QDir().mkpath(settingsFolder()));
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    std::string viewSetting(const char* key) const {
        QSettings s(settingsPath(), QSettings::IniFormat);
        return s.value(QStringLiteral("view/") + QString::fromLatin1(key), QStringLiteral("(none)")).toString().toStdString();
    }
    void run() {
        EXPECT_EQ(runProgram(), 1);
        EXPECT_EQ(script.stepsLeft(), 0u);
    }
    void closeTheWindow() {
        closeMainWindow(script);
    }
};

// the legend has nothing to explain until the intensity colours are on; a forecast shows unless turned off
const std::vector<std::string> kMenuOff = {"Track &line",       "&Intensity colours", "&Daily labels",
                                           "L&egend (grey)",    "&Forecast [x]",      "&Wind field",
                                           "&Season layer (grey)", "Paste &advisory\tCtrl+V",   "-",
                                           "Edit &position... (grey)", "&Remove position (grey)"};

TEST_F(MapMenu, ShiftF10AndTheMenuKeyOpenItAndEachChoiceIsKeptAndRepaints) {
    int invalidations = 0;
    script.onMain([&] {
        EXPECT_FALSE(mapView.bTrackLine || mapView.bIntensity || mapView.bDailyLabels || mapView.bLegend)
            << "no settings file: every option off";
        invalidations = static_cast<int>(calls::of(Call::InvalidateRect, hWndMain).size());
        mainKey(Qt::Key_F10, Qt::ShiftModifier);
    });
    script.onPopup([] {
        EXPECT_EQ(popupShown(), kMenuOff);
        const QRect shown = openPopup()->geometry();
        const QPoint centre = clientWidget()->mapToGlobal(clientWidget()->rect().center());
        EXPECT_LE(std::abs(shown.left() - centre.x()), 1) << "at the window's centre from the keyboard";
        EXPECT_LE(std::abs(shown.top() - centre.y()), 1);
        popupKey(Qt::Key_Down);
        popupKey(Qt::Key_Return);
    });
    script.onMain([&] {
        EXPECT_TRUE(mapView.bTrackLine);
        EXPECT_EQ(viewSetting("TrackLine"), "1");
        EXPECT_EQ(static_cast<int>(calls::of(Call::InvalidateRect, hWndMain).size()), invalidations + 1)
            << "drawn again at once";
        EXPECT_FALSE(TrackChanged()) << "a view option is no change of the track";
        mainKey(Qt::Key_Menu);
    });
    script.onPopup([] {
        EXPECT_EQ(popupShown()[0], "Track &line [x]");
        popupKey(Qt::Key_I);  // the mnemonics
    });
    script.onMain([] { mainKey(Qt::Key_F10, Qt::ShiftModifier); });
    script.onPopup([] { popupKey(Qt::Key_D); });
    script.onMain([] { mainKey(Qt::Key_Menu); });
    script.onPopup([] { popupKey(Qt::Key_E); });
    script.onMain([this] {
        EXPECT_TRUE(mapView.bTrackLine && mapView.bIntensity && mapView.bDailyLabels && mapView.bLegend);
        for (const char* key : {"TrackLine", "IntensityColours", "DailyLabels", "Legend"})
            EXPECT_EQ(viewSetting(key), "1") << key;
        mainKey(Qt::Key_F10, Qt::ShiftModifier);
    });
    script.onPopup([] {
        EXPECT_EQ(popupShown(), (std::vector<std::string>{"Track &line [x]", "&Intensity colours [x]",
                                                          "&Daily labels [x]", "L&egend [x]", "&Forecast [x]", "&Wind field",
                                                          "&Season layer (grey)", "Paste &advisory\tCtrl+V", "-",
                                                          "Edit &position... (grey)", "&Remove position (grey)"}));
        // a greyed item's letter does nothing, and Escape closes the menu with no command
        popupKey(Qt::Key_R);
    });
    script.onPopup([] { popupKey(Qt::Key_Escape); });
    script.onMain([this] {
        EXPECT_EQ(rowsNow().size(), kRows.size());
        mainKey(Qt::Key_Menu);
    });
    script.onPopup([] { popupKey(Qt::Key_L); });
    script.onMain([this] {
        EXPECT_FALSE(mapView.bTrackLine);
        EXPECT_EQ(viewSetting("TrackLine"), "0");
    });
    closeTheWindow();
    run();
}

TEST_F(MapMenu, TheOptionsAreReadAtStartAndGarbageMeansOff) {
    // Only a value of exactly 1 switches an option on. The text "1 2" would fool a reader that
    // stops after the first number, and the [printing] group shows that other sections do no harm.
    writeSettings("[view]\nTrackLine=1\nIntensityColours=yes\nDailyLabels=2\nLegend=1 2\n[printing]\nx=1\n");
    script.onMain([] {
        EXPECT_TRUE(mapView.bTrackLine);
        EXPECT_FALSE(mapView.bIntensity) << "yes";
        EXPECT_FALSE(mapView.bDailyLabels) << "2";
        EXPECT_FALSE(mapView.bLegend) << "1 2";
        mainKey(Qt::Key_Menu);
    });
    script.onPopup([] {
        // The check marks must follow the options as read, not only those chosen in the menu.
        EXPECT_EQ(popupShown()[0], "Track &line [x]");
        EXPECT_EQ(popupShown()[1], "&Intensity colours");
        popupKey(Qt::Key_Escape);
    });
    closeTheWindow();
    run();
}

TEST_F(MapMenu, ASettingsFileThatIsAFolderMeansOffAndIsLeftAlone) {
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    qt::forgetSettingsRefusal();
    script.onCommon([] {
        QMessageBox* box = qobject_cast<QMessageBox*>(commonDialog());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().contains(QStringLiteral("cannot be kept"))) << box->text().toStdString();
        QTest::keyClick(box, Qt::Key_Return);
    });
    // the box has no owner; a desktop then activates the window below, the offscreen platform does not
    script.onAny([] { topOf(hWndMain)->activateWindow(); }, [] { return commonDialog() == nullptr; });
    script.onMain([] {
        EXPECT_FALSE(mapView.bTrackLine || mapView.bIntensity || mapView.bDailyLabels || mapView.bLegend);
        mainKey(Qt::Key_Menu);
    });
    script.onPopup([] { popupKey(Qt::Key_L); });
    script.onMain([this] {
        EXPECT_TRUE(mapView.bTrackLine) << "the choice holds for the run, and is not told again";
        EXPECT_TRUE(QFileInfo(settingsPath()).isDir());
    });
    closeTheWindow();
    run();
}

// A 60 MB settings file made the start 15 times slower and each choice freeze for seconds.
TEST_F(MapMenu, ASettingsFileOverOneMebibyteIsNotReadAndIsToldOnce) {
    const std::string big = "[view]\nTrackLine=1\n;" + std::string(1 << 20, 'x') + "\n";
    writeSettings(big.c_str());
    qt::forgetSettingsRefusal();
    script.onCommon([] {
        QMessageBox* box = qobject_cast<QMessageBox*>(commonDialog());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().contains(QStringLiteral("is larger than 1 MiB"))) << box->text().toStdString();
        QTest::keyClick(box, Qt::Key_Return);
    });
    script.onAny([] { topOf(hWndMain)->activateWindow(); }, [] { return commonDialog() == nullptr; });
    script.onMain([] {
        EXPECT_FALSE(mapView.bTrackLine) << "its 1 is not read";
        mainKey(Qt::Key_Menu);
    });
    script.onPopup([] { popupKey(Qt::Key_I); });
    script.onMain([this, big] {
        EXPECT_TRUE(mapView.bIntensity) << "the choice holds for the run, and is not told again";
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.size(), static_cast<qint64>(big.size())) << "left as it was";
    });
    closeTheWindow();
    run();
}

TEST_F(MapMenu, RightClickOnAMarkerEditsThatPositionByKeyboard) {
    script.onMain([] {
        // on the bare map the position commands are grey
        QTest::mouseClick(clientWidget(), Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    });
    script.onPopup([] {
        EXPECT_EQ(popupShown(), kMenuOff);
        const QPoint at = clientWidget()->mapToGlobal(QPoint(20, 20));
        EXPECT_LE((openPopup()->geometry().topLeft() - at).manhattanLength(), 2) << "at the pointer";
        popupKey(Qt::Key_Escape);
    });
    script.onMain([] { QTest::mouseClick(clientWidget(), Qt::RightButton, Qt::NoModifier, markerOf(2) + QPoint(4, -3)); });
    script.onPopup([] {
        EXPECT_EQ(popupShown()[9], "Edit &position...");
        EXPECT_EQ(popupShown()[10], "&Remove position");
        // the arrows run over the items that can be chosen; Up from none lands on the last
        popupKey(Qt::Key_Up);
        popupKey(Qt::Key_Up);
        popupKey(Qt::Key_Return);
    });
    script.onDialog([] {
        EXPECT_EQ(user::testing::windowTitle(user::activeDialog()), "EDIT POSITION");
        EXPECT_FALSE(user::isWindowEnabled(hWndMain)) << "modal to the main window";
        EXPECT_EQ(fieldText(IDD_DATE), "20050825");
        EXPECT_EQ(fieldText(IDD_TIME), "2230");
        EXPECT_EQ(fieldText(IDD_LONGITUDE), "80.1");
        EXPECT_EQ(fieldText(IDD_LATITUDE), "26.0");
        ASSERT_EQ(focusedId(), IDD_DATE);
        EXPECT_EQ(widgetAs<QLineEdit>(IDD_DATE)->selectedText().toStdString(), "20050825") << "selected, to type over";
        typeText("20050826");
        key(Qt::Key_Tab);
        ASSERT_EQ(focusedId(), IDD_TIME);
        EXPECT_EQ(widgetAs<QLineEdit>(IDD_TIME)->selectedText().toStdString(), "2230");
        typeText("0000");
        // the whole round of Tab, back to Date
        const int order[] = {IDD_LONGITUDE, IDD_LATITUDE, IDD_STATUS, IDD_WIND, IDD_PRESSURE,
                             IDOK,          IDCANCEL,     IDD_HELP,   IDD_DATE, IDD_TIME};
        for (int id : order) {
            key(Qt::Key_Tab);
            EXPECT_EQ(focusedId(), id);
        }
        key(Qt::Key_Return);
    });
    script.onMain([] {
        EXPECT_EQ(rowsNow(), (std::vector<std::string>{kRows[0], kRows[1], "20050826 0000 80.1 26.0 HU 70 985", kRows[3]}))
            << "the same position keeps its intensity";
        EXPECT_STREQ(StormName(), "Katrina 2005");
        EXPECT_TRUE(TrackChanged());
        QTest::mouseClick(clientWidget(), Qt::RightButton, Qt::NoModifier, markerOf(0));
    });
    script.onPopup([] { popupKey(Qt::Key_P); });
    script.onDialog([] {
        EXPECT_EQ(fieldText(IDD_DATE), "20050823");
        typeText("19990101");
        key(Qt::Key_Escape);
    });
    script.onMain([] {
        EXPECT_EQ(std::string(szData[0]), kRows[0]) << "Cancel changes nothing";
        QTest::mouseClick(clientWidget(), Qt::RightButton, Qt::NoModifier, markerOf(1));
    });
    script.onPopup([] { popupKey(Qt::Key_P); });
    script.onDialog([] {
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        typeText("77");
        key(Qt::Key_Return);
    });
    script.onMain([] {
        EXPECT_EQ(std::string(szData[1]), "20050824 1200 77 24.5 TS 40 1003") << "a moved position keeps its intensity";
    });
    closeTheWindow();
    run();
}

TEST_F(MapMenu, RemovePositionTakesOutTheRowClickedAndOpenAsksFirst) {
    script.onMain([] {
        // Makes sure that the change found below comes from the removal and not from the start of
        // the program.
        MarkTrackSaved();
        QTest::mouseClick(clientWidget(), Qt::RightButton, Qt::NoModifier, markerOf(1));
    });
    script.onPopup([] { popupKey(Qt::Key_R); });
    script.onMain([] {
        EXPECT_EQ(rowsNow(), (std::vector<std::string>{kRows[0], kRows[2], kRows[3]}));
        EXPECT_STREQ(StormName(), "Katrina 2005");
        EXPECT_TRUE(TrackChanged());
        // markerOf(2) still gives the seeded place of 80.1 26.0, now row 1. An empty string means
        // that no pixel of its glyph is missing. The casts are needed because braces do not allow
        // an int to be narrowed to the 16-bit members.
        EXPECT_EQ(unmarkedGlyphPixels(mainSurface(), POINT{static_cast<int16_t>(markerOf(2).x()),
                                                           static_cast<int16_t>(markerOf(2).y())}),
                  "")
            << "the others are drawn as before";
        altKey(Qt::Key_F);
    });
    script.onPopup([] { popupKey(Qt::Key_O); });
    script.onCommon([] {
        QMessageBox* box = qobject_cast<QMessageBox*>(commonDialog());
        ASSERT_NE(box, nullptr) << "Open asks whether to save the changed track";
        // Escape gives up Open altogether, so no file dialog follows that would need a step of its
        // own.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    closeTheWindow();
    run();
}

// While the map's menu is open a later start hands over another track (or the table changes
// some other way): the command chosen acts on the track and the row the menu was opened on, or
// on nothing once the table changed; the file handed over comes only after it, asking first
// about the change the command made.
TEST_F(MapMenu, AMenuCommandActsOnWhatItWasOpenedOnAndAHandOverWaitsForIt) {
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const std::string bob = (files.path() + QStringLiteral("/bob.trk")).toStdString();
    {
        QFile f(QString::fromStdString(bob));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ZELKMAP track 1\nBob\n19930620 0700 79.20 14.07\n19930620 1300 80.01 17.29\n");
    }
    const std::vector<std::string> bobRows = {"19930620 0700 79.20 14.07", "19930620 1300 80.01 17.29"};
    const std::vector<std::string> withoutRow1 = {kRows[0], kRows[2], kRows[3]};
    const std::string added = "20050827 1200 82.0 24.6";
    const std::vector<std::string> withAdded = {kRows[0], kRows[1], kRows[2], kRows[3], added};
    const struct {
        const char* what;
        bool keyboard;  // the row chosen by keyboard, the menu by Shift+F10; else a right click
        bool handOver;  // else the table changes while the menu is open
        QMessageBox::StandardButton answer;  // to the question the hand-over asks
        std::vector<std::string> rows;
        const char* title;
    } cases[] = {
        {"a hand-over, then No", false, true, QMessageBox::No, bobRows, "Bob"},
        {"a hand-over, then Cancel", false, true, QMessageBox::Cancel, withoutRow1, "Katrina 2005"},
        {"by keyboard, a hand-over, then No", true, true, QMessageBox::No, bobRows, "Bob"},
        {"a change to the table", false, false, QMessageBox::NoButton, withAdded, "Katrina 2005"},
        {"by keyboard, a change to the table", true, false, QMessageBox::NoButton, withAdded, "Katrina 2005"},
    };
    for (const auto& k : cases) {
        script.onMain([] {
            ClearTrack();
            for (std::size_t i = 0; i < kRows.size(); ++i) StoreRecord(static_cast<int>(i), kRows[i]);
            StoreStormName("Katrina 2005");
            MarkTrackSaved();
            InvalidateRect(hWndMain, nullptr, TRUE);
        });
        script.onMain([&k] {
            if (!k.keyboard) {
                QTest::mouseClick(clientWidget(), Qt::RightButton, Qt::NoModifier, markerOf(1));
                return;
            }
            mainKey(Qt::Key_Right);
            mainKey(Qt::Key_Right);
            mainKey(Qt::Key_F10, Qt::ShiftModifier);
        });
        script.onPopup([&k, bob, added] {
            if (k.handOver) {
                ASSERT_TRUE(user::receiveCopyData("ZELKMAP", CD_OPENFILE,
                                                  std::span<const char>(bob.c_str(), bob.size() + 1)));
            } else {
                StoreRecord(RecordCount(), added.c_str());  // a paste that lands meanwhile
            }
            // chosen with the mouse, as the menu closes before its item's command is posted
            QMenu* popup = openPopup();
            ASSERT_NE(popup, nullptr);
            for (QAction* a : popup->actions())
                if (a->text() == QStringLiteral("&Remove position"))
                    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(a).center());
        });
        if (k.handOver) {
            script.onCommon([&k, withoutRow1] {
                ASSERT_NE(messageBox(), nullptr) << k.what << ": the hand-over asks about the change first";
                EXPECT_EQ(rowsNow(), withoutRow1) << k.what << ": Remove took out the row clicked, of the track clicked";
                pressButton(k.answer);
            });
        }
        script.onMain([&k] {
            EXPECT_EQ(rowsNow(), k.rows) << k.what;
            EXPECT_STREQ(StormName(), k.title) << k.what;
        });
    }
    script.onMain([] { MarkTrackSaved(); });
    closeTheWindow();
    run();
}

TEST_F(MapMenu, DetailsShowWhileThePointerRestsOnAMarkerAndGoAtOnce) {
    const QString expected =
        QString::fromUtf8("25 Aug 2005 22:30 UTC · 26.0° N 80.1° W · category 1 hurricane, 70 kt, 985 mb");
    script.onMain([] {
        EXPECT_EQ(shownTip(), nullptr);
        QTest::mouseMove(clientWidget(), markerOf(2) + QPoint(-5, 5));
    });
    script.onAny(
        [&] {
            QLabel* tip = shownTip();
            ASSERT_NE(tip, nullptr);
            EXPECT_EQ(tip->text(), expected);
            // a move within the same marker keeps it; one off the marker ends it at once
            QTest::mouseMove(clientWidget(), markerOf(2) + QPoint(1, 1));
        },
        [] { return shownTip() != nullptr; });
    script.onMain([] {
        EXPECT_NE(shownTip(), nullptr);
        QTest::mouseMove(clientWidget(), markerOf(2) + QPoint(7, 0));
    });
    script.onMain([] {
        EXPECT_EQ(shownTip(), nullptr) << "gone once the pointer left the marker";
        QTest::mouseMove(clientWidget(), markerOf(3));
    });
    script.onAny(
        [] {
            EXPECT_EQ(shownTip()->text(), QString::fromUtf8("26 Aug 2005 06:00 UTC · 25.4° N 81.0° W"));
            mainKey(Qt::Key_A);
        },
        [] { return shownTip() != nullptr; });
    script.onMain([] {
        EXPECT_EQ(shownTip(), nullptr) << "gone at a key";
        // resting on, and then a right click: the menu, and no details while it is open
        QTest::mouseMove(clientWidget(), markerOf(0));
    });
    script.onAny([] { QTest::mouseClick(clientWidget(), Qt::RightButton, Qt::NoModifier, markerOf(0)); },
                 [] { return shownTip() != nullptr; });
    script.onPopup([] {
        EXPECT_EQ(shownTip(), nullptr);
        QTest::qWait(700);
    });
    script.onPopup([] {
        EXPECT_EQ(shownTip(), nullptr) << "not while the menu is open";
        popupKey(Qt::Key_Escape);
    });
    script.onMain([] {
        EXPECT_EQ(shownTip(), nullptr);
        QTest::mouseMove(clientWidget(), QPoint(30, 30));
    });
    closeTheWindow();
    run();
}

// Mitch 1998 across the Caribbean and Lisa 1998 far out in the Atlantic, shown as the season.
void showMitchAndLisa() {
    static SEASON s;
    std::memset(&s, 0, sizeof s);
    s.nYear = 1998;
    std::strcpy(s.szBasin, "Atlantic");
    const struct {
        const char* name;
        const char* label;
        std::vector<SEASONPOINT> points;
    } storms[] = {
        {"Mitch 1998", "Mitch",
         {{80.0f, 16.0f, 19981027, 1200, {"HU", 130, 924}},
          {83.8f, 17.2f, 19981027, 1800, {"HU", 155, 905}},
          {86.0f, 16.5f, 19981028, 0, {"HU", 150, 910}}}},
        {"Lisa 1998", "Lisa", {{65.0f, 30.0f, 19981008, 0, {"TS", 50, 995}}, {62.0f, 35.0f, 19981008, 600, {"HU", 65, 990}}}},
    };
    for (const auto& storm : storms) {
        SEASONSTORM& st = s.aStorm[s.nStorms++];
        std::strcpy(st.szName, storm.name);
        std::strcpy(st.szLabel, storm.label);
        st.nFirst = s.nPoints;
        st.nPoints = static_cast<int>(storm.points.size());
        for (const SEASONPOINT& p : storm.points) s.aPoint[s.nPoints++] = p;
    }
    ShowSeason(&s);
    PrepareMapView();
    InvalidateRect(hWndMain, nullptr, TRUE);
}

// A pixel on Mitch's line between its first two positions, away from both.
QPoint onMitch() {
    const POINT a = projected(clientOf(hWndMain), 80.0f, 16.0f), b = projected(clientOf(hWndMain), 83.8f, 17.2f);
    return QPoint((2 * a.x + 3 * b.x) / 5, (2 * a.y + 3 * b.y) / 5);
}

TEST_F(MapMenu, ASeasonsStormShowsItsDetailsStepsByPageDownAndOpensFromTheMenu) {
    const QString details =
        QString::fromUtf8("Mitch 1998 · 27 Oct 1998 18:00 UTC · 17.2° N 83.8° W · category 5 hurricane, 155 kt, 905 mb");
    script.onMain([] { showMitchAndLisa(); });
    script.onMain([] { QTest::mouseMove(clientWidget(), onMitch()); });
    script.onAny(
        [&] {
            EXPECT_EQ(shownTip()->text(), details) << "the nearest position of the storm under the pointer";
            mainKey(Qt::Key_PageDown);
        },
        [] { return shownTip() != nullptr; });
    script.onMain([&] {
        const QPoint p = onMitch();
        EXPECT_EQ(mainSurface().at(p.x(), p.y()), 0xFFFFFFFFu) << "the storm stepped to in white";
        ASSERT_NE(shownTip(), nullptr);
        EXPECT_EQ(shownTip()->text(), details) << "its strongest position";
        mainKey(Qt::Key_PageDown);
    });
    script.onMain([] {
        EXPECT_NE(mainSurface().at(onMitch().x(), onMitch().y()), 0xFFFFFFFFu) << "Lisa now";
        ASSERT_NE(shownTip(), nullptr);
        EXPECT_TRUE(shownTip()->text().startsWith(QStringLiteral("Lisa 1998"))) << shownTip()->text().toStdString();
        mainKey(Qt::Key_PageUp);
    });
    script.onMain([] { mainKey(Qt::Key_F10, Qt::ShiftModifier); });
    script.onPopup([] {
        const std::vector<std::string> items = popupShown();
        ASSERT_GE(items.size(), 2u);
        EXPECT_EQ(items.back(), "&Open Mitch 1998") << "for the storm stepped to";
        popupKey(Qt::Key_Escape);
    });
    script.onMain([] { mainKey(Qt::Key_Escape); });
    script.onMain([] {
        EXPECT_NE(mainSurface().at(onMitch().x(), onMitch().y()), 0xFFFFFFFFu) << "Escape ends the stepping";
        // a right click on Mitch's line, away from the track's markers, offers it too
        QTest::mouseClick(clientWidget(), Qt::RightButton, Qt::NoModifier, onMitch());
    });
    script.onPopup([] {
        EXPECT_EQ(popupShown().back(), "&Open Mitch 1998");
        popupKey(Qt::Key_O);
    });
    script.onMain([] {
        EXPECT_EQ(rowsNow(), (std::vector<std::string>{"19981027 1200 80.0 16.0 HU 130 924",
                                                       "19981027 1800 83.8 17.2 HU 155 905",
                                                       "19981028 0000 86.0 16.5 HU 150 910"}));
        EXPECT_EQ(user::testing::windowTitle(hWndMain), "Mitch 1998");
        EXPECT_STREQ(TrackSource(), "NHC HURDAT2 best track");
        EXPECT_NE(ShownSeason(), nullptr) << "the season stays under it";
        mainKey(Qt::Key_PageDown);
    });
    script.onMain([] {
        EXPECT_EQ(SteppedSeasonStorm(), 0);
        showMitchAndLisa();
        EXPECT_EQ(SteppedSeasonStorm(), -1) << "another season shown ends the stepping";
        ShowSeason(nullptr);
    });
    closeTheWindow();
    run();
}

}  // namespace
