// WM_COPYDATA between instances of the program over a local socket beside the instance lock:
// the running instance listens; a later start connects, writes one message and waits for the
// answer. Only this user can reach the socket (its folder is private and the peer is checked).
//
// One message on the wire, after which the connection ends:
//   "ZELKCOPY", the class name's length (one byte, 1 to 255) and its bytes, dwData and cbData
//   (four bytes each, least significant first), then cbData bytes (at most kMaxCopyDataBytes).
// The answer is one byte, 'Y' when the message was taken. Anything else is dropped unanswered.
#pragma once

#include <memory>
#include <string>

namespace zelk::qt {

inline constexpr char kCopyMagic[] = "ZELKCOPY";
// A client that has not sent its whole message in this time is dropped.
inline constexpr int kReceiveTimeoutMs = 2000;

// The socket's path for a lock directory and a program name.
std::string handOverSocketPath(const std::string& directory, const std::string& name);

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
// `path`. Needs no Qt application; blocks for at most a few seconds in all.
void linkToRunningInstance(const std::string& path);

}  // namespace zelk::qt
