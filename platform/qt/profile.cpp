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

// The file QSettings("ZELKMAP", "ZELKMAP") keeps, named here so it can be looked at before
// QSettings reads it, which it does as it is made: a folder, a pipe or a device of that name
// would be read or waited on, so only a regular file, or none yet, is opened. Empty for none.
QString settingsFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty()) return {};
    const QString path = folder + QStringLiteral("/ZELKMAP/ZELKMAP.conf");
    const QFileInfo file(path);
    return !file.exists() || file.isFile() ? path : QString();
}

}  // namespace
}  // namespace zelk::qt

using namespace zelk;

int GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, int nDefault, LPCSTR lpFileName) {
    const QString path = qt::isOurs(lpFileName) ? qt::settingsFile() : QString();
    if (!lpAppName || !lpKeyName || path.isEmpty()) return nDefault;
    QSettings s(path, QSettings::IniFormat);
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
    const QString path = qt::isOurs(lpFileName) ? qt::settingsFile() : QString();
    if (!lpAppName || !lpKeyName || path.isEmpty()) return FALSE;
    QSettings s(path, QSettings::IniFormat);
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
