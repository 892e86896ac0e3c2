// What PrintDlg and PageSetupDlg show (print_loader.cpp), on QPrintDialog and QPageSetupDialog,
// and the printer device that takes the layer's finished pages to a QPrinter, or to a PDF file
// written whole. The program loads it as a module; tests link it in.
#include "platform/qt/print.h"
#include "platform/qt/text.h"

#include "platform/gdi/printer.h"
#include "platform/kernel/files.h"
#include "platform/qt/app_internal.h"
#include "platform/qt/commdlg.h"
#include "platform/qt/convert.h"
#include "platform/qt/modal.h"
#include "platform/qt/settings.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QFontMetrics>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSettings>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <sys/stat.h>

namespace zelk::qt {

std::optional<PrinterChoice> g_printerChoice;

namespace {

// A paper size a PDF page can have: 3 to 14400 points a side. Outside it a size from the settings
// is damaged, and Qt would put Letter in its place unseen.
bool soundPaper(QSizeF mm) {
    const QSizeF pt = QPageSize(mm, QPageSize::Millimeter).size(QPageSize::Point);
    return mm.width() > 0 && mm.height() > 0 && pt.width() >= 3 && pt.height() >= 3 && pt.width() <= 14400 &&
           pt.height() <= 14400;
}

PrinterChoice loadChoice(HWND owner) {
    QPrinter defaults(QPrinter::HighResolution);
    PrinterChoice c = choiceOf(defaults);
    const std::unique_ptr<QSettings> kept = openSettings(owner);
    if (!kept) return c;
    QSettings& s = *kept;
    s.beginGroup(QStringLiteral("printing"));
    // A printer that has gone since leaves the default in its place.
    const QString printer = s.value(QStringLiteral("printer")).toString();
    if (s.contains(QStringLiteral("printer")) && (printer.isEmpty() || !QPrinterInfo::printerInfo(printer).isNull()))
        c.printer = printer;
    c.output = s.value(QStringLiteral("output"), c.output).toString();
    const QSizeF paper(s.value(QStringLiteral("paperWidth"), 0.0).toDouble(),
                       s.value(QStringLiteral("paperHeight"), 0.0).toDouble());
    if (soundPaper(paper)) c.layout.setPageSize(QPageSize(paper, QPageSize::Millimeter));
    const QString orientation = s.value(QStringLiteral("orientation")).toString();
    if (orientation == QStringLiteral("landscape")) c.layout.setOrientation(QPageLayout::Landscape);
    if (orientation == QStringLiteral("portrait")) c.layout.setOrientation(QPageLayout::Portrait);
    c.orientationChosen = s.value(QStringLiteral("orientationChosen")).toString() == QStringLiteral("1");
    const QStringList m = s.value(QStringLiteral("margins")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (m.size() == 4) {
        c.layout.setUnits(QPageLayout::Millimeter);
        c.layout.setMinimumMargins(QMarginsF());
        c.layout.setMargins(QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble()));
    }
    return c;
}

// A file made with _lcreat, for Qt's PDF writer: the PDF replaces the named file whole when it
// is finished, and a write that fails (a full disk) fails the document instead of passing unseen.
class WholeFile final : public QIODevice {
public:
    explicit WholeFile(HFILE hFile) : hFile_(hFile) { open(QIODevice::WriteOnly); }
    ~WholeFile() override { drop(); }
    // True when every byte went out and the file is in place.
    bool finish() {
        const HFILE h = std::exchange(hFile_, HFILE_ERROR);
        return h != HFILE_ERROR && _lclose(h) == 0;
    }
    void drop() {
        const HFILE h = std::exchange(hFile_, HFILE_ERROR);
        if (h == HFILE_ERROR) return;
        kernel::failWrite(h, ECANCELED);
        _lclose(h);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (hFile_ == HFILE_ERROR || size > 0x7FFFFFFF) return -1;
        return _hwrite(hFile_, data, static_cast<LONG>(size)) == size ? size : -1;
    }

private:
    HFILE hFile_;
};

class QtPrintDevice final : public gdi::PrintDevice {
public:
    explicit QtPrintDevice(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}
    ~QtPrintDevice() override {
        if (painter_.isActive()) abort();
    }

    gdi::PageFormat format() const override {
        return {printer_->width(), printer_->height(), printer_->logicalDpiX(), printer_->logicalDpiY()};
    }
    bool begin(std::string_view name) override {
        printer_->setDocName(toQString(name));
        pages_ = 0;
        QPagedPaintDevice* to = device(name);
        if (!to || !painter_.begin(to)) {
            file_.reset();
            return false;
        }
        // The page is the layer's pixels exactly: no JPEG, no smoothing.
        painter_.setRenderHint(QPainter::LosslessImageRendering);
        return true;
    }
    bool page(const gdi::Surface& page, const std::vector<gdi::PageText>& texts) override {
        if (!painter_.isActive() || (pages_ > 0 && !paged_->newPage())) return false;
        const QImage image(reinterpret_cast<const uchar*>(page.pixels.data()), page.width, page.height,
                           static_cast<qsizetype>(page.width) * 4, QImage::Format_RGB32);
        painter_.drawImage(QPoint(0, 0), image);
        // the text as the device's own, in the font the layer measured it in
        painter_.setPen(Qt::black);
        for (const gdi::PageText& t : texts) {
            const QFont font = deviceFont(t.pixelHeight);
            painter_.setFont(font);
            painter_.drawText(t.x, t.y + QFontMetrics(font).ascent(), toQString(t.text));
        }
        ++pages_;
        return true;
    }
    bool end() override {
        const bool painted = painter_.isActive() && painter_.end();
        if (!file_) return painted && printer_->printerState() != QPrinter::Error;
        const bool written = file_->finish();
        pdf_.reset();
        file_.reset();
        return painted && written;
    }
    void abort() override {
        printer_->abort();
        if (painter_.isActive()) painter_.end();
        pdf_.reset();
        file_.reset();  // the old file of that name stays as it was
    }

private:
    // A PDF file is written by Qt's PDF writer through a whole-file write; a printer prints.
    QPagedPaintDevice* device(std::string_view name) {
        paged_ = printer_.get();
        if (printer_->outputFormat() != QPrinter::PdfFormat) return paged_;
        const HFILE h = _lcreat(fromQString(printer_->outputFileName()).c_str(), 0);
        if (h == HFILE_ERROR) return nullptr;
        file_ = std::make_unique<WholeFile>(h);
        pdf_ = std::make_unique<QPdfWriter>(file_.get());
        pdf_->setPageLayout(printer_->pageLayout());
        pdf_->setResolution(printer_->resolution());
        pdf_->setTitle(toQString(name));
        pdf_->setCreator(programName());
        paged_ = pdf_.get();
        return paged_;
    }

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<WholeFile> file_;
    std::unique_ptr<QPdfWriter> pdf_;
    QPagedPaintDevice* paged_ = nullptr;
    QPainter painter_;
    int pages_ = 0;
};

std::unique_ptr<QPrinter> choicePrinter(HWND owner) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    applyChoice(printerChoice(owner), *printer);
    return printer;
}

// The names of the chosen printer in a DEVNAMES block: the output is the PDF file's name.
HGLOBAL devNames(const QPrinter& printer) {
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    const std::string names[] = {toFile ? "PDF" : "CUPS",
                                 toFile ? "Print to File (PDF)" : fromQString(printer.printerName()),
                                 toFile ? fromQString(printer.outputFileName()) : std::string()};
    std::size_t size = sizeof(DEVNAMES);
    for (const std::string& n : names) size += n.size() + 1;
    if (size > 0xFFFF) return 0;
    const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
    auto* block = static_cast<char*>(GlobalLock(h));
    if (!block) return 0;
    WORD* offsets[] = {&reinterpret_cast<DEVNAMES*>(block)->wDriverOffset,
                       &reinterpret_cast<DEVNAMES*>(block)->wDeviceOffset,
                       &reinterpret_cast<DEVNAMES*>(block)->wOutputOffset};
    std::size_t at = sizeof(DEVNAMES);
    for (int i = 0; i < 3; ++i) {
        *offsets[i] = static_cast<WORD>(at);
        std::memcpy(block + at, names[i].c_str(), names[i].size() + 1);
        at += names[i].size() + 1;
    }
    GlobalUnlock(h);
    return h;
}

BOOL fail(DWORD error) {
    setCommDlgError(error);
    return FALSE;
}

// Refuses an output file that exists and is not a regular file before Qt opens it to try it:
// opening a FIFO waits for a reader for ever. The dialog stays open for another name.
class PrintDialog final : public QPrintDialog {
public:
    PrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent) {
        // Qt tries the file in its answer to the button box; this check comes in its place, first.
        auto* box = findChild<QDialogButtonBox*>();
        if (box && QObject::disconnect(box, SIGNAL(accepted()), this, SLOT(_q_checkFields())))
            connect(box, &QDialogButtonBox::accepted, this, &PrintDialog::checkOutput);
    }

private:
    void checkOutput() {
        auto* file = findChild<QLineEdit*>(QStringLiteral("filename"));
        struct stat st {};
        const QString name = file && file->isEnabled() ? file->text() : QString();
        if (!name.isEmpty() && ::stat(QFile::encodeName(name).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
            QMessageBox box(QMessageBox::Warning, windowTitle(), QStringLiteral("%1 is not a regular file.").arg(name),
                            QMessageBox::Ok, this);
            box.setTextFormat(Qt::PlainText);
            box.exec();
            return;
        }
        QMetaObject::invokeMethod(this, "_q_checkFields");
    }
};

// The setup dialog chooses and keeps; its button says so rather than "Print".
void asSetupDialog(QPrintDialog& dialog) {
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile);
    if (auto* box = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
}

// Qt's page setup dialog hands its choices to the printer only on leaving exec(), so once the
// user has said OK it runs once more, unseen, and is accepted at once.
void takeChoices(QPageSetupDialog& dialog) {
    dialog.setAttribute(Qt::WA_DontShowOnScreen);
    QMetaObject::invokeMethod(&dialog, &QDialog::accept, Qt::QueuedConnection);
    dialog.exec();
}

}  // namespace

PrinterChoice& printerChoice(HWND owner) {
    if (!g_printerChoice) g_printerChoice = loadChoice(owner);
    return *g_printerChoice;
}

void savePrinterChoice(HWND owner) {
    const PrinterChoice& c = printerChoice(owner);
    const std::unique_ptr<QSettings> kept = openSettings(owner);
    if (!kept) return;
    QSettings& s = *kept;
    s.beginGroup(QStringLiteral("printing"));
    s.setValue(QStringLiteral("printer"), c.printer);
    s.setValue(QStringLiteral("output"), c.output);
    const QSizeF paper = c.layout.pageSize().size(QPageSize::Millimeter);
    s.setValue(QStringLiteral("paperWidth"), paper.width());
    s.setValue(QStringLiteral("paperHeight"), paper.height());
    s.setValue(QStringLiteral("orientation"), c.layout.orientation() == QPageLayout::Landscape
                                                  ? QStringLiteral("landscape")
                                                  : QStringLiteral("portrait"));
    s.setValue(QStringLiteral("orientationChosen"), c.orientationChosen ? QStringLiteral("1") : QStringLiteral("0"));
    const QMarginsF m = c.layout.margins(QPageLayout::Millimeter);
    s.setValue(QStringLiteral("margins"),
               QStringLiteral("%1 %2 %3 %4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom()));
    s.endGroup();
    keepSettings(s, owner);
}

HDC printerDC(std::unique_ptr<QPrinter> printer) {
    // Paper too large for a page surface at the full resolution is drawn at the highest that fits.
    int dpi = kPrintDpi;
    const QPageLayout layout = printer->pageLayout();
    while (dpi > 1 && !gdi::pageFits(layout.paintRectPixels(dpi).width(), layout.paintRectPixels(dpi).height())) --dpi;
    printer->setResolution(dpi);
    return gdi::createPrinterDC(std::make_unique<QtPrintDevice>(std::move(printer)));
}

void applyChoice(const PrinterChoice& c, QPrinter& printer) {
    if (c.printer.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(c.printer);
    }
    printer.setOutputFileName(c.printer.isEmpty() ? c.output : QString());
    printer.setPageLayout(c.layout);
    printer.setResolution(kPrintDpi);
}

PrinterChoice choiceOf(const QPrinter& printer) {
    PrinterChoice c;
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty();
    c.printer = toFile ? QString() : printer.printerName();
    c.output = toFile ? printer.outputFileName() : QString();
    c.layout = printer.pageLayout();
    return c;
}

namespace {

BOOL printDialog(PRINTDLG* lppd) {
    setCommDlgError(0);
    if (!lppd || lppd->lStructSize != sizeof(PRINTDLG)) return fail(CDERR_INITIALIZATION);
    lppd->hDevNames = 0;
    guardQtSettings();  // its Browse button opens Qt's file dialog
    std::unique_ptr<QPrinter> printer = choicePrinter(lppd->hwndOwner);
    const bool orientationChosen = printerChoice(lppd->hwndOwner).orientationChosen;
    // the program's proposal, unless Page setup chose the orientation
    if (const auto* dm = lppd->hDevMode ? static_cast<const DEVMODE*>(GlobalLock(lppd->hDevMode)) : nullptr) {
        if ((dm->dmFields & DM_ORIENTATION) && !orientationChosen &&
            (dm->dmOrientation == DMORIENT_PORTRAIT || dm->dmOrientation == DMORIENT_LANDSCAPE))
            printer->setPageOrientation(dm->dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                               : QPageLayout::Portrait);
        GlobalUnlock(lppd->hDevMode);
    }
    OwnedDialog<PrintDialog> dialog(printer.get(), ownerWidget(lppd->hwndOwner));
    if (lppd->Flags & PD_PRINTSETUP) {
        asSetupDialog(*dialog);
    } else {
        QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile;
        if (!(lppd->Flags & PD_NOSELECTION)) options |= QAbstractPrintDialog::PrintSelection;
        if (!(lppd->Flags & PD_NOPAGENUMS)) options |= QAbstractPrintDialog::PrintPageRange;
        dialog->setOptions(options);
        if (lppd->nMaxPage >= lppd->nMinPage && lppd->nMaxPage > 0) dialog->setMinMax(lppd->nMinPage, lppd->nMaxPage);
    }
    // Accepted only while the dialog still lives.
    if (runModalDialog(*dialog, lppd->hwndOwner) != QDialog::Accepted) return FALSE;
    printerChoice() = choiceOf(*printer);
    printerChoice().orientationChosen = orientationChosen;
    savePrinterChoice(lppd->hwndOwner);
    lppd->nCopies = static_cast<WORD>(printer->copyCount());
    lppd->hDevNames = devNames(*printer);
    lppd->hDC = 0;
    if (!(lppd->Flags & PD_RETURNDC)) return TRUE;
    lppd->hDC = printerDC(std::move(printer));
    if (lppd->hDC) return TRUE;
    lppd->hDevNames = GlobalFree(lppd->hDevNames);
    return fail(PDERR_CREATEICFAILURE);
}

BOOL pageSetupDialog(PAGESETUPDLG* lppsd) {
    setCommDlgError(0);
    if (!lppsd || lppsd->lStructSize != sizeof(PAGESETUPDLG)) return fail(CDERR_INITIALIZATION);
    std::unique_ptr<QPrinter> printer = choicePrinter(lppsd->hwndOwner);
    OwnedDialog<QPageSetupDialog> dialog(printer.get(), ownerWidget(lppsd->hwndOwner));
    if (runModalDialog(*dialog, lppsd->hwndOwner) != QDialog::Accepted) return FALSE;
    takeChoices(*dialog);
    printerChoice().layout = printer->pageLayout();
    printerChoice().orientationChosen = true;
    savePrinterChoice(lppsd->hwndOwner);
    const QPageLayout& layout = printerChoice().layout;
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    auto hundredths = [](double mm) { return static_cast<LONG>(mm * 100.0 + 0.5); };
    lppsd->ptPaperSize = {hundredths(paper.width()), hundredths(paper.height())};
    lppsd->rtMargin = {hundredths(m.left()), hundredths(m.top()), hundredths(m.right()), hundredths(m.bottom())};
    lppsd->Flags |= PSD_INHUNDREDTHSOFMILLIMETERS;
    return TRUE;
}

}  // namespace

}  // namespace zelk::qt

extern "C" const zelk::qt::PrintModule zelkPrintModule = {ZELK_VERSION, &zelk::qt::printDialog,
                                                           &zelk::qt::pageSetupDialog};
