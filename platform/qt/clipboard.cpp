// The clipboard: its text asked for ahead (RequestClipboardData) and read without holding up the
// window, or read when asked for; in the program's 8-bit text with the classic CR LF line ends,
// in a global memory block that lives until CloseClipboard.
#include "platform.h"

#include "platform/qt/app.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/convert.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstring>
#include <optional>
#include <string>

namespace zelk::qt {
namespace {

bool g_open = false;
HGLOBAL g_text = 0;  // the CF_TEXT block handed out while the clipboard is open

// The read that RequestClipboardData started, while it runs, and what it gave, until CloseClipboard.
bool g_reading = false;
unsigned g_generation = 0;
HWND g_asker = 0;
std::optional<SelectionText> g_read;

ClipboardSource* g_source = nullptr;

// LF alone and CR alone both become CR LF, as CF_TEXT holds lines.
std::string withCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

SelectionText fromQClipboard() {
    SelectionText t;
    t.bytes = QGuiApplication::clipboard()->text(QClipboard::Clipboard).toUtf8().toStdString();
    t.sent = t.bytes.size();
    t.status = t.bytes.empty() ? SelectionText::Status::None : SelectionText::Status::Text;
    return t;
}

// QClipboard answers at once, from this thread: as much as it waits, the window waits.
class QtClipboardSource final : public ClipboardSource {
public:
    bool start(std::function<void(SelectionText)> done) override {
        done(fromQClipboard());
        return true;
    }
    void cancel() override {}
};

class XClipboardSource final : public ClipboardSource {
public:
    bool start(std::function<void(SelectionText)> done) override {
        return reader_.start(kClipboardPatience, [done](SelectionText t) {
            // back to the main thread, through Qt's queue, which wakes the loop
            QMetaObject::invokeMethod(qApp, [done, t] { done(t); }, Qt::QueuedConnection);
        });
    }
    void cancel() override { reader_.cancel(); }

private:
    SelectionReader reader_;
};

ClipboardSource& source() {
    static QtClipboardSource qtSource;
    static XClipboardSource xSource;
    if (g_source) return *g_source;
    return QGuiApplication::platformName() == QLatin1String("xcb") ? static_cast<ClipboardSource&>(xSource)
                                                                     : qtSource;
}

WPARAM codeOf(SelectionText::Status s) {
    switch (s) {
    case SelectionText::Status::Text: return CLIPREAD_TEXT;
    case SelectionText::Status::NoAnswer: return CLIPREAD_NOANSWER;
    case SelectionText::Status::None: break;
    }
    return CLIPREAD_NONE;
}

void finish(unsigned generation, SelectionText text) {
    if (!g_reading || generation != g_generation) return;  // cancelled meanwhile
    g_reading = false;
    const WPARAM code = codeOf(text.status);
    const auto sent = static_cast<LPARAM>(text.sent);
    g_read = std::move(text);
    user::postMessage(g_asker, WM_CLIPBOARDREAD, code, sent);
}

// The text in the program's 8-bit form with CR LF lines, ending at its first zero byte.
std::string asCfText(const SelectionText& t) {
    const QString text = t.latin1 ? QString::fromLatin1(t.bytes.data(), static_cast<qsizetype>(t.bytes.size()))
                                  : QString::fromUtf8(t.bytes.data(), static_cast<qsizetype>(t.bytes.size()));
    std::string bytes = withCrLf(fromQString(text));
    bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
    return bytes;
}

}  // namespace

void setClipboardSource(ClipboardSource* s) {
    CancelClipboardRequest();
    g_source = s;
}

}  // namespace zelk::qt

using namespace zelk;

BOOL OpenClipboard(HWND hWnd) {
    (void)hWnd;  // one program: the clipboard is open to it or not
    if (!qt::started() || qt::g_open) return FALSE;
    qt::g_open = true;
    return TRUE;
}

HANDLE GetClipboardData(UINT wFormat) {
    if (!qt::g_open || wFormat != CF_TEXT) return 0;
    if (qt::g_text) return qt::g_text;
    // what the read asked for ahead gave, else the clipboard as it is now
    const qt::SelectionText read = qt::g_read ? *qt::g_read : qt::fromQClipboard();
    if (read.status != qt::SelectionText::Status::Text) return 0;
    std::string bytes = qt::asCfText(read);
    if (bytes.empty()) return 0;
    bytes.push_back('\0');
    qt::g_text = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    char* p = qt::g_text ? static_cast<char*>(GlobalLock(qt::g_text)) : nullptr;
    if (!p) return 0;
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(qt::g_text);
    return qt::g_text;
}

BOOL CloseClipboard(void) {
    if (!qt::g_open) return FALSE;
    GlobalFree(qt::g_text);
    qt::g_text = 0;
    qt::g_read.reset();
    qt::g_open = false;
    return TRUE;
}

BOOL RequestClipboardData(HWND hWnd, UINT wFormat) {
    if (!qt::started() || wFormat != CF_TEXT || !user::isWindow(hWnd) || qt::g_reading) return FALSE;
    qt::g_read.reset();
    qt::g_reading = true;
    qt::g_asker = hWnd;
    const unsigned generation = ++qt::g_generation;
    if (qt::source().start([generation](qt::SelectionText t) { qt::finish(generation, std::move(t)); })) return TRUE;
    qt::g_reading = false;
    return FALSE;
}

void CancelClipboardRequest(void) {
    ++qt::g_generation;
    if (qt::g_reading) qt::source().cancel();
    qt::g_reading = false;
    qt::g_read.reset();
    if (qt::g_asker) user::dropPosted(qt::g_asker, WM_CLIPBOARDREAD);
    qt::g_asker = 0;
}
