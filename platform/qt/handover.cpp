#include "platform/qt/handover.h"

#include "platform/qt/instance_lock.h"
#include "platform/qt/unique_fd.h"
#include "platform/user/peer.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

namespace zelk::qt {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMagicBytes = sizeof kCopyMagic - 1;
static_assert(sizeof kCopyWithIdMagic == sizeof kCopyMagic);
constexpr std::size_t kMaxMessageBytes =
    kMagicBytes + 2 + user::kMaxActivationBytes + 1 + 255 + 4 + 4 + user::kMaxCopyDataBytes;
// Clients waited for at once; a newer one takes the place of the oldest, so a crowd of silent
// ones costs little and turns no real start away.
constexpr std::size_t kMaxClients = 8;
constexpr int kBacklog = 16;
constexpr int kConnectForMs = 1000;
constexpr int kAnswerWithinMs = 3000;

struct Message {
    std::string className;
    DWORD dwData = 0;
    std::span<const char> bytes;
    user::Activation activation;
};

enum class Parsed { NeedMore, Bad, Whole };

// Builds the value from its last byte down, whatever the host's byte order: 01 02 00 00 gives
// 0x0201, 513. The cast keeps bytes above 127 from turning negative.
DWORD readDword(const char* p) {
    DWORD v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

void appendDword(std::vector<char>& out, DWORD v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The activation id after "ZELKCOPI": its kind, length and bytes; `at` goes past them.
Parsed parseActivation(const char* p, std::size_t n, std::size_t& at, user::Activation& out) {
    if (n < at + 2) return Parsed::NeedMore;
    const auto kind = static_cast<user::Activation::Kind>(p[at]);
    if (kind != user::Activation::Kind::StartupId && kind != user::Activation::Kind::Token) return Parsed::Bad;
    const std::size_t idBytes = static_cast<unsigned char>(p[at + 1]);
    if (n < at + 2 + idBytes) return Parsed::NeedMore;
    out.kind = kind;
    out.id.assign(p + at + 2, idBytes);
    if (!user::isActivationId(out.id)) return Parsed::Bad;
    at += 2 + idBytes;
    return Parsed::Whole;
}

Parsed parse(std::span<const char> in, Message& out) {
    const std::size_t n = in.size();
    const char* p = in.data();
    // The two magics differ only in their last byte.
    if (std::memcmp(p, kCopyMagic, std::min(n, kMagicBytes - 1)) != 0) return Parsed::Bad;
    if (n < kMagicBytes) return Parsed::NeedMore;
    std::size_t at = kMagicBytes;
    if (p[kMagicBytes - 1] == kCopyWithIdMagic[kMagicBytes - 1]) {
        const Parsed id = parseActivation(p, n, at, out.activation);
        if (id != Parsed::Whole) return id;
    } else if (p[kMagicBytes - 1] != kCopyMagic[kMagicBytes - 1]) {
        return Parsed::Bad;
    }
    if (n < at + 1) return Parsed::NeedMore;
    const std::size_t classBytes = static_cast<unsigned char>(p[at]);
    if (classBytes == 0) return Parsed::Bad;
    const std::size_t head = at + 1 + classBytes + 8;
    if (n < head) return Parsed::NeedMore;
    const DWORD cbData = readDword(p + head - 4);
    if (cbData > user::kMaxCopyDataBytes) return Parsed::Bad;
    if (n < head + cbData) return Parsed::NeedMore;
    if (n > head + cbData) return Parsed::Bad;  // one message a connection
    out.className.assign(p + at + 1, classBytes);
    out.dwData = readDword(p + head - 8);
    out.bytes = in.subspan(head, cbData);
    return Parsed::Whole;
}

// The socket's address; false when the path does not fit one.
bool addressOf(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

const sockaddr* asSockaddr(const sockaddr_un& address) { return reinterpret_cast<const sockaddr*>(&address); }

bool sameUser(int fd) {
    struct ucred cred {};
    socklen_t size = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::getuid();
}

// Whether the client has closed its end: a later start that gave up waiting for the answer has
// already said the hand-over failed, so its message must not be acted on after all.
bool clientGaveUp(int fd) {
    pollfd p{fd, POLLRDHUP, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// Waits for the descriptor to be ready for `events` until the deadline; false when it is not.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

class Receiver;
// The clients whose message has not come whole yet, oldest first.
using Waiting = std::list<Receiver*>;

// Reads one client's message without ever waiting for it: bytes are taken as they come, bounded,
// and a client that is slow or silent is dropped when its time is up.
class Receiver final : public QObject {
public:
    Receiver(UniqueFd fd, Waiting& waiting, QObject* owner)
        : QObject(owner), fd_(std::move(fd)), notifier_(fd_.get(), QSocketNotifier::Read), waiting_(waiting) {
        place_ = waiting_.insert(waiting_.end(), this);
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { finish(); });
        QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] { read(); });
        timer_.start(kReceiveTimeoutMs);
        read();
    }
    ~Receiver() override { leaveWaiting(); }

    // Ends the connection; the answer written, if any, stays for the client to read.
    void finish() {
        done_ = true;
        timer_.stop();
        leaveWaiting();
        notifier_.setEnabled(false);
        fd_.reset();
        deleteLater();
    }

private:
    void read() {
        if (done_) return;
        const std::size_t had = buffer_.size();
        buffer_.resize(kMaxMessageBytes + 1);
        const ssize_t n = ::recv(fd_.get(), buffer_.data() + had, buffer_.size() - had, 0);
        buffer_.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        if (n <= 0 || buffer_.size() > kMaxMessageBytes) return finish();  // gone, failed or too long
        Message m;
        switch (parse(buffer_, m)) {
        case Parsed::NeedMore: return;
        case Parsed::Bad: return finish();
        case Parsed::Whole: break;
        }
        done_ = true;
        leaveWaiting();
        if (clientGaveUp(fd_.get())) return finish();
        if (user::receiveCopyData(m.className, m.dwData, m.bytes, std::move(m.activation)))
            ::send(fd_.get(), "Y", 1, MSG_NOSIGNAL);
        finish();
    }
    void leaveWaiting() {
        if (place_ == waiting_.end()) return;
        waiting_.erase(place_);
        place_ = waiting_.end();
    }

    UniqueFd fd_;
    QSocketNotifier notifier_;
    Waiting& waiting_;
    Waiting::iterator place_;
    QTimer timer_;
    std::vector<char> buffer_;
    bool done_ = false;
};

// The id a desktop gave this start for the window it expects, if any that can be carried.
user::Activation activationFromEnvironment() {
    const struct {
        const char* variable;
        user::Activation::Kind kind;
    } sources[] = {{"DESKTOP_STARTUP_ID", user::Activation::Kind::StartupId},
                   {"XDG_ACTIVATION_TOKEN", user::Activation::Kind::Token}};
    for (const auto& s : sources) {
        const char* id = std::getenv(s.variable);
        if (id && user::isActivationId(id)) return {s.kind, id};
    }
    return {};
}

class SocketLink final : public user::PeerLink {
public:
    explicit SocketLink(std::string path) : path_(std::move(path)), activation_(activationFromEnvironment()) {}

    bool reachable() override {
        if (socket_.valid()) return true;
        sockaddr_un address;
        if (!addressOf(path_, address)) return false;
        // The running instance may still be starting: its lock is taken before it listens.
        const auto until = Clock::now() + std::chrono::milliseconds(kConnectForMs);
        for (;;) {
            UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
            if (!fd.valid()) return false;
            if (::connect(fd.get(), asSockaddr(address), sizeof address) == 0) {
                socket_ = std::move(fd);
                return true;
            }
            if (Clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    bool sendCopyData(std::string_view className, DWORD dwData, std::span<const char> bytes) override {
        if (className.empty() || className.size() > 255 || bytes.size() > user::kMaxCopyDataBytes) return false;
        if (!reachable()) return false;
        std::vector<char> out;
        if (activation_.kind == user::Activation::Kind::None) {
            out.assign(kCopyMagic, kCopyMagic + kMagicBytes);
        } else {
            out.assign(kCopyWithIdMagic, kCopyWithIdMagic + kMagicBytes);
            out.push_back(static_cast<char>(activation_.kind));
            out.push_back(static_cast<char>(activation_.id.size()));
            out.insert(out.end(), activation_.id.begin(), activation_.id.end());
        }
        out.push_back(static_cast<char>(className.size()));
        out.insert(out.end(), className.begin(), className.end());
        appendDword(out, dwData);
        appendDword(out, static_cast<DWORD>(bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
        // One message a connection, whatever its end.
        const UniqueFd fd = std::move(socket_);
        return writeAll(fd.get(), out) && answeredYes(fd.get());
    }

private:
    static bool writeAll(int fd, std::span<const char> out) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(kAnswerWithinMs);
        while (!out.empty()) {
            const ssize_t n = ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
            if (n > 0) {
                out = out.subspan(static_cast<std::size_t>(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (!waitFor(fd, POLLOUT, deadline)) return false;
            } else {
                return false;
            }
        }
        return true;
    }
    static bool answeredYes(int fd) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(kAnswerWithinMs);
        for (;;) {
            char answer = 0;
            const ssize_t n = ::recv(fd, &answer, 1, 0);
            if (n == 1) return answer == 'Y';
            if (n == 0) return false;
            if (errno == EINTR) continue;
            if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(fd, POLLIN, deadline)) return false;
        }
    }

    std::string path_;
    user::Activation activation_;
    UniqueFd socket_;
};

}  // namespace

std::string handOverSocketPath(const std::string& directory, const std::string& name,
                               const std::string& fallbackRoot) {
    if (directory.empty()) return {};
    const auto fits = [](const std::string& path) { return path.size() < sizeof(sockaddr_un::sun_path); };
    const std::string beside = directory + "/" + name + ".socket";
    if (fits(beside)) return beside;
    const std::string folder = privateFallbackDirectory(name, fallbackRoot);
    if (folder.empty()) return {};
    // Named after the lock's directory, so instances of other lock directories keep apart.
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const unsigned char c : directory) hash = (hash ^ c) * 16777619u;
    char tag[16];
    std::snprintf(tag, sizeof tag, "-%08x", static_cast<unsigned>(hash));
    const std::string path = folder + "/" + name + tag + ".socket";
    return fits(path) ? path : std::string();
}

struct HandOverServer::Impl {
    Waiting waiting;  // before the receivers, which leave it as they go
    QObject receivers;
    std::string path;
    UniqueFd listener;
    std::unique_ptr<QSocketNotifier> notifier;

    void acceptAll() {
        for (;;) {
            UniqueFd client(::accept4(listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
            if (!client.valid()) {
                if (errno == EINTR) continue;
                return;
            }
            if (!sameUser(client.get())) continue;  // turned away by closing it
            while (waiting.size() >= kMaxClients) waiting.front()->finish();
            new Receiver(std::move(client), waiting, &receivers);
        }
    }
};

HandOverServer::HandOverServer(const std::string& path) : impl_(std::make_unique<Impl>()) {
    sockaddr_un address;
    if (!addressOf(path, address)) return;
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.valid()) return;
    // Only an instance that ended can have left a socket there: the caller holds the lock.
    ::unlink(path.c_str());
    if (::bind(fd.get(), asSockaddr(address), sizeof address) != 0) return;
    // The folder is private already; the socket itself is for this user alone all the same.
    if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd.get(), kBacklog) != 0) {
        ::unlink(path.c_str());
        return;
    }
    impl_->path = path;
    impl_->listener = std::move(fd);
    impl_->notifier = std::make_unique<QSocketNotifier>(impl_->listener.get(), QSocketNotifier::Read);
    Impl* impl = impl_.get();
    QObject::connect(impl->notifier.get(), &QSocketNotifier::activated, [impl] { impl->acceptAll(); });
}

HandOverServer::~HandOverServer() {
    if (!impl_->listener.valid()) return;
    impl_->notifier.reset();
    impl_->listener.reset();
    ::unlink(impl_->path.c_str());
}

bool HandOverServer::listening() const { return impl_->listener.valid(); }

void linkToRunningInstance(const std::string& path) {
    static SocketLink link(path);
    user::setPeerLink(&link);
}

}  // namespace zelk::qt
