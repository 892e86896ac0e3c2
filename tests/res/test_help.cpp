// The help file in the compiled resources: every request maps to a topic that is there, every
// page of the manual (docs/manual) is embedded as its topic and reachable from the contents, every
// link lands on a topic and an anchor that exist, and the topics describe every menu item, dialog
// button and key.
#include "platform/kernel/accelerators.h"
#include "platform/kernel/helpfile.h"
#include "platform/kernel/resources.h"
#include "res/zelkmap_ids.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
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

fs::path manualDir() {
    const char* dir = std::getenv("ZELK_SOURCE_DIR");
    return (dir ? fs::path(dir) : fs::path(".")) / "docs" / "manual";
}

// The topics as the build made them from the manual.
fs::path helpDir() { return ZELK_HELP_DIR; }

// Reads in binary, so the result can be compared byte for byte with an embedded topic. A file that
// can't be opened gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A missing topic and an empty one both give "", and the callers treat both as absent.
std::string topicText(const std::string& name) {
    const std::optional<std::string> t = findHelpTopic(name);
    return t ? *t : std::string();
}

// Without c in the text, before returns the whole string and after returns nothing, so
// "index.html" splits into a topic and an empty anchor, and "#about" into an empty topic and
// "about".
std::string before(const std::string& s, char c) { return s.substr(0, s.find(c)); }
std::string after(const std::string& s, char c) {
    const std::size_t at = s.find(c);
    return at == std::string::npos ? std::string() : s.substr(at + 1);
}

// Returns the first group of each match, in order and with repeats, so the expression needs at
// least one group. The iterator refers to both text and expression, which must outlive the loop.
std::vector<std::string> captures(const std::string& text, const std::regex& re) {
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

std::vector<std::string> linksOf(const std::string& html) {
    return captures(html, std::regex("href\\s*=\\s*\"([^\"]*)\""));
}
// The set hides repeated names, so the test for duplicate anchors uses captures directly.
std::set<std::string> anchorsOf(const std::string& html) {
    const std::vector<std::string> names = captures(html, std::regex("<a name=\"([^\"]+)\""));
    return {names.begin(), names.end()};
}

// The anchor `topic` ("name" or "name#anchor") stands for exists.
::testing::AssertionResult resolves(const std::string& topic) {
    const std::string html = topicText(before(topic, '#'));
    if (html.empty()) return ::testing::AssertionFailure() << "no topic " << before(topic, '#');
    const std::string anchor = after(topic, '#');
    // An empty anchor passes once the topic exists. For "commands.html#about" the page
    // commands.html is fetched and must hold an anchor named about.
    if (!anchor.empty() && !anchorsOf(html).count(anchor))
        return ::testing::AssertionFailure() << "no anchor " << anchor << " in " << before(topic, '#');
    return ::testing::AssertionSuccess();
}

bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes the lead byte calls for, or -1 if it can't start a
        // character: 0xC3 >> 5 is 6, so one more byte follows, while 0x80 matches no pattern.
        const int n = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // The last continuation byte must lie inside the string: a lone 0xC3 gives 0 + 1 >= 1 and
        // fails. For n = 0 the added one makes the test never true. A negative n has to be caught
        // first, before it enters the unsigned sum.
        if (n < 0 || i + n >= s.size() + (n == 0)) return false;
        for (int k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += static_cast<std::size_t>(n) + 1;
    }
    return true;
}

// A menu or button text as the topics write it: no mnemonic mark, nothing after a tab.
std::string shown(const std::string& text) {
    // For example, "&Open\tCtrl+O" becomes "Open".
    std::string out;
    for (char c : before(text, '\t'))
        if (c != '&') out += c;
    return out;
}

// Needed because menu paths are joined with " > ", which a page writes as "&gt;". Each character
// is replaced once, so the & of a new entity is not escaped again.
std::string htmlEscaped(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '>' ? std::string("&gt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    return out;
}

// A missing help file gives an empty one, so the tests fail on their expectations rather than on
// an empty optional.
HelpFile helpFile() {
    const std::optional<HelpFile> f = findHelpFile(ZELKMAP_HLP);
    return f ? *f : HelpFile{};
}

TEST(HelpFile, MapsEveryRequestOfTheProgramToATopicThatExists) {
    const HelpFile file = helpFile();
    EXPECT_EQ(file.contents, "index.html");
    EXPECT_EQ(file.helpOnHelp, "using.html");
    const std::map<WORD, std::string> expected = {{IDH_KEYBOARD, "keyboard.html"},
                                                  {IDH_COMMANDS, "commands.html"},
                                                  {IDH_PROCEDURES, "procedures.html"},
                                                  {IDH_DATADLG, "commands.html#storm-data"},
                                                  {IDH_DATAHELPDLG, "commands.html#storm-data-help"},
                                                  {IDH_ABOUTDLG, "commands.html#about"},
                                                  {IDH_PICKDLG, "besttrack.html#picker"},
                                                  {IDH_MAPMENU, "mapmenu.html"},
                                                  {IDH_EDITDLG, "mapmenu.html#edit-position"},

{IDH_PASTE, "advisory.html"}};
    std::map<WORD, std::string> got;
    for (const HelpContext& c : file.contexts) EXPECT_TRUE(got.emplace(c.context, c.topic).second) << c.context;
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(resolves(file.contents));
    EXPECT_TRUE(resolves(file.helpOnHelp));
    for (const auto& [context, topic] : got) {
        EXPECT_TRUE(resolves(topic)) << context;
        // The anchor is also its heading's id, for a reader of the topic outside the help window.
        const std::string anchor = after(topic, '#');
        if (!anchor.empty()) {
            EXPECT_TRUE(std::regex_search(topicText(before(topic, '#')),
                                          std::regex("<h[1-6] id=\"" + anchor + "\"><a name=\"" + anchor + "\">")))
                << topic;
        }
    }
}

TEST(Topics, EveryPageOfTheManualIsEmbeddedWholeAndReachableFromTheContents) {
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(manualDir()))
        if (entry.path().extension() == ".md") files.insert(entry.path().stem().string() + ".html");
    ASSERT_GE(files.size(), 5u) << manualDir();
    for (const std::string& f : files) EXPECT_EQ(topicText(f), readFile(helpDir() / f)) << f;

    std::set<std::string> reached;
    std::deque<std::string> waiting{helpFile().contents};
    while (!waiting.empty()) {
        const std::string topic = before(waiting.front(), '#');
        waiting.pop_front();
        if (topic.empty() || !reached.insert(topic).second) continue;
        for (const std::string& link : linksOf(topicText(topic))) waiting.push_back(link);
    }
    EXPECT_EQ(reached, files) << "every topic is linked from the contents, directly or not";
    // The contents links every topic itself.
    std::set<std::string> direct;
    for (const std::string& link : linksOf(topicText(helpFile().contents))) direct.insert(before(link, '#'));
    for (const std::string& f : files) {
        if (f != helpFile().contents) {
            EXPECT_TRUE(direct.count(f)) << f << " is missing from the contents";
        }
    }
}

// The manual reads on its own too (GitHub, a web reader): its pages link each other's Markdown files.
TEST(Manual, PagesLinkEachOthersMarkdownFiles) {
    for (const auto& entry : fs::directory_iterator(manualDir())) {
        if (entry.path().extension() != ".md") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string page = readFile(entry.path());
        for (const std::string& link : captures(page, std::regex("\\]\\(([^)]*)\\)")))
            EXPECT_EQ(link.find(".html"), std::string::npos) << link << ": name the page's .md file";
        for (const std::string& link : linksOf(page))
            EXPECT_EQ(link.find(".html"), std::string::npos) << link << ": name the page's .md file";
    }
}

TEST(Topics, EveryLinkLandsOnATopicAndAnAnchorThatExist) {
    for (const auto& entry : fs::directory_iterator(helpDir())) {
        if (entry.path().extension() != ".html") continue;
        const std::string name = entry.path().filename().string();
        // The names come from the source tree but the text from the embedded resources, so a page
        // that was not embedded shows up here as having no links.
        const std::string html = topicText(name);
        SCOPED_TRACE(name);
        const std::vector<std::string> links = linksOf(html);
        EXPECT_FALSE(links.empty());
        for (const std::string& link : links) {
            // A colon would mean a scheme such as http: or mailto:, which leads out of the help
            // file.
            EXPECT_EQ(link.find(':'), std::string::npos) << link << ": help links stay inside the help file";
            // A link that starts with # refers to its own page, so on commands.html "#about" is
            // resolved as "commands.html#about".
            EXPECT_TRUE(resolves(link.front() == '#' ? name + link : link)) << link;
        }
        const std::vector<std::string> names = captures(html, std::regex("<a name=\"([^\"]+)\""));
        // The set drops repeats, so it is smaller than the list if an anchor name occurs twice on
        // the page.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "an anchor twice";
    }
}

TEST(Topics, AreUtf8WithATitleOfTheirOwn) {
    std::set<std::string> titles;
    for (const auto& entry : fs::directory_iterator(helpDir())) {
        if (entry.path().extension() != ".html") continue;
        const std::string html = readFile(entry.path());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_TRUE(validUtf8(html));
        EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
        const std::vector<std::string> title = captures(html, std::regex("<title>([^<]*)</title>"));
        ASSERT_EQ(title.size(), 1u);
        // rfind with position 0 can match only at the start, so this is a test for the prefix.
        EXPECT_EQ(title[0].rfind("ZELKMAP Help: ", 0), 0u) << title[0];
        EXPECT_TRUE(titles.insert(title[0]).second) << title[0];
    }
    // Tries the checker itself: a sequence cut short, a continuation byte without a lead, and a
    // valid two-byte degree sign.
    EXPECT_FALSE(validUtf8("\xC3"));
    EXPECT_FALSE(validUtf8("a\x80z"));
    EXPECT_TRUE(validUtf8("100\xC2\xB0 W"));
}

// Every item of the menu as "Menu > Item" (or the bar command alone), as a heading of Commands.
void collectMenu(const std::vector<MenuItemTemplate>& items, const std::string& path, std::vector<std::string>& out) {
    for (const MenuItemTemplate& item : items) {
        if (item.separator) continue;
        const std::string name = path.empty() ? shown(item.text) : path + " > " + shown(item.text);
        // Only entries without a submenu are collected; the name of a popup serves as the prefix
        // for its items. The recursive call on a leaf has an empty list and adds nothing.
        if (item.items.empty()) out.push_back(name);
        collectMenu(item.items, name, out);
    }
}

TEST(Topics, CommandsDescribesEveryMenuItemAndEveryButtonOfTheDialogs) {
    const std::string commands = topicText("commands.html");
    const auto menuData = findResource(ResType::Menu, MNU_MAIN);
    ASSERT_TRUE(menuData);
    const auto menu = parseMenuTemplate(*menuData);
    ASSERT_TRUE(menu);
    std::vector<std::string> items;
    collectMenu(*menu, "", items);
    // A heading as the manual's Markdown makes it, its anchor first where it has one.
    const std::vector<std::string> h3 = captures(commands, std::regex("<h3[^>]*>(?:<a name=\"[^\"]*\"></a>)?([^<]*)</h3>"));
    const std::set<std::string> headings(h3.begin(), h3.end());
    EXPECT_EQ(items.size(), 15u);
    for (const std::string& item : items)
        EXPECT_TRUE(headings.count(htmlEscaped(item))) << item;

    for (LPCSTR dialog : {DLG_DATA, DLG_DATA_HELP, DLG_ABOUT}) {
        const auto data = findResource(ResType::Dialog, dialog);
        const auto tpl = data ? parseDialogTemplate(*data) : std::nullopt;
        ASSERT_TRUE(tpl) << dialog;
        for (const DialogItemTemplate& c : tpl->items) {
            // A greyed copy in the help dialog is a picture of a button, not a command.
            if (c.className != "BUTTON" || (c.style & WS_DISABLED && c.id == 0xFFFF)) continue;
            EXPECT_NE(commands.find("<li><strong>" + shown(c.text) + "</strong>:"), std::string::npos)
                << dialog << ": " << c.text;
        }
    }
}

TEST(Topics, TheMapMenuTopicNamesEveryItemAndEveryButtonOfEditPosition) {
    const std::string topic = topicText("mapmenu.html");
    for (const char* item : {"Track line", "Intensity colours", "Daily labels", "Legend", "Season layer", "Edit position...",
                             "Remove position"})
        EXPECT_NE(topic.find("<strong>" + std::string(item) + "</strong>"), std::string::npos) << item;
    const auto data = findResource(ResType::Dialog, DLG_EDIT_POSITION);
    const auto tpl = data ? parseDialogTemplate(*data) : std::nullopt;
    ASSERT_TRUE(tpl);
    int buttons = 0;
    for (const DialogItemTemplate& c : tpl->items) {
        if (c.className != "BUTTON") continue;
        ++buttons;
        EXPECT_NE(topic.find("<li><strong>" + shown(c.text) + "</strong>:"), std::string::npos) << c.text;
    }
    EXPECT_EQ(buttons, 3);
}

TEST(Topics, KeyboardNamesEveryKeyOfTheAcceleratorTable) {
    const std::string keyboard = topicText("keyboard.html");
    const auto data = findResource(ResType::Accelerator, ACC_MAIN);
    ASSERT_TRUE(data);
    const auto table = parseAcceleratorTable(*data);
    ASSERT_TRUE(table);
    for (const Accelerator& a : *table) {
        ASSERT_TRUE(a.flags & FVIRTKEY) << "name this kind of key here";
        const bool letter = a.key >= 'A' && a.key <= 'Z';
        ASSERT_TRUE(letter || (a.key >= VK_F1 && a.key < VK_F1 + 12)) << "name this key here";
        std::string name =
            letter ? std::string(1, static_cast<char>(a.key)) : std::string("F").append(std::to_string(a.key - VK_F1 + 1));
        if (a.flags & FALT) name = "Alt+" + name;
        if (a.flags & FSHIFT) name = "Shift+" + name;
        if (a.flags & FCONTROL) name = "Ctrl+" + name;
        EXPECT_NE(keyboard.find("<tr>\n<td>" + name + "</td>"), std::string::npos) << name;
    }
}

}  // namespace
