// Identifiers are data: every resource name and every command or control identifier of
// res/zelkmap_ids.h that the program's code uses exists in the compiled resources, where that
// code looks for it.
#include "platform/kernel/accelerators.h"
#include "platform/kernel/helpfile.h"
#include "platform/kernel/resources.h"
#include "res/zelkmap_ids.h"

#include <gtest/gtest.h>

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
using namespace zelk::kernel;

namespace {

// Without the variable the paths are relative to the current directory, so the tests then have to
// be run from the root of the source tree.
fs::path sourceDir() {
    const char* dir = std::getenv("ZELK_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path(".");
}

// A file that cannot be opened gives an empty string and no error, so a caller cannot tell it from
// an empty file.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The code with comments taken out and every string or character literal emptied; the
// literals' texts are kept aside, since a resource name may be written as one.
struct Code {
    std::string text;
    // Holds double-quoted strings only, without their quotes; character literals are emptied in
    // the text but not kept.
    std::vector<std::string> literals;
};

// Goes through the source once, and whichever construct starts first consumes its whole extent. So
// a comment marker inside a string does not start a comment, and a quote inside a comment does not
// start a string.
Code stripped(const std::string& src) {
    Code out;
    for (std::size_t i = 0; i < src.size(); ++i) {
        if (src.compare(i, 2, "/*") == 0) {
            const std::size_t end = src.find("*/", i + 2);
            // Leaves i on the closing slash, and the loop's own increment steps past it. An
            // unterminated comment puts i at the end, which finishes the loop.
            i = end == std::string::npos ? src.size() : end + 1;
            out.text += ' ';
        } else if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
            out.text += '\n';
        } else if (src[i] == '"' || src[i] == '\'') {
            const char quote = src[i];
            std::string literal;
            for (++i; i < src.size() && src[i] != quote; ++i) {
                // An escaped character is kept without its backslash and cannot end the literal,
                // so "a\"b" is stored as a"b.
                if (src[i] == '\\' && i + 1 < src.size()) ++i;
                literal += src[i];
            }
            if (quote == '"') out.literals.push_back(literal);
            // Emptying literals also removes any braces inside them, which functionBody relies on
            // when it counts braces.
            out.text += "\"\"";
        } else {
            out.text += src[i];
        }
    }
    return out;
}

// The body of a function's definition (not of a declaration), braces included; "" when none.
std::string functionBody(const std::string& code, const std::string& name) {
    // The brace right after the parameter list is what tells a definition from a call or a
    // declaration, which go on with something else. The parameters may not contain a closing
    // parenthesis, and the name goes into the pattern unescaped, so it has to be a plain
    // identifier.
    const std::regex definition("\\b" + name + "\\s*\\([^;{)]*\\)\\s*\\{");
    std::smatch m;
    if (!std::regex_search(code, m, definition)) return "";
    // The match ends with the opening brace, so its last character is where counting starts. Depth
    // becomes 1 there and returns to 0 only at the matching closing brace.
    const std::size_t open = static_cast<std::size_t>(m.position(0) + m.length(0)) - 1;
    int depth = 0;
    for (std::size_t i = open; i < code.size(); ++i) {
        depth += code[i] == '{';
        depth -= code[i] == '}';
        if (depth == 0) return code.substr(open, i - open + 1);
    }
    // Braces that never balance give the same empty result as a function not found; the tests
    // assert that the body is not empty.
    return "";
}

// The shared names: numbers for commands and controls, texts for resources.
struct Names {
    // Both maps are keyed by macro name. The second leads to the text the macro stands for, which
    // is the name the resource is looked up by.
    std::map<std::string, int> numbers;
    std::map<std::string, std::string> resources;
};

Names sharedNames() {
    Names names;
    // Accepts a decimal number, possibly negative or in parentheses, or a quoted text. A define
    // with no value, such as an include guard, does not match and is passed over.
    const std::regex define(R"(^\s*#\s*define\s+([A-Z][A-Z0-9_]*)\s+(\(?-?[0-9]+\)?|"[^"]*"))");
    std::istringstream in(readFile(sourceDir() / "res" / "zelkmap_ids.h"));
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, define)) continue;
        std::string value = m[2];
        if (value.front() == '"') {
            names.resources[m[1]] = value.substr(1, value.size() - 2);
        } else {
            // stoi cannot read a leading parenthesis, so (-1) is first reduced to -1.
            std::erase_if(value, [](char c) { return c == '(' || c == ')'; });
            names.numbers[m[1]] = std::stoi(value);
        }
    }
    // The header leaves these two to the platform's header for the code.
    names.numbers["IDOK"] = IDOK;
    names.numbers["IDCANCEL"] = IDCANCEL;
    return names;
}

// The shared names that a piece of code mentions, with a prefix from `prefixes` ("" for any).
std::set<std::string> mentioned(const std::string& code, const Names& names, const std::vector<std::string>& prefixes) {
    std::set<std::string> out;
    // Matches whole identifiers, so IDM_SAVEAS does not count as a mention of IDM_SAVE.
    const std::regex word("[A-Za-z_][A-Za-z0-9_]*");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), word); it != std::sregex_iterator(); ++it) {
        const std::string w = it->str();
        // A word that the shared header does not define is dropped here even if its prefix fits,
        // so the tests judge only names they can give a value.
        if (!names.numbers.count(w) && !names.resources.count(w)) continue;
        for (const std::string& p : prefixes)
            if (w.compare(0, p.size(), p) == 0) out.insert(w);
    }
    return out;
}

std::set<int> menuIds(const std::vector<MenuItemTemplate>& items) {
    std::set<int> out;
    for (const MenuItemTemplate& item : items) {
        // Only leaves count: a popup has items of its own, so its id is left out and the recursion
        // collects what is inside it.
        if (!item.separator && item.items.empty()) out.insert(item.id);
        const std::set<int> inner = menuIds(item.items);
        out.insert(inner.begin(), inner.end());
    }
    return out;
}

// A dialog that is missing or does not parse gives an empty set rather than a failure.
std::set<int> controlIds(LPCSTR dialog) {
    std::set<int> out;
    const auto data = findResource(ResType::Dialog, dialog);
    const auto tpl = data ? parseDialogTemplate(*data) : std::nullopt;
    // The cast to a signed 16-bit number turns a stored 0xFFFF into -1, the value IDD_STATIC has
    // in the header. Without it the two would not compare equal.
    if (tpl)
        for (const DialogItemTemplate& item : tpl->items) out.insert(static_cast<int16_t>(item.id));
    return out;
}

std::set<int> resourceMenuIds(LPCSTR name) {
    const auto data = findResource(ResType::Menu, name);
    const auto menu = data ? parseMenuTemplate(*data) : std::nullopt;
    return menu ? menuIds(*menu) : std::set<int>{};
}

std::set<int> mainMenuIds() { return resourceMenuIds(MNU_MAIN); }

// The program's own code: every source and header of shell/ and dialogs/.
std::map<std::string, Code> programCode() {
    // Keys are a folder and a file name, such as "shell/ZELKMAP.cpp", and the tests look files up
    // in that form. Subfolders are not entered, so code moved into one would drop out of the
    // checks.
    std::map<std::string, Code> out;
    for (const char* dir : {"shell", "dialogs"}) {
        for (const auto& entry : fs::directory_iterator(sourceDir() / dir)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".cpp" || ext == ".h")
                out[std::string(dir) + "/" + entry.path().filename().string()] = stripped(readFile(entry.path()));
        }
    }
    return out;
}

// Takes the resource's text, not its macro name, which is why help files are known by their
// ending. rfind with position 0 can match only at the start, making it a prefix test. A new kind
// of resource needs a line here, or the test that asks for its type stops.
std::optional<ResType> typeOfResourceName(const std::string& name) {
    if (name.rfind("MNU_", 0) == 0) return ResType::Menu;
    if (name.rfind("DLG_", 0) == 0) return ResType::Dialog;
    if (name.rfind("BM_", 0) == 0) return ResType::Bitmap;
    if (name.rfind("IC_", 0) == 0) return ResType::GroupIcon;
    if (name.rfind("ACC_", 0) == 0) return ResType::Accelerator;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".HLP") == 0) return ResType::RcData;
    return std::nullopt;
}

// Commands that no menu item gives: the program posts or sends them itself.
const std::set<std::string> kPostedCommands = {"IDM_QUIT", "IDM_DATA"};
// Commands that a key of ACC_MAIN gives and the menu bar, fixed at its items, does not.
const std::set<std::string> kKeyCommands = {"IDM_PASTE"};
// Items the map's menu adds at run time for what it was opened on: a season's storm.
const std::set<std::string> kAddedCommands = {"IDM_OPENSEASONSTORM"};

// The commands of the map's context menu: the items of its resource, by their shared names.
std::set<std::string> mapMenuCommands(const Names& names) {
    // Works back from numbers to names. Two IDM_ names with the same number would both be
    // returned, and TheMapMenuHasItsOwnCommandsAndLeavesTheMenuBarAsItWas reports such a pair.
    const std::set<int> ids = resourceMenuIds(MNU_MAP);
    std::set<std::string> out;
    for (const auto& [name, number] : names.numbers)
        if (name.rfind("IDM_", 0) == 0 && ids.count(number)) out.insert(name);
    return out;
}

class Identifiers : public ::testing::Test {
protected:
    // Runs before each test and reads the sources afresh. A fatal failure here keeps the test body
    // from running, so the bodies can use code.at("shell/ZELKMAP.cpp") without checking for the
    // key.
    void SetUp() override {
        names = sharedNames();
        ASSERT_FALSE(names.numbers.empty()) << "res/zelkmap_ids.h not read from " << sourceDir();
        code = programCode();
        ASSERT_TRUE(code.count("shell/ZELKMAP.cpp"));
        ASSERT_FALSE(embeddedResources().empty());
    }
    Names names;
    std::map<std::string, Code> code;
};

TEST_F(Identifiers, EveryResourceNameTheCodeAsksForIsCompiledInUnderItsType) {
    std::set<std::string> asked;
    for (const auto& [file, c] : code) {
        // Macros are turned into their texts, so a resource asked for both by macro and by
        // written-out name is looked up once.
        for (const std::string& name : mentioned(c.text, names, {"MNU_", "DLG_", "BM_", "IC_", "ACC_", "ZELKMAP_HLP"}))
            asked.insert(names.resources.at(name));
        // A name written out in place of its macro is asked for all the same.
        for (const std::string& literal : c.literals)
            if (std::regex_match(literal, std::regex("(MNU|DLG|BM|IC|ACC)_[A-Z0-9_]+"))) asked.insert(literal);
    }
    // Guards the scan itself: if it stopped finding names, the loop below would pass with nothing
    // to check. The macros here are expanded by the compiler, so this also compares the header as
    // compiled with the header as read by sharedNames.
    for (const char* expected :
         {MNU_MAIN, MNU_MAP, DLG_ABOUT, DLG_DATA, DLG_DATA_HELP, BM_ZELK_MAP, IC_ZELK_MAP, ACC_MAIN, ZELKMAP_HLP})
        EXPECT_TRUE(asked.count(expected)) << expected << " is asked for by the program, yet the scan missed it";
    for (const std::string& name : asked) {
        const auto type = typeOfResourceName(name);
        ASSERT_TRUE(type) << name;
        EXPECT_TRUE(findResource(*type, name.c_str())) << name << " is not in the compiled resources";
    }
}

TEST_F(Identifiers, EveryCommandTheFrameWindowActsOnIsAMenuItemUnlessTheProgramPostsIt) {
    const std::string& frame = code.at("shell/ZELKMAP.cpp").text;
    // ShowHelp is read together with FrameCommand so that the commands named in either body are
    // checked as one set.
    const std::string body = functionBody(frame, "FrameCommand") + functionBody(frame, "ShowHelp");
    ASSERT_FALSE(body.empty());
    const std::set<std::string> used = mentioned(body, names, {"IDM_"});
    ASSERT_FALSE(used.empty());
    const std::set<int> menu = mainMenuIds();
    ASSERT_FALSE(menu.empty());
    const std::set<std::string> popup = mapMenuCommands(names);
    ASSERT_FALSE(popup.empty());
    for (const std::string& name : used) {
        const bool inMenu = menu.count(names.numbers.at(name)) != 0;
        // The exception lists are held to their word: a command in them must be absent from the
        // menu bar. Giving IDM_DATA a menu item, for instance, means taking it out of
        // kPostedCommands as well.
        if (kPostedCommands.count(name) || kKeyCommands.count(name)) {
            EXPECT_FALSE(inMenu) << name << " has no menu item";
        } else {
            EXPECT_TRUE(inMenu || popup.count(name) || kAddedCommands.count(name))
                << name << " (" << names.numbers.at(name) << ") is not an item of MNU_MAIN or MNU_MAP";
        }
    }
    // Elsewhere in the program a command named is a menu item, a posted one or one of the map's menu.
    for (const auto& [file, c] : code)
        for (const std::string& name : mentioned(c.text, names, {"IDM_"}))
            EXPECT_TRUE(kPostedCommands.count(name) || kKeyCommands.count(name) || popup.count(name) || kAddedCommands.count(name) ||
                        menu.count(names.numbers.at(name)))
                << file << ": " << name;
}

TEST_F(Identifiers, TheMapMenuHasItsOwnCommandsAndLeavesTheMenuBarAsItWas) {
    const std::set<std::string> popup = mapMenuCommands(names);
    for (const char* name : {"IDM_TRACKLINE", "IDM_INTENSITY", "IDM_DAILYLABELS", "IDM_LEGEND", "IDM_EDITPOSITION",
                             "IDM_REMOVEPOSITION"})
        EXPECT_TRUE(popup.count(name)) << name << " is not an item of MNU_MAP";
    const std::set<int> menu = mainMenuIds();
    std::set<int> numbers;
    for (const std::string& name : popup) {
        // A command message carries only the number, so an item sharing a number with the menu bar
        // could not be told apart from it. The next check uses the result of insert, which is
        // false when another map command already had the number.
        EXPECT_FALSE(menu.count(names.numbers.at(name))) << name << " is on the menu bar";
        EXPECT_TRUE(numbers.insert(names.numbers.at(name)).second) << name << " shares its number";
        EXPECT_FALSE(kPostedCommands.count(name));
    }
}

TEST_F(Identifiers, EveryHelpContextTheCodeAsksForIsMappedByTheHelpFile) {
    const std::optional<HelpFile> file = findHelpFile(ZELKMAP_HLP);
    ASSERT_TRUE(file);
    std::set<int> mapped;
    for (const HelpContext& c : file->contexts) mapped.insert(c.context);
    std::set<std::string> asked;
    for (const auto& [name, c] : code)
        for (const std::string& id : mentioned(c.text, names, {"IDH_"})) asked.insert(id);
    // A lower bound, so new topics may be added freely, while a scan that finds too few does not
    // pass unnoticed.
    EXPECT_GE(asked.size(), 7u) << "the Help menu's three topics and the four dialogs'";
    for (const std::string& id : asked) EXPECT_TRUE(mapped.count(names.numbers.at(id))) << id;
}

TEST_F(Identifiers, EveryAcceleratorGivesAMenuCommandOrOneOnlyAKeyGives) {
    const auto data = findResource(ResType::Accelerator, ACC_MAIN);
    const auto table = data ? parseAcceleratorTable(*data) : std::nullopt;
    ASSERT_TRUE(table);
    // The map menu's commands are not included, so a key bound to one of them fails here unless
    // the command is also listed in kKeyCommands.
    std::set<int> given = mainMenuIds();
    for (const std::string& name : kKeyCommands) given.insert(names.numbers.at(name));
    for (const Accelerator& a : *table) EXPECT_TRUE(given.count(a.id)) << a.id;
    // and every command only a key gives has its key
    for (const std::string& name : kKeyCommands) {
        bool bound = false;
        for (const Accelerator& a : *table) bound = bound || a.id == names.numbers.at(name);
        EXPECT_TRUE(bound) << name;
    }
}

// Each dialog procedure and the template it runs on.
struct DialogCase {
    // Must be spelled as a key of programCode, folder included.
    const char* file;
    // Serves both as the name functionBody searches for and as the suffix of the test's name, so
    // it must be unique among the cases and contain only letters and digits.
    const char* procedure;
    LPCSTR templateName;
};

// GoogleTest finds this by argument lookup and prints the case in words instead of as raw bytes.
void PrintTo(const DialogCase& d, std::ostream* os) { *os << d.procedure << " on " << d.templateName; }

// Takes SetUp, names and code from Identifiers and adds the parameter, so each dialog case starts
// from the same loaded data.
class DialogIdentifiers : public Identifiers, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogIdentifiers, EveryControlTheProcedureAddressesIsInItsTemplate) {
    const DialogCase& d = GetParam();
    ASSERT_TRUE(code.count(d.file)) << d.file;
    const std::string body = functionBody(code.at(d.file).text, d.procedure);
    ASSERT_FALSE(body.empty()) << d.procedure << " not found in " << d.file;
    // Sees only what the procedure's own body mentions. Controls named in a helper it calls are
    // covered by the looser check at the end,
    // EveryControlNamedAnywhereInTheProgramIsInSomeTemplate.
    const std::set<std::string> used = mentioned(body, names, {"IDD_", "IDOK", "IDCANCEL"});
    ASSERT_FALSE(used.empty());
    const std::set<int> controls = controlIds(d.templateName);
    ASSERT_FALSE(controls.empty()) << d.templateName;
    for (const std::string& name : used) {
        // Escape gives IDCANCEL in every dialog, with or without a button for it.
        if (name == "IDCANCEL") continue;
        EXPECT_TRUE(controls.count(names.numbers.at(name)))
            << d.procedure << " uses " << name << " (" << names.numbers.at(name) << "), not a control of "
            << d.templateName;
    }
}

INSTANTIATE_TEST_SUITE_P(Procedures, DialogIdentifiers,
                         ::testing::Values(DialogCase{"shell/ZELKMAP.cpp", "ABOUTDLGPROC", DLG_ABOUT},
                                           DialogCase{"dialogs/DATADLG.cpp", "DATADLGPROC", DLG_DATA},
                                           DialogCase{"dialogs/DATAHELP.cpp", "DATAHELPDLGPROC", DLG_DATA_HELP},
                                           DialogCase{"dialogs/PICKDLG.cpp", "PICKDLGPROC", DLG_PICK_STORM},
                                           DialogCase{"dialogs/EDITDLG.cpp", "EDITDLGPROC", DLG_EDIT_POSITION}),
                         [](const auto& info) { return std::string(info.param.procedure); });

TEST_F(Identifiers, EveryControlNamedAnywhereInTheProgramIsInSomeTemplate) {
    // The union of the templates can show that a control exists somewhere, not that it is in the
    // right dialog. A new dialog has to be added to the list below, or controls found only in its
    // template are reported as missing.
    std::set<int> controls;
    for (LPCSTR dialog : {DLG_ABOUT, DLG_DATA, DLG_DATA_HELP, DLG_PICK_STORM, DLG_EDIT_POSITION}) {
        const std::set<int> ids = controlIds(dialog);
        controls.insert(ids.begin(), ids.end());
    }
    for (const auto& [file, c] : code)
        for (const std::string& name : mentioned(c.text, names, {"IDD_"}))
            EXPECT_TRUE(controls.count(names.numbers.at(name))) << file << ": " << name;
}

}  // namespace
