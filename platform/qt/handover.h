// WM_COPYDATA between instances of the program over a local socket beside the instance lock:
// the running instance listens; a later start connects, writes one message and waits for the
// answer. Only this user can reach the socket (its folder is private and the peer is checked).
//
// One message on the wire, after which the connection ends:
//   "ZELKCOPY", the class name's length (one byte, 1 to 255) and its bytes, dwData and cbData
//   (four bytes each, least significant first), then cbData bytes (at most kMaxCopyDataBytes).
// A start that a desktop gave an activation id sends "ZELKCOPI" instead, followed by the id's
// kind ('X' a startup id, 'W' an activation token), its length (one byte, 1 to 255) and its
// bytes (printable ASCII), and then the rest as above.
// The answer is one byte, 'Y' when the message was taken. Anything else is dropped unanswered.
#pragma once

#include <memory>
#include <string>

namespace zelk::qt {

inline constexpr char kCopyMagic[] = "ZELKCOPY";
inline constexpr char kCopyWithIdMagic[] = "ZELKCOPI";
// A client that has not sent its whole message in this time is dropped.
inline constexpr int kReceiveTimeoutMs = 2000;

// The socket's path for a lock directory and a program name: beside the lock, or, where that
// path would pass the system's limit for a socket's name, in the private directory
// <fallbackRoot>/<name>-<uid>. Empty when neither can be had.
std::string handOverSocketPath(const std::string& directory, const std::string& name,
                               const std::string& fallbackRoot = "/tmp");

// Listens at `path` while it lives, replacing whatever an instance that ended left there (the
// caller holds the instance lock). Needs the Qt application. Received messages go to the window
// core, which delivers them once the program can take them.
class HandOverServer {
public:
    explicit HandOverServer(const std::string& path);
    ~HandOverServer();
    HandOverServer(const HandOverServer&) = delete;
    HandOverServer& operator=(const HandOverServer&) = delete;
    bool listening() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Makes FindWindow and SendMessage(WM_COPYDATA) of a later start reach the instance listening at
// `path`, with the desktop's activation id from the environment (DESKTOP_STARTUP_ID, else
// XDG_ACTIVATION_TOKEN) when it has one. Needs no Qt application; blocks for at most a few
// seconds in all.
void linkToRunningInstance(const std::string& path);

}  // namespace zelk::qt
