// The main window on a real X server (Xvfb, no window manager): what a desktop sees of it.
#include "spawn.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

struct XcbDeleter {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, XcbDeleter>;

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> own(Reply* r) {
    return {r, &std::free};
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto reply = own(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::optional<std::string> property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop) {
    auto reply = own(xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                            nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE) return std::nullopt;
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// The top-level window whose WM_CLASS is the program's, or 0.
xcb_window_t findProgramWindow(xcb_connection_t* c, xcb_window_t root) {
    auto tree = own(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree) return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const auto cls = property(c, children[i], XCB_ATOM_WM_CLASS);
        if (cls && *cls == std::string("ZELKMAP\0ZELKMAP\0", 16)) return children[i];
    }
    return 0;
}

class X11Test : public ::testing::Test {
protected:
    fs::path runtime;
    std::unique_ptr<zelk::test::Process> server;
    std::string display;

    void SetUp() override {
        const char* xvfb = "/usr/bin/Xvfb";
        if (!fs::exists(xvfb)) GTEST_SKIP() << "Xvfb is not installed";
        std::string templ = (fs::temp_directory_path() / "zelk-x11-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        runtime = templ;
        server = std::make_unique<zelk::test::Process>(
            xvfb, std::vector<std::string>{"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
            std::vector<std::string>{});
        const std::string number = server->readLine();
        ASSERT_FALSE(number.empty()) << "Xvfb gave no display";
        display = ":" + number;
    }
    void TearDown() override {
        server.reset();
        if (!runtime.empty()) fs::remove_all(runtime);
    }
};

TEST_F(X11Test, TheMainWindowHasAnEmptyTitleItsClassItsPlaceAndItsPixelsAndCloses) {
    // libxkbcommon-x11 (under Qt's xcb plugin) strndup()s keymap names that end at the buffer's
    // end, within bounds; AddressSanitizer's strict string checks take that for an overflow.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":strict_string_checks=0";
    zelk::test::Process program(ZELK_X11_HELPER, {},
                                {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + runtime.string(),
                                 asanOptions});
    ASSERT_EQ(program.readLine(), "painted");

    Connection c(xcb_connect(display.c_str(), nullptr));
    ASSERT_EQ(xcb_connection_has_error(c.get()), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data->root;
    const xcb_window_t w = findProgramWindow(c.get(), root);
    ASSERT_NE(w, 0u) << "no window with WM_CLASS \"ZELKMAP\", \"ZELKMAP\"";

    // The first paint emptied the title; the desktop must see it empty, not the program's name.
    EXPECT_EQ(property(c.get(), w, XCB_ATOM_WM_NAME).value_or("(none)"), "");
    EXPECT_EQ(property(c.get(), w, atom(c.get(), "_NET_WM_NAME")).value_or("(none)"), "");
    EXPECT_TRUE(property(c.get(), w, atom(c.get(), "_NET_WM_ICON")).has_value()) << "the class icon";

    auto geometry = own(xcb_get_geometry_reply(c.get(), xcb_get_geometry(c.get(), w), nullptr));
    ASSERT_TRUE(geometry);
    auto where = own(xcb_translate_coordinates_reply(c.get(), xcb_translate_coordinates(c.get(), w, root, 0, 0),
                                                     nullptr));
    ASSERT_TRUE(where);
    EXPECT_EQ(where->dst_x, 0);
    EXPECT_EQ(where->dst_y, 0);
    EXPECT_EQ(geometry->width, 565) << "with no window manager the outer size is the window's";
    EXPECT_EQ(geometry->height, 375);

    // Below the menu bar the client shows its erased background, system colour 11.
    auto image = own(xcb_get_image_reply(
        c.get(), xcb_get_image(c.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, w, 280, 300, 1, 1, ~0u), nullptr));
    ASSERT_TRUE(image);
    ASSERT_GE(xcb_get_image_data_length(image.get()), 4);
    uint32_t pixel = 0;
    std::memcpy(&pixel, xcb_get_image_data(image.get()), 4);
    EXPECT_EQ(pixel & 0xFFFFFFu, 0xC0C0C0u);

    // A close request from the desktop: WM_CLOSE, the default destroys, WM_DESTROY quits.
    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = w;
    close.type = atom(c.get(), "WM_PROTOCOLS");
    close.data.data32[0] = atom(c.get(), "WM_DELETE_WINDOW");
    close.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c.get(), 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
    xcb_flush(c.get());
    EXPECT_EQ(program.wait(), 1);
}

}  // namespace
