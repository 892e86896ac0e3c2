// Printing through the platform calls to a PDF file, with the dialogs answered in place of a
// user: the page on paper, cancelled and failing jobs, the choices kept in the user's settings,
// text drawn into the layer's surfaces, and pictures saved as PNG files.
#include "tests/dialogs/dialog_driver.h"
#include "tests/platform/qt/fifo_guard.h"
#include "tests/platform/qt/pdf_page.h"
#include "tests/platform/qt/print_dialogs.h"

#include "platform/gdi/objects_testing.h"
#include "platform/gdi/surface.h"
#include "platform/qt/app_internal.h"
#include "platform/qt/print.h"
#include "platform/qt/settings.h"
#include "platform/qt/testing.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <string>

#include <unistd.h>

using namespace zelk;
using namespace zelk::test;

namespace {

// Alpha is the top byte of a QRgb and takes part in the comparison, so white paper has to be
// written as opaque white.
constexpr QRgb kWhite = 0xFFFFFFFFu;

// The dialog calls block until answered, so a test first queues its answers with driver.then, one
// step for each dialog or message box in the order they will come, and only then makes the call.
// Settings go to a folder inside the test's own temporary directory, and the printer choice held
// in memory is dropped before and after, so no test sees another's choice.
class Printing : public QtDialogTest {
protected:
    CommonDriver driver;
    QTemporaryDir dir;

    void SetUp() override {
        QtDialogTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Only the path is set and the folder is not created, so a test can check that nothing was
        // saved there.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("settings"))));
        qt::forgetPrinterChoice();
        // The notice that settings cannot be kept is shown once a run. Resetting it lets each test
        // see it afresh.
        qt::forgetSettingsRefusal();
    }
    void TearDown() override {
        // A step left over means that a dialog did not appear, which the results of the calls
        // might not show by themselves.
        EXPECT_EQ(driver.stepsLeft(), 0u) << "a dialog the test meant to answer never came";
        qt::forgetPrinterChoice();
        QtDialogTest::TearDown();
    }
    std::string path(const char* name) { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
    std::string settingsPath(const std::string& name) { return path("settings/") + name; }
    // the settings file's folder and name, by the program's name (its first window class's)
    static std::string program() { return qt::programName().toStdString(); }
    // The size field is the caller's part of the contract: a structure with a wrong lStructSize is
    // refused without a dialog.
    PAGESETUPDLG pageSetupDlg() {
        PAGESETUPDLG psd{};
        psd.lStructSize = sizeof psd;
        psd.hwndOwner = owner;
        return psd;
    }

    // The step runs later, inside PrintDlg, so it holds its own copy of the name and not a
    // reference to the caller's string.
    void printTo(const std::string& file) {
        driver.then([file] { printToFile(QString::fromStdString(file)); });
    }
    // The flags given replace the default, so printDlg(PD_PRINTSETUP) does not ask for a device
    // context.
    PRINTDLG printDlg(DWORD flags = PD_RETURNDC) {
        PRINTDLG pd{};
        pd.lStructSize = sizeof pd;
        pd.hwndOwner = owner;
        pd.Flags = flags;
        return pd;
    }
};

TEST_F(Printing, APageDrawnOnThePrinterDeviceContextIsOnThePdfPixelForPixel) {
    const std::string pdf = path("page.pdf");
    printTo(pdf);
    PRINTDLG pd = printDlg();
    ASSERT_TRUE(PrintDlg(&pd));
    ASSERT_NE(pd.hDC, 0);
    // The device context covers the page without its margins, not the whole sheet, so its size
    // must equal this rectangle at the print resolution.
    const QRect paint = qt::printerChoice().layout.paintRectPixels(qt::kPrintDpi);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, HORZRES), paint.width());
    EXPECT_EQ(GetDeviceCaps(pd.hDC, VERTRES), paint.height());
    EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSY), 300);
    // the names handed back: the output is the PDF file's whole name
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(pd.hDevNames));
    ASSERT_NE(names, nullptr);
    // The offsets in DEVNAMES count characters from the start of the block itself, hence the cast
    // before adding them.
    EXPECT_STREQ(reinterpret_cast<const char*>(names) + names->wOutputOffset, pdf.c_str());
    EXPECT_STREQ(reinterpret_cast<const char*>(names) + names->wDeviceOffset, "Print to File (PDF)");
    // GlobalUnlock returns zero once the last lock is gone, and GlobalFree returns zero on
    // success, so both lines expect the good outcome.
    EXPECT_FALSE(GlobalUnlock(pd.hDevNames));
    EXPECT_EQ(GlobalFree(pd.hDevNames), 0);
    EXPECT_EQ(GlobalLock(pd.hDevNames), nullptr) << "a freed block is gone";

    const DOCINFO di{sizeof(DOCINFO), "test page"};
    ASSERT_GT(StartDoc(pd.hDC, &di), 0);
    ASSERT_GT(StartPage(pd.hDC), 0);
    // a cyan square of 30 by 30 device pixels at (100, 200), drawn as 30 rows
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 255, 255));
    HGDIOBJ old = SelectObject(pd.hDC, pen);
    // LineTo leaves out its end point: each line covers x from 100 to 129, and the rows run from
    // 200 to 229, which gives 30 by 30 pixels.
    for (int y = 200; y < 230; ++y) {
        MoveTo(pd.hDC, 100, y);
        LineTo(pd.hDC, 130, y);
    }
    // The pen must be out of the device context before it is deleted, so the old one is selected
    // back first.
    SelectObject(pd.hDC, old);
    DeleteObject(pen);
    EXPECT_TRUE(TextOut(pd.hDC, 100, 400, "HEADING", 7));
    ASSERT_GT(EndPage(pd.hDC), 0);
    ASSERT_GT(EndDoc(pd.hDC), 0);
    EXPECT_TRUE(DeleteDC(pd.hDC));

    const QImage page = pdfPage(QString::fromStdString(pdf));
    ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) read nothing";
    const QRect full = qt::printerChoice().layout.fullRectPixels(qt::kPrintDpi);
    // One pixel of play allows for rounding when the sheet's size goes into the PDF and back to
    // pixels.
    EXPECT_NEAR(page.width(), full.width(), 1);
    EXPECT_NEAR(page.height(), full.height(), 1);
    // The picture of the page starts at the corner of the paper, while drawing coordinates start
    // at the printable area. Adding the area's top left corner turns (100, 200) on the device into
    // its place on the sheet.
    const QPoint at = paint.topLeft() + QPoint(100, 200);
    EXPECT_EQ(page.pixel(at + QPoint(15, 15)), 0xFF00FFFFu) << "the square's middle";
    EXPECT_EQ(page.pixel(at + QPoint(2, 2)), 0xFF00FFFFu);
    // The square spans offsets 0 to 29 both ways, so -3 lies just left of it and 33 just below. A
    // wrong scale or a shift of a few pixels would put ink on one of these points or take it from
    // the two above.
    EXPECT_EQ(page.pixel(at + QPoint(-3, 15)), kWhite) << "paper beside it";
    EXPECT_EQ(page.pixel(at + QPoint(15, 33)), kWhite) << "paper below it";
    // Counts dark pixels in a box of 300 by 60 from the place where the text starts. More than 200
    // of the 18000 is enough, since the exact shapes depend on the font.
    int ink = 0;
    for (int y = 400; y < 460; ++y)
        for (int x = 100; x < 400; ++x) ink += qGray(page.pixel(paint.topLeft() + QPoint(x, y))) < 100;
    EXPECT_GT(ink, 200) << "the heading's glyphs";
}

TEST_F(Printing, ACancelledDialogGivesNoDeviceContextAndNoError) {
    driver.then([] { pressEscape(); });
    driver.then([] { pressEscape(); });
    // Taken before the dialogs and compared after them: a cancelled call must not leave a device
    // context or another object alive.
    const int before = gdi::liveObjectCount();
    PRINTDLG pd = printDlg();
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(pd.hDC, 0);
    // Cancelling and failing both return FALSE. Only the error code tells them apart, and it is 0
    // for a cancel.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    PAGESETUPDLG psd{};
    psd.lStructSize = sizeof psd;
    psd.hwndOwner = owner;
    EXPECT_FALSE(PageSetupDlg(&psd));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(gdi::liveObjectCount(), before);
    // A folder that was never created counts as empty here too.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("settings"))).isEmpty()) << "nothing was saved";
    EXPECT_TRUE(user::isWindowEnabled(owner)) << "the owner is enabled again";
}

TEST_F(Printing, BadStructuresAreRefusedWithoutADialog) {
    PRINTDLG pd = printDlg();
    // A size that cannot be right. No answers are queued in this test, so each refusal has to come
    // before a dialog is shown.
    pd.lStructSize = 4;
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
    EXPECT_FALSE(PrintDlg(nullptr));
    EXPECT_FALSE(PageSetupDlg(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
}

TEST_F(Printing, AnOutputThatCannotBeWrittenFailsTheDocumentAndLeavesNoFile) {
    // the folder goes after the dialog has taken the name (Qt's dialog refuses a missing one itself)
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("gone")));
    const std::string pdf = path("gone/page.pdf");
    printTo(pdf);
    const int before = gdi::liveObjectCount();
    PRINTDLG pd = printDlg();
    ASSERT_TRUE(PrintDlg(&pd));
    // PrintDlg has already succeeded and given a device context, so the missing folder can first
    // show when StartDoc tries to open the output.
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("gone"))).removeRecursively());
    const DOCINFO di{sizeof(DOCINFO), "x"};
    EXPECT_EQ(StartDoc(pd.hDC, &di), SP_ERROR);
    EXPECT_EQ(AbortDoc(pd.hDC), SP_ERROR) << "no job was started";
    EXPECT_TRUE(DeleteDC(pd.hDC));
    // The failed job must leave nothing behind once the device context is deleted.
    EXPECT_EQ(gdi::liveObjectCount(), before);
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "the dialog itself went well";
}

TEST_F(Printing, AnAbortedJobLeavesTheOldFileAsItWasAndNothingBeside) {
    const std::string pdf = path("aborted.pdf");
    {
        QFile old(QString::fromStdString(pdf));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old file");
    }
    printTo(pdf);
    // The file exists, so a second dialog follows the first and asks about overwriting. Answering
    // Yes allows the old file to be replaced, yet it may only happen when the job ends well.
    driver.then([] {
        EXPECT_NE(messageText().find("already exists"), std::string::npos) << messageText();
        pressButton(QMessageBox::Yes);
    });
    PRINTDLG pd = printDlg();
    ASSERT_TRUE(PrintDlg(&pd));
    const DOCINFO di{sizeof(DOCINFO), "x"};
    ASSERT_GT(StartDoc(pd.hDC, &di), 0);
    ASSERT_GT(StartPage(pd.hDC), 0);
    ASSERT_GT(EndPage(pd.hDC), 0);
    // A whole page is finished before the abort, so there is output to throw away. The old content
    // read back below shows that neither StartDoc nor the page touched the file.
    EXPECT_GT(AbortDoc(pd.hDC), 0);
    QFile kept(QString::fromStdString(pdf));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().toStdString(), "the old file");
    // Only files directly in the folder are counted. The settings lie in a folder of their own and
    // do not add to the number.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no half-written PDF beside it";
    EXPECT_TRUE(DeleteDC(pd.hDC));
}

TEST_F(Printing, PageSetupAndPrinterSetupAreKeptForTheRunAndTheNextOne) {
    const std::string pdf = path("kept.pdf");
    // Margins are in millimetres, in the order left, top, right, bottom; true asks for landscape.
    driver.then([] { setUpPage(QStringLiteral("A5"), true, QMarginsF(12, 15, 18, 21)); });
    PAGESETUPDLG psd{};
    psd.lStructSize = sizeof psd;
    psd.hwndOwner = owner;
    ASSERT_TRUE(PageSetupDlg(&psd));
    // The flag comes back set and gives the unit: hundredths of a millimetre. A5 is 148 by 210 mm,
    // so landscape gives 21000 by 14800, and the left margin of 12 mm gives 1200.
    EXPECT_TRUE(psd.Flags & PSD_INHUNDREDTHSOFMILLIMETERS);
    EXPECT_EQ(psd.ptPaperSize.x, 21000) << "A5 across, landscape";
    EXPECT_EQ(psd.ptPaperSize.y, 14800);
    EXPECT_EQ(psd.rtMargin.left, 1200);
    EXPECT_EQ(psd.rtMargin.top, 1500);
    EXPECT_EQ(psd.rtMargin.right, 1800);
    EXPECT_EQ(psd.rtMargin.bottom, 2100);

    driver.then([pdf] {
        EXPECT_EQ(commonTitle(), "Printer Setup");
        printToFile(QString::fromStdString(pdf));
    });
    PRINTDLG setup = printDlg(PD_PRINTSETUP);
    ASSERT_TRUE(PrintDlg(&setup));
    EXPECT_EQ(setup.hDC, 0) << "printer setup makes no device context";

    // The next run: what the settings hold, and the next print dialog starts from it.
    qt::forgetPrinterChoice();
    const qt::PrinterChoice& c = qt::printerChoice();
    // Printing to a file is kept as an empty printer name together with the file's path in output.
    EXPECT_TRUE(c.printer.isEmpty());
    EXPECT_EQ(c.output.toStdString(), pdf);
    EXPECT_EQ(c.layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(c.layout.pageSize().id(), QPageSize::A5);
    const QMarginsF m = c.layout.margins(QPageLayout::Millimeter);
    EXPECT_NEAR(m.left(), 12, 0.01);
    EXPECT_NEAR(m.top(), 15, 0.01);
    EXPECT_NEAR(m.right(), 18, 0.01);
    EXPECT_NEAR(m.bottom(), 21, 0.01);

    QString shown;
    // The step writes into shown by reference. That works because it runs inside the PrintDlg call
    // below, while shown is still in scope.
    driver.then([&shown] {
        auto* file = commonDialog()->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(file, nullptr);
        shown = file->text();
        pressOk();
    });
    PRINTDLG pd = printDlg();
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(shown.toStdString(), pdf) << "the dialog opens on the kept choice";
    // A5 across less the margins, 180 by 112 mm at 300 dpi, give or take Qt's rounding
    EXPECT_NEAR(GetDeviceCaps(pd.hDC, HORZRES), 2126, 3);
    EXPECT_NEAR(GetDeviceCaps(pd.hDC, VERTRES), 1323, 3);
    DeleteDC(pd.hDC);
}

TEST_F(Printing, APictureHoldsTheBitmapsPixelsAndOneThatCannotBeMadeKeepsTheOldFile) {
    gdi::Surface s;
    s.resize(7, 5);
    // Gives each of the 35 pixels its own colour, so swapped rows, columns or colour channels
    // would show. From i = 26 on the product passes 24 bits, but the extra bit falls into the
    // alpha byte, which is FF already.
    for (std::size_t i = 0; i < s.pixels.size(); ++i)
        s.pixels[i] = 0xFF000000u | static_cast<gdi::Pixel>(i * 0x0A1B2Cu);
    HBITMAP bm = gdi::createBitmap(s);
    const std::string png = path("map.png");
    HFILE f = _lcreat(png.c_str(), 0);
    ASSERT_NE(f, HFILE_ERROR);
    ASSERT_TRUE(WriteBitmapPNG(f, bm));
    // The result of _lclose counts as much as that of the write: it is where a spoiled file is
    // reported, as the second half of this test shows.
    ASSERT_EQ(_lclose(f), 0);
    const QImage img(QString::fromStdString(png));
    ASSERT_EQ(img.width(), 7);
    ASSERT_EQ(img.height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) ASSERT_EQ(img.pixel(x, y), s.at(x, y)) << x << "," << y;

    // a bad bitmap spoils the file: the old picture stays, whole, and nothing is left beside it
    f = _lcreat(png.c_str(), 0);
    EXPECT_FALSE(WriteBitmapPNG(f, 0));
    // The failed write is remembered until the close, which reports it and leaves the earlier
    // picture under the name. The single file counted below shows that no partly written one
    // remains.
    EXPECT_EQ(_lclose(f), HFILE_ERROR);
    EXPECT_EQ(QImage(QString::fromStdString(png)).width(), 7);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    // A handle from a failed _lcreat is refused as well, even with a good bitmap, so bm has to
    // live until here.
    EXPECT_FALSE(WriteBitmapPNG(HFILE_ERROR, bm));
    DeleteObject(bm);
}

TEST_F(Printing, AnOutputFileThatIsNoRegularFileIsRefusedInTheDialogWithoutWaitingOnIt) {
    const std::string fifo = path("pipe.pdf");
    FifoGuard guard(fifo);
    ASSERT_TRUE(guard.made());
    // Each name takes three steps: enter it, confirm the message, then leave the print dialog that
    // is still open. Without the last step the call would not return.
    for (const std::string& output : {fifo, std::string("/dev/null")}) {
        printTo(output);
        driver.then([output] {
            EXPECT_EQ(messageText(), output + " is not a regular file.");
            pressButton(QMessageBox::Ok);
        });
        driver.then([] {
            EXPECT_NE(qobject_cast<QPrintDialog*>(commonDialog()), nullptr) << "the dialog stays for another name";
            pressEscape();
        });
        PRINTDLG pd = printDlg();
        EXPECT_FALSE(PrintDlg(&pd)) << output;
        EXPECT_EQ(pd.hDC, 0);
    }
    // Opening a FIFO for reading or writing normally blocks until the other end is opened. The
    // guard tells whether something had to be released from such a wait.
    EXPECT_FALSE(guard.freed()) << "Qt waited on the FIFO";
}

// Settings that are not a regular file (a FIFO would block the open for ever) are never opened:
// the choices hold for the run, and that they cannot be kept is said once.
TEST_F(Printing, SettingsThatAreNoRegularFileAreNeverOpenedAndTheRunSaysSoOnce) {
    // For a program called P, conf is "P/P.conf" under the configuration folder. The cases put a
    // FIFO in place of this file, of its lock file and of the folder P itself.
    const std::string folder = program(), conf = folder + "/" + program() + ".conf";
    const struct {
        std::string fifo;  // under the configuration folder, and named in the message
        const char* what;
    } cases[] = {
        {conf, "is not a regular file."},
        {conf + ".lock", "is not a regular file."},
        {folder, "is not a folder."},
    };
    for (const auto& c : cases) {
        QDir(dir.filePath(QStringLiteral("settings"))).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(settingsPath(folder))));
        // In the folder case the FIFO needs the folder's own name, so the folder just made is
        // removed again while its parent stays.
        if (c.fifo == folder) QDir(QString::fromStdString(settingsPath(folder))).removeRecursively();
        qt::forgetPrinterChoice();
        // Without this only the first case would bring up the message, and the later ones would
        // leave a step unanswered.
        qt::forgetSettingsRefusal();
        FifoGuard guard(settingsPath(c.fifo));
        ASSERT_TRUE(guard.made()) << c.fifo;
        const std::string named = settingsPath(c.fifo);
        // The steps run in this order: the message comes before the page setup dialog, as soon as
        // the settings are needed. It has to name the exact path that stands in the way.
        driver.then([named, c] {
            EXPECT_NE(messageText().find("cannot be kept for its next run: " + named + " " + c.what), std::string::npos)
                << messageText();
            EXPECT_NE(messageText().find("They are kept until " + program() + " ends."), std::string::npos);
            pressButton(QMessageBox::Ok);
        });
        driver.then([] { setUpPage(QStringLiteral("A5"), true, QMarginsF(12, 15, 18, 21)); });
        PAGESETUPDLG psd = pageSetupDlg();
        ASSERT_TRUE(PageSetupDlg(&psd)) << c.fifo;
        EXPECT_EQ(psd.ptPaperSize.x, 21000) << "the choice holds for the run";
        // the next dialog comes without a word more: it was said once
        const std::string pdf = path("kept.pdf");
        // Only one step is queued, for the printer setup dialog. A repeated message would meet
        // this step first and the test would fail.
        driver.then([pdf] { printToFile(QString::fromStdString(pdf)); });
        PRINTDLG setup = printDlg(PD_PRINTSETUP);
        EXPECT_TRUE(PrintDlg(&setup));
        EXPECT_EQ(qt::printerChoice().layout.pageSize().id(), QPageSize::A5);
        EXPECT_FALSE(guard.freed()) << c.fifo << ": something waited on the FIFO";
        struct stat st {};
        // The FIFO must still be there under its name, neither removed nor replaced by a settings
        // file.
        EXPECT_TRUE(::stat(settingsPath(c.fifo).c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) << "left as it was";
    }
}

// Restores an environment variable when it goes.
class EnvironmentVariable {
public:
    // had_ is kept apart from the value because qgetenv gives an empty result both for an unset
    // variable and for one set to nothing. Only the pointer to the name is stored, so the name
    // must outlive the object, as a literal does.
    explicit EnvironmentVariable(const char* name) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
        if (had_) value_ = qgetenv(name);
    }
    ~EnvironmentVariable() {
        if (had_)
            qputenv(name_, value_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray value_;
};

TEST_F(Printing, TheSettingsFollowTheConfigurationFolderRulesAndWithoutOneHoldForTheRunOnly) {
    // Both variables are changed many times below. These objects put them back at the end, even
    // when an assertion leaves the test early.
    EnvironmentVariable home("HOME"), xdg("XDG_CONFIG_HOME");
    const QByteArray here = QFile::encodeName(dir.path());
    // An absolute XDG_CONFIG_HOME wins. If it is unset, empty or relative, .config under HOME is
    // used. Where HOME is unset or empty as well, the folder is an empty string, meaning that
    // there is none.
    const struct {
        const char* home;  // nullptr: unset
        const char* xdg;
        QString folder;
    } cases[] = {
        {"/home/someone", "/elsewhere/config", QStringLiteral("/elsewhere/config")},
        {"/home/someone", "relative/config", QStringLiteral("/home/someone/.config")},  // the rules ignore it
        {"/home/someone", nullptr, QStringLiteral("/home/someone/.config")},
        {"/home/someone", "", QStringLiteral("/home/someone/.config")},
        {nullptr, nullptr, QString()},
        {"", "relative", QString()},
    };
    for (const auto& c : cases) {
        // nullptr removes the variable, while "" sets it to nothing. Both have to lead to the same
        // folder.
        c.home ? qputenv("HOME", c.home) : qunsetenv("HOME");
        c.xdg ? qputenv("XDG_CONFIG_HOME", c.xdg) : qunsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(qt::configFolder(), c.folder) << (c.home ? c.home : "(unset)") << " " << (c.xdg ? c.xdg : "(unset)");
    }

    // none at all: the choices hold for the run, and Qt's own settings go to a folder of the run's
    qunsetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    driver.then([] {
        EXPECT_NE(messageText().find("neither XDG_CONFIG_HOME nor HOME names a folder"), std::string::npos)
            << messageText();
        pressButton(QMessageBox::Ok);
    });
    // Queued second: the message that the choices cannot be kept comes first, and the page setup
    // dialog follows all the same.
    driver.then([] { setUpPage(QStringLiteral("A5"), false, QMarginsF(10, 10, 10, 10)); });
    PAGESETUPDLG psd = pageSetupDlg();
    ASSERT_TRUE(PageSetupDlg(&psd));
    EXPECT_EQ(qt::printerChoice().layout.pageSize().id(), QPageSize::A5);
    qt::guardQtSettings();
    // A QSettings object works out its file name when it is constructed, so a new one is made
    // after each call of guardQtSettings().
    const QString qtOwn = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    EXPECT_TRUE(qtOwn.startsWith(QDir::tempPath() + QLatin1Char('/'))) << qtOwn.toStdString();
    qputenv("XDG_CONFIG_HOME", here);
    // The guard has to be called again after the environment changes. With a usable folder back,
    // Qt's own settings must leave the temporary place and lie directly in that folder.
    qt::guardQtSettings();
    EXPECT_EQ(QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName(),
              dir.filePath(QStringLiteral("QtProject.conf")));
}

TEST_F(Printing, QtsOwnFileDialogHistoryThatIsNoRegularFileIsNeverOpened) {
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("settings"))));
    // QtProject.conf is where Qt's file dialog keeps its own history, separate from the program's
    // settings file. Opening the dialog would normally read it.
    FifoGuard guard(settingsPath("QtProject.conf"));
    ASSERT_TRUE(guard.made());
    char file[260] = "";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    driver.then([] {
        EXPECT_NE(fileDialog(), nullptr);
        pressEscape();
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_FALSE(guard.freed()) << "Qt's file dialog waited on the FIFO";
}

// A paper size from a damaged settings file that Qt would silently turn into Letter is refused:
// the default paper stays.
TEST_F(Printing, PaperSizesNoPdfPageCanHaveAreRefusedAsDamaged) {
    // A new QPrinter gives the default paper, which depends on the system, so it is asked for here
    // instead of being written down.
    const QPageSize standard = QPrinter(QPrinter::HighResolution).pageLayout().pageSize();
    ASSERT_NE(standard.id(), QPageSize::Letter) << "the case cannot tell Letter in its place from the default";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(settingsPath(program()))));
    // Width and height in millimetres: far too small, far too large, one sound side beside an
    // impossible one, and a negative side. One bad side is enough to refuse the pair.
    const char* sizes[][2] = {{"0.01", "0.01"}, {"100000", "100000"}, {"210", "100000"}, {"-5", "297"}};
    for (const auto& size : sizes) {
        {
            // The inner block closes the file, so its bytes are on disk before the settings are
            // read.
            QFile conf(QString::fromStdString(settingsPath(program() + "/" + program() + ".conf")));
            ASSERT_TRUE(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
            conf.write(QStringLiteral("[printing]\npaperWidth=%1\npaperHeight=%2\n")
                           .arg(QLatin1String(size[0]), QLatin1String(size[1]))
                           .toUtf8());
        }
        // The choice is read once and then held, so it must be dropped for each size or the file
        // just written would not be looked at.
        qt::forgetPrinterChoice();
        EXPECT_TRUE(qt::printerChoice().layout.pageSize().isEquivalentTo(standard))
            << size[0] << " by " << size[1] << " mm gave "
            << qt::printerChoice().layout.pageSize().name().toStdString();
    }
    // a sound custom size is kept as it is
    {
        QFile conf(QString::fromStdString(settingsPath(program() + "/" + program() + ".conf")));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write("[printing]\npaperWidth=300\npaperHeight=400\n");
    }
    qt::forgetPrinterChoice();
    const QSizeF kept = qt::printerChoice().layout.pageSize().size(QPageSize::Millimeter);
    // Half a millimetre leaves room for rounding to points: 1/72 inch is about 0.35 mm.
    EXPECT_NEAR(kept.width(), 300, 0.5);
    EXPECT_NEAR(kept.height(), 400, 0.5);
}

}  // namespace
