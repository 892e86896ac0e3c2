// GetPrivateProfileInt, GetPrivateProfileString and WritePrivateProfileString on the user's
// settings file: ZELKMAP_INI stands for it, a section is one of its groups. It opens only
// through openSettings and settingsFile.
#include "platform.h"

#include "platform/qt/convert.h"
#include "platform/qt/settings.h"

#include <QFile>
#include <QSettings>

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace zelk::qt {
namespace {

bool isOurs(LPCSTR lpFileName) { return lpFileName && strcasecmp(lpFileName, ZELKMAP_INI) == 0; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The key's value in the section, as the file spells it after the "=": nothing trimmed, no
// quotes taken off, the last of the key's lines; none when it is not there.
std::optional<std::string> rawValue(const QByteArray& file, std::string_view section, std::string_view key) {
    std::optional<std::string> found;
    std::string_view text(file.constData(), static_cast<std::size_t>(file.size()));
    bool inSection = false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view head = trimmed(line);
        if (!head.empty() && head.front() == '[') {
            const std::size_t close = head.find(']');
            inSection = close != std::string_view::npos && trimmed(head.substr(1, close - 1)) == section;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (inSection && eq != std::string_view::npos && trimmed(line.substr(0, eq)) == key)
            found = std::string(line.substr(eq + 1));
    }
    return found;
}

std::optional<std::string> readRaw(LPCSTR section, LPCSTR key) {
    const QString path = settingsFile();
    if (path.isEmpty()) return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // it may have grown since it was looked at
    const QByteArray bytes = f.read(kMaxSettingsBytes + 1);
    if (bytes.size() > kMaxSettingsBytes) return std::nullopt;
    return rawValue(bytes, section, key);
}

}  // namespace
}  // namespace zelk::qt

using namespace zelk;

int GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, int nDefault, LPCSTR lpFileName) {
    if (!lpAppName || !lpKeyName || !qt::isOurs(lpFileName)) return nDefault;
    const std::unique_ptr<QSettings> s = qt::openSettings();
    if (!s || s->status() != QSettings::NoError) return nDefault;
    s->beginGroup(qt::toQString(lpAppName));
    const QVariant v = s->value(qt::toQString(lpKeyName));
    // a list ("1,2") or anything but digits after an optional sign is not a number
    if (!v.isValid() || v.typeId() != QMetaType::QString) return nDefault;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok, 10);
    return ok ? n : nDefault;
}

int GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                            int nSize, LPCSTR lpFileName) {
    if (!lpReturnedString || nSize <= 0) return 0;
    std::optional<std::string> value;
    if (lpAppName && lpKeyName && qt::isOurs(lpFileName)) value = qt::readRaw(lpAppName, lpKeyName);
    const std::string text = value ? *value : std::string(lpDefault ? lpDefault : "");
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(nSize - 1));
    std::memcpy(lpReturnedString, text.data(), n);
    lpReturnedString[n] = '\0';
    return static_cast<int>(n);
}

BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName) {
    if (!lpAppName || !lpKeyName || !qt::isOurs(lpFileName)) return FALSE;
    const std::unique_ptr<QSettings> s = qt::openSettings();
    if (!s) return FALSE;
    s->beginGroup(qt::toQString(lpAppName));
    if (lpString) {
        s->setValue(qt::toQString(lpKeyName), qt::toQString(lpString));
    } else {
        s->remove(qt::toQString(lpKeyName));
    }
    s->endGroup();
    return qt::keepSettings(*s) ? TRUE : FALSE;
}
