// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Language.h"

#include "base/TextUtil.h"
#include "text/FileIo.h"
#include "text/IniFile.h"

namespace zephil {

std::string LangFileNameOf(int langIndex) {
    return langIndex == kLangChinese ? "chinese.ini" : "english.ini";
}

int LangIndexFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    std::string_view locale;
    // The three variables are tried in this order and the first one that is non-null and non-empty
    // wins; when all are unset or empty, locale stays empty and the result is English.
    for (const char* v : {lcAll, lcMessages, lang}) {
        if (v && *v) {
            locale = v;
            break;
        }
    }
    // language_TERRITORY[.codeset][@modifier]
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    // The name was cut before the first "." or "@" (or kept whole when neither occurs), so
    // "zh_CN.UTF-8" and "zh_CN@x" become "zh_CN"; the comparison is exact, so "zh_cn" gives
    // English.
    return name == "zh_CN" ? kLangChinese : kLangEnglish;
}

std::optional<int> LangIndexFromOption(std::string_view option) {
    if (option == "en") return kLangEnglish;
    if (option == "zh") return kLangChinese;
    return std::nullopt;
}

LanguageTexts::LanguageTexts(std::string appFolder, int langIndex) : appFolder_(std::move(appFolder)) {
    SetLangIndex(langIndex);
}

void LanguageTexts::SetLangIndex(int langIndex) {
    langIndex_ = langIndex == kLangChinese ? kLangChinese : kLangEnglish;
    langFileName_ = LangFileNameOf(langIndex_);
    // Clearing the cached text makes the next FileText call read the file of the new language.
    fileRead_ = false;
    fileText_.reset();
}

const std::optional<std::string>& LanguageTexts::FileText() const {
    // A failed read is remembered too (fileRead_ true, no text), so a missing file is not tried
    // again until SetLangIndex clears the cache.
    if (!fileRead_) {
        fileText_ = ReadWholeFile(LanguageFile());
        fileRead_ = true;
    }
    return fileText_;
}

std::string LanguageTexts::ReadText(std::string_view section, std::string_view key,
                                    std::size_t bufferSize) const {
    const auto& text = FileText();
    const auto value = text ? FindProfileValue(*text, section, key) : std::nullopt;
    // A missing file, section or key is cut as an empty value, which ends as "".
    const std::string raw = CutToProfileBuffer(value ? *value : std::string_view(), bufferSize);
    // The text stops at the first NUL character, as a C buffer would end there; only then are
    // blanks trimmed.
    return TrimBlanks(std::string_view(raw).substr(0, raw.find('\0')));
}

std::string LanguageTexts::LangText(int number) const {
    // These numbers never read the language file.
    if (number > 10000) return BuiltInNumberedText(number, langIndex_);
    return ReadText("OTHER", std::to_string(number), kLangTextBuffer);
}

std::string LanguageTexts::MsgText(std::string_view key) const {
    return ReadText("MSG", key, kDirectTextBuffer);
}

std::string LanguageTexts::OptionText(int number) const {
    return ReadText("OPTION", std::to_string(number), kDirectTextBuffer);
}

}  // namespace zephil
