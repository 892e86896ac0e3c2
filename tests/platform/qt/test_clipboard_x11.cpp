// The X clipboard read by a real program while its owner is another X client of the test's own:
// one that answers, one that only has Latin-1, one that hands a large text over in pieces (INCR),
// one that stalls at once or halfway, and none at all. The program's loop runs on throughout, and
// an owner that never answers is given up after two seconds.
#include "x11_client.h"

#include "platform.h"

#include <atomic>
#include <sstream>

using namespace zelk::test::x11;

namespace {

// Checks the clipboard read end to end between two X clients. A thread of the test plays the owner
// in the manner its Owning value picks, while a helper program asks for the text and prints what
// it got. The test waits until the owner really holds the selection, runs the helper, and compares
// code, length, hash and leading bytes with the case. Large text goes by INCR, where each deletion
// of the property by the reader brings the next piece. For stalling owners, elapsed time, ticks
// and paints show that the helper gave up in time and kept running.
enum class Owning { Answers, Latin1Only, InPieces, Stalls, StallsHalfway, Nobody };

// A clipboard owner on its own connection and thread, serving requests until it goes.
class Owner {
public:
    Owner(const std::string& display, Owning how, std::string text) : how_(how), text_(std::move(text)) {
        c_.reset(xcb_connect(display.c_str(), nullptr));
        // Returning here leaves owns_ false, so a failed connection makes ready() false, while
        // Nobody counts as ready without a window or a thread.
        if (xcb_connection_has_error(c_.get()) || how == Owning::Nobody) return;
        w_ = xcb_generate_id(c_.get());
        const xcb_window_t root = rootOf(c_.get());
        xcb_create_window(c_.get(), XCB_COPY_FROM_PARENT, w_, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        clipboard_ = atom(c_.get(), "CLIPBOARD");
        utf8_ = atom(c_.get(), "UTF8_STRING");
        incr_ = atom(c_.get(), "INCR");
        xcb_set_selection_owner(c_.get(), w_, clipboard_, XCB_CURRENT_TIME);
        // The reply is a round trip, so the server has dealt with the claim by then and owns_ is
        // settled before any helper starts.
        auto owner = own(xcb_get_selection_owner_reply(c_.get(), xcb_get_selection_owner(c_.get(), clipboard_), nullptr));
        owns_ = owner && owner->owner == w_;
        // Started last: the thread uses the window, atoms and connection set up above without a
        // lock.
        thread_ = std::thread([this] { serve(); });
    }
    ~Owner() {
        stop_ = true;
        // Joined before the members are destroyed, because serve() uses the connection until it
        // returns.
        if (thread_.joinable()) thread_.join();
    }
    bool ready() const { return how_ == Owning::Nobody || owns_; }

private:
    // Fits a single X request, which the core protocol limits to 262140 bytes; the 300000-byte
    // text therefore has to be split.
    static constexpr std::size_t kPiece = 65536;

    void serve() {
        while (!stop_) {
            xcb_generic_event_t* e = xcb_poll_for_event(c_.get());
            if (!e) {
                // Sleeps until the server sends something, but at most 20 ms, so that stop_ is
                // noticed soon on a quiet connection.
                pollfd p{xcb_get_file_descriptor(c_.get()), POLLIN, 0};
                ::poll(&p, 1, 20);
                continue;
            }
            auto event = own(e);
            // The top bit only marks events that came through SendEvent; without the mask such an
            // event would match no type.
            const int type = e->response_type & 0x7F;
            if (type == XCB_SELECTION_REQUEST) request(*reinterpret_cast<xcb_selection_request_event_t*>(e));
            if (type == XCB_PROPERTY_NOTIFY) pieceTaken(*reinterpret_cast<xcb_property_notify_event_t*>(e));
            // Requests wait in xcb's buffer until flushed; without this the reader would not get
            // its answer.
            xcb_flush(c_.get());
        }
    }

    void request(const xcb_selection_request_event_t& r) {
        // Not even a refusal is sent, so only the reader's own time limit can end the read.
        if (how_ == Owning::Stalls) return;
        xcb_atom_t given = r.property;
        if (r.target == utf8_ && how_ != Owning::Latin1Only) {
            if (how_ == Owning::InPieces || how_ == Owning::StallsHalfway) {
                // the requestor's deletions of the property say when to send the next piece
                const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                // Has to be in effect before the notification below goes out: a deletion made
                // earlier would bring no event here, and the first piece would never be sent.
                xcb_change_window_attributes(c_.get(), r.requestor, XCB_CW_EVENT_MASK, &mask);
                const uint32_t size = static_cast<uint32_t>(text_.size());
                // Only the announcement: a property of type INCR holding the size to come, 300000
                // for the large text.
                xcb_change_property(c_.get(), XCB_PROP_MODE_REPLACE, r.requestor, r.property, incr_, 32, 1, &size);
                requestor_ = r.requestor;
                property_ = r.property;
                offset_ = 0;
            } else {
                put(r.requestor, r.property, utf8_, text_);
            }
        } else if (r.target == XCB_ATOM_STRING && how_ == Owning::Latin1Only) {
            put(r.requestor, r.property, XCB_ATOM_STRING, text_);
        } else {
            // A property of None in the notification tells the reader that this target is refused.
            // Latin1Only answers UTF8_STRING this way, which leaves the reader to ask for STRING.
            given = XCB_ATOM_NONE;
        }
        xcb_selection_notify_event_t n{};
        n.response_type = XCB_SELECTION_NOTIFY;
        n.time = r.time;
        n.requestor = r.requestor;
        n.selection = r.selection;
        n.target = r.target;
        n.property = given;
        xcb_send_event(c_.get(), 0, r.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
    }

    void pieceTaken(const xcb_property_notify_event_t& n) {
        // Writing a piece raises a property event too, with the state for a new value. Answering
        // that one would overwrite the piece before the reader has taken it.
        if (!requestor_ || n.window != requestor_ || n.atom != property_ || n.state != XCB_PROPERTY_DELETE) return;
        // With 300000 bytes the half is 150000: pieces go out at offsets 0, 65536 and 131072, and
        // the fourth deletion finds offset_ at 196608 and gets no answer.
        if (how_ == Owning::StallsHalfway && offset_ >= text_.size() / 2) return;
        // 300000 bytes make four pieces of 65536 and one of 37856. The next deletion finds offset_
        // equal to the size, where substr still gives an empty string.
        const std::string piece = text_.substr(offset_, kPiece);
        put(requestor_, property_, utf8_, piece);
        offset_ += piece.size();
        if (piece.empty()) requestor_ = 0;  // the empty piece ends it
    }

    void put(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type, const std::string& bytes) {
        xcb_change_property(c_.get(), XCB_PROP_MODE_REPLACE, w, prop, type, 8, static_cast<uint32_t>(bytes.size()),
                            bytes.data());
    }

    Owning how_;
    std::string text_;
    Connection c_;
    xcb_window_t w_ = 0;
    xcb_atom_t clipboard_ = 0, utf8_ = 0, incr_ = 0;
    bool owns_ = false;
    xcb_window_t requestor_ = 0;
    xcb_atom_t property_ = 0;
    std::size_t offset_ = 0;
    // Atomic because the test's thread sets it while serve() reads it; the transfer's state below
    // requestor_ is used by the serving thread alone.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// An empty line leaves these defaults in place, since a stream already at its end changes nothing;
// -1 then fails the lower limits on time and ticks.
struct Read {
    unsigned code = 99;
    long sent = -1, ms = -1;
    int ticks = -1, paints = -1;
    std::size_t length = 0;
    std::string hash, head;
};

Read parse(const std::string& line) {
    Read r;
    std::istringstream in(line);
    std::string word;
    in >> word >> r.code >> r.sent >> r.ms >> r.ticks >> r.paints >> r.length >> r.hash >> r.head;
    return r;
}

// FNV-1a in 32 bits, relying on unsigned multiplication to wrap. Bytes are taken as unsigned so
// that 0xE9 enters as 233 and not as a negative number.
std::string fnv(const std::string& s) {
    unsigned hash = 2166136261u;
    for (unsigned char c : s) hash = (hash ^ c) * 16777619u;
    char out[9];
    std::snprintf(out, sizeof out, "%08x", hash);
    return out;
}

// Covers the first 48 bytes at most, so that a mismatch shows readable bytes beside the hash:
// "caf\xE9" gives 636166e9.
std::string hex(const std::string& s) {
    std::string out;
    char b[3];
    for (std::size_t i = 0; i < s.size() && i < 48; ++i) {
        std::snprintf(b, sizeof b, "%02x", static_cast<unsigned char>(s[i]));
        out += b;
    }
    return out;
}

// Lines of an advisory, LF-ended, to the size asked for.
std::string advisoryLines(std::size_t size) {
    std::string s;
    while (s.size() < size) s += "LOCATION...17.7N 72.5W\n";
    // A line has 23 bytes, so 300000 holds 13043 whole lines and then the 11 characters
    // "LOCATION..." without a line end.
    s.resize(size);
    return s;
}

// Expects bare LF only, as advisoryLines makes them; the 300000 bytes grow by their 13043 line
// ends to 313043.
std::string withCrLf(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

using ClipboardX11 = ServerTest;

TEST_F(ClipboardX11, EachOwnerIsReadOnTheLayersOwnConnectionWhileTheLoopRunsOn) {
    // Xvfb starts afresh whenever its last client goes; this one stays to the end.
    Connection keeper(xcb_connect(display.c_str(), nullptr));
    ASSERT_EQ(xcb_connection_has_error(keeper.get()), 0);
    const std::string large = advisoryLines(300000);
    const struct {
        const char* name;
        Owning how;
        std::string sent;      // what the owner holds, as it sends it
        unsigned code;         // WM_CLIPBOARDREAD's wParam
        std::string pasted;    // what GetClipboardData then gives
    } cases[] = {
        {"answers", Owning::Answers, "LOCATION...17.7N 72.5W\ncaf\xC3\xA9", CLIPREAD_TEXT,
         "LOCATION...17.7N 72.5W\r\ncaf\xE9"},
        {"Latin-1 only", Owning::Latin1Only, "caf\xE9\n", CLIPREAD_TEXT, "caf\xE9\r\n"},
        {"in pieces", Owning::InPieces, large, CLIPREAD_TEXT, withCrLf(large)},
        {"stalls", Owning::Stalls, "text", CLIPREAD_NOANSWER, ""},
        {"stalls halfway", Owning::StallsHalfway, large, CLIPREAD_NOANSWER, ""},
        {"nobody", Owning::Nobody, "", CLIPREAD_NONE, ""},
    };
    int run = 0;
    for (const auto& c : cases) {
        // Declared before the program and so destroyed after it: the owner is there for as long as
        // the helper runs.
        Owner owner(display, c.how, c.sent);
        ASSERT_TRUE(owner.ready()) << c.name;
        const std::filesystem::path dir = runtime / std::to_string(++run);
        std::filesystem::create_directories(dir);
        // The mode given at creation depends on the umask, so it is narrowed to the user alone
        // afterwards.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
        zelk::test::Process program(ZELK_CLIPBOARD_HELPER, {}, programEnvironment(display, dir.string()));
        EXPECT_EQ(program.readLine(), "asked 1 0") << c.name << ": a second request while one runs is refused";
        const Read r = parse(program.readLine(std::chrono::seconds(15)));
        EXPECT_EQ(program.wait(), 1) << c.name;
        EXPECT_EQ(r.code, c.code) << c.name;
        if (c.code == CLIPREAD_TEXT) {
            // Counted before conversion: the Latin-1 case sends 5 bytes and pastes 6, as its LF
            // becomes CR LF.
            EXPECT_EQ(r.sent, static_cast<long>(c.sent.size())) << c.name << ": the bytes as the owner sent them";
            EXPECT_EQ(r.length, c.pasted.size()) << c.name;
            EXPECT_EQ(r.hash, fnv(c.pasted)) << c.name;
            EXPECT_EQ(r.head, hex(c.pasted)) << c.name;
        }
        if (c.code == CLIPREAD_NOANSWER) {
            EXPECT_GE(r.ms, 1900) << c.name;
            EXPECT_LT(r.ms, 6000) << c.name;
            // a 20 ms timer over two seconds: the loop was never held up for long
            EXPECT_GE(r.ticks, 40) << c.name;
            // Two seconds of a 20 ms timer make about 100 rounds. A floor of 40 leaves room for a
            // busy machine, yet a loop blocked during the read would miss it.
            EXPECT_GE(r.paints, 40) << c.name;
        }
    }
}

}  // namespace
