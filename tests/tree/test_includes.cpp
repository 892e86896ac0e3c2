// The layering as ARCHITECTURE.md draws it, checked on every #include of the program's and the
// platform's folders: a folder includes its own headers and those of the folders below it, and
// only platform/qt includes Qt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rule {
    const char* folder;
    std::vector<std::string> mayInclude;  // header paths from the tree's root, or folders ending in '/'
    bool qt = false;                      // may include Qt and the X protocol library
};

// Program folders: the platform header, the resource identifiers, their own headers and those
// of the program folders below them. Platform parts: the platform header and the parts below.
const std::vector<Rule> kRules = {
    {"track", {"platform.h", "track/"}},
    {"files", {"platform.h", "res/zelkmap_ids.h", "files/", "track/"}},
    {"map", {"platform.h", "res/zelkmap_ids.h", "map/", "track/"}},
    {"dialogs", {"platform.h", "res/zelkmap_ids.h", "dialogs/", "files/", "map/", "track/"}},
    {"shell", {"platform.h", "res/zelkmap_ids.h", "shell/", "dialogs/", "files/", "map/", "track/"}},
    {"res", {"res/"}},
    {"platform/include", {"platform.h"}},
    {"platform/kernel", {"platform.h", "platform/kernel/"}},
    {"platform/gdi", {"platform.h", "platform/gdi/", "platform/kernel/"}},
    {"platform/user", {"platform.h", "platform/user/", "platform/gdi/", "platform/kernel/"}},
    {"platform/qt", {"platform.h", "platform/qt/", "platform/user/", "platform/gdi/", "platform/kernel/"}, true},
};

struct Include {
    std::string file;  // from the tree's root
    int line;
    std::string header;
    bool angled;
};

fs::path sourceDir() {
    const char* dir = std::getenv("ZELK_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path("/ZELK_SOURCE_DIR is not set");
}

std::vector<Include> includesOf(const fs::path& root, const fs::path& file) {
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    std::ifstream in(file);
    std::string text;
    std::smatch m;
    for (int line = 1; std::getline(in, text); ++line) {
        if (!std::regex_search(text, m, directive)) continue;
        std::string header = m[2];
        // A bare name found beside the file is that folder's own header.
        if (m[1] == "\"" && header.find('/') == std::string::npos && header != "platform.h" &&
            fs::exists(file.parent_path() / header))
            header = fs::relative(file.parent_path() / header, root).generic_string();
        out.push_back({fs::relative(file, root).generic_string(), line, header, m[1] == "<"});
    }
    return out;
}

bool allowed(const Rule& rule, const Include& inc) {
    if (inc.angled) {
        const bool qt = inc.header.starts_with("Q") || inc.header.starts_with("xcb/") || inc.header.starts_with("X11/");
        return !qt || rule.qt;
    }
    for (const std::string& may : rule.mayInclude) {
        if (may.ends_with('/') ? inc.header.starts_with(may) : inc.header == may) return true;
    }
    return false;
}

// "file:line: header" for every include below `root` that its folder's rule does not allow.
std::vector<std::string> violations(const fs::path& root) {
    std::vector<std::string> out;
    for (const Rule& rule : kRules) {
        const fs::path folder = root / rule.folder;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".rc") continue;
            // A deeper folder with a rule of its own is checked under that rule.
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            bool deeper = false;
            for (const Rule& other : kRules)
                deeper |= std::string(other.folder).size() > std::string(rule.folder).size() &&
                          rel.starts_with(std::string(other.folder) + "/");
            if (deeper) continue;
            for (const Include& inc : includesOf(root, entry.path()))
                if (!allowed(rule, inc)) out.push_back(inc.file + ":" + std::to_string(inc.line) + ": " + inc.header);
        }
    }
    return out;
}

TEST(Includes, EveryFolderIncludesOnlyWhatItsLayerMay) {
    ASSERT_TRUE(fs::is_directory(sourceDir() / "platform")) << "ZELK_SOURCE_DIR: " << sourceDir();
    const std::vector<std::string> wrong = violations(sourceDir());
    std::string list;
    for (const std::string& w : wrong) list += "\n  " + w;
    EXPECT_TRUE(wrong.empty()) << "includes across the layering:" << list;
}

// A small tree with one include of each wrong kind, and right ones beside them.
TEST(Includes, BadIncludesOfAFixtureTreeAreEachFound) {
    ASSERT_TRUE(fs::is_directory(sourceDir() / "tests/data/boundaries")) << "ZELK_SOURCE_DIR: " << sourceDir();
    const std::vector<std::string> wrong = violations(sourceDir() / "tests/data/boundaries");
    EXPECT_EQ(wrong, (std::vector<std::string>{
                         "map/view.cpp:4: platform/user/window.h",
                         "map/view.cpp:5: shell/ZELKMAP.h",
                         "map/view.cpp:6: QWidget",
                         "platform/gdi/blit.cpp:3: platform/user/core.h",
                     }));
}

}  // namespace
