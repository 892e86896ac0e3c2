// FindWindow and WM_COPYDATA across instances, with a link to a pretend running instance: what a
// later start sends goes across whole and bounded, and only WM_COPYDATA goes at all.
#include "fixture.h"

#include "platform/user/peer.h"

#include <string>

using namespace zelk;
using zelk::test::WindowTest;

namespace {

// Plays the running instance at the far end of the peer link and records what is sent to it.
// PeerTest installs the link after the window fixture is set up and removes it before that is torn
// down. The tests get a peer handle from FindWindow once no window of this process matches, then
// send messages to it and compare what the link received.
class FakeLink final : public user::PeerLink {
public:
    bool up = true;
    int sends = 0;
    std::string className;
    DWORD dwData = 0;
    std::string bytes;
    bool reachable() override { return up; }
    bool sendCopyData(std::string_view cls, DWORD data, std::span<const char> b) override {
        ++sends;
        className.assign(cls);
        dwData = data;
        // Copied, because the views are borrowed from the sender and may not outlive the call.
        bytes.assign(b.begin(), b.end());
        return true;
    }
};

class PeerTest : public WindowTest {
protected:
    FakeLink link;
    void SetUp() override {
        WindowTest::SetUp();
        user::setPeerLink(&link);
    }
    void TearDown() override {
        user::setPeerLink(nullptr);
        WindowTest::TearDown();
    }
    static LONG copy(HWND to, DWORD dwData, const std::string& bytes) {
        COPYDATASTRUCT cds{dwData, static_cast<DWORD>(bytes.size()), const_cast<char*>(bytes.data())};
        // lParam carries the address of a local structure, which works because SendMessage
        // finishes before this function returns.
        return SendMessage(to, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    }
};

TEST_F(PeerTest, AWindowOfThisProcessComesFirstThenTheRunningInstance) {
    ASSERT_TRUE(registerClass("Frame"));
    const HWND own = create("Frame");
    EXPECT_EQ(FindWindow("FRAME", nullptr), own) << "the class in any case";
    EXPECT_EQ(FindWindow("Frame", "title"), own);
    EXPECT_EQ(FindWindow("Frame", "other"), 0);
    DestroyWindow(own);
    const HWND peer = FindWindow("Frame", nullptr);
    EXPECT_NE(peer, 0);
    EXPECT_FALSE(user::isWindow(peer)) << "no window of this process";
    link.up = false;
    EXPECT_EQ(FindWindow("Frame", nullptr), 0) << "no running instance to reach";
    user::setPeerLink(nullptr);
    // Reachable again, so the 0 that follows can only come from the link having been removed.
    link.up = true;
    EXPECT_EQ(FindWindow("Frame", nullptr), 0) << "no link: the first start";
}

TEST_F(PeerTest, OnlyWmCopyDataWithinTheBoundGoesAcross) {
    const HWND peer = FindWindow("ZELKMAP", nullptr);
    ASSERT_NE(peer, 0);
    // The length is given because the text is 18 characters plus a zero; built without it, the
    // string would stop before the zero.
    const std::string name("/home/u/andrew.trk\0", 19);
    EXPECT_EQ(copy(peer, 7, name), TRUE);
    EXPECT_EQ(link.className, "ZELKMAP");
    EXPECT_EQ(link.dwData, 7u);
    EXPECT_EQ(link.bytes, name) << "every byte, the zero included";

    EXPECT_EQ(copy(peer, 7, std::string(user::kMaxCopyDataBytes, 'x')), TRUE) << "the largest";
    EXPECT_EQ(copy(peer, 7, std::string(user::kMaxCopyDataBytes + 1, 'x')), FALSE) << "one byte too many";
    EXPECT_EQ(SendMessage(peer, WM_COPYDATA, 0, 0), 0) << "no structure";
    EXPECT_EQ(SendMessage(peer, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(PostMessage(peer, WM_CLOSE, 0, 0), FALSE);
    // Only the name and the largest block reached the link; the oversized block, the missing
    // structure and both WM_CLOSE calls were stopped before it.
    EXPECT_EQ(link.sends, 2);
}

// What a later start handed over waits for every message already posted (a menu's command
// acts on what it was chosen for first); while it is handled its activation id can be read,
// and an id no desktop makes is not kept.
TEST_F(PeerTest, HandedOverDataComesAfterThePostedMessagesWithItsActivation) {
    ASSERT_TRUE(registerClass("Frame"));
    const HWND own = create("Frame");
    static std::vector<std::string> seen;
    seen.clear();
    test::g_react = [](HWND h, UINT msg, WPARAM w, LPARAM l) -> LONG {
        if (msg == WM_COMMAND) seen.push_back("command " + std::to_string(w));
        if (msg == WM_COPYDATA) {
            const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(l);
            const user::Activation* a = user::handOverActivation();
            seen.push_back(std::string(static_cast<const char*>(cds->lpData), cds->cbData) + " " +
                           (a ? std::string(1, static_cast<char>(a->kind)) + " " + a->id : "none"));
        }
        return DefWindowProc(h, msg, w, l);
    };
    const struct {
        user::Activation given;
        const char* seen;
    } cases[] = {
        {{user::Activation::Kind::StartupId, "launcher-7-host_TIME1234"}, "X launcher-7-host_TIME1234"},
        {{user::Activation::Kind::Token, "t0k3n"}, "W t0k3n"},
        {{}, "none"},
        {{user::Activation::Kind::StartupId, "two words"}, "none"},
        {{user::Activation::Kind::StartupId, std::string(256, 'x')}, "none"},
    };
    for (const auto& c : cases) {
        seen.clear();
        PostMessage(own, WM_COMMAND, 1, 0);
        ASSERT_TRUE(user::receiveCopyData("Frame", 7, std::span<const char>("file", 4), c.given));
        PostMessage(own, WM_COMMAND, 2, 0);
        MSG msg;
        // The recording back end has no events to wait for: the loop ends once all is taken.
        while (user::pumpOne(msg)) DispatchMessage(&msg);
        EXPECT_EQ(seen, (std::vector<std::string>{"command 1", "command 2", std::string("file ") + c.seen}));
        EXPECT_EQ(user::handOverActivation(), nullptr) << "only while it is handled";
    }
}

}  // namespace
