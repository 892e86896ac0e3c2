#include "platform/qt/handover.h"

#include "platform/qt/instance_lock.h"
#include "platform/user/peer.h"

#include <QByteArray>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <thread>

namespace zelk::qt {
namespace {

constexpr std::size_t kMagicBytes = sizeof kCopyMagic - 1;
static_assert(sizeof kCopyWithIdMagic == sizeof kCopyMagic);
constexpr std::size_t kMaxMessageBytes =
    kMagicBytes + 2 + user::kMaxActivationBytes + 1 + 255 + 4 + 4 + user::kMaxCopyDataBytes;
// Clients waited for at once; a newer one takes the place of the oldest, so a crowd of silent
// ones costs little and turns no real start away.
constexpr std::size_t kMaxClients = 8;
constexpr int kConnectForMs = 1000;
constexpr int kAnswerWithinMs = 3000;

struct Message {
    std::string className;
    DWORD dwData = 0;
    QByteArray bytes;
    user::Activation activation;
};

enum class Parsed { NeedMore, Bad, Whole };

DWORD readDword(const char* p) {
    DWORD v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

void appendDword(QByteArray& out, DWORD v) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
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

Parsed parse(const QByteArray& in, Message& out) {
    const std::size_t n = static_cast<std::size_t>(in.size());
    const char* p = in.constData();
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
    out.bytes = in.mid(static_cast<qsizetype>(head), static_cast<qsizetype>(cbData));
    return Parsed::Whole;
}

// Whether the client has closed its end: a later start that gave up waiting for the answer has
// already said the hand-over failed, so its message must not be acted on after all.
bool clientGaveUp(const QLocalSocket& socket) {
    pollfd p{static_cast<int>(socket.socketDescriptor()), POLLRDHUP, 0};
    return p.fd < 0 || (::poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0);
}

bool sameUser(const QLocalSocket& socket) {
    struct ucred cred {};
    socklen_t size = sizeof cred;
    const int fd = static_cast<int>(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::getuid();
}

class Receiver;
// The clients whose message has not come whole yet, oldest first.
using Waiting = std::list<Receiver*>;

// Reads one client's message without ever waiting for it: bytes are taken as they come, bounded,
// and a client that is slow or silent is dropped when its time is up.
class Receiver final : public QObject {
public:
    Receiver(QLocalSocket* socket, Waiting& waiting) : QObject(socket), socket_(socket), waiting_(waiting) {
        place_ = waiting_.insert(waiting_.end(), this);
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { drop(); });
        QObject::connect(socket_, &QLocalSocket::readyRead, this, [this] { read(); });
        QObject::connect(socket_, &QLocalSocket::disconnected, socket_, &QObject::deleteLater);
        timer_.start(kReceiveTimeoutMs);
        read();
    }
    ~Receiver() override { leaveWaiting(); }

    void drop() {
        finish();
        socket_->abort();
        socket_->deleteLater();
    }

private:
    void read() {
        if (done_) return;
        const qint64 room = static_cast<qint64>(kMaxMessageBytes) - buffer_.size() + 1;
        buffer_.append(socket_->read(room));
        if (buffer_.size() > static_cast<qsizetype>(kMaxMessageBytes)) return drop();
        Message m;
        switch (parse(buffer_, m)) {
        case Parsed::NeedMore: return;
        case Parsed::Bad: return drop();
        case Parsed::Whole: break;
        }
        if (clientGaveUp(*socket_)) return drop();
        finish();
        const bool taken = user::receiveCopyData(
            m.className, m.dwData, std::span<const char>(m.bytes.constData(), m.bytes.size()), std::move(m.activation));
        if (taken) socket_->write("Y", 1);
        socket_->disconnectFromServer();
    }
    void finish() {
        done_ = true;
        timer_.stop();
        leaveWaiting();
    }
    void leaveWaiting() {
        if (place_ == waiting_.end()) return;
        waiting_.erase(place_);
        place_ = waiting_.end();
    }

    QLocalSocket* socket_;
    Waiting& waiting_;
    Waiting::iterator place_;
    QTimer timer_;
    QByteArray buffer_;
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
    explicit SocketLink(QString path) : path_(std::move(path)), activation_(activationFromEnvironment()) {}

    bool reachable() override {
        if (socket_.state() == QLocalSocket::ConnectedState) return true;
        if (path_.isEmpty()) return false;  // no socket name the system could take
        // The running instance may still be starting: its lock is taken before it listens.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectForMs);
        for (;;) {
            socket_.connectToServer(path_);
            if (socket_.waitForConnected(kConnectForMs)) return true;
            socket_.abort();
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    bool sendCopyData(std::string_view className, DWORD dwData, std::span<const char> bytes) override {
        if (className.empty() || className.size() > 255 || bytes.size() > user::kMaxCopyDataBytes) return false;
        if (!reachable()) return false;
        QByteArray out;
        if (activation_.kind == user::Activation::Kind::None) {
            out.append(kCopyMagic, static_cast<qsizetype>(kMagicBytes));
        } else {
            out.append(kCopyWithIdMagic, static_cast<qsizetype>(kMagicBytes));
            out.append(static_cast<char>(activation_.kind));
            out.append(static_cast<char>(activation_.id.size()));
            out.append(activation_.id.data(), static_cast<qsizetype>(activation_.id.size()));
        }
        out.append(static_cast<char>(className.size()));
        out.append(className.data(), static_cast<qsizetype>(className.size()));
        appendDword(out, dwData);
        appendDword(out, static_cast<DWORD>(bytes.size()));
        out.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
        socket_.write(out);
        while (socket_.bytesToWrite() > 0)
            if (!socket_.waitForBytesWritten(kAnswerWithinMs)) return false;
        while (socket_.bytesAvailable() < 1)
            if (!socket_.waitForReadyRead(kAnswerWithinMs)) return false;
        char answer = 0;
        const bool taken = socket_.read(&answer, 1) == 1 && answer == 'Y';
        socket_.disconnectFromServer();
        return taken;
    }

private:
    QString path_;
    user::Activation activation_;
    QLocalSocket socket_;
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
    Waiting waiting;  // before the server, whose sockets' receivers leave it as they go
    QLocalServer server;
};

HandOverServer::HandOverServer(const std::string& path) : impl_(std::make_unique<Impl>()) {
    if (path.empty()) return;
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    // Only an instance that ended can have left a socket there: the caller holds the lock.
    QLocalServer::removeServer(name);
    impl_->server.setSocketOptions(QLocalServer::UserAccessOption);
    Impl* impl = impl_.get();
    QObject::connect(&impl->server, &QLocalServer::newConnection, [impl] {
        while (QLocalSocket* socket = impl->server.nextPendingConnection()) {
            if (!sameUser(*socket)) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            while (impl->waiting.size() >= kMaxClients) impl->waiting.front()->drop();
            new Receiver(socket, impl->waiting);
        }
    });
    impl_->server.listen(name);
}

HandOverServer::~HandOverServer() {
    // Receivers belong to their sockets, and the sockets to the server, which goes first.
    impl_->server.close();
}

bool HandOverServer::listening() const { return impl_->server.isListening(); }

void linkToRunningInstance(const std::string& path) {
    static SocketLink link(QFile::decodeName(QByteArray::fromStdString(path)));
    user::setPeerLink(&link);
}

}  // namespace zelk::qt
