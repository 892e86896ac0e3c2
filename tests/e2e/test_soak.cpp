// The storm data dialog soaked through the real program: random records of random printable
// Windows-1252 text, random names, OK, Cancel and New in random order, typed and clicked as a
// user does; after every step the list box, the track table and the window title must agree
// with what the steps so far should have left, and the table never holds more than 99 records.
// ZELK_SOAK_SEED and ZELK_SOAK_RECORDS (10,000) choose another run; the seed is in every failure.
#include "tests/e2e/session.h"

#include "platform/kernel/codepage.h"

#include <cstdlib>
#include <random>

using namespace zelk;
using namespace zelk::test;

namespace {

unsigned long fromEnvironment(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

// Every character of Windows-1252 that a key can type: not the controls, not the five codes
// it leaves out, not the soft hyphen (a format character, which an edit field does not take).
std::vector<char> typeableCharacters() {
    std::vector<char> out;
    for (int c = 0x20; c <= 0xFF; ++c) {
        if (c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D || c == 0xAD) continue;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

QString shown(const std::string& text) { return QString::fromStdU16String(kernel::fromWindows1252(text)); }

bool isSubsequence(const std::string& part, const std::string& whole) {
    std::size_t at = 0;
    for (char c : whole)
        if (at < part.size() && part[at] == c) ++at;
    return at == part.size();
}

// Replaces a field's text as a user does: click into it, select all, delete, type. A field
// without horizontal scrolling refuses a character that does not fit its width, as the
// platform's does, so the text it holds afterwards is what was typed less some characters.
std::string retype(int id, const std::string& typed) {
    click(id);
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Backspace);
    QWidget* field = QApplication::focusWidget();
    EXPECT_EQ(field, widget(id));
    for (QChar c : shown(typed)) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    const std::string held = fieldText(id, 256);
    EXPECT_TRUE(isSubsequence(held, typed)) << "typed \"" << typed << "\", held \"" << held << "\"";
    return held;
}

std::string listItem(int i) {
    char buffer[TRACK_BUFFER_CHARS] = "";
    SendDlgItemMessage(user::activeDialog(), IDD_LIST, LB_GETTEXT, static_cast<WPARAM>(i), (LPARAM)(LPSTR)buffer);
    return buffer;
}

class Soak : public ProgramTest {
protected:
    static constexpr int kFields = 4;

    Script script;
    const unsigned long seed = fromEnvironment("ZELK_SOAK_SEED", 20261222);
    const unsigned long records = fromEnvironment("ZELK_SOAK_RECORDS", 10000);
    std::mt19937 random{static_cast<std::mt19937::result_type>(seed)};
    const std::vector<char> characters = typeableCharacters();

    // What the program should hold now.
    std::vector<std::string> table;  // the stored records
    std::string name;                // the storm-name row
    std::vector<std::string> list;   // the list box while the dialog runs
    std::string nameField;           // the Storm Name field while the dialog runs
    std::string fields[kFields];     // Date, Time, Longitude and Latitude while the dialog runs
    std::string titleBefore;         // the title when the dialog opened
    unsigned long entered = 0;
    int steps = 0;
    int dropped = 0;  // OKs whose record the full table could not take
    int news = 0;
    bool stopped = false;

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    bool chance(int percent) { return below(100) < percent; }

    std::string randomText(int longest) {
        std::string out(static_cast<std::size_t>(below(longest + 1)), ' ');
        for (char& c : out) c = characters[static_cast<std::size_t>(below(static_cast<int>(characters.size())))];
        return out;
    }

    // Stops at the first step that fails, so one fault gives one report and not thousands.
    bool failed() {
        if (!stopped && ::testing::Test::HasFailure()) {
            ADD_FAILURE() << "seed " << seed << ", step " << steps << ", record " << entered;
            stopped = true;
            if (const HWND hDlg = user::activeDialog()) {
                EndDialog(hDlg, 1);
                closeMainWindow(script);
            } else {
                closeGivingUpChanges(script);
            }
        }
        return stopped;
    }

    void checkTable() {
        for (int i = 0; i < TRACK_RECORD_ROWS; ++i) {
            const std::string want = i < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(i)] : "";
            ASSERT_EQ(std::string(szData[i]), want) << "row " << i;
        }
        ASSERT_EQ(std::string(StormName()), name) << "the storm-name row";
    }

    void checkTitle(const std::string& want) {
        ASSERT_EQ(user::testing::windowTitle(hWndMain), want);
        ASSERT_EQ(QString::fromStdString(shownTitle(hWndMain)), shown(want)) << "the title the window system shows";
    }

    void checkDialog() {
        checkTable();
        const HWND hDlg = user::activeDialog();
        ASSERT_EQ(SendDlgItemMessage(hDlg, IDD_LIST, LB_GETCOUNT, 0, 0L), static_cast<LONG>(list.size()));
        const std::vector<std::string> widgetItems = listShown(IDD_LIST);
        ASSERT_EQ(widgetItems.size(), list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            ASSERT_EQ(listItem(static_cast<int>(i)), list[i]) << "item " << i;
            ASSERT_EQ(QString::fromStdString(widgetItems[i]), shown(list[i])) << "item " << i << " as shown";
        }
        ASSERT_EQ(fieldText(IDD_STORMNAME), nameField);
        // A paint while the dialog runs titles the window from the name row as the last OK left it.
        const std::string title = user::testing::windowTitle(hWndMain);
        ASSERT_TRUE(title == titleBefore || title == name) << title;
    }

    void nextOnMain() {
        script.onMain([this] {
            ++steps;
            checkTable();
            checkTitle(name);
            if (failed()) return;
            if (entered >= records) {
                closeGivingUpChanges(script);
            } else if (chance(15)) {
                newTrack();
            } else {
                openDialog();
            }
        });
    }

    void openDialog() {
        titleBefore = name;
        clickBar("&Edit");
        list = table;
        nameField = name;  // shown at every opening, so that Cancel keeps it
        for (std::string& f : fields) f.clear();
        nextOnDialog();
    }

    void newTrack() {
        // a track with changes asks first; the soak gives them up
        const bool asked = TrackChanged();
        if (chance(50)) {
            clickBar("&File");
            script.onPopup([] { clickPopupItem("&New"); });
        } else {
            altKey(Qt::Key_F);
            script.onPopup([] { popupKey(Qt::Key_N); });
        }
        if (asked) script.onCommon([] { pressButton(QMessageBox::No); });
        table.clear();
        name.clear();
        ++news;
        nextOnMain();
    }

    void nextOnDialog() {
        script.onDialog([this] {
            ++steps;
            checkDialog();
            if (failed()) return;
            if (entered < records && chance(90)) {
                enterRecord();
                nextOnDialog();
            } else {
                cancel();
                nextOnMain();
            }
        });
    }

    // OK, by the button or by Enter in a field, with some fields kept as they were.
    void enterRecord() {
        static const int ids[kFields] = {IDD_DATE, IDD_TIME, IDD_LONGITUDE, IDD_LATITUDE};
        for (int f = 0; f < kFields; ++f) {
            if (!fields[f].empty() && chance(20)) continue;
            fields[f] = retype(ids[f], randomText(15));
        }
        if (chance(50)) {
            click(IDOK);
        } else {
            click(ids[below(kFields)]);
            key(Qt::Key_Return);
        }
        ++entered;
        std::string record;
        for (int f = 0; f < kFields; ++f) record.append(f ? " " : "").append(fields[f].substr(0, 10));
        list.push_back(record);
        dropped += list.size() > TRACK_RECORD_ROWS;
        table.assign(list.begin(),
                     list.begin() + static_cast<long>(std::min<std::size_t>(list.size(), TRACK_RECORD_ROWS)));
        name.clear();
    }

    // Cancel, by the button or by Escape, most times with a new name typed first.
    void cancel() {
        if (chance(60)) {
            nameField = retype(IDD_STORMNAME, randomText(25));
        }
        if (chance(50)) {
            click(IDCANCEL);
        } else {
            click(IDD_STORMNAME);
            key(Qt::Key_Escape);
        }
        name = nameField.substr(0, 20);
    }
};

TEST_F(Soak, RandomRecordsNamesAndOrdersKeepTheListTheTableAndTheTitleInStep) {
    std::printf("soak: seed %lu, %lu records\n", seed, records);
    nextOnMain();
    EXPECT_EQ(runProgram(), 1);
    EXPECT_EQ(entered, records) << "seed " << seed;
    EXPECT_EQ(script.stepsLeft(), 0u);
    std::printf("soak: %d steps, %d News, %d records past the 99th dropped\n", steps, news, dropped);
    if (records >= 10000) {
        EXPECT_GT(dropped, 0) << "a long run fills the table; seed " << seed;
        EXPECT_GT(news, 0) << "seed " << seed;
    }
}

}  // namespace
