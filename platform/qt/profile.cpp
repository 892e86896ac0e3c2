// GetPrivateProfileInt and WritePrivateProfileString on the user's settings file: ZELKMAP_INI
// stands for it, a section is one of its groups. It opens only through openSettings.
#include "platform.h"

#include "platform/qt/convert.h"
#include "platform/qt/settings.h"

#include <QSettings>

#include <strings.h>

namespace zelk::qt {
namespace {

bool isOurs(LPCSTR lpFileName) { return lpFileName && strcasecmp(lpFileName, ZELKMAP_INI) == 0; }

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
