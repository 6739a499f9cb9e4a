// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "base/TextUtil.h"
#include "datafile/DataFile.h"
#include "exchange/DataJson.h"
#include "image/Identity.h"
#include "link/WorkspaceLinkHost.h"
#include "programs/zephil/Command.h"
#include "radio/ModelProfile.h"
#include "text/FileIo.h"

namespace zephil::cli {

// Options shared by several commands. A command's Args names one only when its own option table
// holds an option of the same long name that equally takes or lacks a value, as Offers checks.
const OptionDef kPortOption{"--port", 'p', "PORT", "COM3, 3 or a device path such as /dev/ttyUSB0"};
const OptionDef kPasswordOption{"--password", 0, "TEXT", "the radio's programming password"};
const OptionDef kTraceOption{"--trace", 0, "FILE", "write the serial trace to FILE"};
const OptionDef kQuietOption{"--quiet", 'q', nullptr, "no progress and no success messages"};
const OptionDef kForceOption{"--force", 'f', nullptr, "replace output files that exist"};
const OptionDef kBandOption{"--band", 'b', "N",
                            "the band set of a memory image: 0, 1 or 2 (see 'zephil bands')"};

// True when the command's table has an entry with the same long name that equally takes or equally
// lacks a value. Only the name and whether valueName is null are compared, so a different short
// letter or help text still matches. With no table, nothing is offered.
bool Args::Offers(const OptionDef& o) const {
    if (table)
        for (const OptionDef& own : *table)
            if (std::string_view(own.name) == o.name &&
                (own.valueName == nullptr) == (o.valueName == nullptr))
                return true;
    return false;
}

// Returns the long name only for an option the command offers. Asking for any other option is a
// mistake in the program itself, so the process aborts rather than print a name the user could not
// give.
std::string Args::NameOf(const OptionDef& o) const {
    if (Offers(o)) return o.name;
    std::fprintf(stderr, "zephil: internal error: %s is no option of this command\n", o.name);
    std::abort();
}

// With no --band, this returns nullopt and leaves code untouched. A value other than exactly "0",
// "1" or "2" (so also " 1" or "01") returns nullopt too, but sets code to the usage exit, so
// callers tell the two cases apart by code. For example, "2" gives '2' - '0' = 2.
std::optional<int> BandOf(const Args& args, CliContext& ctx, const char* command, int& code) {
    if (!args.Has(kBandOption)) return std::nullopt;
    const std::string b = args.Get(kBandOption);
    if (b == "0" || b == "1" || b == "2") return b[0] - '0';
    code = Usage(ctx, "--band takes 0, 1 or 2", command);
    return std::nullopt;
}

namespace {

// An error number of 0 carries no reason, so it reads as "unknown reason" instead of strerror's
// text for 0.
std::string Reason(int error) {
    return error ? std::strerror(error) : "unknown reason";
}

}  // namespace

// ---- messages -------------------------------------------------------------------

int Fail(CliContext& ctx, int code, const std::string& text) {
    // Prints the message and hands the code back, so a caller can write return Fail(...).
    ctx.err << "zephil: " << text << "\n";
    return code;
}

int Usage(CliContext& ctx, const std::string& error, const char* command) {
    ctx.err << "zephil: " << error << "\n";
    // With a command such as "write", this prints "Try 'zephil write --help'."; with a null
    // command, "Try 'zephil --help'.".
    ctx.err << "Try 'zephil " << (command ? std::string(command) + " " : std::string()) << "--help'.\n";
    return kExitUsage;
}

bool Print(CliContext& ctx, std::string_view text) {
    // A standard output already known to be closed is reported without trying to write to it.
    if (ctx.outClosed) {
        ctx.err << "zephil: cannot write to standard output: it is closed\n";
        return false;
    }
    // errno is cleared first so that a failure seen after the write reports this write's error,
    // not one left over. If the stream sets no errno, Reason turns the 0 into "unknown reason".
    errno = 0;
    ctx.out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushed at once so that a write error shows up here, where it can still be reported, rather
    // than going unnoticed.
    ctx.out.flush();
    if (ctx.out) return true;
    const int error = errno;
    ctx.err << "zephil: cannot write to standard output: " << Reason(error) << "\n";
    return false;
}

std::string Escaped(std::string_view text) {
    return EscapeControls(text);
}

// ---- files ------------------------------------------------------------------------

std::string Shown(const std::string& path) {
    // "-" is the name ReadInput uses for standard input. Every other path goes through Escaped
    // before it appears in a message.
    return path == "-" ? "standard input" : Escaped(path);
}

// Copies the bytes one by one into a string, without any decoding.
std::string AsText(std::span<const Byte> b) {
    return std::string(b.begin(), b.end());
}

// Reads all of path, or standard input for "-". It returns nullopt with error set when the open or
// a read fails, when the path is a folder, or when the input holds more than limit bytes. Standard
// input is left open.
std::optional<std::string> ReadInput(const std::string& path, std::size_t limit, std::string& error) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + Shown(path) + ": " + Reason(errno);
        return std::nullopt;
    }
    std::string data;
    struct stat st {};
    int failure = 0;
    // A folder can be opened read-only, so fstat catches it and reports EISDIR instead of reading
    // it. A failing fstat is not treated as an error itself.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) failure = EISDIR;
    char buffer[65536];
    // The loop goes on while at most limit bytes are held, so it stops only after passing limit by
    // up to one buffer. That surplus is what separates an input of exactly limit bytes from a
    // larger one. For example, with limit 10, a 20-byte file reads 20 bytes at once and fails the
    // size check below.
    while (failure == 0 && data.size() <= limit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read cut short by a signal is retried. Any other error ends the loop with failure set,
        // and end of file (0 bytes) ends it without.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failure = errno;
        if (n <= 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    if (!standardInput) ::close(fd);
    if (failure) {
        error = "cannot read " + Shown(path) + ": " + Reason(failure);
        return std::nullopt;
    }
    if (data.size() > limit) {
        error =
            Shown(path) + " is larger than " + std::to_string(limit) + " bytes, the most this command reads";
        return std::nullopt;
    }
    return data;
}

namespace {

// The size of a file as a message tells it: what was read, or the file's own
// size when more was there than was read.
std::string SizeText(const std::string& path, std::size_t read, std::size_t limit) {
    // Up to limit, the count read is exact. Past it, ReadInput stopped early, so a regular file's
    // own size is given instead. A pipe, or a size that cannot be found, gives 0, and the message
    // then says "more".
    if (read <= limit) return std::to_string(read);
    std::error_code ec;
    const auto size = std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    return size > limit ? std::to_string(size) : std::string("more");
}

// Content counts as a data file only if CheckDataFileBuffer accepts it. Otherwise the message
// carries DecodeDataFile's own account of the problem.
std::optional<Bytes> DataFileOf(const std::string& path, const std::string& content, std::string& error) {
    Bytes bytes(content.begin(), content.end());
    if (CheckDataFileBuffer(bytes) != DataFileCheck::Ok) {
        error = Shown(path) + " is damaged: " + DataFileProblem(DecodeDataFile(bytes));
        return std::nullopt;
    }
    return bytes;
}

// A read starts from an all-zero image and never fetches this range: anything
// else there was not saved from a radio.
std::optional<CommImage> ImageOf(const std::string& path, const std::string& content, std::string& error) {
    // Every byte from never.start through never.end, both ends included, must be 0. Indexing
    // relies on content already being a memory image's size, which both callers check first.
    const ImageRange never = kZephilProfile.NeverTransferred;
    for (int a = never.start; a <= never.end; ++a)
        if (content[static_cast<std::size_t>(a)] != 0) {
            error = Shown(path) + " is not a memory image saved by 'zephil read --image': bytes " +
                    std::to_string(never.start) + ".." + std::to_string(never.end) +
                    ", which the radio never sends, are not all 0";
            return std::nullopt;
        }
    CommImage image;
    std::copy(content.begin(), content.end(), image.CommData.begin());
    return image;
}

}  // namespace

namespace {

// The content of path when it has size bytes (what names the kind of file in
// the message otherwise). Read as far as a data file, so that a data file
// given for an image, or an image for a data file, is named as such.
std::optional<std::string> ReadOfSize(const std::string& path, std::size_t size, const char* what,
                                      std::string& error) {
    // The limit is one byte past a data file's size, whatever size is asked for. Inputs up to
    // kDataFileSize + 1 bytes come back here, and longer ones fail in ReadInput with its own
    // message.
    auto content = ReadInput(path, kDataFileSize + 1, error);
    // A failed read passes ReadInput's error through unchanged. Content of exactly the expected
    // size is returned as it is.
    if (!content || content->size() == size) return content;
    error = Shown(path) + " is not " + what + ": " + std::to_string(size) + " bytes expected, it has " +
            SizeText(path, content->size(), kDataFileSize);
    // When the size matches the other kind of file, a hint says how to give it instead.
    if (content->size() == kCommDataSize) error += " (the size of a memory image: give it with --image)";
    if (content->size() == kDataFileSize) error += " (the size of a data file: give it without --image)";
    return std::nullopt;
}

}  // namespace

// Accepts exactly kDataFileSize bytes that also pass the data file checks; otherwise error is set.
std::optional<Bytes> ReadDataFile(const std::string& path, std::string& error) {
    const auto content = ReadOfSize(path, kDataFileSize, "a data file", error);
    return content ? DataFileOf(path, *content, error) : std::nullopt;
}

// Accepts exactly kCommDataSize bytes whose never-sent range is all 0; otherwise error is set.
std::optional<CommImage> ReadImageFile(const std::string& path, std::string& error) {
    const auto content = ReadOfSize(path, kCommDataSize, "a memory image", error);
    return content ? ImageOf(path, *content, error) : std::nullopt;
}

// Tells the kind of file by size alone: kDataFileSize bytes are a data file, and kCommDataSize
// bytes are a memory image that needs band to become data-file bytes. isImage is set as soon as
// the input is read, even when a later check fails.
std::optional<Bytes> ReadDataOrImage(const std::string& path, const std::string& appFolder,
                                     std::optional<int> band, bool& isImage, std::string& error) {
    std::string content;
    if (auto read = ReadInput(path, kDataFileSize + 1, error))
        content = std::move(*read);
    else
        return std::nullopt;
    isImage = content.size() == kCommDataSize;
    if (content.size() == kDataFileSize) return DataFileOf(path, content, error);
    if (!isImage) {
        error = Shown(path) + " is neither a data file (" + std::to_string(kDataFileSize) +
                " bytes) nor a memory image (" + std::to_string(kCommDataSize) + " bytes): it has " +
                SizeText(path, content.size(), kDataFileSize);
        return std::nullopt;
    }
    // The image is checked before band is looked at, so a damaged image is reported even when
    // --band was not given.
    const auto image = ImageOf(path, content, error);
    if (!image) return std::nullopt;
    if (!band) {
        error = Shown(path) +
                " is a memory image, which holds no band set: give the one it was read with, "
                "--band 0, 1 or 2";
        return std::nullopt;
    }
    // The data file a read of this image gives.
    Workspace ws(appFolder);
    // A fresh Workspace for appFolder gets the band set's index and text before TakeReadImage
    // takes in the image, and its file buffer is the result.
    ws.data.identity.RadioBandIndex = static_cast<std::int16_t>(*band);
    ws.data.identity.RadioBandText = BandTextOf(*band);
    TakeReadImage(ws, *image);
    return ws.FileBuffer();
}

// Two existing names are the same file when their device and inode match, which also catches hard
// links and symbolic links. "-" never matches anything, not even another "-".
bool SameFile(const std::string& a, const std::string& b) {
    if (a == "-" || b == "-") return false;
    struct stat sa {
    }, sb{};
    // The inode test needs both names to exist; otherwise the names are compared after
    // ResolvedPath.
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // Not there yet: where a write through each name would land.
    return ResolvedPath(a) == ResolvedPath(b);
}

namespace {

// A path given through an option is named by that option, such as "--trace". One whose option
// string is empty is named by its shown path.
std::string Named(const NamedPath& p) {
    return *p.option ? p.option : "the file " + Shown(p.path);
}

// Whether a new file of this name can be made: tried by making it (and
// removing it again), which finds a name that is too long, a read-only or
// missing folder before the real work starts.
bool CanCreate(const std::string& path, int& error) {
    // O_EXCL makes the open fail if the name already exists, so an existing file is never
    // truncated or removed by this test. On failure, error holds open's errno.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
        return false;
    }
    ::close(fd);
    ::unlink(path.c_str());
    return true;
}

// Whether an existing file can be saved over: as the save does it, by a new
// file in its place or, in a folder that takes no new file, in place; either
// way only a file that may be written.
bool CanReplace(const std::string& path, int& error) {
    // stat follows links, so a symbolic link is judged by its target. A folder is refused with
    // EISDIR, and a file passes when access grants W_OK.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error = EISDIR;
            return false;
        }
        if (::access(path.c_str(), W_OK) == 0) return true;
        error = errno;
        return false;
    }
    // A link that leads nowhere: the save makes the file it names.
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare name such as "out.dat" has an empty parent, which means the current folder.
    if (folder.empty()) folder = ".";
    if (::access(folder.c_str(), W_OK | X_OK) == 0) return true;
    error = errno;
    return false;
}

}  // namespace

// Works in two passes. First, each output is compared with the earlier outputs and with every
// input, so any clash of names is reported before a test file is made. Then each output is checked
// for existence and writability in turn. Returns kExitOk, or the exit code of the first problem
// after printing it.
int CheckOutputs(CliContext& ctx, const std::vector<NamedPath>& outputs, const std::vector<NamedPath>& inputs,
                 bool force) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j)
            if (SameFile(outputs[i].path, outputs[j].path))
                return Fail(ctx, kExitUsage,
                            Named(outputs[j]) + " and " + Named(outputs[i]) + " name the same file");
        for (const NamedPath& in : inputs)
            if (SameFile(outputs[i].path, in.path))
                return Fail(ctx, kExitUsage,
                            Named(outputs[i]) + " names the input file " + Shown(in.path) +
                                "; give another output file");
    }
    for (const NamedPath& out : outputs) {
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as existing and needs
        // --force. ec absorbs errors, which then read as absent.
        const bool exists = std::filesystem::exists(std::filesystem::symlink_status(out.path, ec));
        if (exists && !force)
            return Fail(ctx, kExitFile, Shown(out.path) + " exists; give --force to overwrite it");
        int error = 0;
        // An existing output is tested the way a save over it would go; a new one is tested by
        // making and removing it.
        if (!(exists ? CanReplace(out.path, error) : CanCreate(out.path, error)))
            return Fail(ctx, kExitFile, "cannot write " + Shown(out.path) + ": " + Reason(error));
    }
    return kExitOk;
}

// Hands all outputs to SaveFiles in one call. On failure, it prints what failed and, when the old
// content could not be restored, where the backup copy was left. A backup left over after success
// is only a warning, and the result is still true.
bool WriteOutputs(CliContext& ctx, const std::vector<OutputFile>& outputs) {
    std::vector<FileToSave> files;
    for (const OutputFile& out : outputs) files.push_back({out.path, out.data});
    SaveOptions options;
    // std::endl flushes at once, so the notice shows while the save waits on the pipe.
    options.waitingForReader = [&ctx](const std::string& path) {
        ctx.err << "zephil: waiting for a program to read from the pipe " << Shown(path) << " (Ctrl-C stops)"
                << std::endl;
    };
    const SaveResult result = SaveFiles(files, options);
    if (!result.ok) {
        std::string text = "cannot write " + Shown(result.failed) + ": " + SaveErrorText(result.error);
        if (!result.backupLeft.empty())
            text += "; its old content could not be written back and is in " + Shown(result.backupLeft);
        Fail(ctx, kExitFile, text);
        return false;
    }
    if (!result.backupLeft.empty())
        ctx.err << "zephil: the backup copy " << Shown(result.backupLeft) << " could not be removed\n";
    return true;
}

}  // namespace zephil::cli
