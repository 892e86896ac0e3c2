// Printer device contexts: the job's order, what reaches the device, failures, and the page
// surface that exists only inside a page; text through the back end's renderer.
#include "platform/gdi/objects_testing.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/state.h"
#include "tests/platform/gdi/pixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zelk::gdi;
using zelk::test::pixelsAre;

namespace {

// A fake back end stands in for the printer and logs what it is asked to do, so the tests can
// compare the calls made on a device context with what came out at the other end. A job runs
// StartDoc, then StartPage and EndPage around each page, then EndDoc or AbortDoc. The device
// context owns the device, so the log lives outside it and must outlast it. Text goes through one
// renderer shared by all device contexts; tests that set it clear it again at the end, because it
// points to a local.
constexpr Pixel kWhite = 0xFFFFFFFFu;
constexpr Pixel kBlack = 0xFF000000u;

// What the device was asked to do, kept after it is gone.
struct DeviceLog {
    std::vector<std::string> calls;
    // Copies, because the page surface is gone once EndPage returns.
    std::vector<Surface> pages;
    std::vector<std::vector<PageText>> texts;
    bool destroyed = false;
};

// Holds the log by reference, so the log must be declared before the device context that owns this
// device. The fail flags are read at each call, which lets a test change them in the middle of a
// job.
class FakeDevice final : public PrintDevice {
public:
    FakeDevice(DeviceLog& log, PageFormat format) : log_(log), format_(format) {}
    ~FakeDevice() override { log_.destroyed = true; }
    PageFormat format() const override { return format_; }
    bool begin(std::string_view name) override { return note("begin " + std::string(name), failBegin); }
    bool page(const Surface& page, const std::vector<PageText>& texts) override {
        log_.pages.push_back(page);
        log_.texts.push_back(texts);
        return note("page", failPage);
    }
    bool end() override { return note("end", failEnd); }
    void abort() override { log_.calls.push_back("abort"); }

    bool failBegin = false, failPage = false, failEnd = false;

private:
    // Logs the call before giving the result, so a call that fails still appears in the log.
    bool note(std::string call, bool fail) {
        log_.calls.push_back(std::move(call));
        return !fail;
    }
    DeviceLog& log_;
    PageFormat format_;
};

// Owns a printer device context for one test. The device pointer is borrowed and is good only
// while hdc lives. The destructor's DeleteDC may still log an abort, which works because members
// are destroyed after the destructor's body.
struct Printer {
    DeviceLog log;
    FakeDevice* device = nullptr;
    HDC hdc = 0;

    explicit Printer(PageFormat f = {8, 6, 300, 600}) {
        auto d = std::make_unique<FakeDevice>(log, f);
        // Taken before the move, which leaves d empty.
        device = d.get();
        hdc = createPrinterDC(std::move(d));
    }
    ~Printer() { DeleteDC(hdc); }
};

const DOCINFO kDoc{sizeof(DOCINFO), "ZELKMAP"};

TEST(Printer, APageDrawnWithTheScreensCallsReachesTheDeviceWhole) {
    const int before = liveObjectCount();
    {
        Printer p;
        ASSERT_NE(p.hdc, 0);
        EXPECT_EQ(GetDeviceCaps(p.hdc, HORZRES), 8);
        EXPECT_EQ(GetDeviceCaps(p.hdc, VERTRES), 6);
        EXPECT_EQ(GetDeviceCaps(p.hdc, LOGPIXELSX), 300);
        EXPECT_EQ(GetDeviceCaps(p.hdc, LOGPIXELSY), 600);
        // Unknown indexes answer 0 rather than an error value.
        EXPECT_EQ(GetDeviceCaps(p.hdc, 2), 0) << "an index it does not know";
        EXPECT_GT(StartDoc(p.hdc, &kDoc), 0);
        EXPECT_EQ(surfaceOf(p.hdc), nullptr) << "no page surface between pages";
        for (int page = 0; page < 2; ++page) {
            ASSERT_GT(StartPage(p.hdc), 0);
            ASSERT_NE(surfaceOf(p.hdc), nullptr);
            HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
            HGDIOBJ old = SelectObject(p.hdc, pen);
            MoveTo(p.hdc, 1, 2 + page);
            // From x 1 to 9 on a page 8 wide, columns 1 to 7 are drawn. The row is 2 on the first
            // page and 3 on the second, so a page that kept the earlier one's pixels would show
            // two lines.
            LineTo(p.hdc, 9, 2 + page);  // runs off the page's right edge
            // The pen must be out of the device context before DeleteObject will take it.
            SelectObject(p.hdc, old);
            DeleteObject(pen);
            EXPECT_GT(EndPage(p.hdc), 0);
            EXPECT_EQ(surfaceOf(p.hdc), nullptr);
        }
        EXPECT_GT(EndDoc(p.hdc), 0);
        EXPECT_EQ(p.log.calls, (std::vector<std::string>{"begin ZELKMAP", "page", "page", "end"}));
        ASSERT_EQ(p.log.pages.size(), 2u);
        // ........ / ........ / .####### / ........ ... on white paper, the second a row lower
        for (int page = 0; page < 2; ++page)
            EXPECT_TRUE(
                pixelsAre(p.log.pages[page], kBlack, kWhite, [page](int x, int y) { return y == 2 + page && x >= 1; }));
    }
    // The inner block has ended by now, so the Printer and its device context are gone before the
    // count is compared.
    EXPECT_EQ(liveObjectCount(), before);
}

TEST(Printer, CallsOutOfOrderFailAndChangeNothing) {
    Printer p;
    EXPECT_EQ(StartPage(p.hdc), SP_ERROR) << "a page before the document";
    EXPECT_EQ(EndPage(p.hdc), SP_ERROR);
    EXPECT_EQ(EndDoc(p.hdc), SP_ERROR);
    EXPECT_EQ(AbortDoc(p.hdc), SP_ERROR) << "no job to abort";
    ASSERT_GT(StartDoc(p.hdc, &kDoc), 0);
    EXPECT_EQ(StartDoc(p.hdc, &kDoc), SP_ERROR) << "one document at a time";
    EXPECT_EQ(EndPage(p.hdc), SP_ERROR) << "no page started";
    ASSERT_GT(StartPage(p.hdc), 0);
    EXPECT_EQ(StartPage(p.hdc), SP_ERROR) << "a page inside a page";
    EXPECT_EQ(EndDoc(p.hdc), SP_ERROR) << "the page is not ended";
    // The refused calls were stopped before the device, which has seen only the opening of the
    // job.
    EXPECT_EQ(p.log.calls, (std::vector<std::string>{"begin ZELKMAP"}));
    // The page and document opened above are still usable after the refusals.
    EXPECT_GT(EndPage(p.hdc), 0);
    EXPECT_GT(EndDoc(p.hdc), 0);
    // No handle, a handle never given out, and a live device context that is not a printer.
    const HDC notPrinters[] = {0, 0xFFFF, CreateCompatibleDC(0)};
    for (HDC h : notPrinters) {
        EXPECT_EQ(StartDoc(h, &kDoc), SP_ERROR) << h;
        EXPECT_EQ(StartPage(h), SP_ERROR) << h;
        EXPECT_EQ(AbortDoc(h), SP_ERROR) << h;
    }
    DeleteDC(notPrinters[2]);
}

TEST(Printer, AFailingDeviceIsSaidAndAbortDocEndsTheJob) {
    {
        Printer p;
        p.device->failBegin = true;
        EXPECT_EQ(StartDoc(p.hdc, &kDoc), SP_ERROR);
        EXPECT_EQ(StartPage(p.hdc), SP_ERROR) << "no document was opened";
        p.device->failBegin = false;
        // The failed StartDoc left no job open, so no AbortDoc is needed first. Without a DOCINFO
        // the name is empty, which logs as "begin " with its trailing space.
        EXPECT_GT(StartDoc(p.hdc, nullptr), 0) << "the printer may be tried again";
        EXPECT_EQ(p.log.calls.back(), "begin ");
    }
    {
        Printer p;
        p.device->failPage = true;
        ASSERT_GT(StartDoc(p.hdc, &kDoc), 0);
        ASSERT_GT(StartPage(p.hdc), 0);
        // A failed page ends the page but not the job, so AbortDoc below still has something to
        // end.
        EXPECT_EQ(EndPage(p.hdc), SP_ERROR);
        EXPECT_EQ(surfaceOf(p.hdc), nullptr) << "the page is gone all the same";
        EXPECT_GT(AbortDoc(p.hdc), 0);
        EXPECT_EQ(p.log.calls.back(), "abort");
        EXPECT_EQ(EndDoc(p.hdc), SP_ERROR) << "the job has ended";
        EXPECT_GT(StartDoc(p.hdc, &kDoc), 0) << "a new job may start";
    }
    {
        Printer p;
        p.device->failEnd = true;
        ASSERT_GT(StartDoc(p.hdc, &kDoc), 0);
        // Unlike a failed page, a failed end closes the job, and the AbortDoc that follows is
        // refused.
        EXPECT_EQ(EndDoc(p.hdc), SP_ERROR);
        EXPECT_EQ(AbortDoc(p.hdc), SP_ERROR) << "the job is over, failed or not";
    }
}

TEST(Printer, DeletingTheDeviceContextDropsItsJobAndDevice) {
    const int before = liveObjectCount();
    // Kept apart from the device so it can still be read after DeleteDC destroys the device.
    DeviceLog log;
    HDC hdc = createPrinterDC(std::make_unique<FakeDevice>(log, PageFormat{4, 4, 300, 300}));
    ASSERT_GT(StartDoc(hdc, &kDoc), 0);
    ASSERT_GT(StartPage(hdc), 0);
    EXPECT_TRUE(DeleteDC(hdc));
    // Deleting the device context aborts the open job by itself, and the unfinished page is not
    // sent.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"begin ZELKMAP", "abort"}));
    EXPECT_TRUE(log.destroyed);
    EXPECT_EQ(liveObjectCount(), before);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 0) << "the handle is dead";
}

TEST(Printer, APageFormatNoSurfaceCanHoldIsRefused) {
    // In turn: no width, no height, a width one over the 16-bit maximum of 32767, sides that each
    // fit but make 400 million pixels together, and a horizontal resolution of 0.
    const PageFormat bad[] = {
        {0, 10, 300, 300}, {10, 0, 300, 300}, {32768, 10, 300, 300}, {20000, 20000, 600, 600}, {10, 10, 0, 300}};
    for (const PageFormat& f : bad) {
        DeviceLog log;
        EXPECT_EQ(createPrinterDC(std::make_unique<FakeDevice>(log, f)), 0) << f.width << "x" << f.height;
        // Ownership passes with the call, so a refused device is destroyed and not handed back.
        EXPECT_TRUE(log.destroyed);
    }
    EXPECT_EQ(createPrinterDC(nullptr), 0);
}

TEST(Printer, ScreenDeviceContextsAnswerWithTheirSurfaceAtTheScreensResolution) {
    Surface s;
    s.resize(30, 20);
    HDC hdc = createSurfaceDC(&s, RECT{0, 0, 30, 20});
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 30);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 20);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), 96);
    releaseSurfaceDC(hdc);
}

TEST(Bitmaps, ACompatibleBitmapIsBlackAtItsSizeAndBadSizesAreRefused) {
    HDC mem = CreateCompatibleDC(0);
    HBITMAP bm = CreateCompatibleBitmap(mem, 5, 3);
    ASSERT_NE(bm, 0);
    SelectObject(mem, bm);
    EXPECT_EQ(GetDeviceCaps(mem, HORZRES), 5);
    EXPECT_EQ(GetDeviceCaps(mem, VERTRES), 3);
    // The predicate picks the pixels that must have the first colour. It is false everywhere, so
    // the whole bitmap must have the second, black.
    EXPECT_TRUE(pixelsAre(*surfaceOf(mem), kWhite, kBlack, [](int, int) { return false; }));
    // Zero on either side, a negative width, and a width one past 32767.
    const int sizes[][2] = {{0, 3}, {3, 0}, {-1, 3}, {32768, 1}};
    for (auto& sz : sizes) EXPECT_EQ(CreateCompatibleBitmap(mem, sz[0], sz[1]), 0) << sz[0] << "x" << sz[1];
    EXPECT_EQ(CreateCompatibleBitmap(0xFFFF, 5, 3), 0);
    // Deleting the device context lets go of the bitmap, which could not be deleted while
    // selected.
    DeleteDC(mem);
    EXPECT_TRUE(DeleteObject(bm));
}

// Marks the cell's first column and reports the font height it was asked for.
class FakeText final : public TextRenderer {
public:
    // Two pixels for each character and three high, so "abc" measures 6 by 3.
    POINT extent(std::string_view text, int height) override {
        lastHeight = height;
        return {static_cast<int16_t>(text.size() * 2), 3};
    }
    // Tests the clip itself for each pixel, because it writes straight into the row.
    void draw(Surface& s, Box clip, int x, int y, std::string_view, int height) override {
        lastHeight = height;
        lastClip = clip;
        for (int yy = y; yy < y + 3; ++yy)
            if (x >= clip.left && x < clip.right && yy >= clip.top && yy < clip.bottom) s.row(yy)[x] = kBlack;
    }
    int lastHeight = 0;
    Box lastClip{};
};

TEST(Text, TextOutFillsItsCellWhiteAndLetsTheRendererDrawInsideTheClip) {
    Surface s;
    s.resize(8, 5, 0xFF0000FFu);
    HDC hdc = createSurfaceDC(&s, RECT{0, 0, 6, 5});
    // Needs the renderer to be unset at the start, which is why the tests that set one clear it.
    EXPECT_FALSE(TextOut(hdc, 1, 1, "abc", 3)) << "no renderer, no text";
    EXPECT_EQ(GetTextExtent(hdc, "abc", 3), 0u);
    FakeText renderer;
    setTextRenderer(&renderer);
    // The width is in the low word and the height in the high word.
    EXPECT_EQ(GetTextExtent(hdc, "abc", 3), static_cast<DWORD>(MAKELONG(6, 3)));
    // A point is 1/72 inch, so 12 * 96 / 72 = 16.
    EXPECT_EQ(renderer.lastHeight, 16) << "12 points at 96 dpi";
    // The count of 3 decides, not the string's length: the cell is 6 wide, from x 1 up to 7,
    // before the clip cuts it to 6.
    EXPECT_TRUE(TextOut(hdc, 1, 1, "abcdef", 3));
    EXPECT_EQ(renderer.lastClip.right, 6);
    // the cell x 1..6, y 1..3, cut at the clip's right edge 6; the renderer's column at x 1
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool cell = x >= 1 && x < 6 && y >= 1 && y < 4;
            const Pixel want = cell && x == 1 ? kBlack : cell ? kWhite : 0xFF0000FFu;
            EXPECT_EQ(s.at(x, y), want) << x << "," << y;
        }
    EXPECT_FALSE(TextOut(hdc, 0, 0, nullptr, 3));
    EXPECT_FALSE(TextOut(hdc, 0, 0, "abc", -1));
    releaseSurfaceDC(hdc);

    DeviceLog log;
    HDC printer = createPrinterDC(std::make_unique<FakeDevice>(log, PageFormat{40, 40, 300, 300}));
    // Measuring needs only the resolution and works outside a page, while drawing needs the page
    // surface. Here 12 * 300 / 72 = 50.
    GetTextExtent(printer, "a", 1);
    EXPECT_EQ(renderer.lastHeight, 50) << "12 points at 300 dpi";
    EXPECT_FALSE(TextOut(printer, 0, 0, "a", 1)) << "no page to draw on";
    // on a page the device's own font stays text, for the device to draw as its own; the page's
    // pixels stay paper, and the next page starts with none
    ASSERT_GT(StartDoc(printer, &kDoc), 0);
    ASSERT_GT(StartPage(printer), 0);
    // The 15 bytes are 14 for the name with its space and one for \xB7, which must reach the
    // device unchanged.
    EXPECT_TRUE(TextOut(printer, 3, 4, "Hurricane Ivan\xB7", 15));
    EXPECT_GT(EndPage(printer), 0);
    ASSERT_GT(StartPage(printer), 0);
    EXPECT_GT(EndPage(printer), 0);
    ASSERT_EQ(log.texts.size(), 2u);
    ASSERT_EQ(log.texts[0].size(), 1u);
    EXPECT_EQ(log.texts[0][0].x, 3);
    EXPECT_EQ(log.texts[0][0].y, 4);
    EXPECT_EQ(log.texts[0][0].pixelHeight, 50);
    EXPECT_EQ(log.texts[0][0].text, "Hurricane Ivan\xB7");
    EXPECT_TRUE(log.texts[1].empty());
    EXPECT_TRUE(pixelsAre(log.pages[0], kBlack, kWhite, [](int, int) { return false; }));
    DeleteDC(printer);
    setTextRenderer(nullptr);
}

}  // namespace

namespace {

// Glyphs of one column each, as tall as asked (3 when asked for the smallest size); 'W' two wide.
class ColumnGlyphs final : public TextRenderer {
public:
    // Measures nothing, and draw does nothing, so any text that appears or has a size with this
    // renderer came from glyphs.
    POINT extent(std::string_view, int) override { return {0, 0}; }
    void draw(Surface&, Box, int, int, std::string_view, int) override {}
    // Fills the letters A to Z and refuses other faces, which makes CreateFont fail. Bit 0 of a
    // row is the leftmost column, so 0x1 inks one column and 0x3 two. Each advance is one more
    // than the ink, leaving a blank column between letters.
    bool glyphs(std::string_view face, int height, FontGlyphs& out) override {
        if (face != "Small Fonts") return false;
        out.height = height == 0 ? 3 : height;
        for (int c = 'A'; c <= 'Z'; ++c) {
            out.advance[c] = c == 'W' ? 3 : 2;
            for (int y = 0; y < out.height; ++y) out.rows[c][y] = c == 'W' ? 0x3 : 0x1;
        }
        return true;
    }
};

HFONT smallFont(int height, const char* face = "Small Fonts") {
    return CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, face);
}

TEST(Text, AFontDrawsItsOwnGlyphsBlackOnAWhiteCellAndMeasuresThem) {
    EXPECT_EQ(smallFont(0), 0) << "no renderer, no font";
    ColumnGlyphs renderer;
    setTextRenderer(&renderer);
    EXPECT_EQ(smallFont(0, "Courier"), 0) << "a face the renderer cannot give";
    // A glyph has 32 rows at most, so 32 is the largest height accepted and 33 the first refused.
    EXPECT_EQ(smallFont(33), 0) << "taller than a glyph's 32 pixels";
    const HFONT hTallest = smallFont(32);
    EXPECT_NE(hTallest, 0) << "32 pixels, as labels take at three times the map's size";
    DeleteObject(hTallest);
    const int live = liveObjectCount();
    HFONT hFont = smallFont(0);
    ASSERT_NE(hFont, 0);
    EXPECT_GE(hFont, 0x4000) << "drawing handles stay clear of 1..0x3FFF";
    EXPECT_EQ(liveObjectCount(), live + 1);

    Surface s;
    s.resize(8, 5, 0xFF0000FFu);
    HDC hdc = createSurfaceDC(&s, RECT{0, 0, 7, 5});
    // Kept because the stock font must be selected back before hFont can be deleted.
    const HGDIOBJ hStock = SelectObject(hdc, hFont);
    EXPECT_NE(hStock, 0) << "the device's own font was selected before";
    EXPECT_FALSE(DeleteObject(hFont)) << "not while selected";
    // The advances 2, 3 and 2 add up to 7.
    EXPECT_EQ(GetTextExtent(hdc, "AWA", 3), static_cast<DWORD>(MAKELONG(7, 3)));
    // "AWA" at (1, 1): the cell x 1..7 cut at the clip's 7, y 1..3; columns 1, 3 and 4, and 6 black
    EXPECT_TRUE(TextOut(hdc, 1, 1, "AWAA", 3));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool cell = x >= 1 && x < 7 && y >= 1 && y < 4;
            // A starts at x 1, W at 1 + 2 = 3 with ink in 3 and 4, and the last A at 3 + 3 = 6.
            const bool ink = cell && (x == 1 || x == 3 || x == 4 || x == 6);
            EXPECT_EQ(s.at(x, y), ink ? kBlack : cell ? kWhite : 0xFF0000FFu) << x << "," << y;
        }
    // white on black, as a dot's letter is drawn: the old colours come back from the calls
    EXPECT_EQ(SetTextColor(hdc, RGB(255, 255, 255)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkColor(hdc, RGB(0, 0, 0)), RGB(255, 255, 255));
    EXPECT_TRUE(TextOut(hdc, 1, 1, "AWA", 3));
    for (int x = 1; x < 7; ++x)
        EXPECT_EQ(s.at(x, 2), (x == 1 || x == 3 || x == 4 || x == 6) ? kWhite : kBlack) << x;
    EXPECT_EQ(SetTextColor(0, RGB(1, 2, 3)), static_cast<COLORREF>(CLR_INVALID));
    // TRANSPARENT: the glyphs alone, the cell left as it was
    EXPECT_EQ(SetBkMode(hdc, TRANSPARENT), OPAQUE);
    // A COLORREF keeps red in its low byte and a Pixel keeps it in bits 16 to 23, so this red is
    // expected as 0xFFFF0000.
    SetTextColor(hdc, RGB(255, 0, 0));
    EXPECT_TRUE(TextOut(hdc, 1, 1, "AWA", 3));
    for (int x = 1; x < 7; ++x)
        EXPECT_EQ(s.at(x, 2), (x == 1 || x == 3 || x == 4 || x == 6) ? 0xFFFF0000u : kBlack) << x;
    // 7 is no background mode, and 0 is the failure value.
    EXPECT_EQ(SetBkMode(hdc, 7), 0);
    EXPECT_EQ(SelectObject(hdc, hStock), hFont);
    releaseSurfaceDC(hdc);
    EXPECT_TRUE(DeleteObject(hFont));
    EXPECT_EQ(liveObjectCount(), live);
    HFONT hTall = smallFont(-9);
    Surface t;
    t.resize(4, 4);
    HDC hdc2 = createSurfaceDC(&t, RECT{0, 0, 4, 4});
    SelectObject(hdc2, hTall);
    EXPECT_EQ(HIWORD(GetTextExtent(hdc2, "A", 1)), 9) << "-9: nine pixels";
    releaseSurfaceDC(hdc2);
    EXPECT_TRUE(DeleteObject(hTall)) << "a device context that ends lets go of its font";
    // The renderer is a local, so the shared pointer must be cleared before it goes out of scope.
    setTextRenderer(nullptr);
}

}  // namespace
