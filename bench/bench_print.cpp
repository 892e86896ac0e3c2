// An A4 page printed at 300 dpi to a PDF file by the program's own job (StartDoc to EndDoc on
// the printer device context: the map drawn, enlarged, headed, and the page handed to Qt),
// beside the floor: Qt writing the same finished page image alone to a PDF page.
// Run: build-test/bench/bench_print (the ratio is the job's time over the floor's, each pair
// measured back to back in one iteration).
#include "map/paint.h"
#include "map/print.h"
#include "track/track.h"

#include "platform/gdi/printer.h"
#include "platform/qt/app.h"
#include "platform/qt/modal_testing.h"
#include "platform/qt/print_qt.h"
#include "platform/user/queue.h"

#include <benchmark/benchmark.h>

#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

const QPageLayout kA4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                      QPageLayout::Millimeter);

LONG PaintProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    if (wMsg == WM_PAINT) return PaintMap(hWnd);
    return DefWindowProc(hWnd, wMsg, wParam, lParam);
}

// 99 records and the storm name.
void FillTrack() {
    for (int i = 0; i < TRACK_RECORD_ROWS; ++i) {
        char szRow[TRACK_ROW_CHARS];
        std::snprintf(szRow, sizeof szRow, "199306%02d 07:00 %d.%02d %d.%02d", 1 + i % 28, 62 + i % 37, i,
                      15 + i % 24, i);
        StoreRecord(i, szRow);
    }
    StoreStormName("Andrew");
}

// The program's window at the base map's own size, the base map loaded, 99 records.
HWND OpenMapWindow() {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = PaintProc;
    wc.hInstance = 1;
    wc.hbrBackground = (HBRUSH)12;
    wc.lpszClassName = "BENCHPRINT";
    RegisterClass(&wc);
    hBmZelkMap = LoadBitmap(1, "BM_ZELK_MAP");
    hDcMemory = CreateCompatibleDC(0);
    FillTrack();
    HWND hwnd = CreateWindow("BENCHPRINT", "", WS_OVERLAPPEDWINDOW, 0, 0, 565, 375, 0, 0, 1, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    MSG msg;
    for (int i = 0; i < 20; ++i)
        while (zelk::user::takeMessage(msg)) DispatchMessage(&msg);
    return hwnd;
}

// The print dialog answered with A4 at 300 dpi to this PDF file.
HDC PrinterTo(const QString& pdf) {
    zelk::qt::answerDialogsWith([pdf](QDialog& d) {
        auto* pd = qobject_cast<QPrintDialog*>(&d);
        if (!pd) return int(QDialog::Rejected);
        pd->printer()->setOutputFormat(QPrinter::PdfFormat);
        pd->printer()->setOutputFileName(pdf);
        pd->printer()->setPageLayout(kA4);
        return int(QDialog::Accepted);
    });
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
    return PrintDlg(&pd) ? pd.hDC : 0;
}

// The program's job on the device context, as File > Print runs it.
bool PrintJob(HDC hDc, HWND hwnd) {
    DOCINFO di{sizeof(DOCINFO), "ZELKMAP"};
    bool ok = StartDoc(hDc, &di) > 0 && StartPage(hDc) > 0 && DrawPrintedPage(hDc, hwnd) && EndPage(hDc) > 0 &&
              EndDoc(hDc) > 0;
    DeleteDC(hDc);
    return ok;
}

// Keeps the finished page the job hands to its device.
class Capture final : public zelk::gdi::PrintDevice {
public:
    explicit Capture(zelk::gdi::PageFormat f, QImage& out) : f_(f), out_(out) {}
    zelk::gdi::PageFormat format() const override { return f_; }
    bool begin(std::string_view) override { return true; }
    bool page(const zelk::gdi::Surface& s) override {
        out_ = QImage(reinterpret_cast<const uchar*>(s.pixels.data()), s.width, s.height, s.width * 4,
                      QImage::Format_RGB32).copy();
        return true;
    }
    bool end() override { return true; }
    void abort() override {}

private:
    zelk::gdi::PageFormat f_;
    QImage& out_;
};

// The floor: a printer made as the job's is, and the finished image drawn on its one page.
bool FloorJob(const QImage& page, const QString& pdf) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageLayout(kA4);
    printer.setResolution(zelk::qt::kPrintDpi);
    QPainter p;
    if (!p.begin(&printer)) return false;
    p.setRenderHint(QPainter::LosslessImageRendering);
    p.drawImage(QPoint(0, 0), page);
    return p.end();
}

void PrintA4BesideTheFloor(benchmark::State& state) {
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    const QString floorPdf = dir.filePath(QStringLiteral("floor.pdf"));
    const HWND hwnd = OpenMapWindow();

    HDC probe = PrinterTo(pdf);
    const zelk::gdi::PageFormat f{GetDeviceCaps(probe, HORZRES), GetDeviceCaps(probe, VERTRES),
                                  GetDeviceCaps(probe, LOGPIXELSX), GetDeviceCaps(probe, LOGPIXELSY)};
    DeleteDC(probe);
    QImage page;
    PrintJob(zelk::gdi::createPrinterDC(std::make_unique<Capture>(f, page)), hwnd);

    double job = 0, floor = 0;
    for (auto _ : state) {
        HDC hDc = PrinterTo(pdf);  // the dialog is the user's time, not the job's
        const auto t0 = Clock::now();
        if (!PrintJob(hDc, hwnd)) state.SkipWithError("the job failed");
        const auto t1 = Clock::now();
        if (!FloorJob(page, floorPdf)) state.SkipWithError("the floor failed");
        const auto t2 = Clock::now();
        job += std::chrono::duration<double>(t1 - t0).count();
        floor += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["job_ms"] = 1000.0 * job / n;
    state.counters["floor_ms"] = 1000.0 * floor / n;
    state.counters["ratio"] = floor > 0 ? job / floor : 0;
    state.SetLabel(std::to_string(f.width) + "x" + std::to_string(f.height) + " px");
    zelk::qt::answerDialogsWith({});
    DestroyWindow(hwnd);
    DeleteDC(hDcMemory);
    DeleteObject(hBmZelkMap);
}

BENCHMARK(PrintA4BesideTheFloor)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    zelk::qt::start("ZELKMAP");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    zelk::qt::stop();
    return 0;
}
