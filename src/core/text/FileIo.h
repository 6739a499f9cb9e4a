// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reads and safe writes. A settings or data file is either the old
// one or the new one, never half written: the new contents go to a temporary
// file in the folder of the real file (symbolic links followed), which then
// replaces it with the old file's permission bits. A file that has to be
// rewritten in place is rewritten whole or left as it was: its space is
// reserved first, and its old content is kept in memory and, until the new
// content is on the disk, in a backup copy beside it (".NAME~").
#include <optional>
#include <string>
#include <string_view>

namespace zephil {

// The whole file, or nothing when it is missing or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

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
// content back into a file rewritten in place, before the program ends.
bool WriteFileAtomic(const std::string& path, std::string_view data);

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
// "reserved", "backed-up", "rewritten") so that a test can fail or end the
// process exactly there. nullptr: none.
void SetSaveStepHookForTest(void (*hook)(const char* step));

}  // namespace zephil
