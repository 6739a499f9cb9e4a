// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reads and safe writes. A settings or data file is either the old
// one or the new one, never half written: the new contents go to a temporary
// file in the folder of the real file (symbolic links followed), which then
// replaces it with the old file's permission bits. A file that has to be
// rewritten in place is rewritten whole or left as it was: its space is
// reserved first, the part of its old content the new one covers is kept in
// memory, and until the new content is on the disk the whole old content is
// in a backup copy beside it (".NAME~"), copied without being held in memory.
// A save of several files (a data file and its image) makes every file new or
// none.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zephil {

// The whole file, or nothing when it is missing or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// The most a JSON or CSV file read whole may have (2 MiB): their readers take
// up to about 90 bytes of memory per byte read, and the largest data file
// as JSON has about 240 KB, a full channel list as CSV about 30 KB.
inline constexpr std::size_t kTextFileSizeLimit = 2u << 20;

// At most the first size bytes of a regular file; nothing when it is missing
// or cannot be read.
std::optional<std::string> ReadFileStart(const std::string& path, std::size_t size);

// Where a write to path lands: the real file its links lead to, or, for a
// file not created yet, the name the chain of links ends at (absolute).
std::string ResolvedPath(const std::string& path);

// Writes data to the file path names, following symbolic links. The real
// target is replaced by a temporary file of its own folder, keeping its
// permission bits. Where that cannot keep the file what it is (the folder
// takes no new file, the file has other hard links or another owner, it is no
// regular file), the file is rewritten in place instead. False when any step
// fails, errno holding the reason; a file that cannot be written (read-only)
// is refused, not replaced. A signal that ends the program during the write
// (Ctrl-C, SIGTERM, SIGHUP) removes the temporary file, or writes the old
// content back into a file rewritten in place, before the program ends. A
// file-size limit (ulimit -f) fails the write with EFBIG instead of ending
// the program: SIGXFSZ is ignored from the first save on.
bool WriteFileAtomic(const std::string& path, std::string_view data);

// One file of a save.
struct FileToSave {
    std::string path;
    std::string_view data;
};

struct SaveOptions {
    // Only a regular file (or a link to one) or a new file is written; a pipe
    // or a device is refused without being opened, as an open of a pipe
    // without a reader would hold the program (a window's only thread).
    bool regularOnly = false;
    // Called with the path before the save waits for a reader of a pipe.
    std::function<void(const std::string& path)> waitingForReader;
};

struct SaveResult {
    bool ok = false;
    int error = 0;            // errno of the failure
    std::string failed;       // the path (as given) of the file that failed
    bool notRegular = false;  // refused by regularOnly
    // A backup copy left beside a file rewritten in place: on a failure, it
    // holds the old content that could not be written back.
    std::string backupLeft;
};

// Writes every file as WriteFileAtomic does, all or none: the new contents go
// to temporary files first, then replace the old files one after the other;
// a failure or a signal before the last one takes back those already
// replaced. Files rewritten in place come after the replaced ones, pipes and
// devices last (what went into those cannot be taken back). At most 8 files.
SaveResult SaveFiles(const std::vector<FileToSave>& files, const SaveOptions& options = {});

// The reason of a failed save as a message says it: EFBIG names the
// file-size limit (not a full disk), others as the system says.
std::string SaveErrorText(int error);

// True when path names a regular file (also through links) or no file yet:
// what a window may save to.
bool IsRegularOrNew(const std::string& path);

// The size up to which the end of an old file is kept in memory while the
// file is rewritten in place shorter, when no backup copy can be made beside
// it (a read-only folder, a full disk). A longer end is refused (EOVERFLOW),
// the file left as it is.
inline constexpr std::size_t kInPlaceTailLimit = 64u << 20;

// Logs a program keeps appending to (one row per radio written).
// The log at path can be appended to: opened, created when missing, and a
// regular file. "" when it can, else "path: reason".
std::string CheckLogFile(const std::string& path);
// Appends rows to the log at path (created when missing), header first when
// the file is empty, in one write, so rows of radios that end at one moment
// never interleave, and on the disk before it returns. A part of the rows
// written is taken back, as it would spoil the next row. Only a regular file
// is written: a FIFO or a device is refused, never waited on. "" on success,
// else "path: reason".
std::string AppendLogRows(const std::string& path, std::string_view header, std::string_view rows);

// For tests: called with the name of each step of a save ("temp-written",
// "reserved", "backup-started", "backed-up", "rewritten", "truncated", and
// "replaced" after each file of a save of several) so that a test can fail or
// end the process exactly there. nullptr: none.
void SetSaveStepHookForTest(void (*hook)(const char* step));

}  // namespace zephil
