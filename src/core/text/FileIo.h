#pragma once
// Whole-file reads and safe writes. A settings or data file is either the old
// one or the new one, never half written: the new contents go to a temporary
// file in the folder of the real file (symbolic links followed), which then
// replaces it with the old file's permission bits.
#include <optional>
#include <string>
#include <string_view>

namespace zephil {

// The whole file, or nothing when it is missing or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes data to the file path names, following symbolic links. The real
// target is replaced by a temporary file of its own folder, keeping its
// permission bits. Where that cannot keep the file what it is (the folder
// takes no new file, the file has other hard links or another owner, it is no
// regular file), the file is rewritten in place instead. False when any step
// fails, errno holding the reason; a file that cannot be written (read-only)
// is refused, not replaced.
bool WriteFileAtomic(const std::string& path, std::string_view data);

}  // namespace zephil
