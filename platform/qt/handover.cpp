#include "platform/qt/handover.h"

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
#include <cstring>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

namespace zelk::qt {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMagicBytes = sizeof kCopyMagic - 1;
constexpr std::size_t kMaxMessageBytes = kMagicBytes + 1 + 255 + 4 + 4 + user::kMaxCopyDataBytes;
// Clients served at once; more are turned away, so a crowd of silent ones costs nothing.
constexpr int kMaxClients = 8;
constexpr int kBacklog = 16;
constexpr int kConnectForMs = 1000;
constexpr int kAnswerWithinMs = 3000;

struct Message {
    std::string className;
    DWORD dwData = 0;
    std::span<const char> bytes;
};

enum class Parsed { NeedMore, Bad, Whole };

DWORD readDword(const char* p) {
    DWORD v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

void appendDword(std::vector<char>& out, DWORD v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

Parsed parse(std::span<const char> in, Message& out) {
    const std::size_t n = in.size();
    const char* p = in.data();
    if (std::memcmp(p, kCopyMagic, std::min(n, kMagicBytes)) != 0) return Parsed::Bad;
    if (n < kMagicBytes + 1) return Parsed::NeedMore;
    const std::size_t classBytes = static_cast<unsigned char>(p[kMagicBytes]);
    if (classBytes == 0) return Parsed::Bad;
    const std::size_t head = kMagicBytes + 1 + classBytes + 8;
    if (n < head) return Parsed::NeedMore;
    const DWORD cbData = readDword(p + head - 4);
    if (cbData > user::kMaxCopyDataBytes) return Parsed::Bad;
    if (n < head + cbData) return Parsed::NeedMore;
    if (n > head + cbData) return Parsed::Bad;  // one message a connection
    out.className.assign(p + kMagicBytes + 1, classBytes);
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

// Reads one client's message without ever waiting for it: bytes are taken as they come, bounded,
// and a client that is slow or silent is dropped when its time is up.
class Receiver final : public QObject {
public:
    Receiver(UniqueFd fd, int& live, QObject* owner)
        : QObject(owner), fd_(std::move(fd)), notifier_(fd_.get(), QSocketNotifier::Read), live_(live) {
        ++live_;
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { finish(); });
        QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] { read(); });
        timer_.start(kReceiveTimeoutMs);
        read();
    }
    ~Receiver() override { --live_; }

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
        if (user::receiveCopyData(m.className, m.dwData, m.bytes)) ::send(fd_.get(), "Y", 1, MSG_NOSIGNAL);
        finish();
    }
    // Ends the connection; the answer written, if any, stays for the client to read.
    void finish() {
        done_ = true;
        timer_.stop();
        notifier_.setEnabled(false);
        fd_.reset();
        deleteLater();
    }

    UniqueFd fd_;
    QSocketNotifier notifier_;
    int& live_;
    QTimer timer_;
    std::vector<char> buffer_;
    bool done_ = false;
};

class SocketLink final : public user::PeerLink {
public:
    explicit SocketLink(std::string path) : path_(std::move(path)) {}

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
        std::vector<char> out(kCopyMagic, kCopyMagic + kMagicBytes);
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
    UniqueFd socket_;
};

}  // namespace

std::string handOverSocketPath(const std::string& directory, const std::string& name) {
    return directory + "/" + name + ".socket";
}

struct HandOverServer::Impl {
    int live = 0;  // before the receivers, which count it down as they go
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
            // Turned away by closing it.
            if (live >= kMaxClients || !sameUser(client.get())) continue;
            new Receiver(std::move(client), live, &receivers);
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
