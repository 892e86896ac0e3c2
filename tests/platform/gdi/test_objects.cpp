// Handles of pens, bitmaps and device contexts: selection, deletion, bad handles, live counts.
#include "platform/gdi/objects_testing.h"
#include "platform/gdi/surface.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace zelk::gdi;

namespace {

// These tests reach the pen, bitmap and device context tables through the drawing calls and check
// the rules between them. An object selected anywhere refuses deletion, so a test selects the
// stock object back, or ends the device context, before it deletes its own. Surfaces passed to
// createSurfaceDC stay owned by the test and outlive the handle drawing on them. Several tests
// compare liveObjectCount with its value at the start, so they must free everything they made
// before the last comparison.
constexpr RECT kNoClip{-32768, -32768, 32767, 32767};

Surface filled(int w, int h, Pixel p) {
    Surface s;
    s.resize(w, h, p);
    return s;
}

TEST(Objects, BadHandlesGetTheFailureValue) {
    Surface s = filled(4, 4, 0);
    HDC hdc = createSurfaceDC(&s, kNoClip);
    HPEN pen = CreatePen(PS_SOLID, 0, 0);
    HBITMAP bitmap = createBitmap(filled(2, 2, 0));
    // Released at once to give a handle that was valid once. No later call here succeeds in making
    // a device context, so nothing takes its slot before the checks.
    HDC released = createSurfaceDC(&s, kNoClip);
    releaseSurfaceDC(released);
    const HANDLE notDcs[] = {0, 1, 0x3FFF, 0xFFFF, pen, bitmap, released};
    for (HANDLE h : notDcs) {
        EXPECT_EQ(MoveTo(h, 1, 1), 0u) << h;
        EXPECT_FALSE(LineTo(h, 2, 2)) << h;
        EXPECT_EQ(SelectObject(h, pen), 0) << h;
        EXPECT_FALSE(DeleteDC(h)) << h;
        EXPECT_EQ(surfaceOf(h), nullptr) << h;
        // 0 is a valid argument here and gives a memory device context, so 1 stands in for it; the
        // other bad handles go through unchanged.
        EXPECT_EQ(CreateCompatibleDC(h == 0 ? 1 : h), 0) << h;
        EXPECT_FALSE(StretchBlt(h, 0, 0, 1, 1, hdc, 0, 0, 1, 1, SRCCOPY)) << h;
        EXPECT_FALSE(StretchBlt(hdc, 0, 0, 1, 1, h, 0, 0, 1, 1, SRCCOPY)) << h;
    }
    // The pen and bitmap are left out because they are real objects. hdc is in the list because a
    // live device context is still neither selectable nor deletable as an object.
    const HANDLE notObjects[] = {0, 1, 0xFFFF, hdc, released};
    for (HANDLE h : notObjects) {
        EXPECT_EQ(SelectObject(hdc, h), 0) << h;
        EXPECT_FALSE(DeleteObject(h)) << h;
    }
    EXPECT_EQ(createSurfaceDC(nullptr, kNoClip), 0);
    EXPECT_FALSE(DeleteDC(hdc)) << "a window device context is released, not deleted";
    // This also shows that the refused SelectObject calls above left the pen selected nowhere,
    // since a selected pen would not be deleted.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(bitmap));
    releaseSurfaceDC(hdc);
}

TEST(Objects, FreedHandleStaysInvalidWhileItsSlotIsReused) {
    HPEN first = CreatePen(PS_SOLID, 0, 0);
    ASSERT_NE(first, 0);
    ASSERT_TRUE(DeleteObject(first));
    // A thousand rounds are more than the 256 pen slots, so slots must repeat whatever order they
    // are handed out in. A handle made from the slot number alone would come back equal to the
    // first.
    for (int i = 0; i < 1000; ++i) {
        HPEN pen = CreatePen(PS_SOLID, 0, 0);
        ASSERT_NE(pen, 0);
        ASSERT_NE(pen, first) << "after " << i << " reuses";
        ASSERT_TRUE(DeleteObject(pen));
    }
    EXPECT_FALSE(DeleteObject(first));
}

TEST(Objects, TablesAreFixedSizeAndRecoverWhenFreed) {
    int before = liveObjectCount();
    std::vector<HPEN> made;
    // The loop ends only when CreatePen returns 0, so it relies on the table having a limit.
    for (HPEN pen; (pen = CreatePen(PS_SOLID, 0, 0)) != 0;) made.push_back(pen);
    EXPECT_EQ(made.size(), 255u) << "256 pen slots, one of them the stock pen";
    // The set drops duplicates, so equal sizes mean that no two live pens share a handle.
    EXPECT_EQ(std::set<HPEN>(made.begin(), made.end()).size(), made.size());
    for (HPEN pen : made) EXPECT_GE(pen, 0x4000) << "drawing handles stay clear of 1..0x3FFF";
    for (HPEN pen : made) DeleteObject(pen);
    EXPECT_EQ(liveObjectCount(), before);
    HPEN again = CreatePen(PS_SOLID, 0, 0);
    EXPECT_NE(again, 0);
    DeleteObject(again);

    Surface s = filled(1, 1, 0);
    std::vector<HDC> dcs;
    for (HDC h; (h = createSurfaceDC(&s, kNoClip)) != 0;) dcs.push_back(h);
    EXPECT_EQ(dcs.size(), 64u);
    // Memory device contexts come from the same 64 slots, which the surface ones have filled.
    EXPECT_EQ(CreateCompatibleDC(0), 0);
    for (HDC h : dcs) releaseSurfaceDC(h);
    EXPECT_EQ(liveObjectCount(), before);
}

TEST(Objects, SelectObjectReturnsWhatItReplaced) {
    Surface s = filled(4, 4, 0);
    HDC hdc = createSurfaceDC(&s, kNoClip);
    // The new pen's handle is not kept here; the next SelectObject returns it as a.
    HPEN stock = SelectObject(hdc, CreatePen(PS_SOLID, 0, RGB(1, 2, 3)));
    ASSERT_NE(stock, 0) << "a new device context has the stock pen selected";
    HPEN a = SelectObject(hdc, stock);
    HPEN b = CreatePen(PS_DOT, 1, 0);
    // From here the selection goes stock, a, a, b, stock, and each call returns the one before it.
    EXPECT_EQ(SelectObject(hdc, a), stock);
    EXPECT_EQ(SelectObject(hdc, a), a) << "selecting the selected pen again";
    EXPECT_EQ(SelectObject(hdc, b), a);
    EXPECT_FALSE(DeleteObject(b)) << "a selected pen is not deleted";
    EXPECT_EQ(SelectObject(hdc, stock), b);
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_TRUE(DeleteObject(b));

    HDC other = createSurfaceDC(&s, kNoClip);
    EXPECT_EQ(SelectObject(other, a), 0) << "a deleted pen";
    EXPECT_EQ(SelectObject(hdc, other), 0) << "a device context is no object";
    int live = liveObjectCount();
    EXPECT_TRUE(DeleteObject(stock)) << "deleting a stock object does nothing";
    EXPECT_EQ(liveObjectCount(), live);
    EXPECT_EQ(SelectObject(other, stock), stock) << "the stock pen is still there";
    releaseSurfaceDC(other);
    releaseSurfaceDC(hdc);
}

TEST(Objects, OnePenInManyDeviceContextsIsDeletedOnlyWhenSelectedNowhere) {
    Surface s = filled(4, 4, 0);
    HDC one = createSurfaceDC(&s, kNoClip);
    HDC two = createSurfaceDC(&s, kNoClip);
    HPEN pen = CreatePen(PS_SOLID, 0, 0);
    HPEN stock = SelectObject(one, pen);
    SelectObject(two, pen);
    // The pen is now out of one but still in two, which is enough to refuse its deletion.
    SelectObject(one, stock);
    EXPECT_FALSE(DeleteObject(pen));
    releaseSurfaceDC(two);  // releasing a device context lets go of its pen
    EXPECT_TRUE(DeleteObject(pen));
    releaseSurfaceDC(one);
}

TEST(Objects, MemoryDeviceContextDrawsOnItsSelectedBitmap) {
    int before = liveObjectCount();
    HDC mem = CreateCompatibleDC(0);
    ASSERT_NE(mem, 0);
    Surface* initial = surfaceOf(mem);
    ASSERT_NE(initial, nullptr);
    EXPECT_EQ(initial->width, 1);
    EXPECT_EQ(initial->height, 1);

    HBITMAP bitmap = createBitmap(filled(8, 8, 0xFFFFFFFFu));
    ASSERT_NE(bitmap, 0);
    // The two are the device context and the new bitmap; the initial 1 by 1 bitmap adds nothing to
    // the count.
    EXPECT_EQ(liveObjectCount(), before + 2);
    HBITMAP stock = SelectObject(mem, bitmap);
    EXPECT_NE(stock, 0);
    EXPECT_EQ(SelectObject(mem, bitmap), bitmap) << "selecting the same bitmap again changes nothing";
    ASSERT_NE(surfaceOf(mem), nullptr);
    EXPECT_EQ(surfaceOf(mem)->width, 8);

    MoveTo(mem, 0, 3);
    // Ending at x 8, one past the last column, gets column 7 drawn whether or not a line includes
    // its end point.
    LineTo(mem, 8, 3);
    EXPECT_EQ(surfaceOf(mem)->at(7, 3), 0xFF000000u) << "the stock black pen drew into the bitmap";
    EXPECT_EQ(surfaceOf(mem)->at(7, 4), 0xFFFFFFFFu);

    HDC second = CreateCompatibleDC(mem);
    EXPECT_EQ(SelectObject(second, bitmap), 0) << "a bitmap is selected into one device context at a time";
    Surface window = filled(2, 2, 0);
    HDC hwin = createSurfaceDC(&window, kNoClip);
    EXPECT_EQ(SelectObject(hwin, bitmap), 0) << "a window device context takes no bitmap";
    EXPECT_FALSE(DeleteObject(bitmap)) << "a selected bitmap is not deleted";

    EXPECT_EQ(SelectObject(mem, stock), bitmap);
    // This works only because mem let go of the bitmap on the line above. Both device contexts had
    // the same stock bitmap selected at that moment, so the rule of one at a time does not bind
    // the stock bitmap.
    EXPECT_EQ(SelectObject(second, bitmap), stock);
    EXPECT_TRUE(DeleteDC(second));
    EXPECT_TRUE(DeleteObject(bitmap)) << "deleting its device context let go of it";
    EXPECT_FALSE(DeleteDC(second));
    EXPECT_TRUE(DeleteDC(mem));
    releaseSurfaceDC(hwin);
    EXPECT_EQ(liveObjectCount(), before);
}

TEST(Objects, CreateBitmapRefusesPixelsThatDoNotMatchTheSize) {
    Surface wrong;
    // Setting the fields by hand goes round resize, leaving 3 pixels where 4 by 4 needs 16.
    wrong.width = 4;
    wrong.height = 4;
    wrong.pixels.resize(3);
    EXPECT_EQ(createBitmap(wrong), 0);
    EXPECT_EQ(createBitmap(Surface{}), 0);
}

TEST(Objects, DrawingOnASurfaceWhosePixelsDoNotMatchItsSizeWritesNothing) {
    Surface s;
    s.width = 16;
    s.height = 16;
    s.pixels.assign(4, 0);
    HDC hdc = createSurfaceDC(&s, kNoClip);
    MoveTo(hdc, 0, 0);
    // The handle is good, so the call succeeds although it draws nothing: 16 by 16 needs 256
    // pixels and there are 4.
    EXPECT_TRUE(LineTo(hdc, 15, 15));
    fillRect(hdc, RECT{0, 0, 16, 16}, 0xFFFFFFFFu);
    EXPECT_EQ(s.pixels, PixelVector(4, 0));
    releaseSurfaceDC(hdc);
}

}  // namespace
