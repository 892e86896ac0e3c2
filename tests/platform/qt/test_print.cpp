// Printing through the platform calls to a PDF file, with the dialogs answered in place of a
// user: the page on paper, cancelled and failing jobs, the choices kept in the user's settings,
// text drawn into the layer's surfaces, and pictures saved as PNG files.
#include "tests/platform/qt/pdf_page.h"
#include "tests/platform/qt/qt_fixture.h"

#include "platform/gdi/surface.h"
#include "platform/qt/modal_testing.h"
#include "platform/qt/print_qt.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QFile>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>

#include <string>

#include <unistd.h>

using namespace zelk;
using namespace zelk::test;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;

class Printing : public QtTest {
protected:
    QTemporaryDir dir;
    int dialogs = 0;

    void SetUp() override {
        QtTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
        qt::forgetPrinterChoice();
    }
    void TearDown() override {
        qt::answerDialogsWith({});
        qt::forgetPrinterChoice();
        QtTest::TearDown();
    }
    std::string path(const char* name) { return dir.filePath(QString::fromLatin1(name)).toStdString(); }

    // Every dialog is answered with OK after `change` has set its printer as a user would.
    void answerOk(std::function<void(QPrinter&)> change) {
        qt::answerDialogsWith([this, change](QDialog& d) {
            ++dialogs;
            QPrinter* printer = nullptr;
            if (auto* pd = qobject_cast<QPrintDialog*>(&d)) printer = pd->printer();
            if (auto* ps = qobject_cast<QPageSetupDialog*>(&d)) printer = ps->printer();
            if (!printer) return int(QDialog::Rejected);
            change(*printer);
            return int(QDialog::Accepted);
        });
    }
    void printTo(const std::string& file) {
        answerOk([file](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(file));
        });
    }
    static PRINTDLG printDlg(DWORD flags = PD_RETURNDC) {
        PRINTDLG pd{};
        pd.lStructSize = sizeof pd;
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
    const QRect paint = qt::printerChoice().layout.paintRectPixels(qt::kPrintDpi);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, HORZRES), paint.width());
    EXPECT_EQ(GetDeviceCaps(pd.hDC, VERTRES), paint.height());
    EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSY), 300);

    const DOCINFO di{sizeof(DOCINFO), "test page"};
    ASSERT_GT(StartDoc(pd.hDC, &di), 0);
    ASSERT_GT(StartPage(pd.hDC), 0);
    // a cyan square of 30 by 30 device pixels at (100, 200), drawn as 30 rows
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 255, 255));
    HGDIOBJ old = SelectObject(pd.hDC, pen);
    for (int y = 200; y < 230; ++y) {
        MoveTo(pd.hDC, 100, y);
        LineTo(pd.hDC, 130, y);
    }
    SelectObject(pd.hDC, old);
    DeleteObject(pen);
    EXPECT_TRUE(TextOut(pd.hDC, 100, 400, "HEADING", 7));
    ASSERT_GT(EndPage(pd.hDC), 0);
    ASSERT_GT(EndDoc(pd.hDC), 0);
    EXPECT_TRUE(DeleteDC(pd.hDC));

    const QImage page = pdfPage(QString::fromStdString(pdf));
    ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) read nothing";
    const QRect full = qt::printerChoice().layout.fullRectPixels(qt::kPrintDpi);
    EXPECT_NEAR(page.width(), full.width(), 1);
    EXPECT_NEAR(page.height(), full.height(), 1);
    const QPoint at = paint.topLeft() + QPoint(100, 200);
    EXPECT_EQ(page.pixel(at + QPoint(15, 15)), 0xFF00FFFFu) << "the square's middle";
    EXPECT_EQ(page.pixel(at + QPoint(2, 2)), 0xFF00FFFFu);
    EXPECT_EQ(page.pixel(at + QPoint(-3, 15)), kWhite) << "paper beside it";
    EXPECT_EQ(page.pixel(at + QPoint(15, 33)), kWhite) << "paper below it";
    int ink = 0;
    for (int y = 400; y < 460; ++y)
        for (int x = 100; x < 400; ++x) ink += qGray(page.pixel(paint.topLeft() + QPoint(x, y))) < 100;
    EXPECT_GT(ink, 200) << "the heading's glyphs";
}

TEST_F(Printing, ACancelledDialogGivesNoDeviceContextAndNoError) {
    qt::answerDialogsWith([this](QDialog&) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    const int before = gdi::liveObjectCount();
    PRINTDLG pd = printDlg();
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(pd.hDC, 0);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    PAGESETUPDLG psd{};
    psd.lStructSize = sizeof psd;
    EXPECT_FALSE(PageSetupDlg(&psd));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(gdi::liveObjectCount(), before);
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("settings"))).isEmpty()) << "nothing was saved";
}

TEST_F(Printing, BadStructuresAreRefusedWithoutADialog) {
    answerOk([](QPrinter&) {});
    PRINTDLG pd = printDlg();
    pd.lStructSize = 4;
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
    EXPECT_FALSE(PrintDlg(nullptr));
    EXPECT_FALSE(PageSetupDlg(nullptr));
    EXPECT_EQ(dialogs, 0);
}

TEST_F(Printing, AnOutputThatCannotBeWrittenFailsTheDocumentAndLeavesNoFile) {
    const std::string pdf = path("no-such-folder/page.pdf");
    printTo(pdf);
    const int before = gdi::liveObjectCount();
    PRINTDLG pd = printDlg();
    ASSERT_TRUE(PrintDlg(&pd));
    const DOCINFO di{sizeof(DOCINFO), "x"};
    EXPECT_EQ(StartDoc(pd.hDC, &di), SP_ERROR);
    EXPECT_EQ(AbortDoc(pd.hDC), SP_ERROR) << "no job was started";
    EXPECT_TRUE(DeleteDC(pd.hDC));
    EXPECT_EQ(gdi::liveObjectCount(), before);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
}

TEST_F(Printing, AnAbortedJobLeavesNothingBehind) {
    const std::string pdf = path("aborted.pdf");
    printTo(pdf);
    PRINTDLG pd = printDlg();
    ASSERT_TRUE(PrintDlg(&pd));
    const DOCINFO di{sizeof(DOCINFO), "x"};
    ASSERT_GT(StartDoc(pd.hDC, &di), 0);
    ASSERT_GT(StartPage(pd.hDC), 0);
    ASSERT_GT(EndPage(pd.hDC), 0);
    EXPECT_GT(AbortDoc(pd.hDC), 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
    EXPECT_TRUE(DeleteDC(pd.hDC));
}

TEST_F(Printing, PageSetupAndPrinterSetupAreKeptForTheRunAndTheNextOne) {
    const std::string pdf = path("kept.pdf");
    // The page setup dialog's own fields, as a user sets them: A5, landscape, margins in millimetres.
    qt::answerDialogsWith([this](QDialog& d) {
        ++dialogs;
        auto* units = d.findChild<QComboBox*>(QStringLiteral("unitCombo"));
        auto* paper = d.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        auto* landscape = d.findChild<QRadioButton*>(QStringLiteral("landscape"));
        if (!units || !paper || !landscape) return int(QDialog::Rejected);
        units->setCurrentIndex(units->findData(QVariant::fromValue(QPageLayout::Millimeter)));
        paper->setCurrentIndex(paper->findText(QStringLiteral("A5")));
        landscape->click();
        const std::pair<const char*, double> margins[] = {
            {"leftMargin", 12}, {"topMargin", 15}, {"rightMargin", 18}, {"bottomMargin", 21}};
        for (auto [name, mm] : margins)
            if (auto* box = d.findChild<QDoubleSpinBox*>(QString::fromLatin1(name))) box->setValue(mm);
        return int(QDialog::Accepted);
    });
    PAGESETUPDLG psd{};
    psd.lStructSize = sizeof psd;
    ASSERT_TRUE(PageSetupDlg(&psd));
    EXPECT_TRUE(psd.Flags & PSD_INHUNDREDTHSOFMILLIMETERS);
    EXPECT_EQ(psd.ptPaperSize.x, 21000) << "A5 across, landscape";
    EXPECT_EQ(psd.ptPaperSize.y, 14800);
    EXPECT_EQ(psd.rtMargin.left, 1200);
    EXPECT_EQ(psd.rtMargin.top, 1500);
    EXPECT_EQ(psd.rtMargin.right, 1800);
    EXPECT_EQ(psd.rtMargin.bottom, 2100);

    answerOk([pdf](QPrinter& p) { p.setOutputFileName(QString::fromStdString(pdf)); });
    PRINTDLG setup = printDlg(PD_PRINTSETUP);
    ASSERT_TRUE(PrintDlg(&setup));
    EXPECT_EQ(setup.hDC, 0) << "printer setup makes no device context";

    // The next run: what the settings hold, and the next print dialog starts from it.
    qt::forgetPrinterChoice();
    const qt::PrinterChoice& c = qt::printerChoice();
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
    answerOk([&shown](QPrinter& p) { shown = p.outputFileName(); });
    PRINTDLG pd = printDlg();
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(shown.toStdString(), pdf) << "the dialog opens on the kept choice";
    // A5 across less the margins, 180 by 112 mm at 300 dpi, give or take Qt's rounding
    EXPECT_NEAR(GetDeviceCaps(pd.hDC, HORZRES), 2126, 3);
    EXPECT_NEAR(GetDeviceCaps(pd.hDC, VERTRES), 1323, 3);
    DeleteDC(pd.hDC);
}

TEST_F(Printing, APictureFileHoldsTheBitmapsPixelsAndAFailedWriteKeepsTheOldFile) {
    gdi::Surface s;
    s.resize(7, 5);
    for (std::size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = 0xFF000000u | static_cast<gdi::Pixel>(i * 0x0A1B2Cu);
    HBITMAP bm = gdi::createBitmap(s);
    const std::string png = path("map.png");
    ASSERT_TRUE(SaveBitmapFile(bm, png.c_str()));
    const QImage img(QString::fromStdString(png));
    ASSERT_EQ(img.width(), 7);
    ASSERT_EQ(img.height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) ASSERT_EQ(img.pixel(x, y), s.at(x, y)) << x << "," << y;

    EXPECT_FALSE(SaveBitmapFile(bm, path("no-such-folder/map.png").c_str()));
    EXPECT_FALSE(SaveBitmapFile(bm, dir.path().toStdString().c_str())) << "a folder's name";
    EXPECT_FALSE(SaveBitmapFile(0, png.c_str()));
    EXPECT_FALSE(SaveBitmapFile(bm, ""));
    EXPECT_FALSE(SaveBitmapFile(bm, nullptr));
    if (geteuid() != 0) {  // the superuser writes into read-only folders
        gdi::Surface other;
        other.resize(2, 2, 0xFF123456u);
        HBITMAP bm2 = gdi::createBitmap(other);
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        EXPECT_FALSE(SaveBitmapFile(bm2, png.c_str())) << "a read-only folder";
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        DeleteObject(bm2);
    }
    EXPECT_EQ(QImage(QString::fromStdString(png)).width(), 7) << "the old picture is whole";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file is left";
    DeleteObject(bm);
}

}  // namespace
