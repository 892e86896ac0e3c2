// Another instance of the program: FindWindow's answer for the first instance's window when this
// is a later start, and the copy-data such a start hands over, held until the program can take it.
#pragma once

#include "platform.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::user {

// Stands for the running instance's window in a later start; never a handle of this process.
inline constexpr HWND kPeerWindow = 0xFF00;
// The most bytes one WM_COPYDATA carries between instances.
inline constexpr std::size_t kMaxCopyDataBytes = 4096;

// What a desktop gave the later start so that the window it brings up may take the focus: the
// startup notification's id on X11 (DESKTOP_STARTUP_ID), an activation token on Wayland.
struct Activation {
    enum class Kind : char { None = 0, StartupId = 'X', Token = 'W' };
    Kind kind = Kind::None;
    std::string id;
};
// The longest id the hand-over carries, and whether one may be carried at all: printable
// ASCII without blanks, as desktops make them.
inline constexpr std::size_t kMaxActivationBytes = 255;
bool isActivationId(std::string_view id);

// How a later start reaches the running instance; the back end provides it.
class PeerLink {
public:
    virtual ~PeerLink() = default;
    // Whether the running instance can be reached at all.
    virtual bool reachable() = 0;
    // Hands the bytes over for that instance's window of `className`; true once they are there.
    virtual bool sendCopyData(std::string_view className, DWORD dwData, std::span<const char> bytes) = 0;
};

// Installs the link (nullptr removes it); the caller keeps it alive.
void setPeerLink(PeerLink* link);

// FindWindow across instances: kPeerWindow when the link reaches the running instance, else 0.
// The class is remembered for the SendMessage that follows.
HWND findPeerWindow(std::string_view className);
// SendMessage to kPeerWindow: only WM_COPYDATA goes across; anything else gives 0.
LONG sendToPeer(UINT msg, WPARAM wParam, LPARAM lParam);

// The back end received copy-data for this process's window of `className`, with the later
// start's activation. Only the latest is kept until it is delivered; false when it is too large.
bool receiveCopyData(std::string_view className, DWORD dwData, std::span<const char> bytes,
                     Activation activation = {});
// Sends WM_COPYDATA to the first top-level window of that class with what waits, if anything
// waits and no modal loop runs; the message loop calls it when no posted message waits.
void deliverCopyData();
// While that WM_COPYDATA is handled, the later start's activation, which raising a window
// uses; nullptr at any other time or when it brought none.
const Activation* handOverActivation();

}  // namespace zelk::user
