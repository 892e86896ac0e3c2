// An A4 page printed at 300 dpi to a PDF file by the program's own job (StartDoc to EndDoc on
// the printer device context: the map drawn, enlarged, headed, and the page handed to Qt),
// beside the floor: Qt writing the same finished page image alone to a PDF page.
// Run: build-test/bench/bench_print (the ratio is the job's time over the floor's, each pair
// measured back to back in one iteration).
#include "bench/map_window.h"
#include "map/paint.h"
#include "map/picture.h"
#include "track/track.h"

#include "platform/gdi/printer.h"
#include "platform/qt/app.h"
#include "platform/qt/print.h"
#include "platform/user/queue.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

const QPageLayout kA4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                      QPageLayout::Millimeter);

// 99 records and the storm name.
void FillTrack() {
    for (int i = 0; i < TRACK_RECORD_ROWS; ++i) {
        char szRow[TRACK_ROW_CHARS];
        std::snprintf(szRow, sizeof szRow, "199306%02d 07:00 %d.%02d %d.%02d", 1 + i % 28, 62 + i % 37, i, 15 + i % 24,
                      i);
        StoreRecord(i, szRow);
    }
    StoreStormName("Andrew");
}

// The program's window at the base map's own size, the base map loaded, 99 records.
HWND OpenMapWindow() {
    FillTrack();
    return zelk::bench::OpenMapWindow(MAP_WIDTH, MAP_HEIGHT, 20);
}

// A printer as the print dialog leaves it for A4 at 300 dpi to this PDF file.
std::unique_ptr<QPrinter> A4Printer(const QString& pdf) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    printer->setPageLayout(kA4);
    printer->setResolution(zelk::qt::kPrintDpi);
    return printer;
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
    bool page(const zelk::gdi::Surface& s, const std::vector<zelk::gdi::PageText>&) override {
        out_ = QImage(reinterpret_cast<const uchar*>(s.pixels.data()), s.width, s.height, s.width * 4,
                      QImage::Format_RGB32)
                   .copy();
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
    std::unique_ptr<QPrinter> printer = A4Printer(pdf);
    QPainter p;
    if (!p.begin(printer.get())) return false;
    p.setRenderHint(QPainter::LosslessImageRendering);
    p.drawImage(QPoint(0, 0), page);
    return p.end();
}

void PrintA4BesideTheFloor(benchmark::State& state) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    const QString floorPdf = dir.filePath(QStringLiteral("floor.pdf"));
    const HWND hwnd = OpenMapWindow();

    HDC probe = zelk::qt::printerDC(A4Printer(pdf));
    const zelk::gdi::PageFormat f{GetDeviceCaps(probe, HORZRES), GetDeviceCaps(probe, VERTRES),
                                  GetDeviceCaps(probe, LOGPIXELSX), GetDeviceCaps(probe, LOGPIXELSY)};
    DeleteDC(probe);
    QImage page;
    PrintJob(zelk::gdi::createPrinterDC(std::make_unique<Capture>(f, page)), hwnd);

    double job = 0, floor = 0;
    bool jobFirst = true;  // the order alternates, so neither side always follows the other
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            const bool runJob = (side == 0) == jobFirst;
            const auto t0 = Clock::now();
            const bool ok = runJob ? PrintJob(zelk::qt::printerDC(A4Printer(pdf)), hwnd) : FloorJob(page, floorPdf);
            const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            if (!ok) state.SkipWithError(runJob ? "the job failed" : "the floor failed");
            (runJob ? job : floor) += seconds;
        }
        jobFirst = !jobFirst;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["job_ms"] = 1000.0 * job / n;
    state.counters["floor_ms"] = 1000.0 * floor / n;
    state.counters["ratio"] = floor > 0 ? job / floor : 0;
    state.SetLabel(std::to_string(f.width) + "x" + std::to_string(f.height) + " px");
    DestroyWindow(hwnd);
}

BENCHMARK(PrintA4BesideTheFloor)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    zelk::qt::start();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    zelk::qt::stop();
    return 0;
}
