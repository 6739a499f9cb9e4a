// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the open and save dialogs from a queue and records what they were
// given. An empty queue cancels.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "datafile/FileCommands.h"

namespace zephil::test {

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
