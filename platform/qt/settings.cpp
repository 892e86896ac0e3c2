/*
 * Finds the user's settings file, checks the path with stat, and only then lets QSettings open it.
 * The checks return a reason as text, where empty means usable; settingsFile passes a reason to
 * sayOnce and returns an empty path, which openSettings turns into a null pointer. Callers change
 * values and finish with keepSettings, which reports a failed write through the same one-time
 * message. guardQtSettings applies the same checks to Qt's own file, but falls back to another
 * folder without a message.
 */
#include "platform/qt/settings.h"

#include "platform/qt/app_internal.h"
#include "platform/qt/convert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>

namespace zelk::qt {

bool g_settingsRefusalSaid = false;

namespace {

std::unique_ptr<QTemporaryDir> g_runOnly;  // Qt's own settings when they cannot be kept

QString absoluteFolder(const char* variable) {
    const char* value = std::getenv(variable);
    return value && value[0] == '/' ? QString::fromLocal8Bit(value) : QString();
}

enum class Kind { Folder, File, SettingsFile };

// Why the path cannot be opened safely: empty when it is absent or of the kind asked for.
QString unsafe(const QString& path, Kind kind) {
    struct stat st {};
    // A missing path passes, since QSettings can create it; other errors, such as ENOTDIR when a
    // parent is a file, become the reason.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? QString()
                               : QStringLiteral("%1: %2.").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (kind == Kind::Folder && !S_ISDIR(st.st_mode)) return QStringLiteral("%1 is not a folder.").arg(path);
    if (kind != Kind::Folder && !S_ISREG(st.st_mode)) return QStringLiteral("%1 is not a regular file.").arg(path);
    if (kind == Kind::SettingsFile && st.st_size > kMaxSettingsBytes)
        return QStringLiteral("%1 is larger than 1 MiB, too large to be its settings.").arg(path);
    return QString();
}

// Why a settings file there cannot be used; empty when it can.
QString refusal(const QString& folder, const QString& file) {
    if (folder.isEmpty()) return QStringLiteral("neither XDG_CONFIG_HOME nor HOME names a folder to keep them in.");
    // The folder's fault is reported ahead of the file's. QSettings locks through the .lock file
    // beside the settings, so that is checked too, without the size limit.
    for (const QString& why : {unsafe(QFileInfo(file).absolutePath(), Kind::Folder), unsafe(file, Kind::SettingsFile),
                               unsafe(file + QStringLiteral(".lock"), Kind::File)})
        if (!why.isEmpty()) return why;
    return QString();
}

void sayOnce(HWND owner, const QString& why) {
    if (g_settingsRefusalSaid) return;
    // Set before the box opens, so a call made while it is showing stays silent.
    g_settingsRefusalSaid = true;
    const QString text = QStringLiteral(
                             "The choices made in %1 cannot be kept for its next run: %2\n\n"
                             "They are kept until %1 ends.")
                             .arg(programName(), why);
    MessageBox(owner, fromQString(text).c_str(), fromQString(programName()).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

QString configFolder() {
    const QString xdg = absoluteFolder("XDG_CONFIG_HOME");
    if (!xdg.isEmpty()) return QDir::cleanPath(xdg);
    const QString home = absoluteFolder("HOME");
    return home.isEmpty() ? QString() : QDir::cleanPath(home + QStringLiteral("/.config"));
}

QString settingsFile(HWND owner) {
    if (programName().isEmpty()) return QString();  // no window class yet: no program to keep choices for
    const QString folder = configFolder();
    // With XDG_CONFIG_HOME unset, HOME=/home/u and a program named P, this gives
    // /home/u/.config/P/P.conf. An empty folder would give a path from the root, but refusal turns
    // it down before looking at the file.
    const QString file =
        folder + QLatin1Char('/') + programName() + QLatin1Char('/') + programName() + QStringLiteral(".conf");
    const QString why = refusal(folder, file);
    if (!why.isEmpty()) {
        sayOnce(owner, why);
        return QString();
    }
    return file;
}

std::unique_ptr<QSettings> openSettings(HWND owner) {
    const QString file = settingsFile(owner);
    return file.isEmpty() ? nullptr : std::make_unique<QSettings>(file, QSettings::IniFormat);
}

bool keepSettings(QSettings& settings, HWND owner) {
    // QSettings holds changes in memory until sync, so status can tell of a failed write only
    // afterwards.
    settings.sync();
    if (settings.status() == QSettings::NoError) return true;
    sayOnce(owner, QStringLiteral("%1 could not be written.").arg(settings.fileName()));
    return false;
}

void guardQtSettings() {
    const QString folder = configFolder();
    QString to = folder;
    if (!refusal(folder, folder + QStringLiteral("/QtProject.conf")).isEmpty()) {
        if (!g_runOnly) g_runOnly = std::make_unique<QTemporaryDir>();
        // without a private folder, one that cannot be: Qt then reads and keeps nothing
        to = g_runOnly->isValid() ? g_runOnly->path() : QStringLiteral("/dev/null/none");
    }
    // setPath does not affect QSettings objects that already exist, so this must run before Qt's
    // dialog creates its own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, to);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, to);
}

}  // namespace zelk::qt
