// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where user-facing texts come from: the language file by number (section
// "OTHER"), MSG and OPTION keys, and the English/Chinese pairs built into the
// program. The file-backed implementation lives in text/; tests may use their own.
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/Prompter.h"

namespace zephil {

enum class BiTextId {
    ProgressRead,
    ProgressWrite,
    ProgressReadReset,
    ProgressWriteReset,
    ProgressLabel,
    AskRead,
    AskWrite,
    WrongModel,
    WrongVersion,
    BandError,
    NewDataQuestion,
    FileError,
    OverwriteQuestion,
    ModifiedAtOpen,
    DataFileNode,
    BandChangeQuestion,
    WarningTitle,
    CloseCaption,
    HelpCaption,
};

// langIndex 2 gives the Chinese entry, anything else the English one.
std::string BuiltInBiText(BiTextId id, int langIndex);
// Numbers above 10000 are built in; an unknown one gives "".
std::string BuiltInNumberedText(int number, int langIndex);
// Progress window title of an exchange operation (1 read, 2 write, 4 read reset
// data, 5 write reset data; others empty).
std::string ProgressTitle(int operation, int langIndex);

class Texts {
public:
    virtual ~Texts() = default;
    virtual int LangIndex() const = 0;                   // 1 English, 2 Chinese
    virtual std::string LangText(int number) const = 0;  // "" when absent
    virtual std::string MsgText(std::string_view key) const = 0;
    virtual std::string OptionText(int number) const = 0;

    std::string BiText(BiTextId id) const { return BuiltInBiText(id, LangIndex()); }
};

// The numbered texts of another Texts, each read once. For a drawing that asks
// for the same few texts thousands of times, where each lookup would read the
// language file; Clear() before the language may have changed.
class CachedTexts : public Texts {
public:
    explicit CachedTexts(const Texts& texts) : texts_(texts) {}
    int LangIndex() const override { return texts_.LangIndex(); }
    std::string LangText(int number) const override;
    std::string MsgText(std::string_view key) const override { return texts_.MsgText(key); }
    std::string OptionText(int number) const override { return texts_.OptionText(number); }
    void Clear() { cache_.clear(); }

private:
    const Texts& texts_;
    mutable std::unordered_map<int, std::string> cache_;
};

// What a core procedure needs to talk to the user.
struct UserIo {
    Prompter& prompter;
    const Texts& texts;
};

}  // namespace zephil
