// GetPrivateProfileInt and WritePrivateProfileString on QSettings: "ZELKMAP.INI" is the user's
// settings file, ~/.config/ZELKMAP/ZELKMAP.conf, a section one of its groups.
#include "platform.h"

#include "platform/qt/convert.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <strings.h>

namespace zelk::qt {
namespace {

bool isOurs(LPCSTR lpFileName) { return lpFileName && strcasecmp(lpFileName, "ZELKMAP.INI") == 0; }

// QSettings reads its file as it is made: a folder, a pipe or a device of that name would be read
// or waited on, so only a regular file, or none yet, is opened.
bool fileIsSafe() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty()) return false;
    const QFileInfo file(folder + QStringLiteral("/ZELKMAP/ZELKMAP.conf"));
    return !file.exists() || file.isFile();
}

}  // namespace
}  // namespace zelk::qt

using namespace zelk;

int GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, int nDefault, LPCSTR lpFileName) {
    if (!lpAppName || !lpKeyName || !qt::isOurs(lpFileName) || !qt::fileIsSafe()) return nDefault;
    QSettings s(QStringLiteral("ZELKMAP"), QStringLiteral("ZELKMAP"));
    if (s.status() != QSettings::NoError) return nDefault;
    s.beginGroup(qt::toQString(lpAppName));
    const QVariant v = s.value(qt::toQString(lpKeyName));
    // a list ("1,2") or anything but digits after an optional sign is not a number
    if (!v.isValid() || v.typeId() != QMetaType::QString) return nDefault;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok, 10);
    return ok ? n : nDefault;
}

BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName) {
    if (!lpAppName || !lpKeyName || !qt::isOurs(lpFileName) || !qt::fileIsSafe()) return FALSE;
    QSettings s(QStringLiteral("ZELKMAP"), QStringLiteral("ZELKMAP"));
    s.beginGroup(qt::toQString(lpAppName));
    if (lpString) {
        s.setValue(qt::toQString(lpKeyName), qt::toQString(lpString));
    } else {
        s.remove(qt::toQString(lpKeyName));
    }
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError ? TRUE : FALSE;
}
