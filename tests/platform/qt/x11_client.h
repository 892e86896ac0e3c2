// Looking at the program's windows on a private X server (Xvfb, no window manager), as a desktop
// sees them: a server of the test's own, and a few xcb queries.
#pragma once

#include "spawn.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zelk::test::x11 {

struct XcbDeleter {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, XcbDeleter>;

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> own(Reply* r) {
    return {r, &std::free};
}

inline xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto reply =
        own(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

inline std::optional<std::string> property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop) {
    auto reply =
        own(xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE) return std::nullopt;
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// The X server and the program run on their own: what they show arrives in its own time.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

inline std::string title(xcb_connection_t* c, xcb_window_t w) {
    return property(c, w, XCB_ATOM_WM_NAME).value_or("(none)");
}

// One pixel of the window as 0xRRGGBB; 0xFFFFFFFF when it cannot be read.
inline std::uint32_t pixelAt(xcb_connection_t* c, xcb_window_t w, int x, int y) {
    auto image = own(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1, ~0u),
        nullptr));
    if (!image || xcb_get_image_data_length(image.get()) < 4) return 0xFFFFFFFFu;
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, xcb_get_image_data(image.get()), 4);
    return pixel & 0xFFFFFFu;
}

inline xcb_window_t rootOf(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// The top-level windows whose WM_CLASS is the program's.
inline std::vector<xcb_window_t> programWindows(xcb_connection_t* c, xcb_window_t root) {
    std::vector<xcb_window_t> out;
    auto tree = own(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree) return out;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const auto cls = property(c, children[i], XCB_ATOM_WM_CLASS);
        if (cls && *cls == std::string("ZELKMAP\0ZELKMAP\0", 16)) out.push_back(children[i]);
    }
    return out;
}

// The first of them, or 0.
inline xcb_window_t findProgramWindow(xcb_connection_t* c, xcb_window_t root) {
    const std::vector<xcb_window_t> all = programWindows(c, root);
    return all.empty() ? 0 : all.front();
}

// Asks the window to close, as a desktop's close button does.
inline void requestClose(xcb_connection_t* c, xcb_window_t w) {
    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = w;
    close.type = atom(c, "WM_PROTOCOLS");
    close.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    close.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
    xcb_flush(c);
}

// The environment of a program on the server. libxkbcommon-x11 (under Qt's xcb plugin)
// strndup()s keymap names that end at the buffer's end, within bounds; AddressSanitizer's strict
// string checks take that for an overflow.
inline std::vector<std::string> programEnvironment(const std::string& display, const std::string& runtimeDir) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + runtimeDir,
            std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":strict_string_checks=0"};
}

// A private X server and a fresh runtime directory for each test; skipped without Xvfb.
class ServerTest : public ::testing::Test {
protected:
    std::filesystem::path runtime;
    std::unique_ptr<Process> server;
    std::string display;

    void SetUp() override {
        const char* xvfb = "/usr/bin/Xvfb";
        if (!std::filesystem::exists(xvfb)) GTEST_SKIP() << "Xvfb is not installed";
        std::string templ = (std::filesystem::temp_directory_path() / "zelk-x11-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        runtime = templ;
        server = std::make_unique<Process>(
            xvfb, std::vector<std::string>{"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
            std::vector<std::string>{});
        const std::string number = server->readLine();
        ASSERT_FALSE(number.empty()) << "Xvfb gave no display";
        display = ":" + number;
    }
    void TearDown() override {
        server.reset();
        if (!runtime.empty()) std::filesystem::remove_all(runtime);
    }
};

}  // namespace zelk::test::x11
