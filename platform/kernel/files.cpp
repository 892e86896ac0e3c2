// Files for the program: reading a regular file, and writing one that replaces the old file
// whole or not at all (a new file beside it, flushed to the disk, then renamed over it).
#include "platform.h"

#include "platform/kernel/codepage.h"
#include "platform/kernel/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

struct File {
    int fd = -1;
    bool writing = false;
    std::string target;  // writing: the file that the new one replaces
    std::string temp;    // writing: the new file, until it is renamed
    int failure = 0;     // writing: the errno of the first failed write
};

std::vector<std::optional<File>> g_files;
DWORD g_lastError = ERROR_SUCCESS;

// Numbers the system gives beyond the classic ones keep their errno under the customer bit.
constexpr DWORD kErrnoBit = 0x20000000;

struct ErrorName {
    DWORD code;
    int errnoValue;
};
constexpr ErrorName kErrors[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT}, {ERROR_PATH_NOT_FOUND, ENOTDIR},   {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_ACCESS_DENIED, EPERM},   {ERROR_NOT_ENOUGH_MEMORY, ENOMEM}, {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_DISK_FULL, ENOSPC},      {ERROR_DISK_FULL, EDQUOT},         {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_DIRECTORY, EISDIR},
};

DWORD codeOf(int e) {
    for (const ErrorName& n : kErrors)
        if (n.errnoValue == e) return n.code;
    return kErrnoBit | static_cast<DWORD>(e);
}

HFILE fail(int e) {
    g_lastError = codeOf(e);
    return HFILE_ERROR;
}

HFILE failWith(DWORD code) {
    g_lastError = code;
    return HFILE_ERROR;
}

File* fileOf(HFILE h) {
    const auto i = static_cast<std::size_t>(h - 1);
    return h > 0 && i < g_files.size() && g_files[i] ? &*g_files[i] : nullptr;
}

HFILE keep(File f) {
    for (std::size_t i = 0; i < g_files.size(); ++i)
        if (!g_files[i]) {
            g_files[i] = std::move(f);
            return static_cast<HFILE>(i + 1);
        }
    g_files.push_back(std::move(f));
    return static_cast<HFILE>(g_files.size());
}

// The 8-bit name as the file system spells it: UTF-8.
std::string systemName(LPCSTR name) { return zelk::kernel::utf8FromWindows1252(name); }

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The mode a new file gets: the old file's, else what the user's umask leaves of 0666.
mode_t modeFor(const struct stat* old) {
    if (old) return old->st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

constexpr std::size_t kUniqueChars = 6;  // what mkstemp puts in place of its XXXXXX

std::size_t nameMax(const std::string& folder) {
    const long n = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return n > 0 ? static_cast<std::size_t>(n) : NAME_MAX;
}

// The new file's name up to its unique part: ".NAME." when that fits the folder's longest name,
// else as much of NAME as fits, cut at a character, with a hash of the whole name to tell it apart.
std::string tempStem(const std::string& base, std::size_t longest) {
    std::string stem = "." + base + ".";
    if (stem.size() + kUniqueChars <= longest) return stem;
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : base) hash = (hash ^ c) * 16777619u;
    char tag[16];
    std::snprintf(tag, sizeof tag, "~%08x.", static_cast<unsigned>(hash));
    const std::size_t room =
        longest > kUniqueChars + 1 + std::strlen(tag) ? longest - kUniqueChars - 1 - std::strlen(tag) : 0;
    std::size_t cut = std::min(room, base.size());
    while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
    // Appended in place: g++ 12 takes "." + string + tag for an overlapping copy (-Wrestrict).
    std::string cutStem(".");
    cutStem.append(base, 0, cut).append(tag);
    return cutStem;
}

std::string baseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isLeftoverOf(const std::string& name, const std::string& stem) {
    if (name.size() != stem.size() + kUniqueChars || name.compare(0, stem.size(), stem) != 0) return false;
    for (std::size_t i = stem.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// New files of earlier saves of the target that never finished (the program was killed); only
// the user's own regular files of exactly that name pattern, and none that is being written now.
void removeLeftovers(const std::string& target) {
    const std::string folder = folderOf(target);
    const std::string stem = tempStem(baseOf(target), nameMax(folder));
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (!isLeftoverOf(name, stem)) continue;
        const std::string path = folder + "/" + name;
        bool open = false;
        for (const std::optional<File>& f : g_files) open = open || (f && f->writing && f->temp == path);
        struct stat st {};
        if (open || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        ::unlink(path.c_str());
    }
    ::closedir(dir);
}

// Makes the new file beside the target; a written symbolic link keeps pointing at the file it names.
HFILE create(std::string target) {
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return fail(EISDIR);
    // A device or a pipe is never replaced by a file: /dev/full stays the device it is.
    if (exists && !S_ISREG(st.st_mode)) return failWith(ERROR_BAD_FILE_TYPE);
    if (exists) {
        if (char* real = ::realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const std::string folder = folderOf(target);
    std::string temp = folder + "/" + tempStem(baseOf(target), nameMax(folder)) + "XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail(errno);
    if (::fchmod(fd, modeFor(exists ? &st : nullptr)) != 0) {
        const int e = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(e);
    }
    File f;
    f.fd = fd;
    f.writing = true;
    f.target = std::move(target);
    f.temp = std::move(temp);
    return keep(std::move(f));
}

void syncFolder(const std::string& path) {
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);  // the rename itself reaches the disk; a folder that cannot be synced still has it
        ::close(dir);
    }
}

// Flushes, closes and renames; on any failure the new file goes and the target is untouched.
HFILE finish(File& f) {
    int e = f.failure;
    if (!e && ::fsync(f.fd) != 0) e = errno;
    if (::close(f.fd) != 0 && !e) e = errno;
    if (!e && ::rename(f.temp.c_str(), f.target.c_str()) != 0) e = errno;
    if (e) {
        ::unlink(f.temp.c_str());
        return fail(e);
    }
    syncFolder(f.target);
    removeLeftovers(f.target);
    return 0;
}

}  // namespace

namespace zelk::kernel {

void failWrite(HFILE hFile, int errnoValue) {
    File* f = fileOf(hFile);
    if (f && f->writing && !f->failure) f->failure = errnoValue;
    fail(errnoValue);
}

}  // namespace zelk::kernel

namespace {

// What the name names now: EISDIR, a file that is not regular, or 0 for a regular file.
int typeFault(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    return S_ISREG(st.st_mode) ? 0 : -1;
}

HFILE failType(int fault) { return fault == EISDIR ? fail(EISDIR) : failWith(ERROR_BAD_FILE_TYPE); }

}  // namespace

HFILE _lopen(LPCSTR lpPathName, int iReadWrite) {
    if (!lpPathName || !*lpPathName) return fail(ENOENT);
    if (iReadWrite != OF_READ) return fail(EACCES);
    const std::string name = systemName(lpPathName);
    // Looked at before it is opened: opening a device can act on it (a serial port's lines, a
    // tape's rewind), and a terminal opened would become the program's own.
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat named {};
        if (::stat(name.c_str(), &named) != 0) return fail(errno);
        if (const int fault = typeFault(named)) return failType(fault);
        // Not blocking, so that a pipe put in its place meanwhile is refused instead of waited for.
        const int fd = ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return fail(errno);
        struct stat opened {};
        const int fault = ::fstat(fd, &opened) != 0 ? -1 : typeFault(opened);
        if (fault) {
            ::close(fd);
            return failType(fault);
        }
        if (opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            File f;
            f.fd = fd;
            return keep(std::move(f));
        }
        // Another file took the name in between (a save replacing it): look again.
        ::close(fd);
    }
    return fail(EAGAIN);
}

HFILE _lcreat(LPCSTR lpPathName, int iAttribute) {
    (void)iAttribute;
    if (!lpPathName || !*lpPathName) return fail(ENOENT);
    return create(systemName(lpPathName));
}

LONG _hread(HFILE hFile, void* lpBuffer, LONG lBytes) {
    File* f = fileOf(hFile);
    if (!f || f->writing || !lpBuffer || lBytes < 0) return fail(EBADF);
    LONG done = 0;
    while (done < lBytes) {
        const ssize_t n = ::read(f->fd, static_cast<char*>(lpBuffer) + done, static_cast<size_t>(lBytes - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(errno);
        if (n == 0) break;
        done += static_cast<LONG>(n);
    }
    return done;
}

LONG _hwrite(HFILE hFile, const void* lpBuffer, LONG lBytes) {
    File* f = fileOf(hFile);
    if (!f || !f->writing || !lpBuffer || lBytes < 0) return fail(EBADF);
    if (f->failure) return fail(f->failure);
    LONG done = 0;
    while (done < lBytes) {
        const ssize_t n = ::write(f->fd, static_cast<const char*>(lpBuffer) + done, static_cast<size_t>(lBytes - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            f->failure = n < 0 ? errno : ENOSPC;
            return fail(f->failure);
        }
        done += static_cast<LONG>(n);
    }
    return done;
}

LONG _llseek(HFILE hFile, LONG lOffset, int iOrigin) {
    File* f = fileOf(hFile);
    if (!f) return fail(EBADF);
    const int whence = iOrigin == FILE_END ? SEEK_END : iOrigin == FILE_CURRENT ? SEEK_CUR : SEEK_SET;
    const off_t at = ::lseek(f->fd, lOffset, whence);
    if (at < 0) return fail(errno);
    // A position past what LONG holds is no position the program can use.
    if (at > 0x7FFFFFFF) return fail(EFBIG);
    return static_cast<LONG>(at);
}

HFILE _lclose(HFILE hFile) {
    File* f = fileOf(hFile);
    if (!f) return fail(EBADF);
    File done = std::move(*f);
    g_files[static_cast<std::size_t>(hFile - 1)].reset();
    if (done.writing) return finish(done);
    return ::close(done.fd) == 0 ? 0 : fail(errno);
}

namespace {

BOOL refuse(int e) {
    fail(e);
    return FALSE;
}

}  // namespace

BOOL CreateDirectory(LPCSTR lpPathName, void* /*lpSecurityAttributes*/) {
    if (!lpPathName || !*lpPathName) return refuse(ENOENT);
    if (::mkdir(systemName(lpPathName).c_str(), 0700) != 0) {
        g_lastError = errno == EEXIST ? ERROR_ALREADY_EXISTS : codeOf(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFile(LPCSTR lpFileName) {
    if (!lpFileName || !*lpFileName) return refuse(ENOENT);
    const std::string name = systemName(lpFileName);
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return refuse(EISDIR);
    return ::unlink(name.c_str()) == 0 ? TRUE : refuse(errno);
}

BOOL MoveFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
    if (!lpExistingFileName || !*lpExistingFileName || !lpNewFileName || !*lpNewFileName) return refuse(ENOENT);
    const std::string from = systemName(lpExistingFileName), to = systemName(lpNewFileName);
    // the new name stays the other file's: a link made there fails when one is, then the old goes
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        g_lastError = ERROR_ALREADY_EXISTS;
        return FALSE;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? TRUE : refuse(errno);
}

void GetLocalTime(SYSTEMTIME* lpSystemTime) {
    if (!lpSystemTime) return;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct tm local {};
    ::localtime_r(&now.tv_sec, &local);
    lpSystemTime->wYear = static_cast<WORD>(local.tm_year + 1900);
    lpSystemTime->wMonth = static_cast<WORD>(local.tm_mon + 1);
    lpSystemTime->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    lpSystemTime->wDay = static_cast<WORD>(local.tm_mday);
    lpSystemTime->wHour = static_cast<WORD>(local.tm_hour);
    lpSystemTime->wMinute = static_cast<WORD>(local.tm_min);
    lpSystemTime->wSecond = static_cast<WORD>(local.tm_sec);
    lpSystemTime->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}

DWORD GetLastError(void) { return g_lastError; }

void SetLastError(DWORD dwErrCode) { g_lastError = dwErrCode; }

DWORD FormatMessage(DWORD dwFlags, const void* lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPSTR lpBuffer,
                    DWORD nSize, void* Arguments) {
    (void)lpSource;
    (void)dwLanguageId;
    (void)Arguments;
    if (!(dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) || !lpBuffer || nSize == 0) return 0;
    std::string words;
    if (dwMessageId == ERROR_BAD_FILE_TYPE) {
        words = "Not a regular file";
    } else if (dwMessageId & kErrnoBit) {
        words = std::strerror(static_cast<int>(dwMessageId & ~kErrnoBit));
    } else {
        for (const ErrorName& n : kErrors)
            if (n.code == dwMessageId) {
                words = std::strerror(n.errnoValue);
                break;
            }
    }
    const std::size_t n = std::min<std::size_t>(words.size(), nSize - 1);
    std::memcpy(lpBuffer, words.data(), n);
    lpBuffer[n] = '\0';
    return static_cast<DWORD>(n);
}
