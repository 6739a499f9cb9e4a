/*
 * Gives each test its own empty folder under the system temp directory, named from the process id
 * and the current test's name, and removes it when the object is destroyed. Write, Read, Exists
 * and Path all take paths relative to that folder.
 */
#pragma once
// A fresh temporary folder per test, removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "text/FileIo.h"

namespace zephil::test {

class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // With no running test the name part is x, so two such folders made in one process share a
        // path.
        path_ = std::filesystem::temp_directory_path() /
                ("zephil_" + std::to_string(::getpid()) + "_" + (info ? info->name() : "x"));
        // Clears whatever an earlier run with the same pid and test name may have left there.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string str() const { return path_.string(); }
    std::string Path(const std::string& rel) const { return (path_ / rel).string(); }
    void Write(const std::string& rel, const std::string& data) const {
        const auto p = path_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << data;
    }
    std::string Read(const std::string& rel) const { return ReadWholeFile(Path(rel)).value_or("<missing>"); }
    bool Exists(const std::string& rel) const { return std::filesystem::exists(path_ / rel); }

private:
    std::filesystem::path path_;
};

}  // namespace zephil::test
