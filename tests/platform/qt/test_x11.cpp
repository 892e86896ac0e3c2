// The main window on a real X server (Xvfb, no window manager): what a desktop sees of it.
#include "x11_client.h"

#include <cstdint>
#include <cstring>

using namespace zelk::test::x11;

namespace {

using X11Test = ServerTest;

TEST_F(X11Test, TheMainWindowHasAnEmptyTitleItsClassItsPlaceAndItsPixelsAndCloses) {
    zelk::test::Process program(ZELK_X11_HELPER, {}, programEnvironment(display, runtime.string()));
    ASSERT_EQ(program.readLine(), "painted");

    Connection c(xcb_connect(display.c_str(), nullptr));
    ASSERT_EQ(xcb_connection_has_error(c.get()), 0);
    const xcb_window_t root = rootOf(c.get());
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
    requestClose(c.get(), w);
    EXPECT_EQ(program.wait(), 1);
}

}  // namespace
