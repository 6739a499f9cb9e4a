// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user-interface language and the texts read from its language file
// (application folder + "/language/" + LangFileName). The file is read once
// per language, at the first text asked for: its texts are fixed while the
// program runs. A change of language reads the other file, so it applies to
// every window opened afterwards.
#include <optional>
#include <string>
#include <string_view>

#include "base/Texts.h"

namespace zephil {

inline constexpr int kLangEnglish = 1;
inline constexpr int kLangChinese = 2;

// Character limits of the caller buffers: numbered texts, MSG and OPTION texts.
inline constexpr std::size_t kLangTextBuffer = 255;
inline constexpr std::size_t kDirectTextBuffer = 512;

// "chinese.ini" for 2, "english.ini" otherwise.
std::string LangFileNameOf(int langIndex);

// Chinese only for a zh_CN locale; the locale is the first non-empty of
// LC_ALL, LC_MESSAGES and LANG ("zh_CN.UTF-8", "zh_CN@x" and "zh_CN" count;
// zh_TW, en_US, C and nothing give English).
int LangIndexFromLocale(const char* lcAll, const char* lcMessages, const char* lang);
// "en" gives 1, "zh" 2, anything else nothing.
std::optional<int> LangIndexFromOption(std::string_view option);

class LanguageTexts : public Texts {
public:
    explicit LanguageTexts(std::string appFolder, int langIndex = kLangEnglish);

    int LangIndex() const override { return langIndex_; }
    // Anything but 2 is English.
    void SetLangIndex(int langIndex);
    const std::string& LangFileName() const { return langFileName_; }
    // "/language/" + LangFileName, relative to the application folder.
    std::string LangFilePath() const { return "/language/" + langFileName_; }
    // The language file itself.
    std::string LanguageFile() const { return appFolder_ + LangFilePath(); }
    const std::string& AppFolder() const { return appFolder_; }

    // Numbers above 10000 are built in; others are key "n" of section "OTHER".
    std::string LangText(int number) const override;
    std::string MsgText(std::string_view key) const override;
    std::string OptionText(int number) const override;

    // One text of the language file: read into a buffer of bufferSize
    // characters, then trimmed; "" when the file, section or key is absent.
    std::string ReadText(std::string_view section, std::string_view key, std::size_t bufferSize) const;

private:
    // The text of the language file; nothing when it could not be read.
    const std::optional<std::string>& FileText() const;

    std::string appFolder_;
    int langIndex_ = kLangEnglish;
    std::string langFileName_;
    mutable bool fileRead_ = false;
    mutable std::optional<std::string> fileText_;
};

}  // namespace zephil
