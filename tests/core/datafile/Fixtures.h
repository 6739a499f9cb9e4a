#pragma once
// Shared pieces of the data file tests: a temporary application folder, file
// helpers and a scripted file chooser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/Bytes.h"
#include "datafile/FileCommands.h"

namespace zephil::test {

class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "x";
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / ("zephil_data_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string str() const { return path_.string(); }
    std::string Path(const std::string& rel) const { return (path_ / rel).string(); }

private:
    std::filesystem::path path_;
};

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

// Answers the open and save dialogs from queues and records what they were
// given. An empty queue cancels.
class ScriptedFileChooser : public FileChooser {
public:
    struct Call {
        bool save;
        std::string preset;
        std::string filter;
    };
    std::optional<std::string> ChooseOpenFile(const std::string& preset, const std::string& filter) override {
        return Next(false, preset, filter);
    }
    std::optional<std::string> ChooseSaveFile(const std::string& preset, const std::string& filter) override {
        return Next(true, preset, filter);
    }
    std::deque<std::optional<std::string>> answers;
    std::vector<Call> calls;

private:
    std::optional<std::string> Next(bool save, const std::string& preset, const std::string& filter) {
        calls.push_back({save, preset, filter});
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace zephil::test
