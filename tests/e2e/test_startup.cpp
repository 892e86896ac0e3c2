// Start-up and the end of a run: the window is shown before the map is loaded, the first paint
// comes only from the message loop, once the base map and the memory device context exist, and
// the memory device context goes after the loop.
#include "tests/e2e/session.h"

using namespace zelk;
using namespace zelk::test;
using calls::Call;

namespace {

class Startup : public ProgramTest {};

TEST_F(Startup, TheFirstPaintComesFromTheLoopAfterTheMapAndTheMemoryDcExist) {
    Script script;
    std::string titleAfterFirstPaint = "(not seen)";
    gdi::Surface painted;
    script.onMain([&] {
        titleAfterFirstPaint = user::testing::windowTitle(hWndMain);
        painted = mainSurface();
        requestClose(hWndMain);
    });
    ASSERT_EQ(runProgram(), 1);
    EXPECT_EQ(script.stepsLeft(), 0u);

    const int shown = calls::firstIndex(Call::ShowWindow, hWndMain);
    const int loaded = calls::firstIndex(Call::LoadBitmap);
    const int memoryDc = calls::firstIndex(Call::CreateCompatibleDC);
    const int loop = calls::firstIndex(Call::GetMessage);
    const int firstPaint = calls::firstIndex(Call::BeginPaint, hWndMain);
    ASSERT_GE(shown, 0);
    ASSERT_GE(firstPaint, 1);
    EXPECT_LT(shown, loaded) << "the window is shown before the map is loaded";
    EXPECT_LT(loaded, memoryDc);
    EXPECT_LT(memoryDc, loop);
    EXPECT_LT(loop, firstPaint) << "no paint before the loop runs";
    EXPECT_EQ(calls::of(Call::LoadBitmap).at(0).resource, BM_ZELK_MAP);

    const calls::Entry& paint = calls::log()[static_cast<std::size_t>(firstPaint)];
    EXPECT_TRUE(paint.inLoop) << "the first paint runs inside WinMessageLoop";
    EXPECT_NE(paint.hBmZelkMap, 0) << "the base map exists at the first paint";
    EXPECT_NE(paint.hDcMemory, 0) << "the memory device context exists at the first paint";
    const calls::Entry& fetched = calls::log()[static_cast<std::size_t>(firstPaint - 1)];
    EXPECT_EQ(fetched.call, Call::GetMessage);
    EXPECT_EQ(fetched.message, WM_PAINT) << "the paint message came from the loop's GetMessage";
    EXPECT_EQ(fetched.hwnd, hWndMain);

    // Until the first paint the window is unpainted: invalid, and titled with its creation caption.
    const calls::Entry& first = calls::log()[static_cast<std::size_t>(loop)];
    EXPECT_TRUE(first.mainHasUpdate);
    EXPECT_EQ(first.mainTitle, "Zelk Area Storm Tracking Map");
    EXPECT_EQ(titleAfterFirstPaint, "") << "the empty storm name replaces the caption";
    ASSERT_GT(painted.width, 0);
    EXPECT_EQ(painted.at(0, 0), 0xFF000000u) << "the map's frame line";
    EXPECT_EQ(painted.at(painted.width - 1, painted.height - 1), 0xFFFFFF00u) << "the map's label band";
}

TEST_F(Startup, TheMemoryDcLivesUntilTheLoopHasEnded) {
    Script script;
    script.onMain([] { requestClose(hWndMain); });
    ASSERT_EQ(runProgram(), 1);
    const std::vector<calls::Entry> made = calls::of(Call::CreateCompatibleDC);
    ASSERT_EQ(made.size(), 1u) << "one memory device context for the whole run";
    const HDC hMemory = made[0].handle;
    ASSERT_NE(hMemory, 0);
    const std::vector<calls::Entry> loaded = calls::of(Call::LoadBitmap);
    ASSERT_EQ(loaded.size(), 1u) << "the map is loaded once";
    const std::vector<calls::Entry> paints = calls::of(Call::BeginPaint, hWndMain);
    ASSERT_FALSE(paints.empty());
    for (const calls::Entry& e : paints) {
        EXPECT_EQ(e.hDcMemory, hMemory) << "every paint borrows the one memory device context";
        EXPECT_EQ(e.hBmZelkMap, loaded[0].handle);
    }

    int quit = -1, deleted = -1;
    for (std::size_t i = 0; i < calls::log().size(); ++i) {
        const calls::Entry& e = calls::log()[i];
        if (e.call == Call::GetMessage && e.message == WM_QUIT) quit = static_cast<int>(i);
        if (e.call == Call::DeleteDC && e.handle == hMemory) deleted = static_cast<int>(i);
    }
    ASSERT_GE(quit, 0);
    EXPECT_GT(deleted, quit) << "deleted only once the loop has ended";
}

// A start that cannot make its map is said in a message box and ends as a failed start: no
// blank window stays, and what was made is released.
TEST_F(Startup, AMapThatCannotBeLoadedIsSaidAndTheRunEndsAsAFailedStart) {
    calls::faults().loadBitmap = true;
    Script script;
    std::string text = "(no message box)";
    script.onCommon([&] {
        text = messageText();
        EXPECT_EQ(commonTitle(), "ZELKMAP");
        pressButton(QMessageBox::Ok);
    });
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(script.stepsLeft(), 0u);
    EXPECT_NE(text.find("base map could not be loaded"), std::string::npos) << text;
    EXPECT_FALSE(user::isWindow(hWndMain)) << "the main window is gone";
    const std::vector<calls::Entry> made = calls::of(Call::CreateCompatibleDC);
    ASSERT_EQ(made.size(), 1u);
    const std::vector<calls::Entry> deleted = calls::of(Call::DeleteDC);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].handle, made[0].handle) << "the memory device context is released";
}

// A dialog that cannot be made is said, and the command goes on as it would after the dialog:
// the storm data dialog's client refresh still comes.
TEST_F(Startup, ADialogThatCannotBeMadeIsSaidAndTheCommandGoesOn) {
    Script script;
    std::string text = "(no message box)";
    std::size_t invalidatedBefore = 0;
    script.onMain([&] {
        calls::faults().dialogBox = true;
        invalidatedBefore = calls::of(Call::InvalidateRect, hWndMain).size();
        clickBar("&Edit");
    });
    script.onCommon([&] {
        text = messageText();
        pressButton(QMessageBox::Ok);
    });
    script.onMain([&] {
        EXPECT_GT(calls::of(Call::InvalidateRect, hWndMain).size(), invalidatedBefore) << "the client refresh ran";
        EXPECT_TRUE(user::isWindowEnabled(hWndMain));
        requestClose(hWndMain);
    });
    EXPECT_EQ(runProgram(), 1);
    EXPECT_EQ(script.stepsLeft(), 0u);
    EXPECT_NE(text.find("could not be shown"), std::string::npos) << text;
}

}  // namespace
