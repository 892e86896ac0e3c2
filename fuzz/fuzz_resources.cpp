// The compiled resource (.res) reader. The input is a whole image; every lookup the program
// makes (and a few by number) must give data inside the image or nothing, the same data for a
// name in any case, and whatever is found goes on to the template parsers and the icon lookup.
#include "fuzz/check.h"
#include "platform/kernel/resources.h"
#include "res/zelkmap_ids.h"

#include <cstdint>
#include <optional>

using namespace zelk::kernel;

namespace {

struct Lookup {
    ResType type;
    LPCSTR name;
    LPCSTR lower;  // the same name in other letters
};

const Lookup kLookups[] = {
    {ResType::Menu, MNU_MAIN, "mnu_main"},
    {ResType::Dialog, DLG_DATA, "dlg_Data"},
    {ResType::Dialog, DLG_DATA_HELP, "dlg_data_help"},
    {ResType::Dialog, DLG_ABOUT, "Dlg_About"},
    {ResType::Bitmap, BM_ZELK_MAP, "bm_zelk_map"},
    {ResType::GroupIcon, IC_ZELK_MAP, "ic_zelk_map"},
    {ResType::Menu, "FIX_MENU", "fix_menu"},
    {ResType::Dialog, "FIX_DIALOG", "fix_dialog"},
    {ResType::Dialog, "MIXED_CASE", "mixed_case"},
    {ResType::Bitmap, "FIX_BITMAP", "fix_bitmap"},
    {ResType::GroupIcon, "FIX_ICON", "fix_icon"},
};

bool inside(Bytes part, Bytes whole) {
    return part.data() >= whole.data() && part.size() <= whole.size() &&
           part.data() - whole.data() <= static_cast<std::ptrdiff_t>(whole.size() - part.size());
}

void checkFound(Bytes image, const std::optional<Bytes>& found) {
    if (found) ZELK_CHECK(found->empty() || inside(*found, image));
}

void parseFound(ResType type, Bytes data) {
    if (type == ResType::Dialog) {
        if (auto dlg = parseDialogTemplate(data)) {
            for (const DialogItemTemplate& item : dlg->items) ZELK_CHECK(!item.className.empty());
        }
    } else if (type == ResType::Menu) {
        (void)parseMenuTemplate(data);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes image(data, size);
    for (const Lookup& l : kLookups) {
        const std::optional<Bytes> found = findResourceIn(image, l.type, l.name);
        checkFound(image, found);
        const std::optional<Bytes> again = findResourceIn(image, l.type, l.lower);
        ZELK_CHECK(found.has_value() == again.has_value());
        ZELK_CHECK(!found || (found->data() == again->data() && found->size() == again->size()));
        if (found) parseFound(l.type, *found);
        if (l.type == ResType::GroupIcon) {
            const std::optional<Bytes> icon = findIconImage(image, l.name);
            checkFound(image, icon);
            ZELK_CHECK(!icon || found);
        }
    }
    checkFound(image, findResourceIn(image, ResType::Menu, MAKEINTRESOURCE(7)));
    checkFound(image, findResourceIn(image, ResType::Icon, MAKEINTRESOURCE(1)));
    checkFound(image, findResourceIn(image, ResType::Dialog, MAKEINTRESOURCE(0xFFFF)));
    ZELK_CHECK(!findResourceIn(image, ResType::Menu, nullptr));
    return 0;
}
