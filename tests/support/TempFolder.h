// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh temporary folder, removed with everything in it afterwards.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "text/FileIo.h"

namespace zephil::test {

class TempFolder {
public:
    // mkdtemp swaps the six X's for a unique suffix and creates the folder itself, so it needs a
    // writable buffer, which pattern.data() gives. It throws on failure so that no test runs
    // against a folder that does not exist.
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zephil_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload of remove_all never throws, so a folder that cannot be fully
        // removed does not throw out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string str() const { return path_.string(); }
    std::string Path(const std::string& rel) const { return (path_ / rel).string(); }
    void Write(const std::string& rel, const std::string& data) const {
        const auto p = path_ / rel;
        std::filesystem::create_directories(p.parent_path());
        // Missing parent folders are made first. Binary mode writes the data byte for byte, with
        // no newline translation.
        std::ofstream(p, std::ios::binary) << data;
    }
    // When ReadWholeFile gives no value, the result is the text "<missing>", not an empty string,
    // so a check that expects empty content cannot pass on an absent file.
    std::string Read(const std::string& rel) const { return ReadWholeFile(Path(rel)).value_or("<missing>"); }
    bool Exists(const std::string& rel) const { return std::filesystem::exists(path_ / rel); }

private:
    std::filesystem::path path_;
};

}  // namespace zephil::test
