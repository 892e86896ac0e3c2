// LoadBitmap finds a BITMAP resource by name in the embedded resources and decodes it.
#include "platform/gdi/objects_testing.h"
#include "platform/gdi/surface.h"

#include <gtest/gtest.h>

using namespace zelk::gdi;

namespace {

constexpr Pixel kBlack = 0xFF000000u, kYellow = 0xFFFFFF00u, kSea = 0xFF0000FFu;

TEST(LoadBitmap, TheBaseMapDecodesToItsColourRoles) {
    int before = liveObjectCount();
    HBITMAP map = LoadBitmap(0, "bm_zelk_map");  // names compare without regard to case
    ASSERT_NE(map, 0);
    EXPECT_EQ(liveObjectCount(), before + 1);
    HDC memory = CreateCompatibleDC(0);
    HBITMAP stock = SelectObject(memory, map);
    const Surface* s = surfaceOf(memory);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 565);
    EXPECT_EQ(s->height, 375);
    // the frame at the top left, sea in the last map column, yellow margins away from the labels
    EXPECT_EQ(s->at(0, 0), kBlack);
    EXPECT_EQ(s->at(300, 0), kBlack);
    EXPECT_EQ(s->at(0, 200), kBlack);
    for (int y = 1; y < 358; y += 37) EXPECT_EQ(s->at(549, y), kSea) << y;
    EXPECT_EQ(s->at(564, 0), kYellow);
    EXPECT_EQ(s->at(550, 357), kYellow);
    EXPECT_EQ(s->at(560, 370), kYellow);
    EXPECT_EQ(s->at(300, 374), kYellow);
    SelectObject(memory, stock);
    DeleteDC(memory);
    EXPECT_TRUE(DeleteObject(map));
    EXPECT_EQ(liveObjectCount(), before);
}

TEST(LoadBitmap, MissingBitmapGivesNoHandle) {
    int before = liveObjectCount();
    EXPECT_EQ(LoadBitmap(0, "BM_NONE"), 0);
    EXPECT_EQ(LoadBitmap(0, "MNU_MAIN"), 0) << "a menu is no bitmap";
    EXPECT_EQ(LoadBitmap(0, MAKEINTRESOURCE(7)), 0);
    EXPECT_EQ(LoadBitmap(0, nullptr), 0);
    EXPECT_EQ(liveObjectCount(), before);
}

}  // namespace
