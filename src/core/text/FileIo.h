#pragma once
// Whole-file reads and atomic writes. A settings or data file is either the
// old one or the new one, never half written: the new contents go to a
// temporary file in the same folder, which then replaces the old file.
#include <optional>
#include <string>
#include <string_view>

namespace zephil {

// The whole file, or nothing when it is missing or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes data to a temporary file beside path and renames it over path.
// False (and path untouched) when any step fails.
bool WriteFileAtomic(const std::string& path, std::string_view data);

}  // namespace zephil
