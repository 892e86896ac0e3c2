// The user's folders that SHGetFolderPath names: home, and the state folder of the XDG base
// directories, made for the user alone when asked.
#include "platform.h"
#include "tests/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Checks how SHGetFolderPath finds the state and profile folders from HOME and XDG_STATE_HOME. A
// small wrapper turns the call's status and buffer into one string to compare. For each value of
// the variable the test looks the folder up without the create flag, then with it, and checks
// path, existence and mode; the plain lookup has to come first, because the second call makes the
// directory.
std::string folder(int nFolder) {
    // Prefilled so that a call reporting success without writing the buffer shows up as "stale".
    char sz[MAX_PATH] = "stale";
    return SHGetFolderPath(NULL_HANDLE, nFolder, NULL_HANDLE, SHGFP_TYPE_CURRENT, sz) == S_OK ? sz : "(none)";
}

TEST(Folders, TheStateFolderFollowsXdgStateHomeElseHome) {
    const zelk::test::TempFolder temp("folders");
    const std::string home = (temp / "home").string();
    const std::string state = (temp / "state").string();
    ::setenv("HOME", home.c_str(), 1);
    struct Case {
        const char* value;  // XDG_STATE_HOME, or nullptr for none
        std::string want;
    };
    for (const Case& c : {Case{state.c_str(), state}, Case{"relative/state", home + "/.local/state"},
                          Case{"", home + "/.local/state"}, Case{nullptr, home + "/.local/state"}}) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            ::setenv("XDG_STATE_HOME", c.value, 1);
        else
            ::unsetenv("XDG_STATE_HOME");
        EXPECT_EQ(folder(CSIDL_LOCAL_APPDATA), c.want);
        EXPECT_FALSE(fs::exists(c.want)) << "only looked up";
        EXPECT_EQ(folder(CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE), c.want);
        EXPECT_TRUE(fs::is_directory(c.want));
        EXPECT_EQ(fs::status(c.want).permissions() & fs::perms::all, fs::perms::owner_all);
        // Three of the four cases share home/.local/state, so it has to go before the next plain
        // lookup expects nothing there.
        fs::remove_all(c.want);
    }
    EXPECT_EQ(folder(CSIDL_PROFILE), home);
    EXPECT_EQ(folder(0x0005), "(none)") << "a folder the platform does not name";
}

}  // namespace
