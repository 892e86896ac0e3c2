// File > Print as a user works it, with the print dialog answered in place of the user: the
// PDF's page, rasterised by pdftoppm, holds the window's map enlarged by a whole factor,
// centred under its heading; failing and cancelled jobs; the map saved as a PNG picture.
#include "tests/e2e/session.h"
#include "tests/platform/qt/pdf_page.h"

#include "platform/gdi/surface.h"
#include "platform/qt/modal_testing.h"
#include "platform/qt/print_qt.h"
#include "shell/print.h"

#include <QFile>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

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
    gdi::Surface client;       // the window's client surface when Print was chosen
    std::vector<std::string> messages;
    int printDialogs = 0;

    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
        qt::forgetPrinterChoice();
    }
    void TearDown() override {
        qt::answerDialogsWith({});
        qt::forgetPrinterChoice();
        ProgramTest::TearDown();
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // The print dialog is answered with a PDF file (or cancelled); message boxes are read and closed.
    void answer(const QString& pdf, bool ok = true) {
        qt::answerDialogsWith([this, pdf, ok](QDialog& d) {
            if (auto* box = qobject_cast<QMessageBox*>(&d)) {
                messages.push_back(box->text().toStdString());
                return int(QMessageBox::Ok);
            }
            auto* pd = qobject_cast<QPrintDialog*>(&d);
            if (!pd) return int(QDialog::Rejected);
            ++printDialogs;
            pd->printer()->setOutputFormat(QPrinter::PdfFormat);
            pd->printer()->setOutputFileName(pdf);
            return int(ok ? QDialog::Accepted : QDialog::Rejected);
        });
    }
    void choosePrint() {
        script.onMain([this] {
            client = mainSurface();
            clickBar("&File");
        });
        script.onPopup([] { clickPopupItem("&Print..."); });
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
        EXPECT_EQ(mismatches(page, map, k, client), 0) << "the window's map, each pixel a " << k << " by " << k << " square";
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
    answer(pdf);
    choosePrint();
    script.onMain([&] {
        EXPECT_EQ(printDialogs, 1);
        EXPECT_TRUE(messages.empty()) << messages.front();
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
        requestClose(hWndMain);
    });
    run();
}

TEST_F(Printing, AnEmptyTrackStillPrintsTheMap) {
    const QString pdf = file("empty.pdf");
    answer(pdf);
    choosePrint();
    script.onMain([&] {
        const Layout l = checkPage(pdf);
        EXPECT_GE(l.factor, 3);
        requestClose(hWndMain);
    });
    run();
}

TEST_F(Printing, PageSetupTurnsThePageAndPrinterSetupChoosesTheFileTheNextPrintUses) {
    const QString pdf = file("landscape.pdf");
    qt::answerDialogsWith([&](QDialog& d) {
        if (auto* landscape = d.findChild<QRadioButton*>(QStringLiteral("landscape"))) {
            landscape->click();  // the page setup dialog
            return int(QDialog::Accepted);
        }
        auto* pd = qobject_cast<QPrintDialog*>(&d);
        if (!pd) return int(QDialog::Rejected);
        ++printDialogs;
        if (printDialogs == 1) {  // printer setup: a PDF file
            pd->printer()->setOutputFormat(QPrinter::PdfFormat);
            pd->printer()->setOutputFileName(pdf);
        }
        return int(QDialog::Accepted);  // print: as set up
    });
    script.onMain([] { clickBar("&File"); });
    script.onPopup([] { clickPopupItem("Page se&tup..."); });
    script.onMain([] { clickBar("&File"); });
    script.onPopup([] { clickPopupItem("P&rinter setup..."); });
    choosePrint();
    script.onMain([&] {
        EXPECT_EQ(printDialogs, 2);
        const QImage page = pdfPage(pdf);
        ASSERT_FALSE(page.isNull());
        EXPECT_GT(page.width(), page.height()) << "a landscape page";
        const Layout l = checkPage(pdf);
        EXPECT_GE(l.factor, 5) << "the default window across A4 landscape";
        requestClose(hWndMain);
    });
    run();
}

TEST_F(Printing, AFailingPrinterIsSaidAndACancelledDialogChangesNothing) {
    StoreRecord(0, "19930620 07:00 79.20 14.07");
    const QString pdf = file("no-such-folder/map.pdf");
    int objects = -1;
    answer(pdf);
    script.onMain([&] { objects = gdi::liveObjectCount(); });  // the base map and its memory device context
    choosePrint();
    script.onMain([&] {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("could not be printed"), std::string::npos) << messages[0];
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_EQ(gdi::liveObjectCount(), objects) << "no printer device context or page outlives the job";
        EXPECT_EQ(differingPixels(mainSurface(), client), 0);
        answer(file("cancelled.pdf"), false);
        clickBar("&File");
    });
    script.onPopup([] { clickPopupItem("&Print..."); });
    script.onMain([&] {
        EXPECT_EQ(printDialogs, 2);
        EXPECT_EQ(messages.size(), 1u) << "a cancelled dialog says nothing";
        EXPECT_FALSE(QFile::exists(file("cancelled.pdf")));
        EXPECT_EQ(gdi::liveObjectCount(), objects);
        EXPECT_STREQ(szData[0], "19930620 07:00 79.20 14.07");
        requestClose(hWndMain);
    });
    run();
}

TEST_F(Printing, ThePictureFileHoldsTheClientAreasPixelsExactly) {
    StoreRecord(0, "19930620 07:00 79.20 14.07");
    StoreRecord(1, "19930621 07:00 99.50 39.50");  // a marker cut by the map's corner
    const QString png = file("map.png");
    answer(QString());
    script.onMain([&] {
        client = mainSurface();
        ASSERT_TRUE(SaveMapPicture(hWndMain, png.toStdString().c_str()));
        const QImage picture = QImage(png).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(picture.width(), client.width);
        ASSERT_EQ(picture.height(), client.height);
        int differ = 0;
        for (int y = 0; y < client.height; ++y)
            for (int x = 0; x < client.width; ++x) differ += picture.pixel(x, y) != client.at(x, y);
        EXPECT_EQ(differ, 0);
        EXPECT_FALSE(SaveMapPicture(hWndMain, file("no-such-folder/map.png").toStdString().c_str()));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("no-such-folder/map.png"), std::string::npos) << "the message names the file";
        requestClose(hWndMain);
    });
    run();
}

}  // namespace
