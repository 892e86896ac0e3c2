// The clipboard on QClipboard: its text, read when asked for, in the program's 8-bit text with
// the classic CR LF line ends, in a global memory block that lives until CloseClipboard.
#include "platform.h"

#include "platform/qt/app.h"
#include "platform/qt/convert.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstring>
#include <string>

namespace zelk::qt {
namespace {

bool g_open = false;
HGLOBAL g_text = 0;  // the CF_TEXT block handed out while the clipboard is open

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

}  // namespace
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
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    if (text.isEmpty()) return 0;
    std::string bytes = qt::withCrLf(qt::fromQString(text));
    // the text ends at its first zero byte, as CF_TEXT does
    bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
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
    qt::g_open = false;
    return TRUE;
}
