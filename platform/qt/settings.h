// The user's settings file, ZELKMAP/ZELKMAP.conf in the configuration folder (the program's
// name twice, as QSettings names it), opened only where opening it cannot hang the program;
// every reading and writing of the settings goes through here.
#pragma once

#include "platform.h"

#include <QString>

#include <memory>

class QSettings;

namespace zelk::qt {

// The configuration folder by the desktop's rules: $XDG_CONFIG_HOME, else $HOME/.config; empty
// when neither names an absolute folder. Read afresh each time (tests point it elsewhere).
QString configFolder();

// A settings file larger than this is none of the program's making, and reading it would hold
// up every choice read or kept: it is refused as a file of the wrong kind is.
inline constexpr long long kMaxSettingsBytes = 1 << 20;

// The settings file, or nullptr when it cannot be used: there is no configuration folder, or
// the file, its lock or its folder is there but not a regular file (a FIFO would block the
// open for ever), or the file is over kMaxSettingsBytes. Then the choices hold for the run
// only, and the first refusal of the run says so once in a message box owned by `owner` (0: no
// owner).
std::unique_ptr<QSettings> openSettings(HWND owner = 0);
// The same file's path, for reading it as it stands; empty when it cannot be used (and said so).
QString settingsFile(HWND owner = 0);

// Writes what the settings hold to the disk; false, said once a run, when that failed.
bool keepSettings(QSettings& settings, HWND owner = 0);

// Points Qt's own settings (the file dialog's QtProject.conf) at the configuration folder when
// its file there is safe to open, else at a private folder that lasts for the run.
void guardQtSettings();

// Whether this run has said that the choices cannot be kept.
extern bool g_settingsRefusalSaid;

}  // namespace zelk::qt
