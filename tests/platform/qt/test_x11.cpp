// The main window on a real X server (Xvfb, no window manager): what a desktop sees of it.
#include "x11_client.h"

using namespace zelk::test::x11;

namespace {

using X11Test = ServerTest;

TEST_F(X11Test, TheMainWindowHasAnEmptyTitleItsClassItsPlaceAndItsPixelsAndCloses) {
    zelk::test::Process program(ZELK_X11_HELPER, {}, programEnvironment(display, runtime.string()));
    ASSERT_EQ(program.readLine(), "painted");

    Connection c(xcb_connect(display.c_str(), nullptr));
    ASSERT_EQ(xcb_connection_has_error(c.get()), 0);
    const xcb_window_t root = rootOf(c.get());
    xcb_window_t w = 0;
    ASSERT_TRUE(eventually([&] { return (w = findProgramWindow(c.get(), root)) != 0; }))
        << "no window with WM_CLASS \"ZELKMAP\", \"ZELKMAP\"";

    // The first paint emptied the title; the desktop must see it empty, not the program's name.
    EXPECT_TRUE(eventually([&] { return title(c.get(), w).empty(); })) << title(c.get(), w);
    EXPECT_EQ(property(c.get(), w, atom(c.get(), "_NET_WM_NAME")).value_or("(none)"), "");
    EXPECT_TRUE(property(c.get(), w, atom(c.get(), "_NET_WM_ICON")).has_value()) << "the class icon";

    auto geometry = own(xcb_get_geometry_reply(c.get(), xcb_get_geometry(c.get(), w), nullptr));
    ASSERT_TRUE(geometry);
    auto where =
        own(xcb_translate_coordinates_reply(c.get(), xcb_translate_coordinates(c.get(), w, root, 0, 0), nullptr));
    ASSERT_TRUE(where);
    EXPECT_EQ(where->dst_x, 0);
    EXPECT_EQ(where->dst_y, 0);
    EXPECT_EQ(geometry->width, 565) << "with no window manager the outer size is the window's";
    EXPECT_EQ(geometry->height, 375);

    // Below the menu bar the client shows its erased background, system colour 11.
    EXPECT_TRUE(eventually([&] { return pixelAt(c.get(), w, 280, 300) == 0xC0C0C0u; }))
        << std::hex << pixelAt(c.get(), w, 280, 300);

    // A close request from the desktop: WM_CLOSE, the default destroys, WM_DESTROY quits.
    requestClose(c.get(), w);
    EXPECT_EQ(program.wait(), 1);
}

}  // namespace
