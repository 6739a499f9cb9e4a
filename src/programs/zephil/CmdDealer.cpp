// SPDX-License-Identifier: GPL-3.0-or-later
// zephil dealer read | write | multi-write: the radio's identity and dealer
// block (0x3B00-0x3BFF) as the dealer tool reads and writes it, the --set
// values standing in for the tool window's boxes.
#include <unistd.h>

#include <QEventLoop>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/TextUtil.h"
#include "dealer/DealerExchange.h"
#include "dealer/DealerLog.h"
#include "dealer/DealerSettings.h"
#include "exchange/Json.h"
#include "link/LinkTraceFile.h"
#include "programs/zephil/Command.h"
#include "programs/zephil/ConsoleLink.h"
#include "qt/DealerDriver.h"
#include "text/AppFolders.h"
#include "text/Startup.h"

namespace zephil::cli {

namespace {

// The options of this command, named once for its table and its run.
const OptionDef kJsonOption{"--json", 0, nullptr, "print a JSON object"};
// RunMultiWrite checks the value itself: one to three digits, from 1 to kMaxRadioCount.
const OptionDef kCountOption{"--count", 'n', "COUNT", "the number of radios, 1 to 999"};
const OptionDef kDealerPortOption{"--port", 'p', "PORT",
                                  "COM3, 3 or a device path; default: the port the dealer tool saved"};
const OptionDef kSetOption{"--set", 's', "FIELD=VALUE", "a field to write; give --set once for each field",
                           true};
const OptionDef kStartAtOption{"--start-at", 0, "N",
                               "number the radios from N (to continue a series); default 1"};
const OptionDef kSkipFailedOption{"--skip-failed", 0, nullptr,
                                  "go on with the next radio after a failed or wrong-model one"};
const OptionDef kKeepUnsetOption{
    "--keep-unset", 0, nullptr, "keep each radio's own DealerCode, StockDate, SellDate, Seller when not set"};
const OptionDef kDealerLogOption{
    "--log", 0, "FILE.csv", "append a row per radio: time, number, serial number, model, fields, result"};

// The digit check in RunMultiWrite also limits --count to three digits, so std::stol cannot
// overflow before this bound is checked.
constexpr long kMaxRadioCount = 999;  // the count box of the window takes three digits

// Blocks 0x3B00 and 0x3B10, which a write reads from the radio before it
// writes them back: the band, the flags and the password there are each
// radio's own unless set.
constexpr std::size_t kReadBeforeWrite = 32;

using FieldValues = std::vector<std::pair<const DealerField*, std::string>>;

// Comma-separated names of every field marked written, in DealerFields order; ParseSets shows them
// after an unknown field name.
std::string WrittenFields() {
    std::string list;
    for (const DealerField& f : DealerFields())
        if (f.written) list += (list.empty() ? "" : ", ") + std::string(f.name);
    return list;
}

// The --set options as fields and checked values; "" or the usage error.
std::string ParseSets(const Args& args, FieldValues& sets) {
    // Each value is checked by setting it into a throwaway record. The real record gets the values
    // only later, in GetDataByShow, so a bad value is caught before any radio is called.
    DealerInfo scratch;
    for (const std::string& set : args.All(kSetOption)) {
        const auto eq = set.find('=');
        // The split is at the first '=', so the value itself may contain '=': "Seller=A=B" sets
        // Seller to "A=B".
        if (eq == std::string::npos) return "--set takes FIELD=VALUE, not \"" + Escaped(set) + "\"";
        const std::string name = set.substr(0, eq);
        const std::string value = set.substr(eq + 1);
        const DealerField* field = FindDealerField(name);
        // Rejects names that are unknown and also fields the dealer tool only reads.
        if (!field || !field->written)
            return "\"" + Escaped(name) + "\" is no field the dealer tool writes; these are " +
                   WrittenFields();
        // Duplicates are found by comparing field pointers, so the same field given twice is
        // refused even when the values agree.
        for (const auto& [f, v] : sets)
            if (f == field) return name + " is set twice";
        if (const std::string reason = SetDealerFieldText(scratch, *field, value); !reason.empty())
            return reason;
        sets.emplace_back(field, value);
    }
    return {};
}

// A field is either a text member or a number member of DealerInfo; this copies whichever of the
// two the field points to.
void CopyField(DealerInfo& to, const DealerInfo& from, const DealerField& f) {
    if (f.text)
        to.*f.text = from.*f.text;
    else
        to.*f.number = from.*f.number;
}

// The dealer tool's messages on standard error; the success messages not
// when quiet.
class DealerPrompter : public Prompter {
public:
    DealerPrompter(ErrorStream& err, bool quiet) : err_(err), quiet_(quiet) {}
    // A question (any buttons other than Ok) is answered automatically and not printed. Messages
    // are printed unless they are empty, or are informational while quiet.
    Answer ask(const std::string& text, Buttons buttons, Icon icon, const std::string& = {}) override {
        // The band question: --set BandCode was the answer.
        if (buttons != Buttons::Ok) return AutomaticAnswer(buttons);
        if (!(icon == Icon::Information && quiet_) && !text.empty()) err_.Line(text);
        return AutomaticAnswer(buttons);
    }

private:
    ErrorStream& err_;
    bool quiet_;
};

// Stands in for the dealer tool's window: its boxes hold the --set values;
// a multi-write prints a line per radio on standard output and its status
// on standard error.
class ConsoleDealerWindow : public DealerWindow {
public:
    // block_ is a reference to the block that DealerSession owns, so the window must not outlive
    // its session.
    ConsoleDealerWindow(CliContext& ctx, ErrorStream& err, const DealerBlock& block, FieldValues sets,
                        bool quiet)
        : ctx_(ctx), err_(err), block_(block), sets_(std::move(sets)), quiet_(quiet) {}

    // The series: its first radio's number and its length.
    void SetSeries(long first, long count) {
        first_ = first;
        count_ = count;
    }
    // The radio's own DealerCode, StockDate, SellDate and Seller where not set.
    void KeepUnset(bool keep) { keepUnset_ = keep; }
    // Appends a row per radio to the file at path.
    void LogTo(const std::string& path) { logPath_ = path; }
    bool OutputFailed() const { return outputFailed_; }
    bool LogFailed() const { return logFailed_; }
    bool AnyPartlyWritten() const { return partlyWritten_; }

    void ShowByData(const DealerInfo&) override {}

    int GetDataByShow(DealerInfo& info) override {
        // A single write has read every block it writes (the fields not set
        // are the radio's own); a multi-write keeps the radio's dealer texts
        // only when asked, else they are the --set ones or empty.
        DealerInfo radio = info;
        // Decodes the block read from the radio into a copy of the record. Fields in the first
        // kReadBeforeWrite bytes always come from there; the other written fields come from there
        // only with keepUnset_.
        SetDealerInfoByBlock(radio, block_);
        for (const DealerField& f : DealerFields())
            if (f.written && (f.offset < kReadBeforeWrite || keepUnset_)) CopyField(info, radio, f);
        // Returns -1 when BandCode is not among the --set values, otherwise the BandCode that was
        // set.
        int band = -1;
        for (const auto& [field, value] : sets_) {
            // The result is not checked, because ParseSets already accepted each value in its
            // scratch record.
            SetDealerFieldText(info, *field, value);
            if (field->number == &DealerInfo::BandCode) band = info.BandCode;
        }
        return band;
    }

    // Passes the running state back unchanged: there is no button to update.
    bool ShowStartMulWrite(bool multiWriteRunning) override { return multiWriteRunning; }
    void ShowRadioNo(const std::string& text) override { radioNo_ = text; }
    // For example, with --start-at 5, a count of 10 and radio "7", the line is "radio 7 (3 of 10):
    // ..."; when numbering starts at 1 the place equals the number, giving "radio 7 of 10: ...".
    void ShowStatus(const std::string& text) override {
        if (quiet_ || text.empty()) return;
        // The radio's number, and where it stands in this run of the series.
        const long no = std::atol(radioNo_.c_str());
        const long place = no - first_ + 1;
        if (first_ == 1)
            err_.Line("radio " + radioNo_ + " of " + std::to_string(count_) + ": " + text);
        else
            err_.Line("radio " + radioNo_ + " (" + std::to_string(place) + " of " + std::to_string(count_) +
                      "): " + text);
    }
    // After the first failed print, no more lines are printed; RunMultiWrite then exits with 3.
    void RadioFinished(long radioNo, bool written) override {
        if (outputFailed_) return;
        outputFailed_ =
            !Print(ctx_, "radio " + std::to_string(radioNo) + ": " + (written ? "written" : "failed") + "\n");
    }
    void RadioOutcome(const DealerRadioOutcome& outcome) override {
        // The flag is sticky: one partly written radio in the series is enough for exit code 4.
        partlyWritten_ = partlyWritten_ || outcome.result == DealerRadioResult::PartlyWritten;
        // A radio already written in this series is named by its serial number and by the number
        // it got then.
        if (outcome.result == DealerRadioResult::AlreadyWritten && !outputFailed_)
            outputFailed_ =
                !Print(ctx_, "radio " + Escaped(outcome.serialNumber) + ": written already as radio " +
                                 std::to_string(outcome.radioNo) + "\n");
        if (logPath_.empty()) return;
        // Each outcome appends one row stamped with the local time; the log path was checked
        // before the series began.
        const std::string error = AppendDealerLog(logPath_, DealerLogRow(outcome, IsoLocalTime()));
        if (error.empty()) return;
        // Said once; the radios' results are still printed.
        if (!logFailed_) err_.Line("cannot add to the log: " + Escaped(error));
        logFailed_ = true;
    }

private:
    CliContext& ctx_;
    ErrorStream& err_;
    const DealerBlock& block_;
    FieldValues sets_;
    bool quiet_;
    long first_ = 1;
    long count_ = 0;
    std::string radioNo_;
    bool outputFailed_ = false;
    bool keepUnset_ = false;
    std::string logPath_;
    bool logFailed_ = false;
    bool partlyWritten_ = false;
};

// The dealer tool's record, block and exchange for one command.
class DealerSession {
public:
    // Members are initialised in their declared order, and this order matters: err_ comes before
    // prompter_, and block_ is declared before window_ so the window can hold a reference to it.
    // driver_ comes last because it holds references to info_, block_, prompter_ and window_.
    DealerSession(CliContext& ctx, const Args& args, FieldValues sets)
        : err_(ctx.err, ctx.errIsTerminal),
          prompter_(err_, args.Has(kQuietOption)),
          info_(InitDealerInfo(LocalToday())),
          window_(ctx, err_, block_, std::move(sets), args.Has(kQuietOption)),
          driver_(info_, block_, prompter_, window_, kLangEnglish) {}

    // Port and trace; false (with the exit code set) when either fails.
    bool Prepare(CliContext& ctx, const Args& args, const char* command, int& code) {
        std::string port = args.Get(kDealerPortOption);
        if (!args.Has(kDealerPortOption)) {
            // The port the dealer tool's window saved; before the settings
            // folder is made, the one it would be made with.
            std::error_code ec;
            // The dealer setup file in the settings folder is preferred when it exists; otherwise
            // the one in the application folder is read.
            const std::string own = ctx.SettingsFolder() + kDealerSetupFile;
            const int saved =
                ReadDealerComPort(std::filesystem::exists(own, ec) ? own : ctx.appFolder + kDealerSetupFile);
            // ReadDealerComPort returning 0 means no port was saved, which is a usage error (exit
            // 2).
            if (saved == 0) {
                code = Usage(ctx, "give --port: the dealer tool has no port saved in mysetup.ini", command);
                return false;
            }
            port = std::to_string(saved);
            PrepareSettingsFolder({ctx.appFolder, ctx.SettingsFolder()});
        }
        // Turns "COM3", "3" or a device path into the device and COM number, using the port
        // numbers kept in the settings folder's mysetup.ini.
        const PortChoice choice =
            ResolvePort(port, QString::fromStdString(ctx.SettingsFolder() + kMySetupFile));
        if (!choice.error.empty()) {
            err_.Line(choice.error);
            code = kExitRadio;
            return false;
        }
        driver_.SetDevice(choice.devicePath, choice.comNumber);
        // --trace, else ZEPHIL_TRACE as main() passed it.
        const std::string tracePath = args.Has(kTraceOption) ? args.Get(kTraceOption) : ctx.tracePath;
        if (!tracePath.empty()) {
            // The session owns the trace file; the destructor detaches it from the exchange before
            // trace_ is destroyed.
            trace_ = std::make_unique<LinkTraceFile>(tracePath);
            if (!trace_->IsOpen()) {
                err_.Line("cannot write the trace file " + Escaped(tracePath));
                code = kExitFile;
                return false;
            }
            driver_.Exchange().SetTrace(trace_.get());
        }
        return true;
    }

    // Runs op until it has ended. Ctrl-C (SIGTERM, SIGHUP) ends a multi-write
    // after the radio in progress; a read or a write, being short, runs to its end.
    DealerResult Run(DealerOperation op, long radioCount = 0, const DealerSeriesOptions& series = {}) {
        // The series start and length are used only by ShowStatus lines; a read or single write
        // passes a count of 0.
        window_.SetSeries(series.firstRadioNo, radioCount);
        QEventLoop loop;
        QObject::connect(&driver_, &DealerDriver::finished, &loop, &QEventLoop::quit);
        RunInterruptible(
            [&] {
                // The loop is entered only when Start succeeded and the exchange is still running,
                // so an exchange that already ended does not leave the program waiting on a loop
                // nothing will quit.
                if (driver_.Start(op, radioCount, series) && driver_.Exchange().Running()) loop.exec();
            },
            [&] {
                // Only a multi-write reacts to the interrupt. It finishes the radio in progress;
                // if nothing is running any more, the loop is quit at once because no finished
                // signal will come.
                if (op != DealerOperation::MulWrite) return;
                driver_.Exchange().FinishAfterCurrentRadio();
                if (!driver_.Exchange().Running()) loop.quit();
            },
            true);
        return driver_.Exchange().LastResult();
    }

    // Detaches the trace before trace_, a later member, is destroyed with the session.
    ~DealerSession() { driver_.Exchange().SetTrace(nullptr); }

    ErrorStream& Err() { return err_; }
    const DealerInfo& Info() const { return info_; }
    const DealerBlock& Block() const { return block_; }
    ConsoleDealerWindow& Window() { return window_; }
    DealerExchange& Exchange() { return driver_.Exchange(); }

private:
    ErrorStream err_;
    DealerPrompter prompter_;
    DealerInfo info_;
    DealerBlock block_{};
    ConsoleDealerWindow window_;
    DealerDriver driver_;
    std::unique_ptr<LinkTraceFile> trace_;
};

int RunRead(const Args& args, CliContext& ctx) {
    DealerSession s(ctx, args, {});
    int code = kExitOk;
    if (!s.Prepare(ctx, args, "dealer read", code)) return code;
    // Any result other than Succeeded exits with 1, and nothing is printed to standard output.
    if (s.Run(DealerOperation::Read) != DealerResult::Succeeded) return kExitRadio;

    std::string text;
    if (args.Has(kJsonOption)) {
        JsonValue v = JsonValue::Object();
        for (const DealerField& f : DealerFields())
            v.add(std::string(f.name),
                  f.text ? JsonValue::String(s.Info().*f.text) : JsonValue::Integer(s.Info().*f.number));
        // As the radio holds them: the record keeps the tool's own model name.
        const std::span<const Byte> block(s.Block());
        v.add("Model", JsonValue::String(DecodeTextA(block.subspan(kDealerModelOffset, kDealerModelWidth))));
        v.add("VersionText",
              JsonValue::String(DecodeTextA(block.subspan(kDealerVersionOffset, kDealerVersionWidth))));
        text = WriteJson(v);
    } else {
        for (const DealerField& f : DealerFields()) {
            const std::string value = Escaped(DealerFieldText(s.Info(), f));
            std::string label(f.name);
            // Labels are padded to 23 characters only when a value follows, so a field with an
            // empty value prints its bare name with no trailing spaces.
            if (!value.empty()) label.resize(23, ' ');
            text += label + value + "\n";
        }
    }
    return Print(ctx, text) ? kExitOk : kExitFile;
}

int RunWrite(const Args& args, CliContext& ctx) {
    FieldValues sets;
    // The --set values are checked before the session opens the port, so a usage error never
    // reaches the radio.
    if (const std::string error = ParseSets(args, sets); !error.empty())
        return Usage(ctx, error, "dealer write");
    DealerSession s(ctx, args, std::move(sets));
    int code = kExitOk;
    if (!s.Prepare(ctx, args, "dealer write", code)) return code;
    // The fields not set keep the radio's values: the write reads them first,
    // in its own session.
    s.Window().KeepUnset(true);
    s.Exchange().SetWriteReadsDealerFields(true);
    const DealerResult result = s.Run(DealerOperation::Write);
    if (ExchangeInterrupted())
        s.Err().Line(result == DealerResult::Succeeded ? "interrupted: the write was finished first"
                                                       : "interrupted");
    // Succeeded maps to 0, PartlyWritten to 4, and every other result to 1.
    return result == DealerResult::Succeeded       ? kExitOk
           : result == DealerResult::PartlyWritten ? kExitPartlyWritten
                                                   : kExitRadio;
}

// "" when a log can be appended at path, else why not; nothing is created yet.
std::string CheckLogPath(const std::string& path) {
    // An existing path must be a regular, writable file. Otherwise its folder must exist and be
    // writable and searchable; a bare name such as "log.csv" is checked against ".".
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_regular_file(status)) return path + ": not a regular file";
        if (::access(path.c_str(), W_OK) != 0) return path + ": not writable";
        return {};
    }
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (!std::filesystem::is_directory(folder, ec)) return path + ": no such folder";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return path + ": the folder is not writable";
    return {};
}

int RunMultiWrite(const Args& args, CliContext& ctx) {
    // Only one to three plain digits are accepted, so "+5", " 5" and "1000" give a count of 0 and
    // the usage error; "0" also fails the check below.
    const std::string countText = args.Get(kCountOption);
    const bool digits = !countText.empty() && countText.size() <= 3 &&
                        countText.find_first_not_of("0123456789") == std::string::npos;
    const long count = digits ? std::stol(countText) : 0;
    if (count < 1 || count > kMaxRadioCount)
        return Usage(ctx, "--count takes a number from 1 to " + std::to_string(kMaxRadioCount),
                     "dealer multi-write");
    DealerSeriesOptions series;
    if (args.Has(kStartAtOption)) {
        const std::string first = args.Get(kStartAtOption);
        // Up to six digits, so 1 to 999999; "0", empty text or anything with non-digits gives 0
        // and is refused.
        const bool number =
            !first.empty() && first.size() <= 6 && first.find_first_not_of("0123456789") == std::string::npos;
        series.firstRadioNo = number ? std::stol(first) : 0;
        if (series.firstRadioNo < 1)
            return Usage(ctx, "--start-at takes a radio number from 1 to 999999", "dealer multi-write");
    }
    series.skipFailed = args.Has(kSkipFailedOption);
    FieldValues sets;
    if (const std::string error = ParseSets(args, sets); !error.empty())
        return Usage(ctx, error, "dealer multi-write");
    const std::string logPath = args.Get(kDealerLogOption);
    // The log path is checked before any radio is touched, and nothing is created at this point.
    if (args.Has(kDealerLogOption)) {
        if (const std::string error = CheckLogPath(logPath); !error.empty()) {
            ErrorStream(ctx.err, ctx.errIsTerminal).Line("cannot write the log " + Escaped(error));
            return kExitFile;
        }
    }
    DealerSession s(ctx, args, std::move(sets));
    int code = kExitOk;
    if (!s.Prepare(ctx, args, "dealer multi-write", code)) return code;
    s.Window().KeepUnset(args.Has(kKeepUnsetOption));
    if (args.Has(kDealerLogOption)) s.Window().LogTo(logPath);
    const DealerResult result = s.Run(DealerOperation::MulWrite, count, series);
    // A failed standard output comes first, before any other outcome: exit 3 even if every radio
    // was written.
    if (s.Window().OutputFailed()) return kExitFile;
    const std::string written = std::to_string(s.Exchange().RadiosWritten()) + " of " + std::to_string(count);
    // After Ctrl-C, a partly written radio still gives 4; otherwise kExitInterrupted is returned.
    if (ExchangeInterrupted()) {
        s.Err().Line("interrupted: " + written + " radios written");
        return s.Window().AnyPartlyWritten() ? kExitPartlyWritten : kExitInterrupted;
    }
    if (s.Window().AnyPartlyWritten()) return kExitPartlyWritten;
    // With --skip-failed the series ran to its end despite failures, so the count actually written
    // is reported before the exit with 1.
    if (result != DealerResult::Succeeded) {
        if (series.skipFailed) s.Err().Line(written + " radios written");
        return kExitRadio;
    }
    // A log that could not be appended changes the exit code to 3 only when everything else
    // succeeded.
    return s.Window().LogFailed() ? kExitFile : kExitOk;
}

// The fields --set takes and the values they take.
constexpr const char* kSetFieldsHelp =
    "Fields: BandCode (0, 1 or 2), FreqSetFlag, StunFlag, KillFlag (0 or 1), RadioPassword (at most\n"
    "4 ASCII characters), DealerCode, StockDate, SellDate, Seller (at most 16 bytes; a Chinese\n"
    "character takes two). Values are checked before the radio is called.\n";

}  // namespace

const CommandDef& DealerReadCommand() {
    static const CommandDef command{
        "dealer read",
        "read the radio's identity and dealer block",
        "",
        "Reads the identity and dealer block like the dealer tool and prints its fields, by the names\n"
        "that --set and the JSON keys use. The JSON adds the radio's Model and VersionText as read.\n",
        {kDealerPortOption, kJsonOption, kTraceOption, kQuietOption},
        {},
        0,
        0,
        "zephil dealer read --port COM3 --json",
        RunRead};
    return command;
}

// kSetFieldsHelp is a plain char pointer, so it is wrapped in std::string to be joined onto the
// help text.
const CommandDef& DealerWriteCommand() {
    static const CommandDef command{
        "dealer write",
        "write dealer fields into the radio",
        "",
        "Writes the fields given with --set into the radio like the dealer tool; the blocks written are\n"
        "read from the radio first, so every field not set keeps the radio's value. A radio that took\n"
        "every block but did not answer END holds the new data: that is said, and the exit code is 0.\n"
        "Exit code 4: the write failed after the radio had taken part of it (1: the radio was not\n"
        "changed).\n" +
            std::string(kSetFieldsHelp),
        {kDealerPortOption, kSetOption, kTraceOption, kQuietOption},
        {&kSetOption},
        0,
        0,
        "zephil dealer write --port COM3 --set DealerCode=D-42 --set SellDate=2026-12-24",
        RunWrite};
    return command;
}

const CommandDef& DealerMultiWriteCommand() {
    static const CommandDef command{
        "dealer multi-write",
        "write the same dealer fields into a series of radios",
        "",
        "Writes the fields given with --set into COUNT radios in a row like the dealer tool's\n"
        "multi-write: after each radio unplug it and plug in the next; the tool waits for it (up to\n"
        "four hours). Prints a line per radio: its number in the series and \"written\" or \"failed\".\n"
        "Each radio's serial number is read: a radio written earlier in the series is named, not\n"
        "written again and not counted. BandCode, the flags and RadioPassword not set keep each\n"
        "radio's own; DealerCode, StockDate, SellDate and Seller are written into every radio as set,\n"
        "empty when not set (with --keep-unset: each radio's own). A failed or wrong-model radio ends\n"
        "the series (with --skip-failed: it counts as failed and the series goes on). Ctrl-C ends the\n"
        "series after the radio in progress. Exit code 4: a radio was left partly written.\n" +
            std::string(kSetFieldsHelp),
        {kDealerPortOption, kCountOption, kSetOption, kStartAtOption, kSkipFailedOption, kKeepUnsetOption,
         kDealerLogOption, kTraceOption, kQuietOption},
        {&kCountOption, &kSetOption},
        0,
        0,
        "zephil dealer multi-write --port COM3 --count 10 --set StockDate=2026-12-01 --set Seller=Shop",
        RunMultiWrite};
    return command;
}

}  // namespace zephil::cli
