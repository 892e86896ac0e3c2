// File > Print, Page setup and Printer setup as a user works them, the dialogs answered through
// their own fields: the PDF's page, rasterised by pdftoppm, holds the window's map enlarged by a
// whole factor, centred under its heading; failing and cancelled jobs; the map saved as a PNG
// picture through Save as.
#include "tests/e2e/session.h"
#include "tests/platform/kernel/system_faults.h"
#include "tests/platform/qt/pdf_page.h"
#include "tests/platform/qt/print_dialogs.h"

#include "platform/gdi/objects_testing.h"
#include "platform/gdi/surface.h"
#include "platform/qt/print.h"
#include "platform/qt/testing.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>

using namespace zelk;
using namespace zelk::test;

namespace {

// Where the printed page puts the map: the largest whole factor that fits the printable area
// under a heading line and half a line of space, the map centred across and the whole block
// centred down. Page coordinates count from the printable area's corner.
struct Layout {
    int factor = 0;
    QPoint map;
    int headingTop = 0;
    int headingHeight = 0;
};

Layout layoutFor(QSize page, QSize client) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(50);  // 12 points at 300 dpi
    Layout l;
    l.headingHeight = QFontMetrics(font).height();
    const int space = l.headingHeight + l.headingHeight / 2;
    l.factor = std::min(page.width() / client.width(), (page.height() - space) / client.height());
    const int top = std::max(0, (page.height() - space - l.factor * client.height()) / 2);
    l.map = QPoint((page.width() - l.factor * client.width()) / 2, top + space);
    l.headingTop = top;
    return l;
}

class Printing : public ProgramTest {
protected:
    Script script;
    QTemporaryDir dir;
    gdi::Surface client;  // the window's client surface when Print was chosen

    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("settings"))));
        qt::forgetPrinterChoice();
    }
    void TearDown() override {
        stopFailing();
        qt::forgetPrinterChoice();
        ProgramTest::TearDown();
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    void chooseFileItem(const char* item) {
        script.onMain([] { clickBar("&File"); });
        script.onPopup([item] { clickPopupItem(item); });
    }
    // File > Print, with the client surface taken as it is then.
    void choosePrint() {
        script.onMain([this] {
            client = mainSurface();
            clickBar("&File");
        });
        script.onPopup([] { clickPopupItem("&Print..."); });
    }
    void printTo(const QString& pdf) {
        choosePrint();
        script.onCommon([pdf] {
            EXPECT_EQ(commonTitle(), "Print");
            printToFile(pdf);
        });
    }
    void run() {
        EXPECT_EQ(runProgram(), 1);
        EXPECT_EQ(script.stepsLeft(), 0u);
    }

    // Every client pixel against the middle of its enlarged square on paper; the mismatches.
    static int mismatches(const QImage& page, QPoint origin, int k, const gdi::Surface& s) {
        int n = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                n += page.pixel(origin + QPoint(x * k + k / 2, y * k + k / 2)) != s.at(x, y);
        return n;
    }
    static int inkIn(const QImage& page, QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += qGray(page.pixel(x, y)) < 128;
        return n;
    }

    // Checks the printed page against the client surface; the layout it found.
    Layout checkPage(const QString& pdf) {
        const QImage page = pdfPage(pdf);
        EXPECT_FALSE(page.isNull()) << "no page in " << pdf.toStdString();
        if (page.isNull()) return {};
        const QRect paint = qt::printerChoice().layout.paintRectPixels(qt::kPrintDpi);
        const Layout l = layoutFor(paint.size(), QSize(client.width, client.height));
        const QPoint map = paint.topLeft() + l.map;
        const int k = l.factor;
        EXPECT_EQ(mismatches(page, map, k, client), 0)
            << "the window's map, each pixel a " << k << " by " << k << " square";
        // the map's frame: its top-left square is the base map's black frame line, paper around it
        EXPECT_EQ(page.pixel(map + QPoint(k / 2, k / 2)), 0xFF000000u);
        EXPECT_EQ(page.pixel(map + QPoint(k / 2, -2)), 0xFFFFFFFFu) << "paper above the frame";
        EXPECT_EQ(page.pixel(map + QPoint(-2, k / 2)), 0xFFFFFFFFu) << "paper left of the frame";
        const QPoint end = map + QPoint(client.width * k, client.height * k);
        EXPECT_EQ(page.pixel(end + QPoint(1, 1)), 0xFFFFFFFFu) << "paper past the map's far corner";
        const QRect heading(paint.left(), paint.top() + l.headingTop, paint.width(), l.headingHeight);
        EXPECT_GT(inkIn(page, heading), 300) << "the heading line";
        EXPECT_EQ(inkIn(page, QRect(paint.left(), paint.top(), paint.width(), l.headingTop)), 0) << "nothing above it";
        return l;
    }
};

TEST_F(Printing, ThePageHoldsTheWindowsMapEnlargedCentredUnderItsHeading) {
    StoreRecord(0, "19920816 09:00 79.20 14.07");
    StoreRecord(1, "19920824 09:00 80.30 25.50");
    StoreRecord(2, "19920826 09:00 91.00 29.10");
    StoreStormName("ANDREW");
    const QString pdf = file("andrew.pdf");
    printTo(pdf);
    script.onMain([&] {
        const Layout l = checkPage(pdf);
        EXPECT_GE(l.factor, 3) << "the default window at 300 dpi";
        // the markers' cyan centres at their enlarged places
        const QImage page = pdfPage(pdf);
        const QPoint map = qt::printerChoice().layout.paintRectPixels(qt::kPrintDpi).topLeft() + l.map;
        const RECT rc{0, 0, static_cast<int16_t>(client.width), static_cast<int16_t>(client.height)};
        for (auto [lon, lat] : {std::pair{79.20f, 14.07f}, {80.30f, 25.50f}, {91.00f, 29.10f}}) {
            const POINT at = projected(rc, lon, lat);
            const QPoint centre = map + QPoint(at.x * l.factor + l.factor / 2, at.y * l.factor + l.factor / 2);
            EXPECT_EQ(page.pixel(centre), kCyan) << lon << " " << lat;
            EXPECT_EQ(page.pixel(centre + QPoint(6 * l.factor, 0)), kCyan) << "the glyph's right corner";
        }
        closeGivingUpChanges(script);
    });
    run();
}

// A storm read from an NHC file prints on the page that fits the map, wider than tall, under its
// heading and source as text a reader can select; Page setup's portrait comes before that.
TEST_F(Printing, TheHeadingAndSourceAreTextOnTheOrientationThatFitsTheMap) {
    const std::string deck = std::string(std::getenv("ZELK_SOURCE_DIR")) + "/tests/data/bal122005.dat";
    script.onMain([deck] { EXPECT_TRUE(OpenStormFile(hWndMain, deck.c_str())); });
    const QString pdf = file("katrina.pdf");
    printTo(pdf);
    script.onMain([&] {
        const QImage page = pdfPage(pdf);
        ASSERT_FALSE(page.isNull());
        EXPECT_GT(page.width(), page.height()) << "landscape for a map wider than tall";
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QString::fromUtf8("Hurricane Katrina \u00B7 23 August \u2013 31 August 2005 (UTC)")) ||
                    text.contains(QString::fromUtf8("Hurricane Katrina \u00B7 23\u201331 August 2005 (UTC)")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("positions on the map"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Source: NHC ATCF b-deck"))) << text.toStdString();
    });
    chooseFileItem("Page se&tup...");
    script.onCommon([] { setUpPage(QStringLiteral("A4"), false, QMarginsF(10, 10, 10, 10)); });
    const QString portrait = file("portrait.pdf");
    printTo(portrait);
    script.onMain([&] {
        const QImage page = pdfPage(portrait);
        ASSERT_FALSE(page.isNull());
        EXPECT_LT(page.width(), page.height()) << "Page setup chose portrait";
        requestClose(hWndMain);
    });
    run();
}

TEST_F(Printing, AnEmptyTrackStillPrintsTheMap) {
    const QString pdf = file("empty.pdf");
    printTo(pdf);
    script.onMain([&] {
        const Layout l = checkPage(pdf);
        EXPECT_GE(l.factor, 3);
        closeGivingUpChanges(script);
    });
    run();
}

TEST_F(Printing, PageSetupTurnsThePageAndPrinterSetupChoosesTheFileTheNextPrintUses) {
    const QString pdf = file("landscape.pdf");
    chooseFileItem("Page se&tup...");
    script.onCommon([] { setUpPage(QStringLiteral("A4"), true, QMarginsF(10, 10, 10, 10)); });
    chooseFileItem("P&rinter setup...");
    script.onCommon([pdf] {
        EXPECT_EQ(commonTitle(), "Printer Setup");
        printToFile(pdf);
    });
    script.onMain([pdf] { EXPECT_FALSE(QFile::exists(pdf)) << "printer setup prints nothing"; });
    choosePrint();
    script.onCommon([] { pressOk(); });  // as set up
    script.onMain([&] {
        const QImage page = pdfPage(pdf);
        ASSERT_FALSE(page.isNull());
        EXPECT_GT(page.width(), page.height()) << "a landscape page";
        const Layout l = checkPage(pdf);
        EXPECT_GE(l.factor, 5) << "the default window across A4 landscape";
        closeGivingUpChanges(script);
    });
    run();
}

// A1 without margins is more pixels at 300 dpi than a page surface holds: it prints at the highest
// resolution that fits, still each window pixel a whole square, and says that the map's size on
// paper changed.
TEST_F(Printing, PaperTooLargeForTheFullResolutionPrintsAtALowerOneAndSaysSo) {
    StoreRecord(0, "19920824 09:00 80.30 25.50");
    const QString pdf = file("a1.pdf");
    chooseFileItem("Page se&tup...");
    script.onCommon([] { setUpPage(QStringLiteral("A1"), false, QMarginsF(0, 0, 0, 0)); });
    printTo(pdf);
    int dpi = 0, factor = 0;
    script.onCommon([&] {
        const std::string text = messageText();
        EXPECT_EQ(std::sscanf(text.c_str(),
                              "The paper is too large to be printed at 300 dpi, so the page was printed at %d dpi: "
                              "the map is enlarged %d times and is",
                              &dpi, &factor),
                  2)
            << text;
        EXPECT_NE(text.find(" on paper than it would be at 300 dpi."), std::string::npos) << text;
        pressButton(QMessageBox::Ok);
    });
    script.onMain([&] {
        ASSERT_TRUE(dpi > 200 && dpi < 300) << dpi;
        QImageReader::setAllocationLimit(512);  // MB: the page is over Qt's 256 by default
        const QImage page = pdfPage(pdf, dpi);
        ASSERT_FALSE(page.isNull());
        EXPECT_NEAR(page.width(), 594 / 25.4 * dpi, 2) << "A1 across";
        EXPECT_NEAR(page.height(), 841 / 25.4 * dpi, 2);
        EXPECT_EQ(factor, page.width() / client.width) << "the largest whole factor across";
        // the map centred across; its frame's first black square down that column is its top
        const int left = (page.width() - client.width * factor) / 2;
        int top = 0;
        while (top < page.height() && page.pixel(left + factor / 2, top) != 0xFF000000u) ++top;
        EXPECT_EQ(mismatches(page, QPoint(left, top), factor, client), 0);
        closeGivingUpChanges(script);
    });
    run();
}

TEST_F(Printing, AFullDiskIsSaidKeepsTheOldFileAndACancelledDialogChangesNothing) {
    StoreRecord(0, "19930620 07:00 79.20 14.07");
    const QString pdf = file("map.pdf");
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old file");
    }
    int objects = -1;
    script.onMain([&] { objects = gdi::liveObjectCount(); });  // the base map and its memory device context
    printTo(pdf);
    script.onCommon([] {
        EXPECT_NE(messageText().find("already exists"), std::string::npos) << messageText();
        failCalls("write", ENOSPC);
        pressButton(QMessageBox::Yes);
    });
    script.onCommon([pdf] {
        EXPECT_EQ(messageText(), "Cannot print the map to " + pdf.toStdString() +
                                     ".\n\nNo space left on device.\n\nA file of that name that was there before is "
                                     "unchanged.");
        stopFailing();
        pressButton(QMessageBox::Ok);
    });
    script.onMain([&] {
        QFile kept(pdf);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll().toStdString(), "the old file");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no half-written PDF beside it";
        EXPECT_EQ(gdi::liveObjectCount(), objects) << "no printer device context or page outlives the job";
        EXPECT_EQ(differingPixels(mainSurface(), client), 0);
        clickBar("&File");
    });
    script.onPopup([] { clickPopupItem("&Print..."); });
    script.onCommon([] { pressEscape(); });
    script.onMain([&] {
        EXPECT_EQ(gdi::liveObjectCount(), objects);
        EXPECT_STREQ(szData[0], "19930620 07:00 79.20 14.07");
        EXPECT_EQ(differingPixels(mainSurface(), client), 0);
        closeGivingUpChanges(script);
    });
    run();
}

int differingFromPicture(const gdi::Surface& s, const QString& png) {
    const QImage picture = QImage(png).convertToFormat(QImage::Format_RGB32);
    if (picture.width() != s.width || picture.height() != s.height) return -1;
    int differ = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) differ += picture.pixel(x, y) != s.at(x, y);
    return differ;
}

TEST_F(Printing, SaveAsWritesTheClientAreasPixelsAsAPictureAndSaveKeepsItsTrackFile) {
    StoreRecord(0, "19930620 07:00 79.20 14.07");
    StoreRecord(1, "19930621 07:00 99.50 39.50");  // a marker cut by the map's corner
    const QString track = file("andrew.trk");
    const QString png = file("map.png");
    chooseFileItem("Save &as...");
    script.onCommon([track] { typeFileName(track.toStdString()); });
    // the kind from the extension typed, whatever the filter shows
    chooseFileItem("Save &as...");
    script.onCommon([png] { typeFileName(png.toStdString()); });
    script.onMain([&] {
        EXPECT_EQ(differingFromPicture(mainSurface(), png), 0) << "the client area, pixel for pixel";
        EXPECT_EQ(std::string(szFileName), track.toStdString()) << "Save still writes the track file";
        StoreStormName("ANDREW");  // a change that Save writes
        clickBar("&File");
    });
    script.onPopup([] { clickPopupItem("&Save"); });
    script.onMain([&] {
        QFile saved(track);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_NE(saved.readAll().indexOf("ANDREW"), -1) << "Save wrote the track file, not the picture";
        EXPECT_EQ(differingFromPicture(mainSurface(), png), 0) << "and left the picture alone";
        clickBar("&File");
    });
    // a name without an extension takes the chosen filter's
    script.onPopup([] { clickPopupItem("Save &as..."); });
    script.onCommon([&] {
        QFileDialog* d = fileDialog();
        ASSERT_NE(d, nullptr);
        auto* kinds = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(kinds, nullptr);
        ASSERT_EQ(kinds->itemText(1).toStdString(), "PNG picture (*.png)");
        kinds->setFocus();
        QTest::keyClick(kinds, Qt::Key_Down);  // from the tracks to the pictures
        typeFileName(file("plain").toStdString());
    });
    script.onMain([&] {
        EXPECT_EQ(differingFromPicture(mainSurface(), file("plain.png")), 0);
        EXPECT_FALSE(QFile::exists(file("plain.trk")));
        EXPECT_EQ(std::string(szFileName), track.toStdString());
        closeGivingUpChanges(script);
    });
    run();
}

TEST_F(Printing, APictureThatCannotBeWrittenIsSaidAndTheOldOneStays) {
    const QString png = file("map.png");
    {
        QFile old(png);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old picture");
    }
    chooseFileItem("Save &as...");
    script.onCommon([png] { typeFileName(png.toStdString()); });
    script.onCommon([] {
        failCalls("write", ENOSPC);
        pressButton(QMessageBox::Yes);  // replace it
    });
    script.onCommon([png] {
        stopFailing();
        EXPECT_NE(messageText().find(png.toStdString()), std::string::npos) << "the message names the file";
        EXPECT_NE(messageText().find("No space left on device"), std::string::npos) << messageText();
        pressButton(QMessageBox::Ok);
    });
    script.onMain([&] {
        QFile kept(png);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll().toStdString(), "the old picture");
        EXPECT_EQ(szFileName[0], '\0') << "no track file was named";
        closeGivingUpChanges(script);
    });
    run();
}

}  // namespace
