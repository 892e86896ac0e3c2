/*
 * Carries a message from a later start of the program to the running instance over a local socket.
 * On the listening side each admitted connection gets a Receiver, which gathers bytes until
 * parse() finds a whole message, hands it to the window core and answers. On the sending side
 * SocketLink connects, writes and blocks until that answer comes. Receivers run from Qt's event
 * loop, while SocketLink relies on the socket's blocking waits and needs no loop. The receivers
 * share one count of live clients, which must outlast them.
 */
#include "platform/qt/handover.h"

#include "platform/user/peer.h"

#include <QByteArray>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace zelk::qt {
namespace {

// sizeof also counts the terminating zero, which is not sent: 9 - 1 = 8.
constexpr std::size_t kMagicBytes = sizeof kCopyMagic - 1;
// The longest valid message: 8 + 1 + 255 + 4 + 4 = 272 bytes around the largest data block.
constexpr std::size_t kMaxMessageBytes = kMagicBytes + 1 + 255 + 4 + 4 + user::kMaxCopyDataBytes;
// Clients served at once; more are turned away, so a crowd of silent ones costs nothing.
constexpr int kMaxClients = 8;
constexpr int kConnectForMs = 1000;
constexpr int kAnswerWithinMs = 3000;

struct Message {
    std::string className;
    DWORD dwData = 0;
    QByteArray bytes;
};

enum class Parsed { NeedMore, Bad, Whole };

// Builds the value from its last byte down, whatever the host's byte order: 01 02 00 00 gives
// 0x0201, 513. The cast keeps bytes above 127 from turning negative.
DWORD readDword(const char* p) {
    DWORD v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

void appendDword(QByteArray& out, DWORD v) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Called again on the whole buffer whenever bytes arrive; `out` is filled in only for Whole.
Parsed parse(const QByteArray& in, Message& out) {
    const std::size_t n = static_cast<std::size_t>(in.size());
    const char* p = in.constData();
    // Compares only what has arrived: "ZELK" may still become a message, while a wrong first byte
    // is refused at once.
    if (std::memcmp(p, kCopyMagic, std::min(n, kMagicBytes)) != 0) return Parsed::Bad;
    if (n < kMagicBytes + 1) return Parsed::NeedMore;
    const std::size_t classBytes = static_cast<unsigned char>(p[kMagicBytes]);
    if (classBytes == 0) return Parsed::Bad;
    // Everything before the data. For a five-byte class name this is 8 + 1 + 5 + 8 = 22, with
    // dwData at offset 14 and cbData at 18.
    const std::size_t head = kMagicBytes + 1 + classBytes + 8;
    if (n < head) return Parsed::NeedMore;
    const DWORD cbData = readDword(p + head - 4);
    // Checked before waiting for the data, so a message that announces too much is refused as soon
    // as its header is in.
    if (cbData > user::kMaxCopyDataBytes) return Parsed::Bad;
    if (n < head + cbData) return Parsed::NeedMore;
    if (n > head + cbData) return Parsed::Bad;  // one message a connection
    out.className.assign(p + kMagicBytes + 1, classBytes);
    out.dwData = readDword(p + head - 8);
    out.bytes = in.mid(static_cast<qsizetype>(head), static_cast<qsizetype>(cbData));
    return Parsed::Whole;
}

// Asks the kernel which user is at the other end; a failed query counts as another user.
bool sameUser(const QLocalSocket& socket) {
    struct ucred cred {};
    socklen_t size = sizeof cred;
    const int fd = static_cast<int>(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::getuid();
}

// Reads one client's message without ever waiting for it: bytes are taken as they come, bounded,
// and a client that is slow or silent is dropped when its time is up.
class Receiver final : public QObject {
public:
    // A child of its socket, so it dies with it and the destructor gives its place back to the
    // count.
    Receiver(QLocalSocket* socket, int& live) : QObject(socket), socket_(socket), live_(live) {
        ++live_;
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { drop(); });
        QObject::connect(socket_, &QLocalSocket::readyRead, this, [this] { read(); });
        QObject::connect(socket_, &QLocalSocket::disconnected, socket_, &QObject::deleteLater);
        timer_.start(kReceiveTimeoutMs);
        // Bytes that came before readyRead was connected raise no new signal, so they are fetched
        // here.
        read();
    }
    ~Receiver() override { --live_; }

private:
    void read() {
        if (done_) return;
        // One byte more than the limit, so that an overlong message shows itself; with exactly
        // kMaxMessageBytes buffered, room is still 1.
        const qint64 room = static_cast<qint64>(kMaxMessageBytes) - buffer_.size() + 1;
        buffer_.append(socket_->read(room));
        if (buffer_.size() > static_cast<qsizetype>(kMaxMessageBytes)) return drop();
        Message m;
        switch (parse(buffer_, m)) {
        case Parsed::NeedMore: return;
        case Parsed::Bad: return drop();
        case Parsed::Whole: break;
        }
        // Set before the message is handed on, so a later readyRead cannot deliver it a second
        // time.
        done_ = true;
        timer_.stop();
        const bool taken =
            user::receiveCopyData(m.className, m.dwData, std::span<const char>(m.bytes.constData(), m.bytes.size()));
        // A refused message gets no byte; the connection just ends, and sendCopyData() returns
        // false.
        if (taken) socket_->write("Y", 1);
        // Closes only after the pending answer is written, where abort() would discard it.
        socket_->disconnectFromServer();
    }
    void drop() {
        done_ = true;
        timer_.stop();
        socket_->abort();
        // Deferred, because drop() may be running inside one of this socket's own signals.
        socket_->deleteLater();
    }

    QLocalSocket* socket_;
    int& live_;
    QTimer timer_;
    QByteArray buffer_;
    bool done_ = false;
};

class SocketLink final : public user::PeerLink {
public:
    explicit SocketLink(QString path) : path_(std::move(path)) {}

    bool reachable() override {
        if (socket_.state() == QLocalSocket::ConnectedState) return true;
        // The running instance may still be starting: its lock is taken before it listens.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectForMs);
        // Tries at least once; the deadline is looked at only after a failed attempt, with 50 ms
        // between attempts.
        for (;;) {
            socket_.connectToServer(path_);
            if (socket_.waitForConnected(kConnectForMs)) return true;
            socket_.abort();
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    bool sendCopyData(std::string_view className, DWORD dwData, std::span<const char> bytes) override {
        // The name's length travels in one byte, and zero is invalid to parse(), hence 1 to 255.
        if (className.empty() || className.size() > 255 || bytes.size() > user::kMaxCopyDataBytes) return false;
        if (!reachable()) return false;
        QByteArray out(kCopyMagic, static_cast<qsizetype>(kMagicBytes));
        out.append(static_cast<char>(className.size()));
        out.append(className.data(), static_cast<qsizetype>(className.size()));
        appendDword(out, dwData);
        appendDword(out, static_cast<DWORD>(bytes.size()));
        out.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
        socket_.write(out);
        // write() only queues the bytes; with no event loop, these waits are what sends them. The
        // time limit holds for each wait, not for the whole transfer.
        while (socket_.bytesToWrite() > 0)
            if (!socket_.waitForBytesWritten(kAnswerWithinMs)) return false;
        while (socket_.bytesAvailable() < 1)
            if (!socket_.waitForReadyRead(kAnswerWithinMs)) return false;
        char answer = 0;
        const bool taken = socket_.read(&answer, 1) == 1 && answer == 'Y';
        // The server takes one message a connection, so the next call has to connect anew.
        socket_.disconnectFromServer();
        return taken;
    }

private:
    QString path_;
    QLocalSocket socket_;
};

}  // namespace

std::string handOverSocketPath(const std::string& directory, const std::string& name) {
    return directory + "/" + name + ".socket";
}

struct HandOverServer::Impl {
    int live = 0;  // before the server, whose sockets' receivers count it down as they go
    QLocalServer server;
};

HandOverServer::HandOverServer(const std::string& path) : impl_(std::make_unique<Impl>()) {
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    // Only an instance that ended can have left a socket there: the caller holds the lock.
    QLocalServer::removeServer(name);
    impl_->server.setSocketOptions(QLocalServer::UserAccessOption);
    Impl* impl = impl_.get();
    QObject::connect(&impl->server, &QLocalServer::newConnection, [impl] {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        while (QLocalSocket* socket = impl->server.nextPendingConnection()) {
            if (impl->live >= kMaxClients || !sameUser(*socket)) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            new Receiver(socket, impl->live);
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
    // Static because the window core is given its address. It is built on the first call, and
    // later calls keep that first path.
    static SocketLink link(QFile::decodeName(QByteArray::fromStdString(path)));
    user::setPeerLink(&link);
}

}  // namespace zelk::qt
