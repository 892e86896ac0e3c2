// GetOpenFileName and GetSaveFileName on Qt's own (not the desktop's) file dialog, so that a
// whole path typed into the name field and Enter is taken, on every desktop alike.
#include "platform.h"

#include "platform/qt/app.h"
#include "platform/qt/app_internal.h"
#include "platform/qt/commdlg.h"
#include "platform/qt/convert.h"
#include "platform/qt/modal.h"
#include "platform/qt/settings.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

#include <cstring>
#include <string>
#include <vector>

namespace zelk::qt {
namespace {

DWORD g_extendedError = 0;
QString g_lastFolder;  // the folder of the last name chosen, for the next dialog without one

struct Filter {
    QString description;
    QStringList patterns;
};

// "Description\0*.a;*.b\0...\0\0" as the program gives it; "*.*" is every file here.
std::vector<Filter> filtersOf(LPCSTR list) {
    std::vector<Filter> out;
    for (LPCSTR p = list; p && *p;) {
        Filter f;
        f.description = toQString(p);
        p += std::strlen(p) + 1;
        if (!*p) break;
        for (const QString& pattern : toQString(p).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            f.patterns << (pattern.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : pattern.trimmed());
        p += std::strlen(p) + 1;
        out.push_back(f);
    }
    return out;
}

// The extension a filter of one pattern "*.ext" stands for; otherwise the default one.
QString extensionOf(const Filter& f, const QString& defaultExtension) {
    if (f.patterns.size() != 1 || !f.patterns[0].startsWith(QStringLiteral("*."))) return defaultExtension;
    const QString ext = f.patterns[0].mid(2);
    return ext.isEmpty() || ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')) ? defaultExtension : ext;
}

// Qt reads the patterns from the last parentheses and, told to, shows only what comes before.
QString qtFilter(const Filter& f) {
    return f.description + QStringLiteral(" (") + f.patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// Refuses, with a word to the user, a name the program could not hold or the flags forbid,
// so the dialog stays open for another.
class FileDialog final : public QFileDialog {
public:
    FileDialog(QWidget* parent, const OPENFILENAME& ofn) : QFileDialog(parent), ofn_(ofn) {}

    void done(int r) override {
        if (r == QDialog::Accepted && !selectedFiles().isEmpty() && !acceptable(selectedFiles().first())) return;
        QFileDialog::done(r);
    }

private:
    bool acceptable(const QString& path) {
        const std::string name = fromQString(path);
        QString why;
        if (toQString(name) != path)
            why = QStringLiteral(
                      "The name holds characters that %1 cannot hold (it keeps Windows-1252 text only). "
                      "Please choose another name.")
                      .arg(programName());
        else if (name.size() + 1 > ofn_.nMaxFile)
            why = QStringLiteral("The name is too long. Please choose a shorter one.");
        else if ((ofn_.Flags & OFN_PATHMUSTEXIST) && !QFileInfo(path).absoluteDir().exists())
            why = QStringLiteral("The folder %1 does not exist.").arg(QFileInfo(path).absolutePath());
        else if ((ofn_.Flags & OFN_FILEMUSTEXIST) && !QFileInfo(path).isFile())
            why = QStringLiteral("The file %1 does not exist.").arg(path);
        if (why.isEmpty()) return true;
        QMessageBox box(QMessageBox::Warning, windowTitle(), why, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return false;
    }

    const OPENFILENAME& ofn_;
};

QString firstFolder(const OPENFILENAME& ofn, QString& name) {
    QString folder = ofn.lpstrInitialDir && *ofn.lpstrInitialDir ? toQString(ofn.lpstrInitialDir) : QString();
    // a folder kept from an earlier run may have gone since
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) folder.clear();
    name = ofn.lpstrFile && *ofn.lpstrFile ? toQString(ofn.lpstrFile) : QString();
    if (name.contains(QLatin1Char('/'))) {
        const QFileInfo info(name);
        if (folder.isEmpty()) folder = info.absolutePath();
        name = info.fileName();
    }
    if (folder.isEmpty()) folder = g_lastFolder;
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

void configure(FileDialog& dialog, const OPENFILENAME& ofn, bool save) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setWindowTitle(ofn.lpstrTitle ? toQString(ofn.lpstrTitle)
                          : save         ? QStringLiteral("Save As")
                                         : QStringLiteral("Open"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!save && (ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(save && (ofn.Flags & OFN_OVERWRITEPROMPT)));
    const QString defaultExtension = ofn.lpstrDefExt && *ofn.lpstrDefExt ? toQString(ofn.lpstrDefExt) : QString();
    dialog.setDefaultSuffix(defaultExtension);

    QStringList filters;
    QStringList shown;       // each filter as the dialog shows and names it: its description
    QStringList extensions;  // each filter's one extension, or the default one
    for (const Filter& f : filtersOf(ofn.lpstrFilter)) {
        filters << qtFilter(f);
        shown << f.description;
        extensions << (defaultExtension.isEmpty() ? QString() : extensionOf(f, defaultExtension));
    }
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int at = ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= static_cast<DWORD>(filters.size())
                           ? static_cast<int>(ofn.nFilterIndex) - 1
                           : 0;
        dialog.selectNameFilter(filters[at]);
        // A name typed without an extension takes the chosen filter's, as the platform's own does.
        dialog.setDefaultSuffix(extensions[at]);
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, shown, extensions](const QString& f) {
                             const qsizetype i = shown.indexOf(f);
                             if (i >= 0) dialog.setDefaultSuffix(extensions[i]);
                         });
    }
    QString name;
    dialog.setDirectory(firstFolder(ofn, name));
    if (!name.isEmpty()) dialog.selectFile(name);
}

// The chosen name and its parts, as the classic structure gives them back.
void writeBack(OPENFILENAME& ofn, const FileDialog& dialog) {
    const QString path = dialog.selectedFiles().first();
    const std::string name = fromQString(path);
    std::memcpy(ofn.lpstrFile, name.c_str(), name.size() + 1);
    const std::size_t slash = name.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = name.rfind('.');
    ofn.nFileOffset = static_cast<WORD>(base);
    ofn.nFileExtension = static_cast<WORD>(dot != std::string::npos && dot > base ? dot + 1 : 0);
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
        const std::string title = name.substr(base).substr(0, ofn.nMaxFileTitle - 1);
        std::memcpy(ofn.lpstrFileTitle, title.c_str(), title.size() + 1);
    }
    // The chosen filter as shown: with its details hidden, Qt gives the description alone.
    const std::vector<Filter> filters = filtersOf(ofn.lpstrFilter);
    const QString chosen = dialog.selectedNameFilter();
    for (std::size_t i = 0; i < filters.size(); ++i)
        if (chosen == qtFilter(filters[i]) || chosen == filters[i].description.trimmed())
            ofn.nFilterIndex = static_cast<DWORD>(i + 1);
    g_lastFolder = QFileInfo(path).absolutePath();
}

BOOL run(OPENFILENAME* ofn, bool save) {
    g_extendedError = 0;
    if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
        g_extendedError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!started() || !ofn->lpstrFile || ofn->nMaxFile == 0) {
        g_extendedError = CDERR_INITIALIZATION;
        return FALSE;
    }
    guardQtSettings();  // Qt's file dialog reads and writes its own history there
    QPointer<FileDialog> dialog = new FileDialog(ownerWidget(ofn->hwndOwner), *ofn);
    configure(*dialog, *ofn, save);
    const int result = runModalDialog(*dialog, ofn->hwndOwner);
    const bool chosen = dialog && result == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
    if (chosen) writeBack(*ofn, *dialog);
    delete dialog.data();
    return chosen ? TRUE : FALSE;
}

}  // namespace

void setCommDlgError(DWORD error) { g_extendedError = error; }

}  // namespace zelk::qt

BOOL GetOpenFileName(OPENFILENAME* lpofn) { return zelk::qt::run(lpofn, false); }

BOOL GetSaveFileName(OPENFILENAME* lpofn) { return zelk::qt::run(lpofn, true); }

DWORD CommDlgExtendedError(void) { return zelk::qt::g_extendedError; }

HRESULT SHGetFolderPath(HWND hwndOwner, int nFolder, HANDLE hToken, DWORD dwFlags, LPSTR pszPath) {
    (void)hwndOwner;
    (void)hToken;
    (void)dwFlags;
    if (!pszPath) return E_FAIL;
    pszPath[0] = '\0';
    const int folder = nFolder & ~CSIDL_FLAG_CREATE;
    QString path;
    if (folder == CSIDL_PROFILE) {
        path = QDir::homePath();
    } else if (folder == CSIDL_LOCAL_APPDATA) {
        // the state folder of the XDG base directories: a relative value is to be ignored
        const QString state = qEnvironmentVariable("XDG_STATE_HOME");
        path = QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state");
    } else {
        return E_FAIL;
    }
    const std::string name = zelk::qt::fromQString(path);
    // A folder the program's text cannot spell would name another folder, or none.
    if (path.isEmpty() || zelk::qt::toQString(name) != path || name.size() + 1 > MAX_PATH) return E_FAIL;
    if ((nFolder & CSIDL_FLAG_CREATE) && !QDir(path).exists()) {
        if (!QDir().mkpath(path)) return E_FAIL;
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    std::memcpy(pszPath, name.c_str(), name.size() + 1);
    return S_OK;
}
