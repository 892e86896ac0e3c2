/*
 * Checks that MakeProcInstance returns a pointer that calls the given procedure, and that the
 * count of live instances follows what is made and freed. The count may already be above zero when
 * a test starts, so each test notes it first and compares with that, and ends with it back at that
 * value.
 */
#include "platform.h"
#include "platform/kernel/testing.h"

#include <gtest/gtest.h>

namespace {

// The two answer differently, 1 and 7, so an instance that called the wrong procedure would show.
BOOL CALLBACK FirstProc(HWND, UINT wMsg, WPARAM, LPARAM) { return wMsg == WM_INITDIALOG ? 1 : 0; }
BOOL CALLBACK SecondProc(HWND, UINT, WPARAM, LPARAM) { return 7; }

TEST(ProcInstance, AnInstanceCallsItsProcedureAndIsCountedUntilFreed) {
    const std::size_t before = zelk::kernel::liveProcInstances();
    FARPROC first = MakeProcInstance(FirstProc, 1);
    FARPROC second = MakeProcInstance(SecondProc, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first(0, WM_INITDIALOG, 0, 0), 1);
    EXPECT_EQ(second(0, WM_COMMAND, 0, 0), 7);
    EXPECT_EQ(zelk::kernel::liveProcInstances(), before + 2);

    FreeProcInstance(first);
    EXPECT_EQ(zelk::kernel::liveProcInstances(), before + 1);
    FreeProcInstance(first);  // freed twice: nothing more to free
    FreeProcInstance(nullptr);
    // second is still live here, so a free that counted twice would show as before.
    EXPECT_EQ(zelk::kernel::liveProcInstances(), before + 1);
    FreeProcInstance(second);
    EXPECT_EQ(zelk::kernel::liveProcInstances(), before);
}

TEST(ProcInstance, NoProcedureGivesNoInstance) {
    const std::size_t before = zelk::kernel::liveProcInstances();
    EXPECT_EQ(MakeProcInstance(nullptr, 1), nullptr);
    EXPECT_EQ(zelk::kernel::liveProcInstances(), before);
}

// Instances are not shared by procedure: freeing a leaves b counted.
TEST(ProcInstance, SameProcedureTwiceMakesTwoInstances) {
    const std::size_t before = zelk::kernel::liveProcInstances();
    FARPROC a = MakeProcInstance(FirstProc, 1);
    FARPROC b = MakeProcInstance(FirstProc, 1);
    EXPECT_EQ(zelk::kernel::liveProcInstances(), before + 2);
    FreeProcInstance(a);
    EXPECT_EQ(zelk::kernel::liveProcInstances(), before + 1);
    FreeProcInstance(b);
    EXPECT_EQ(zelk::kernel::liveProcInstances(), before);
}

}  // namespace
