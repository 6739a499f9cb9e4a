// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/FileIo.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
#include <memory>
#include <system_error>
#include <vector>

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

bool PwriteAll(int fd, const char* data, std::size_t size, off_t at = 0) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Copies size bytes from one open file to another, a buffer at a time (also
// from a signal handler: only calls safe there).
bool CopyRange(int from, off_t fromAt, int to, off_t toAt, std::size_t size) {
    char buffer[16384];
    while (size > 0) {
        const ssize_t n = ::pread(from, buffer, size < sizeof buffer ? size : sizeof buffer, fromAt);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        if (!PwriteAll(to, buffer, static_cast<std::size_t>(n), toAt)) return false;
        fromAt += n;
        toAt += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A file-size limit (ulimit -f) would end the program in the middle of a
// rewrite in place, before the old content is back; ignored, the write fails
// with EFBIG and the failure path runs. Left alone where the program set a
// handler of its own.
void IgnoreFileSizeSignal() {
    struct sigaction now {};
    if (::sigaction(SIGXFSZ, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_DFL)
        return;
    now.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &now, nullptr);
}

constexpr std::size_t kMaxSaveFiles = 8;

// What a signal that ends the program must undo, per file of a save: remove
// the temporary file or the backup copy being made, put back a file already
// replaced (its old content kept under a second name, or a new file
// removed), or write the old content back into a file rewritten in place.
// Only calls that are safe in a signal handler touch it there.
struct SaveEntry {
    char temp[PATH_MAX];
    char target[PATH_MAX];
    char kept[PATH_MAX];
    char backupTemp[PATH_MAX];
    char backup[PATH_MAX];
    volatile std::sig_atomic_t renamed;
    volatile std::sig_atomic_t created;
    volatile std::sig_atomic_t rewriting;
    volatile std::sig_atomic_t truncated;
    int fd;
    int backupFd;
    const char* head;
    std::size_t headSize;
    const char* tail;
    std::size_t oldSize;
};
SaveEntry gEntries[kMaxSaveFiles];
volatile std::sig_atomic_t gEntryCount = 0;
volatile std::sig_atomic_t gSaveActive = 0;
std::atomic<bool> gSaveClaimed{false};
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPrevious[std::size(kEndingSignals)];

// The old content back into a file rewritten in place: the part the new
// content covered from memory, the end cut off by the truncation from memory
// or from the backup copy.
bool PutBackOld(const SaveEntry& e) {
    if (!PwriteAll(e.fd, e.head, e.headSize)) return false;
    if (e.truncated && e.oldSize > e.headSize) {
        const std::size_t rest = e.oldSize - e.headSize;
        const off_t at = static_cast<off_t>(e.headSize);
        const bool ok = e.tail ? PwriteAll(e.fd, e.tail, rest, at)
                               : e.backupFd >= 0 && CopyRange(e.backupFd, at, e.fd, at, rest);
        if (!ok) return false;
    }
    return ::ftruncate(e.fd, static_cast<off_t>(e.oldSize)) == 0 && ::fsync(e.fd) == 0;
}

// Takes back one file of a save. False when a file rewritten in place could
// not get its old content back: its backup copy then stays.
bool UndoEntry(SaveEntry& e) {
    bool whole = true;
    if (e.rewriting) {
        whole = PutBackOld(e);
        e.rewriting = 0;
    }
    if (whole && e.backup[0]) {
        ::unlink(e.backup);
        e.backup[0] = '\0';
    }
    if (e.backupTemp[0]) ::unlink(e.backupTemp);
    e.backupTemp[0] = '\0';
    if (e.renamed) {
        if (e.kept[0])
            ::rename(e.kept, e.target);
        else if (e.created)
            ::unlink(e.target);
        e.renamed = 0;
    } else {
        if (e.temp[0]) ::unlink(e.temp);
        if (e.kept[0]) ::unlink(e.kept);
    }
    e.temp[0] = '\0';
    e.kept[0] = '\0';
    return whole;
}

void UndoSaveAndEnd(int signal) {
    if (gSaveActive)
        for (std::size_t i = static_cast<std::size_t>(gEntryCount); i-- > 0;) UndoEntry(gEntries[i]);
    // The signal then does what it would have done: end the program.
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
        if (kEndingSignals[i] == signal) ::sigaction(signal, &gPrevious[i], nullptr);
    ::raise(signal);
}

// Keeps the ending signals away while the entries change hands.
class BlockEndingSignals {
public:
    BlockEndingSignals() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : kEndingSignals) sigaddset(&set, s);
        ::pthread_sigmask(SIG_BLOCK, &set, &old_);
    }
    ~BlockEndingSignals() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    BlockEndingSignals(const BlockEndingSignals&) = delete;
    BlockEndingSignals& operator=(const BlockEndingSignals&) = delete;

private:
    sigset_t old_;
};

bool CopyName(char (&to)[PATH_MAX], const std::string& name) {
    if (name.size() >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(to, name.c_str(), name.size() + 1);
    return true;
}

// Watches the ending signals for the length of one save. Only signals that
// would end the program at once are taken over; a program that handles one
// itself finishes the save (and its clean-up) its own way. A second save
// running at the same time (another thread) goes unwatched.
class SaveGuard {
public:
    SaveGuard() : owner_(!gSaveClaimed.exchange(true)) {
        if (!owner_) return;
        for (SaveEntry& e : gEntries)
            e = SaveEntry{{}, {}, {}, {}, {}, 0, 0, 0, 0, -1, -1, nullptr, 0, nullptr, 0};
        gEntryCount = 0;
        gSaveActive = 1;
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
        {
            BlockEndingSignals block;
            gSaveActive = 0;
            for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
                if (taken_[i]) ::sigaction(kEndingSignals[i], &gPrevious[i], nullptr);
        }
        gSaveClaimed = false;
    }
    SaveGuard(const SaveGuard&) = delete;
    SaveGuard& operator=(const SaveGuard&) = delete;

    // The entry of the next file, or a scratch one when the guard does not own
    // the signals (the undo of a failure still uses it).
    SaveEntry& Add() {
        if (!owner_) {
            scratch_.push_back(std::make_unique<SaveEntry>());
            *scratch_.back() = SaveEntry{{}, {}, {}, {}, {}, 0, 0, 0, 0, -1, -1, nullptr, 0, nullptr, 0};
            return *scratch_.back();
        }
        const std::size_t next = static_cast<std::size_t>(gEntryCount);
        gEntryCount = static_cast<std::sig_atomic_t>(next + 1);
        return gEntries[next];
    }
    // The save has ended: a signal from now on finds nothing to undo.
    void Done() {
        if (owner_) gSaveActive = 0;
    }

private:
    bool owner_;
    bool taken_[std::size(kEndingSignals)] = {};
    std::vector<std::unique_ptr<SaveEntry>> scratch_;
};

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

// A name in folder that no other file has, for a copy of an old file.
int CreateOwnName(const std::string& folder, const char* suffix, std::string& name) {
    static std::atomic<unsigned> counter{0};
    char base[40];
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::snprintf(base, sizeof base, ".z%x-%x%s", static_cast<unsigned>(::getpid()), counter++, suffix);
        name = folder + "/" + base;
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// A copy of the old content beside a file rewritten in place, as an editor
// keeps one, for the time of the rewrite: always ".NAME~" (one from an
// earlier save is replaced), copied a buffer at a time, made under a name of
// its own and then renamed, so that it is whole whenever it has its name.
// Returns its descriptor (open for reading) or -1 when none can be made: a
// folder that takes no new file, a full disk, a name too long for the "~".
int WriteBackup(const std::string& path, int fd, std::size_t oldSize, SaveEntry& e) {
    const std::string folder = FolderOf(path);
    const std::string base = std::filesystem::path(path).filename().string();
    if (base.size() + 2 > NAME_MAX) return -1;
    const std::string name = folder + "/." + base + "~";
    std::string temp;
    int copy = -1;
    {
        BlockEndingSignals block;  // the copy is known to the handler as soon as it exists
        copy = CreateOwnName(folder, "~", temp);
        if (copy >= 0 && !CopyName(e.backupTemp, temp)) {
            ::close(copy);
            ::unlink(temp.c_str());
            copy = -1;
        }
    }
    if (copy < 0) return -1;
    Step("backup-started");
    const bool ok = CopyRange(fd, 0, copy, 0, oldSize) && ::fsync(copy) == 0;
    BlockEndingSignals block;
    if (ok && CopyName(e.backup, name) && ::rename(temp.c_str(), name.c_str()) == 0) {
        e.backupTemp[0] = '\0';
        SyncFolder(folder);
        return copy;
    }
    e.backup[0] = '\0';
    ::close(copy);
    ::unlink(temp.c_str());
    e.backupTemp[0] = '\0';
    return -1;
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

namespace {

enum class Kind { Replace, InPlace, Stream };

// One file of a save on its way.
struct Plan {
    const FileToSave* file = nullptr;
    SaveEntry* entry = nullptr;
    Kind kind = Kind::Replace;
    std::string target;  // the real file; a pipe or device as given
    bool existed = false;
    bool notRegular = false;
    int fd = -1;        // in place: the file
    int backupFd = -1;  // in place: its backup copy
    std::size_t oldSize = 0;
    std::string head;  // in place: the old content the new one covers
    std::string tail;  // in place without a backup: the old end cut off
};

bool ReadRange(int fd, off_t at, std::size_t size, std::string& into) {
    into.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, into.data() + done, size - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A second name for the old file that a save of several files replaces, so
// that the old file can be put back until the last one is replaced. Where
// the file system has no hard links (a FAT stick), a copy instead.
bool KeepOldFile(const std::string& target, SaveEntry& e) {
    const std::string folder = FolderOf(target);
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char base[40];
        std::snprintf(base, sizeof base, ".z%x-%x.old", static_cast<unsigned>(::getpid()), counter++);
        const std::string name = folder + "/" + base;
        BlockEndingSignals block;
        if (!CopyName(e.kept, name)) return false;
        if (::link(target.c_str(), name.c_str()) == 0) return true;
        e.kept[0] = '\0';
        if (errno != EEXIST) break;
    }
    const int from = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (from < 0) return false;
    if (::fstat(from, &st) != 0) return CloseKeepingErrno(from, false);
    std::string name;
    int copy = -1;
    {
        BlockEndingSignals block;
        copy = CreateOwnName(folder, ".old", name);
        if (copy >= 0 && !CopyName(e.kept, name)) {
            ::close(copy);
            ::unlink(name.c_str());
            copy = -1;
        }
    }
    bool ok = copy >= 0 && CopyRange(from, 0, copy, 0, static_cast<std::size_t>(st.st_size)) &&
              ::fchmod(copy, st.st_mode & 07777) == 0 && ::fsync(copy) == 0;
    if (copy >= 0) ok = CloseKeepingErrno(copy, ok);
    return CloseKeepingErrno(from, ok);
}

// Opens a file that is rewritten in place and keeps what a failure needs to
// put its old content back: the part the new content covers in memory, the
// whole in a backup copy beside it (or, without one, the end that the new
// content cuts off in memory, up to kInPlaceTailLimit).
bool PrepareInPlace(Plan& p) {
    SaveEntry& e = *p.entry;
    p.kind = Kind::InPlace;
    // Opened without truncation, so that a refused open leaves it as it was;
    // without waiting, should it have become a pipe meanwhile.
    p.fd = ::open(p.target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (p.fd < 0) return false;
    struct stat st {};
    if (::fstat(p.fd, &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    p.oldSize = static_cast<std::size_t>(st.st_size);
    const std::size_t size = p.file->data.size();
    if (!Reserve(p.fd, size, p.oldSize)) return false;
    Step("reserved");
    if (!ReadRange(p.fd, 0, std::min(size, p.oldSize), p.head)) return false;
    p.backupFd = WriteBackup(p.target, p.fd, p.oldSize, e);
    if (p.backupFd < 0 && p.oldSize > size) {
        if (p.oldSize - size > kInPlaceTailLimit) {
            errno = EOVERFLOW;
            return false;
        }
        if (!ReadRange(p.fd, static_cast<off_t>(size), p.oldSize - size, p.tail)) return false;
    }
    {
        BlockEndingSignals block;
        e.fd = p.fd;
        e.backupFd = p.backupFd;
        e.head = p.head.data();
        e.headSize = p.head.size();
        e.tail = p.tail.empty() ? nullptr : p.tail.data();
        e.oldSize = p.oldSize;
    }
    Step("backed-up");
    return true;
}

// Everything that can be done before the first file is replaced: the new
// content in a temporary file beside the real one, or the preparation of a
// rewrite in place. False with errno set when this file cannot be saved.
bool Prepare(Plan& p, const SaveOptions& options, bool several) {
    const std::string& path = p.file->path;
    SaveEntry& e = *p.entry;
    struct stat old {};
    p.existed = ::stat(path.c_str(), &old) == 0;
    if (p.existed) {
        if (S_ISDIR(old.st_mode)) {
            errno = EISDIR;
            return false;
        }
        if (!S_ISREG(old.st_mode) && options.regularOnly) {
            p.notRegular = true;
            errno = EINVAL;
            return false;
        }
        if (::access(path.c_str(), W_OK) != 0) return false;
        // A device, a pipe: written as it is, through whatever links lead there.
        if (!S_ISREG(old.st_mode)) {
            p.kind = Kind::Stream;
            p.target = path;
            return true;
        }
        char real[PATH_MAX];
        if (!::realpath(path.c_str(), real)) return false;
        p.target = real;
        // Replacing would split the file from its other names.
        if (old.st_nlink > 1) return PrepareInPlace(p);
    } else {
        if (errno != ENOENT) return false;
        p.target = DanglingTarget(path);
    }

    const std::string folder = FolderOf(p.target);
    std::string temp;
    int fd = -1;
    {
        BlockEndingSignals block;
        fd = CreateTemporary(folder, p.existed ? 0600 : 0666, temp);
        if (fd >= 0 && !CopyName(e.temp, temp)) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
    }
    if (fd < 0) {
        // A folder that takes no new file may still hold a writable file.
        if (p.existed) return PrepareInPlace(p);
        return false;
    }
    if (p.existed) {
        // The replacement keeps the old file's mode and owner; where the owner
        // cannot be kept, the old file is written over instead.
        struct stat now {};
        bool same = ::fchmod(fd, old.st_mode & 07777) == 0 && ::fstat(fd, &now) == 0;
        if (same && (now.st_uid != old.st_uid || now.st_gid != old.st_gid))
            same = ::fchown(fd, old.st_uid, old.st_gid) == 0;
        if (!same) {
            BlockEndingSignals block;
            ::close(fd);
            ::unlink(temp.c_str());
            e.temp[0] = '\0';
            return PrepareInPlace(p);
        }
    }
    bool ok = WriteAll(fd, p.file->data) && ::fsync(fd) == 0;
    ok = CloseKeepingErrno(fd, ok);
    if (!ok || !CopyName(e.target, p.target)) return false;
    e.created = !p.existed;
    // One file alone needs no way back: its rename is the whole change.
    if (several && p.existed && !KeepOldFile(p.target, e)) return false;
    Step("temp-written");
    return true;
}

bool Commit(Plan& p, const SaveOptions& options) {
    SaveEntry& e = *p.entry;
    const std::string_view data = p.file->data;
    switch (p.kind) {
        case Kind::Replace: {
            BlockEndingSignals block;
            if (::rename(e.temp, e.target) != 0) return false;
            e.renamed = 1;
            e.temp[0] = '\0';
            return true;
        }
        case Kind::InPlace: {
            e.rewriting = 1;
            bool ok = PwriteAll(p.fd, data.data(), data.size()) && ::fsync(p.fd) == 0;
            if (ok) Step("rewritten");
            if (ok && data.size() < p.oldSize) {
                e.truncated = 1;
                ok = ::ftruncate(p.fd, static_cast<off_t>(data.size())) == 0;
                if (ok) Step("truncated");
                ok = ok && ::fsync(p.fd) == 0;
            }
            return ok;
        }
        case Kind::Stream: {
            // A pipe without a reader would hold the program without a word.
            int fd = ::open(p.target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0 && errno == ENXIO) {
                if (options.waitingForReader) options.waitingForReader(p.file->path);
                fd = ::open(p.target.c_str(), O_WRONLY | O_CLOEXEC);
            }
            if (fd < 0) return false;
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
            return CloseKeepingErrno(fd, WriteAll(fd, data));
        }
    }
    return false;
}

}  // namespace

SaveResult SaveFiles(const std::vector<FileToSave>& files, const SaveOptions& options) {
    SaveResult result;
    if (files.size() > kMaxSaveFiles) {
        result.error = E2BIG;
        return result;
    }
    IgnoreFileSizeSignal();
    SaveGuard guard;
    std::vector<Plan> plans(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        plans[i].file = &files[i];
        plans[i].entry = &guard.Add();
    }
    const auto finish = [&](Plan* failed) {
        KeepErrno keep;
        if (failed) {
            result.error = errno;
            result.failed = failed->file->path;
            result.notRegular = failed->notRegular;
        }
        {
            BlockEndingSignals block;
            for (std::size_t i = plans.size(); i-- > 0;) {
                SaveEntry& e = *plans[i].entry;
                if (failed) {
                    if (!UndoEntry(e) && e.backup[0]) result.backupLeft = e.backup;
                } else {
                    if (e.kept[0]) ::unlink(e.kept);
                    if (e.backup[0] && ::unlink(e.backup) != 0) result.backupLeft = e.backup;
                }
            }
            guard.Done();
        }
        for (Plan& p : plans) {
            if (p.backupFd >= 0) ::close(p.backupFd);
            // The close of a file rewritten in place is its last chance to fail.
            if (p.fd >= 0 && ::close(p.fd) != 0 && !failed && result.error == 0) {
                result.error = errno;
                result.failed = p.file->path;
            }
            if (!failed && p.kind != Kind::Stream) SyncFolder(FolderOf(p.target));
        }
        result.ok = !failed && result.error == 0;
        return result;
    };
    for (Plan& p : plans)
        if (!Prepare(p, options, plans.size() > 1)) return finish(&p);
    // Replaced files first (each can be put back), then those rewritten in
    // place, pipes and devices last (what went into them stays there).
    for (const Kind kind : {Kind::Replace, Kind::InPlace, Kind::Stream})
        for (Plan& p : plans) {
            if (p.kind != kind) continue;
            if (!Commit(p, options)) return finish(&p);
            if (plans.size() > 1) Step("replaced");
        }
    return finish(nullptr);
}

bool WriteFileAtomic(const std::string& path, std::string_view data) {
    const SaveResult result = SaveFiles({{path, data}});
    errno = result.error;
    return result.ok;
}

std::string SaveErrorText(int error) {
    switch (error) {
        case EFBIG:
            return "the file would pass the file-size limit of this process (ulimit -f)";
        case EOVERFLOW:
            return "the file is too large to be rewritten in place without a backup copy beside it";
        case 0:
            return "unknown reason";
        default:
            return std::strerror(error);
    }
}

bool IsRegularOrNew(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode);
    return errno == ENOENT;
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
    IgnoreFileSizeSignal();
    struct stat st {};
    std::string error;
    const int fd = OpenLog(path, st, error);
    if (fd < 0) return error;
    const std::string data = (st.st_size == 0 ? std::string(header) : std::string()) + std::string(rows);
    ssize_t written = -1;
    do written = ::write(fd, data.data(), data.size());
    while (written < 0 && errno == EINTR);
    if (written != static_cast<ssize_t>(data.size())) {
        int reason = errno;
        if (written >= 0) {
            // The disk took a part: the write of the rest says why it stopped.
            const std::size_t done = static_cast<std::size_t>(written);
            const ssize_t more = ::write(fd, data.data() + done, data.size() - done);
            reason = more < 0 ? errno : ENOSPC;
        }
        error = path + ": " + SaveErrorText(reason);
        if (written >= 0 && ::ftruncate(fd, st.st_size) != 0) error += " (a part of the row remains)";
    } else if (::fsync(fd) != 0) {
        error = path + ": " + std::strerror(errno);
    }
    if (::close(fd) != 0 && error.empty()) error = path + ": " + std::strerror(errno);
    return error;
}

}  // namespace zephil
