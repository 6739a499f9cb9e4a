// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace zephil {

namespace {

// Clean-up after a failure must not change the reason the caller reports.
class KeepErrno {
public:
    KeepErrno() : saved_(errno) {}
    ~KeepErrno() { errno = saved_; }
    KeepErrno(const KeepErrno&) = delete;
    KeepErrno& operator=(const KeepErrno&) = delete;

private:
    int saved_;
};

bool WriteAll(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool CloseKeepingErrno(int fd, bool ok) {
    if (!ok) {
        KeepErrno keep;
        ::close(fd);
        return false;
    }
    return ::close(fd) == 0;
}

std::string FolderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// Best effort: the rename itself reaches the disk.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A name in folder that no other file has, opened for writing. The name is
// short so that it fits wherever the target's name (up to 255 bytes) fits.
int CreateTemporary(const std::string& folder, mode_t mode, std::string& name) {
    static std::atomic<unsigned> counter{0};
    char base[32];
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::snprintf(base, sizeof base, ".z%x-%x.tmp", static_cast<unsigned>(::getpid()), counter++);
        name = folder + "/" + base;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void (*gStepHook)(const char*) = nullptr;

void Step(const char* name) {
    if (gStepHook) gStepHook(name);
}

bool PwriteAll(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// What a signal that ends the program must undo while a save runs: the
// temporary file of a replacing save, or the file rewritten in place (its old
// content goes back, then its backup copy). Only calls that are safe in a
// signal handler touch it there.
struct SaveInProgress {
    char temp[PATH_MAX] = {};
    int fd = -1;
    const char* old = nullptr;
    std::size_t oldSize = 0;
    char backup[PATH_MAX] = {};
};
SaveInProgress gSave;
volatile std::sig_atomic_t gSaveActive = 0;
std::atomic<bool> gSaveClaimed{false};
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPrevious[std::size(kEndingSignals)];

bool PutBackOld(int fd, const char* old, std::size_t size) {
    return PwriteAll(fd, old, size) && ::ftruncate(fd, static_cast<off_t>(size)) == 0 && ::fsync(fd) == 0;
}

void UndoSaveAndEnd(int signal) {
    if (gSaveActive) {
        if (gSave.temp[0]) ::unlink(gSave.temp);
        if (gSave.fd >= 0 && PutBackOld(gSave.fd, gSave.old, gSave.oldSize) && gSave.backup[0])
            ::unlink(gSave.backup);
    }
    // The signal then does what it would have done: end the program.
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
        if (kEndingSignals[i] == signal) ::sigaction(signal, &gPrevious[i], nullptr);
    ::raise(signal);
}

// Watches the ending signals for the length of one save. Only signals that
// would end the program at once are taken over; a program that handles one
// itself finishes the save (and its clean-up) its own way.
class SaveGuard {
public:
    SaveGuard() : owner_(!gSaveClaimed.exchange(true)) {
        if (!owner_) return;
        gSave = SaveInProgress{};
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
            struct sigaction now {};
            if (::sigaction(kEndingSignals[i], nullptr, &gPrevious[i]) != 0) continue;
            if ((gPrevious[i].sa_flags & SA_SIGINFO) || gPrevious[i].sa_handler != SIG_DFL) continue;
            now.sa_handler = UndoSaveAndEnd;
            sigemptyset(&now.sa_mask);
            for (int s : kEndingSignals) sigaddset(&now.sa_mask, s);
            taken_[i] = ::sigaction(kEndingSignals[i], &now, nullptr) == 0;
        }
    }
    ~SaveGuard() {
        if (!owner_) return;
        gSaveActive = 0;
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
            if (taken_[i]) ::sigaction(kEndingSignals[i], &gPrevious[i], nullptr);
        gSaveClaimed = false;
    }
    SaveGuard(const SaveGuard&) = delete;
    SaveGuard& operator=(const SaveGuard&) = delete;

    void Temporary(const std::string& name) {
        if (!owner_ || name.size() >= sizeof gSave.temp) return;
        gSaveActive = 0;
        std::memcpy(gSave.temp, name.c_str(), name.size() + 1);
        gSaveActive = 1;
    }
    void InPlace(int fd, const std::string& old, const std::string& backup) {
        if (!owner_) return;
        gSaveActive = 0;
        gSave.fd = fd;
        gSave.old = old.data();
        gSave.oldSize = old.size();
        if (backup.size() < sizeof gSave.backup) std::memcpy(gSave.backup, backup.c_str(), backup.size() + 1);
        gSaveActive = 1;
    }
    void Done() { gSaveActive = 0; }

private:
    bool owner_;
    bool taken_[std::size(kEndingSignals)] = {};
};

// The whole content of an open file.
bool ReadAllOf(int fd, std::string& data) {
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        data.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

// Allocates the blocks of the new content before anything is written, so
// that a full disk refuses the save while the file is still whole. The size
// stays as it is until the new content is written (a program ended here
// leaves the old file). A file system that cannot reserve is written without.
bool Reserve(int fd, std::size_t size, std::size_t oldSize) {
    if (size <= oldSize) return true;
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return true;
    if (errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) return true;
    KeepErrno keep;
    ::ftruncate(fd, static_cast<off_t>(oldSize));  // frees what was reserved
    return false;
}

// A copy of the old content beside the file, as an editor keeps one, for the
// time the file is being rewritten: ".NAME~", or a name of its own when that
// is taken (a backup left by an earlier save stays as it is). Empty when the
// folder takes no new file; the copy in memory then has to do.
std::string WriteBackup(const std::string& path, const std::string& old) {
    const std::filesystem::path p(path);
    const std::string folder = p.parent_path().empty() ? std::string(".") : p.parent_path().string();
    const std::string base = p.filename().string();
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char own[32];
        std::snprintf(own, sizeof own, ".z%x-%x~", static_cast<unsigned>(::getpid()), counter++);
        const std::string name =
            folder + "/" +
            (attempt == 0 && base.size() + 2 <= NAME_MAX ? "." + base + "~" : std::string(own));
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return {};
        const bool ok = WriteAll(fd, old) && ::fsync(fd) == 0;
        if (::close(fd) == 0 && ok) return name;
        ::unlink(name.c_str());
        return {};
    }
    return {};
}

// The file is written over where it is, so that its links, owner and mode
// stay; opened without truncation, so a refused open leaves it as it was.
// A regular file ends whole: the new content, or on any failure the old one
// written back (the backup copy beside it stays when even that fails).
bool RewriteInPlace(const std::string& path, std::string_view data, bool regular) {
    if (!regular) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return false;
        return CloseKeepingErrno(fd, WriteAll(fd, data));
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    std::string old;
    if (!ReadAllOf(fd, old) || !Reserve(fd, data.size(), old.size())) return CloseKeepingErrno(fd, false);
    Step("reserved");
    const std::string backup = WriteBackup(path, old);
    if (!backup.empty()) SyncFolder(FolderOf(backup));
    SaveGuard guard;
    guard.InPlace(fd, old, backup);
    Step("backed-up");
    bool ok = PwriteAll(fd, data.data(), data.size());
    if (ok) Step("rewritten");
    ok = ok && ::ftruncate(fd, static_cast<off_t>(data.size())) == 0 && ::fsync(fd) == 0;
    if (!ok) {
        KeepErrno keep;
        if (PutBackOld(fd, old.data(), old.size()) && !backup.empty()) ::unlink(backup.c_str());
        guard.Done();
        ::close(fd);
        return false;
    }
    guard.Done();
    if (!backup.empty()) {
        ::unlink(backup.c_str());
        SyncFolder(FolderOf(backup));
    }
    return ::close(fd) == 0;
}

// Follows a chain of symbolic links that ends at no file: where the new file goes.
std::string DanglingTarget(const std::string& path) {
    std::filesystem::path p = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(p, ec)) break;
        const std::filesystem::path next = std::filesystem::read_symlink(p, ec);
        if (ec) break;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p.string();
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

std::optional<std::string> ReadFileStart(const std::string& path, std::size_t size) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data(size, '\0');
    in.read(data.data(), static_cast<std::streamsize>(size));
    if (in.bad()) return std::nullopt;
    data.resize(static_cast<std::size_t>(in.gcount()));
    return data;
}

std::string ResolvedPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path target = DanglingTarget(path);
    const std::filesystem::path absolute = std::filesystem::absolute(target, ec);
    if (ec) return target.string();
    const std::filesystem::path real = std::filesystem::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal().string() : real.string();
}

bool WriteFileAtomic(const std::string& path, std::string_view data) {
    struct stat old {};
    std::string target;
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode)) {
            errno = EISDIR;
            return false;
        }
        if (::access(path.c_str(), W_OK) != 0) return false;
        // A device, a pipe: written as it is, through whatever links lead there.
        if (!S_ISREG(old.st_mode)) return RewriteInPlace(path, data, false);
        char real[PATH_MAX];
        if (!::realpath(path.c_str(), real)) return false;
        target = real;
        // Replacing would split the file from its other names.
        if (old.st_nlink > 1) return RewriteInPlace(target, data, true);
    } else {
        if (errno != ENOENT) return false;
        target = DanglingTarget(path);
    }

    const std::string folder = FolderOf(target);
    std::string temp;
    const int fd = CreateTemporary(folder, exists ? 0600 : 0666, temp);
    if (fd < 0) {
        // A folder that takes no new file may still hold a writable file.
        if (exists) return RewriteInPlace(target, data, true);
        return false;
    }
    if (exists) {
        // The replacement keeps the old file's mode and owner; where the owner
        // cannot be kept, the old file is written over instead.
        struct stat now {};
        bool same = ::fchmod(fd, old.st_mode & 07777) == 0 && ::fstat(fd, &now) == 0;
        if (same && (now.st_uid != old.st_uid || now.st_gid != old.st_gid))
            same = ::fchown(fd, old.st_uid, old.st_gid) == 0;
        if (!same) {
            ::close(fd);
            ::unlink(temp.c_str());
            return RewriteInPlace(target, data, true);
        }
    }
    SaveGuard guard;
    guard.Temporary(temp);
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    ok = CloseKeepingErrno(fd, ok);
    if (ok) Step("temp-written");
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        KeepErrno keep;
        ::unlink(temp.c_str());
        return false;
    }
    guard.Done();
    SyncFolder(folder);
    return true;
}

void SetSaveStepHookForTest(void (*hook)(const char* step)) {
    gStepHook = hook;
}

namespace {

// The log opened for appending, or -1 with the reason in error.
int OpenLog(const std::string& path, struct stat& st, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string CheckLogFile(const std::string& path) {
    struct stat st {};
    std::string error;
    const int fd = OpenLog(path, st, error);
    if (fd >= 0) ::close(fd);
    return error;
}

std::string AppendLogRows(const std::string& path, std::string_view header, std::string_view rows) {
    struct stat st {};
    std::string error;
    const int fd = OpenLog(path, st, error);
    if (fd < 0) return error;
    const std::string data = (st.st_size == 0 ? std::string(header) : std::string()) + std::string(rows);
    ssize_t written = -1;
    do written = ::write(fd, data.data(), data.size());
    while (written < 0 && errno == EINTR);
    if (written != static_cast<ssize_t>(data.size())) {
        error = path + ": " + (written < 0 ? std::strerror(errno) : "the disk is full");
        if (written > 0 && ::ftruncate(fd, st.st_size) != 0) error += " (a part of the row remains)";
    } else if (::fsync(fd) != 0) {
        error = path + ": " + std::strerror(errno);
    }
    if (::close(fd) != 0 && error.empty()) error = path + ": " + std::strerror(errno);
    return error;
}

}  // namespace zephil
