// The file name Save offers for a track of no file: its title with ".trk", made safe to hold.
#include "shell/DOCUMENT.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ProposedName, TheTitleWithWhatANameCannotHoldMadeSafe) {
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"Katrina 2005", "Katrina 2005.trk"},
        {"AL011851", "AL011851.trk"},
        {"Andr\xE9", "Andr\xE9.trk"},  // Windows-1252 letters stay; the layer spells them for the disk
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j.trk"},
        {"tab\there", "tab_here.trk"},
        {"  Ike 2008  ", "Ike 2008.trk"},
        {".hidden", "hidden.trk"},  // a leading point would hide the file
        {"dots...", "dots.trk"},
        {"", ""},
        {"   ", ""},
        {". .", ""},
        {"/", "_.trk"},
    };
    for (const auto& c : cases) {
        char szName[FILE_NAME_CHARS] = "stale";
        ProposeTrackName(c.title, szName);
        EXPECT_EQ(std::string(szName), c.name) << "\"" << c.title << "\"";
    }
}

}  // namespace
