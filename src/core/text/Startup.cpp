// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Startup.h"

#include <cmath>

#include "base/Bytes.h"
#include "base/Number.h"
#include "base/TextUtil.h"
#include "text/FileIo.h"
#include "text/IniFile.h"

namespace zephil {

namespace {

// A value is read like a profile string into a 512-character buffer.
std::optional<std::string> ReadSetupValue(const IniFile& ini, std::string_view key) {
    const auto v = ini.Find(kMySetupSection, key);
    if (!v) return std::nullopt;
    // Cut to at most 511 characters, then ended at the first NUL and trimmed, the same way
    // LanguageTexts::ReadText treats a text.
    const std::string cut = CutToProfileBuffer(*v, 512);
    return TrimBlanks(std::string_view(cut).substr(0, cut.find('\0')));
}

// A 16-bit whole number, rounded to even as a basic integer conversion does.
std::optional<int> ToInt16(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const auto v = ParseNumber(*text);
    if (!v) return std::nullopt;
    // Under the default rounding mode, halves go to the even neighbour: "2.5" gives 2 and "3.5"
    // gives 4.
    const double r = std::nearbyint(*v);
    // The range is checked after rounding: 32767.4 becomes 32767 and is kept, while 32767.6
    // becomes 32768 and gives nothing, so the caller keeps its default.
    if (r < -32768.0 || r > 32767.0) return std::nullopt;
    return static_cast<int>(r);
}

std::optional<bool> ToBool(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    // Any number counts: "0" is false, while "1" and "-1" are true; other text is compared as
    // ASCII lowercase, so "TRUE" and "False" also work.
    if (const auto v = ParseNumber(*text)) return *v != 0.0;
    std::string lower;
    for (char c : *text) lower += static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

}  // namespace

MySetup ReadMySetup(const std::string& path) {
    const IniFile ini = IniFile::Load(path);
    MySetup s;
    // Each value_or keeps the delivered default from MySetup when the key is missing or its text
    // does not convert.
    s.IsFirstRun = ToBool(ReadSetupValue(ini, "IsFirstRun")).value_or(s.IsFirstRun);
    // Skin is kept as text, so a present but empty value replaces the default with "".
    if (auto skin = ReadSetupValue(ini, "Skin")) s.Skin = *skin;
    s.comPort = ToInt16(ReadSetupValue(ini, "comPort")).value_or(s.comPort);
    s.Handshaking = ToInt16(ReadSetupValue(ini, "Handshaking")).value_or(s.Handshaking);
    s.StopBit = ToInt16(ReadSetupValue(ini, "StopBit")).value_or(s.StopBit);
    s.FactoryFres = ToInt16(ReadSetupValue(ini, "FactoryFres")).value_or(s.FactoryFres);
    return s;
}

bool WriteBackMySetup(const std::string& path, const MySetup& setup) {
    IniFile ini = IniFile::Load(path);
    // The text before any change is kept for the comparison below; an unloaded file skips that
    // comparison and is always saved.
    const std::string before = ini.Loaded() ? ini.Text() : std::string();
    // Only absent keys are added, so values already in the file, including ones that did not
    // convert, stay as they are.
    const auto addMissing = [&](std::string_view key, const std::string& value) {
        if (!ini.Has(kMySetupSection, key)) ini.Set(kMySetupSection, key, value);
    };
    // In file order, so a recreated file reads like the delivered one.
    addMissing("IsFirstRun", "0");
    addMissing("Skin", setup.Skin);
    addMissing("comPort", std::to_string(setup.comPort));
    addMissing("Handshaking", std::to_string(setup.Handshaking));
    addMissing("StopBit", std::to_string(setup.StopBit));
    addMissing("FactoryFres", std::to_string(setup.FactoryFres));
    // This runs after addMissing, so a first run stores "0" even when the key was already present
    // with another value.
    if (setup.IsFirstRun) ini.Set(kMySetupSection, "IsFirstRun", "0");
    // comPort is always written, so a port replaced by the start-up port check is what the file
    // holds afterwards.
    ini.Set(kMySetupSection, "comPort", std::to_string(setup.comPort));
    // A file that already says all this is left alone.
    if (ini.Loaded() && ini.Text() == before) return true;
    return ini.Save(path);
}

SettingRecord ReadSettingRecord(const std::string& path) {
    const auto data = ReadWholeFile(path);
    // A file shorter than 8 bytes gives the all-zero record, and bytes after the first 8 are not
    // read.
    if (!data || data->size() < kSettingRecordSize) return {};
    const Bytes bytes(data->begin(), data->begin() + kSettingRecordSize);
    ByteReader r(bytes);
    SettingRecord rec;
    // The fields are read in the same order WriteSettingRecord writes them; changing one order
    // without the other swaps fields.
    rec.Reserved1 = r.i16();
    rec.Show2Tone = r.i16();
    rec.Reserved3 = r.i16();
    rec.Reserved4 = r.i16();
    return rec;
}

bool WriteSettingRecord(const std::string& path, const SettingRecord& record) {
    Bytes bytes;
    ByteWriter w(bytes);
    w.i16(record.Reserved1);
    w.i16(record.Show2Tone);
    w.i16(record.Reserved3);
    w.i16(record.Reserved4);
    std::string data(bytes.begin(), bytes.end());
    // Only bytes after the first 8 of an existing file are kept, so a file of 8 bytes or fewer is
    // replaced whole.
    if (const auto old = ReadWholeFile(path); old && old->size() > kSettingRecordSize)
        data += old->substr(kSettingRecordSize);
    return WriteFileAtomic(path, data);
}

namespace {

void TakeFile(StartupOptions& o, const std::string& file) {
    // The first file is kept; a second file sets the error, which ends the loop in
    // ParseStartupOptions.
    if (o.file.empty())
        o.file = file;
    else
        o.error = "one file at a time (\"" + o.file + "\" and \"" + file + "\" given)";
}

}  // namespace

StartupOptions ParseStartupOptions(const std::vector<std::string>& args) {
    StartupOptions o;
    // Parsing stops at the first error, so arguments after a bad one are not looked at.
    for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& a = args[i];
        // A lone "-" is shorter than 2 characters and so counts as a file, not an option.
        const bool option = a.size() > 1 && a[0] == '-';
        if (a == "--") {
            // Every argument after "--" is a file, even one that starts with "-", and two files
            // still give the error.
            for (++i; i < args.size() && o.error.empty(); ++i) TakeFile(o, args[i]);
            break;
        }
        if (!option) {
            TakeFile(o, a);
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--no-splash") {
            o.noSplash = true;
        } else if (a == "--lang" || a.starts_with("--lang=")) {
            std::string value;
            if (a == "--lang") {
                // "--lang" as the last argument has no value to take.
                if (i + 1 >= args.size()) {
                    o.error = "--lang needs a value: en or zh";
                    break;
                }
                value = args[++i];
            } else {
                // Seven characters is the length of "--lang=": "--lang=zh" gives "zh", and
                // "--lang=" gives "", which is an unknown language.
                value = a.substr(7);
            }
            o.langIndex = LangIndexFromOption(value);
            if (!o.langIndex) o.error = "unknown language \"" + value + "\" (use en or zh)";
        } else {
            o.error = "unknown option \"" + a + "\"";
        }
    }
    return o;
}

std::string StartupUsage(std::string_view programName, bool withFile) {
    // The FILE placeholder and its line of description appear only when withFile is true.
    return "Usage: " + std::string(programName) + " [--lang en|zh] [--no-splash] [--help] [--version]" +
           (withFile ? " [FILE]" : "") +
           "\n"
           "  --lang en|zh   user-interface language for this run (default: from the locale)\n"
           "  --no-splash    open the main window at once\n"
           "  --help         show this text\n"
           "  --version      show the version\n" +
           (withFile ? "  FILE           a data file (.dat) to open, or a CSV channel list to import\n" : "");
}

int ChooseLangIndex(const StartupOptions& options, const char* lcAll, const char* lcMessages,
                    const char* lang) {
    // A language given on the command line always wins over the locale.
    return options.langIndex ? *options.langIndex : LangIndexFromLocale(lcAll, lcMessages, lang);
}

StartupResult RunStartup(LanguageTexts& texts, int langIndex, const StartupHooks& hooks,
                         const std::string& settingsFolder) {
    const auto call = [](const std::function<void()>& f) {
        if (f) f();
    };
    StartupResult result;
    // The settings files are read from settingsFolder, or from the application folder when it is
    // empty.
    result.settingsFolder = settingsFolder.empty() ? texts.AppFolder() : settingsFolder;
    const std::string& folder = result.settingsFolder;

    // The hooks run in this fixed order, and a hook that is not set is skipped.
    call(hooks.resetProductionExport);
    call(hooks.setPreReadRange);
    call(hooks.clearInitInProgress);
    // Numbers are always written and read with "." (base/Number.h), so no
    // system setting is changed here or restored at exit.
    texts.SetLangIndex(langIndex);
    call(hooks.resetEditorState);
    call(hooks.setRadioDefaults);
    // No Windows version to tell apart: the port check always runs.
    result.OSIsNT60 = false;

    result.setup = ReadMySetup(folder + kMySetupFile);
    // The checked port replaces the configured one before the write-back below, so the file then
    // holds the port that is in use.
    if (!result.OSIsNT60 && hooks.checkComPort)
        result.setup.comPort = hooks.checkComPort(result.setup.comPort);
    WriteBackMySetup(folder + kMySetupFile, result.setup);  // a read-only folder must not stop the program

    call(hooks.clearGridCells);
    call(hooks.newData);
    call(hooks.showSplash);
    call(hooks.productionMarkerCheck);
    // Setting.ini is read last, from the same folder as mysetup.ini.
    result.setting = ReadSettingRecord(folder + kSettingFile);
    return result;
}

void RunExit(const std::string& appFolder, const SettingRecord& setting) {
    WriteSettingRecord(appFolder + kSettingFile, setting);  // a failure is not reported
}

}  // namespace zephil
