#include "text/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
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

// The file is written over where it is, so that its links, owner and mode
// stay; opened without truncation, so a refused open leaves it as it was.
bool RewriteInPlace(const std::string& path, std::string_view data, bool regular) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data);
    if (ok && regular) ok = ::ftruncate(fd, static_cast<off_t>(data.size())) == 0 && ::fsync(fd) == 0;
    return CloseKeepingErrno(fd, ok);
}

// Best effort: the rename itself reaches the disk.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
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
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    ok = CloseKeepingErrno(fd, ok);
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        KeepErrno keep;
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace zephil
