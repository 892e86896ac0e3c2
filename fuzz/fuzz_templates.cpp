// The dialog and menu template parsers, each given the whole input. A parsed dialog has as many
// items as its header counts, each with a class; a parsed menu ends every level with exactly one
// end mark, on its last item; and bytes after a template that parses change nothing.
#include "fuzz/check.h"
#include "platform/kernel/resources.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace zelk::kernel;

namespace {

constexpr int kMaxLevels = 17;  // the top level and sixteen levels of pop-ups

bool hasNoZero(const std::string& s) { return s.find('\0') == std::string::npos; }

bool isUpperName(const std::string& s) {
    if (s.empty() || !hasNoZero(s)) return false;
    for (char c : s)
        if (c >= 'a' && c <= 'z') return false;
    return true;
}

std::size_t checkDialog(const DialogTemplate& dlg, Bytes data) {
    const std::size_t counted = data[8] | data[9] << 8;
    ZELK_CHECK(dlg.items.size() == counted);
    ZELK_CHECK(hasNoZero(dlg.caption) && hasNoZero(dlg.menu) && hasNoZero(dlg.className) && hasNoZero(dlg.faceName));
    for (const DialogItemTemplate& item : dlg.items) ZELK_CHECK(isUpperName(item.className) && hasNoZero(item.text));
    return counted;
}

int checkMenuLevel(const std::vector<MenuItemTemplate>& items, int level) {
    ZELK_CHECK(level <= kMaxLevels && !items.empty());
    int count = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItemTemplate& item = items[i];
        ZELK_CHECK(((item.flags & menuflag::End) != 0) == (i + 1 == items.size()));
        ZELK_CHECK(hasNoZero(item.text));
        if (item.flags & menuflag::Popup) {
            ZELK_CHECK(item.id == 0 && !item.separator);
            count += checkMenuLevel(item.items, level + 1);
        } else {
            ZELK_CHECK(item.items.empty());
        }
        ++count;
    }
    return count;
}

void checkDialogs(Bytes data) {
    const std::optional<DialogTemplate> dlg = parseDialogTemplate(data);
    if (!dlg) return;
    ZELK_CHECK(data.size() >= 18);
    const std::size_t counted = checkDialog(*dlg, data);
    const std::vector<std::uint8_t> longer = [&] {
        std::vector<std::uint8_t> v(data.begin(), data.end());
        v.resize(v.size() + 7, 0xA5);
        return v;
    }();
    const std::optional<DialogTemplate> again = parseDialogTemplate(longer);
    ZELK_CHECK(again && again->items.size() == counted && again->caption == dlg->caption);
}

void checkMenus(Bytes data) {
    const auto menu = parseMenuTemplate(data);
    if (!menu) return;
    const int count = checkMenuLevel(*menu, 1);
    std::vector<std::uint8_t> longer(data.begin(), data.end());
    longer.resize(longer.size() + 7, 0xA5);
    const auto again = parseMenuTemplate(longer);
    ZELK_CHECK(again && checkMenuLevel(*again, 1) == count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes bytes(data, size);
    checkDialogs(bytes);
    checkMenus(bytes);
    return 0;
}
