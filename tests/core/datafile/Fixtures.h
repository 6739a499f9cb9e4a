// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Byte helpers of the data file tests; the temporary folder and the scripted
// file chooser come from the shared test support.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ScriptedFileChooser.h"
#include "TempFolder.h"
#include "base/Bytes.h"

namespace zephil::test {

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::int16_t IntAt(const Bytes& b, std::size_t offset) {
    return static_cast<std::int16_t>(b.at(offset) | (b.at(offset + 1) << 8));
}

inline std::string TextAt(const Bytes& b, std::size_t offset, std::size_t n) {
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(offset),
                       b.begin() + static_cast<std::ptrdiff_t>(offset + n));
}

}  // namespace zephil::test
