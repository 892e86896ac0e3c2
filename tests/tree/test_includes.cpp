// The layering as ARCHITECTURE.md draws it, checked on every #include of the program's and the
// platform's folders: a folder includes its own headers and those of the folders below it, and
// only platform/qt includes Qt. The program's headers show C types only, and no include of a
// program folder runs back to a header that includes the including file's own header.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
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

// The program's folders, classic C: their headers expose C types only; a .cpp may use the
// standard library inside.
const char* const kProgramFolders[] = {"track", "map", "files", "dialogs", "shell"};

// The text without its comments and string literals, so that words in them are not taken for
// code; their line ends stay, so each line keeps its number.
std::string codeOnly(const std::string& text) {
    static const std::regex noise(R"(//[^\n]*|/\*[\s\S]*?\*/|"(\\.|[^"\\\n])*")");
    std::string out;
    auto at = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), noise), end; it != end; ++it) {
        out.append(at, (*it)[0].first);
        const std::string noiseText = it->str();
        out += ' ';
        out.append(static_cast<std::size_t>(std::count(noiseText.begin(), noiseText.end(), '\n')), '\n');
        at = (*it)[0].second;
    }
    return out.append(at, text.cend());
}

// "file:line: what" for each C++ library header or C++ construct in a program folder's header.
std::vector<std::string> cppInHeaders(const fs::path& root) {
    static const std::regex cppHeader(R"(^\s*#\s*include\s*<([^>.]+)>)");
    static const std::regex cppWord(R"(\b(namespace|template|class|std::|using)\b)");
    std::vector<std::string> out;
    for (const char* folder : kProgramFolders) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream whole;
            whole << in.rdbuf();
            std::istringstream lines(codeOnly(whole.str()));
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            std::string text;
            std::smatch m;
            for (int line = 1; std::getline(lines, text); ++line) {
                if (std::regex_search(text, m, cppHeader))
                    out.push_back(rel + ":" + std::to_string(line) + ": <" + m[1].str() + ">");
                else if (std::regex_search(text, m, cppWord))
                    out.push_back(rel + ":" + std::to_string(line) + ": " + m[1].str());
            }
        }
    }
    return out;
}

// The tree's quoted includes of each file below a folder, as paths from the root.
std::map<std::string, std::vector<std::string>> includeGraph(const fs::path& root) {
    std::map<std::string, std::vector<std::string>> graph;
    for (const char* folder : kProgramFolders) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            auto& headers = graph[fs::relative(entry.path(), root).generic_string()];
            for (const Include& inc : includesOf(root, entry.path()))
                if (!inc.angled) headers.push_back(inc.header);
        }
    }
    return graph;
}

// "file:line: header runs back to own" for each include inside a program folder from which the
// file's own header (the same name, .h) is reached again.
std::vector<std::string> includesRunningBack(const fs::path& root) {
    const auto graph = includeGraph(root);
    std::vector<std::string> out;
    for (const auto& [file, headers] : graph) {
        const std::string own = fs::path(file).replace_extension(".h").generic_string();
        if (!graph.count(own)) continue;
        const std::string folder = file.substr(0, file.find('/') + 1);
        int line = 0;
        for (const Include& inc : includesOf(root, root / file)) {
            line = inc.line;
            if (inc.angled || inc.header == own || inc.header == file || !inc.header.starts_with(folder)) continue;
            std::set<std::string> seen;
            std::vector<std::string> todo{inc.header};
            bool back = false;
            while (!todo.empty() && !back) {
                const std::string next = todo.back();
                todo.pop_back();
                if (!seen.insert(next).second) continue;
                back = next == own;
                const auto it = graph.find(next);
                if (it != graph.end()) todo.insert(todo.end(), it->second.begin(), it->second.end());
            }
            if (back) out.push_back(file + ":" + std::to_string(line) + ": " + inc.header + " runs back to " + own);
        }
    }
    return out;
}

// "a -> b -> a" for each ring of modules (a .cpp and its .h are one module) in the program's
// folders, where each includes the header of the next: neither can be read or changed alone.
std::vector<std::string> moduleRings(const fs::path& root) {
    std::map<std::string, std::set<std::string>> uses;
    for (const auto& [file, headers] : includeGraph(root)) {
        const std::string from = fs::path(file).replace_extension().generic_string();
        for (const std::string& header : headers) {
            const std::string to = fs::path(header).replace_extension().generic_string();
            if (to != from && fs::exists(root / header)) uses[from].insert(to);
        }
    }
    std::set<std::string> rings;
    // from each module, every path back to it (the graph is small)
    for (const auto& [start, next] : uses) {
        std::vector<std::vector<std::string>> todo{{start}};
        while (!todo.empty()) {
            const std::vector<std::string> path = todo.back();
            todo.pop_back();
            const auto it = uses.find(path.back());
            if (it == uses.end()) continue;
            for (const std::string& to : it->second) {
                if (to == start) {
                    // one spelling of a ring: from its least module
                    std::vector<std::string> ring = path;
                    std::rotate(ring.begin(), std::min_element(ring.begin(), ring.end()), ring.end());
                    std::string text;
                    for (const std::string& m : ring) text += m + " -> ";
                    rings.insert(text + ring.front());
                } else if (std::find(path.begin(), path.end(), to) == path.end()) {
                    std::vector<std::string> longer = path;
                    longer.push_back(to);
                    todo.push_back(longer);
                }
            }
        }
    }
    return {rings.begin(), rings.end()};
}

// "folder/CMakeLists.txt: target" for each library's objects that a program folder's build takes
// from another folder: a dependency no include shows.
std::vector<std::string> objectsTakenAcross(const fs::path& root) {
    static const std::regex library(R"(add_library\(\s*([A-Za-z0-9_]+))");
    static const std::regex objects(R"(\$<TARGET_OBJECTS:([A-Za-z0-9_]+)>)");
    std::map<std::string, std::string> home;  // target -> folder
    std::map<std::string, std::string> text;  // folder -> its CMakeLists.txt
    for (const char* folder : kProgramFolders) {
        std::ifstream in(root / folder / "CMakeLists.txt");
        std::stringstream whole;
        whole << in.rdbuf();
        text[folder] = whole.str();
        for (std::sregex_iterator it(text[folder].begin(), text[folder].end(), library), end; it != end; ++it)
            home[(*it)[1]] = folder;
    }
    std::vector<std::string> out;
    for (const auto& [folder, cmake] : text)
        for (std::sregex_iterator it(cmake.begin(), cmake.end(), objects), end; it != end; ++it)
            if (home.count((*it)[1]) && home[(*it)[1]] != folder)
                out.push_back(folder + "/CMakeLists.txt: " + (*it)[1].str());
    return out;
}

std::string listed(const std::vector<std::string>& items) {
    std::string list;
    for (const std::string& item : items) list += "\n  " + item;
    return list;
}

TEST(Includes, TheProgramsHeadersShowOnlyCTypes) {
    ASSERT_TRUE(fs::is_directory(sourceDir() / "files")) << "ZELK_SOURCE_DIR: " << sourceDir();
    const std::vector<std::string> wrong = cppInHeaders(sourceDir());
    EXPECT_TRUE(wrong.empty()) << "C++ in the program's headers:" << listed(wrong);
}

TEST(Includes, NoIncludeRunsBackToTheFilesOwnHeader) {
    ASSERT_TRUE(fs::is_directory(sourceDir() / "files")) << "ZELK_SOURCE_DIR: " << sourceDir();
    const std::vector<std::string> wrong = includesRunningBack(sourceDir());
    EXPECT_TRUE(wrong.empty()) << "includes that run back:" << listed(wrong);
}

// The fixture tree's header with C++ in it, and the include that comes back round, are each found.
TEST(Includes, CppInAHeaderAndAnIncludeRunningBackAreFoundInTheFixtureTree) {
    const fs::path root = sourceDir() / "tests/data/boundaries";
    ASSERT_TRUE(fs::is_directory(root / "files")) << "ZELK_SOURCE_DIR: " << sourceDir();
    EXPECT_EQ(cppInHeaders(root), (std::vector<std::string>{
                                      "map/view.h:8: <vector>",
                                      "map/view.h:10: namespace",
                                  }));
    EXPECT_EQ(includesRunningBack(root), (std::vector<std::string>{
                                             "files/reader.cpp:4: files/shared.h runs back to files/reader.h",
                                         }));
}

TEST(Includes, NoTwoModulesUseEachOtherAndNoFolderTakesAnothersObjects) {
    ASSERT_TRUE(fs::is_directory(sourceDir() / "shell")) << "ZELK_SOURCE_DIR: " << sourceDir();
    const std::vector<std::string> rings = moduleRings(sourceDir());
    EXPECT_TRUE(rings.empty()) << "modules that use each other:" << listed(rings);
    const std::vector<std::string> taken = objectsTakenAcross(sourceDir());
    EXPECT_TRUE(taken.empty()) << "objects built into another folder's library:" << listed(taken);
}

TEST(Includes, ARingOfModulesAndObjectsTakenAcrossAreFoundInTheFixtureTree) {
    const fs::path root = sourceDir() / "tests/data/boundaries";
    ASSERT_TRUE(fs::is_directory(root / "shell")) << "ZELK_SOURCE_DIR: " << sourceDir();
    EXPECT_EQ(moduleRings(root), (std::vector<std::string>{"files/reader -> files/shared -> files/reader",
                                                           "shell/open -> shell/paste -> shell/open"}));
    EXPECT_EQ(objectsTakenAcross(root), (std::vector<std::string>{"dialogs/CMakeLists.txt: fixture_shell_objects"}));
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
