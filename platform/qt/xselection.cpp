/*
 * Reads the X11 clipboard as text over a connection of its own, apart from Qt's.
 * readClipboardSelection() blocks: it asks the owner for the text, waits through a Session and
 * collects it whole or in chunks, until a deadline or a cancel. SelectionReader runs that on a
 * thread, with a pipe whose read end wakes the wait. A new read can start once the last has ended
 * or been cancelled.
 */
#include "platform/qt/xselection.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zelk::qt {
namespace {

using Clock = std::chrono::steady_clock;

// xcb hands out replies and events from malloc, so they must go back through free() and not
// delete.
struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, Free>;

struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// The 0 has the server create a name it does not know yet, so XCB_ATOM_NONE here means that the
// request failed.
xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    Owned<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

enum class Wait { Event, TimedOut, Cancelled, Broken };

// One deadline covers the waits of a whole read, so an owner sending many chunks gets no fresh
// time for each. A negative cancelFd means the wait cannot be cancelled.
class Session {
public:
    Session(xcb_connection_t* c, Clock::time_point deadline, int cancelFd)
        : c_(c), deadline_(deadline), cancelFd_(cancelFd) {}

    // The next event that `wanted` takes, into *out; the others are dropped.
    template <typename Wanted>
    Wait next(Wanted wanted, Owned<xcb_generic_event_t>* out) {
        for (;;) {
            // Queued events are taken before sleeping: xcb may have read them from the socket
            // while fetching a reply, and poll() would not report them again.
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                Owned<xcb_generic_event_t> event(e);
                if (wanted(*event)) {
                    *out = std::move(event);
                    return Wait::Event;
                }
            }
            if (xcb_connection_has_error(c_)) return Wait::Broken;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
            // A poll() that times out or is interrupted just comes round again, and the time left
            // is worked out anew.
            if (left <= 0) return Wait::TimedOut;
            pollfd fds[2] = {{xcb_get_file_descriptor(c_), POLLIN, 0}, {cancelFd_, POLLIN, 0}};
            if (::poll(fds, cancelFd_ >= 0 ? 2 : 1, static_cast<int>(left)) < 0 && errno != EINTR) return Wait::Broken;
            // The byte stays in the pipe; SelectionReader::cancel() drains it after the thread has
            // ended.
            if (cancelFd_ >= 0 && (fds[1].revents & POLLIN)) return Wait::Cancelled;
        }
    }

private:
    xcb_connection_t* c_;
    Clock::time_point deadline_;
    int cancelFd_;
};

struct Property {
    xcb_atom_t type = XCB_ATOM_NONE;
    std::string bytes;
};

// The property whole, deleted as it is read (which tells an incremental owner to go on).
bool takeProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, Property* out) {
    // The first 1 asks for deletion. The length counts units of four bytes, hence the quarter of
    // the 32-bit maximum.
    Owned<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, xcb_get_property(c, 1, w, prop, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4), nullptr));
    if (!r) return false;
    out->type = r->type;
    const int length = xcb_get_property_value_length(r.get());
    out->bytes.assign(static_cast<const char*>(xcb_get_property_value(r.get())),
                      static_cast<std::size_t>(length > 0 ? length : 0));
    return true;
}

// Counts the full size but stores no more than kSelectionKept bytes. Were that 10, chunks of 8 and
// 5 would leave sent at 13 and bytes at 10.
void keep(SelectionText& text, const std::string& chunk) {
    text.sent += chunk.size();
    if (text.bytes.size() < kSelectionKept)
        text.bytes.append(chunk, 0, std::min(chunk.size(), kSelectionKept - text.bytes.size()));
}

SelectionText failed(Wait why) {
    SelectionText t;
    // A cancelled wait and a broken connection both give None; NoAnswer is kept for an owner that
    // let the deadline pass.
    t.status = why == Wait::TimedOut ? SelectionText::Status::NoAnswer : SelectionText::Status::None;
    return t;
}

}  // namespace

SelectionText readClipboardSelection(const char* display, Clock::time_point deadline, int cancelFd) {
    std::unique_ptr<xcb_connection_t, Disconnect> conn(xcb_connect(display, nullptr));
    xcb_connection_t* c = conn.get();
    if (xcb_connection_has_error(c)) return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return {};
    const xcb_window_t w = xcb_generate_id(c);
    // Without this mask no PropertyNotify would come, and an incremental transfer would wait until
    // the deadline.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t clipboard = internAtom(c, "CLIPBOARD");
    const xcb_atom_t utf8 = internAtom(c, "UTF8_STRING");
    const xcb_atom_t incr = internAtom(c, "INCR");
    const xcb_atom_t prop = internAtom(c, "ZELKMAP_CLIPBOARD");
    Session session(c, deadline, cancelFd);

    // UTF-8 is asked for first; an owner that refuses it, by naming no property, is asked for
    // STRING, which is Latin-1.
    for (const xcb_atom_t target : {utf8, xcb_atom_t{XCB_ATOM_STRING}}) {
        xcb_convert_selection(c, w, clipboard, target, prop, XCB_CURRENT_TIME);
        xcb_flush(c);
        Owned<xcb_generic_event_t> event;
        const Wait got = session.next(
            [w](const xcb_generic_event_t& e) {
                // The top bit marks an event sent by another client, as this one is: 159 & 0x7F
                // gives 31, XCB_SELECTION_NOTIFY.
                return (e.response_type & 0x7F) == XCB_SELECTION_NOTIFY &&
                       reinterpret_cast<const xcb_selection_notify_event_t&>(e).requestor == w;
            },
            &event);
        if (got != Wait::Event) return failed(got);
        if (reinterpret_cast<const xcb_selection_notify_event_t*>(event.get())->property == XCB_ATOM_NONE) continue;

        SelectionText text;
        text.latin1 = target == XCB_ATOM_STRING;
        Property first;
        if (!takeProperty(c, w, prop, &first)) return {};
        xcb_flush(c);
        // For INCR the property holds no text, and deleting it just now told the owner to send the
        // first chunk.
        if (first.type != incr) {
            keep(text, first.bytes);
        } else {
            // Each chunk comes as a new value of the property, read and deleted; an empty one ends it.
            for (;;) {
                const Wait more = session.next(
                    [w, prop](const xcb_generic_event_t& e) {
                        if ((e.response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
                        const auto& n = reinterpret_cast<const xcb_property_notify_event_t&>(e);
                        // Our own deletions raise this event too, with another state, and must not
                        // pass for a chunk.
                        return n.window == w && n.atom == prop && n.state == XCB_PROPERTY_NEW_VALUE;
                    },
                    &event);
                // Chunks already gathered are dropped: a text cut short is not handed on.
                if (more != Wait::Event) return failed(more);
                Property chunk;
                if (!takeProperty(c, w, prop, &chunk)) return {};
                xcb_flush(c);
                if (chunk.bytes.empty()) break;
                keep(text, chunk.bytes);
            }
        }
        if (text.sent > 0) text.status = SelectionText::Status::Text;
        return text;
    }
    return {};
}

// Returns false, without calling done, while a read runs or if the pipe cannot be made. done is
// called on the reader's thread, so it must not call start() or cancel(), which join that thread.
bool SelectionReader::start(std::chrono::milliseconds patience, std::function<void(SelectionText)> done) {
    if (running_.load()) return false;
    // A finished thread is still joinable, and assigning over it would end the program.
    join();
    // The pipe is made once and kept for later reads. O_NONBLOCK lets the drain in cancel() stop
    // when the pipe is empty.
    if (wake_[0] < 0 && ::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    cancelled_ = false;
    running_ = true;
    const auto deadline = Clock::now() + patience;
    thread_ = std::thread([this, deadline, done = std::move(done)] {
        SelectionText text = readClipboardSelection(nullptr, deadline, wake_[0]);
        running_ = false;
        // A cancel seen here suppresses done; as cancel() joins the thread, no call can come after
        // it returns.
        if (!cancelled_.load()) done(std::move(text));
    });
    return true;
}

void SelectionReader::cancel() {
    // The flag is set before the wake-up, so the woken thread finds it and skips done.
    cancelled_ = true;
    if (thread_.joinable() && wake_[1] >= 0) {
        const char one = 1;
        (void)!::write(wake_[1], &one, 1);
    }
    join();
    if (wake_[0] >= 0) {
        char drain[16];
        // A byte left behind, as when the read had already ended, would cancel the next read at
        // once.
        while (::read(wake_[0], drain, sizeof drain) > 0) {
        }
    }
}

SelectionReader::~SelectionReader() {
    // The thread uses this object and the pipe, so it must end before the descriptors are closed.
    cancel();
    for (int& fd : wake_)
        if (fd >= 0) ::close(fd);
}

void SelectionReader::join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace zelk::qt
