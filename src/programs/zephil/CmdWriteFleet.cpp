// SPDX-License-Identifier: GPL-3.0-or-later
// zephil write with several --port: the radios of a fleet written at the same
// time, each with its own identities, a line per radio as they go, a result
// line per port at the end and a row per radio in the log.
#include <QEventLoop>
#include <map>

#include "base/TextUtil.h"
#include "link/ComPorts.h"
#include "link/FleetWrite.h"
#include "programs/zephil/Command.h"
#include "programs/zephil/ConsoleLink.h"
#include "programs/zephil/WriteOptions.h"
#include "qt/FleetDriver.h"
#include "text/Startup.h"

namespace zephil::cli {

namespace {

// The radios' progress on standard error. On a terminal one line per radio,
// redrawn in place, with the messages printed above the block; otherwise a
// line per radio every ten percent.
class FleetBoard {
public:
    // Every name is padded with spaces to the longest one, so the bars of all radios start in the
    // same column; printed_ starts at -1 so the first 0% report already prints a line.
    FleetBoard(std::ostream& err, bool terminal, bool quiet, const std::vector<std::string>& names)
        : err_(err),
          terminal_(terminal),
          quiet_(quiet),
          names_(names),
          lines_(names.size()),
          printed_(names.size(), -1) {
        std::size_t width = 0;
        for (const std::string& n : names) width = std::max(width, n.size());
        for (std::string& n : names_) n.resize(width, ' ');
        for (std::size_t i = 0; i < names_.size(); ++i) lines_[i] = names_[i] + "  waiting";
        if (terminal_ && !quiet_) Draw();
    }

    // radio indexes names_, lines_ and printed_, which all have one entry per name given to the
    // constructor.
    void Progress(int radio, bool verifying, int percent) {
        if (quiet_) return;
        const auto i = static_cast<std::size_t>(radio);
        const char* what = verifying ? "verifying" : "writing";
        if (terminal_) {
            constexpr int kWidth = 30;
            // The bar is 30 cells wide: 50% fills 15 with '#' and leaves 15 '.'; the percent
            // printed after it is not clamped.
            const int filled = std::clamp(percent, 0, 100) * kWidth / 100;
            const std::string line = names_[i] + "  [" + std::string(static_cast<std::size_t>(filled), '#') +
                                     std::string(static_cast<std::size_t>(kWidth - filled), '.') + "] " +
                                     std::to_string(percent) + "% " + what;
            // An unchanged line is not redrawn, so repeated reports of the same percent cause no
            // terminal output.
            if (line == lines_[i]) return;
            lines_[i] = line;
            Draw();
            return;
        }
        // A step of ten (or a new phase: verifying starts at 0 again) makes a line.
        const int step = percent / 10 + (verifying ? 11 : 0);
        if (step <= printed_[i]) return;
        printed_[i] = step;
        // TrimName drops the padding, so plain lines carry the bare name.
        err_ << TrimName(i) << ": " << what << " " << percent << "%\n";
        err_.flush();
    }

    void Message(int radio, const std::string& text) { Print("zephil: " + TrimName(radio) + ": " + text); }
    void Message(const std::string& text) { Print("zephil: " + text); }

    // Without a terminal the result is not shown here; it appears only in the result lines at the
    // end.
    void Done(int radio, const std::string& result) {
        if (!terminal_ || quiet_) return;
        lines_[static_cast<std::size_t>(radio)] = names_[static_cast<std::size_t>(radio)] + "  " + result;
        Draw();
    }

private:
    // Lets callers pass the signal's int index directly.
    std::string TrimName(int radio) const { return TrimName(static_cast<std::size_t>(radio)); }
    std::string TrimName(std::size_t i) const {
        std::string n = names_[i];
        while (!n.empty() && n.back() == ' ') n.pop_back();
        return n;
    }

    // On a terminal the block is erased, the message printed in its place and the block redrawn
    // below, so messages pile up above the progress lines.
    void Print(const std::string& line) {
        if (terminal_ && !quiet_) {
            Erase();
            err_ << line << "\n";
            Draw();
        } else {
            err_ << line << "\n";
        }
        err_.flush();
    }
    void Erase() {
        // Moves the cursor to the start of the block (up drawn_ lines) and clears to the end of
        // the screen; with nothing drawn it does nothing.
        if (drawn_ > 0) err_ << "\r\x1b[" << drawn_ << "A\x1b[J";
        drawn_ = 0;
    }
    void Draw() {
        // Moves back up over the previous block so it is overwritten; each line is cleared first
        // because a new line may be shorter than the old one.
        if (drawn_ > 0) err_ << "\r\x1b[" << drawn_ << "A";
        for (const std::string& l : lines_) err_ << "\r\x1b[K" << l << "\n";
        // Remembers the height of the block for the next Erase or Draw.
        drawn_ = static_cast<int>(lines_.size());
        err_.flush();
    }

    std::ostream& err_;
    bool terminal_;
    bool quiet_;
    std::vector<std::string> names_;
    std::vector<std::string> lines_;
    std::vector<int> printed_;
    int drawn_ = 0;
};

// --dtmf-id-from / --5tone-id-from: false after the message.
bool IdentityFrom(const Args& args, CliContext& ctx, const OptionDef& option, IdentityKind kind, int count,
                  std::optional<int>& from, int& code) {
    // An absent option is not an error: true is returned and from stays empty.
    if (!args.Has(option)) return true;
    const std::string text = args.Get(option);
    int first = 0;
    const int digits = IdentityDigits(kind);
    // CheckIdentityFrom fills first with the parsed start, which the overflow message also uses.
    switch (CheckIdentityFrom(text, kind, count, first)) {
        case IdentityError::None:
            from = first;
            return true;
        case IdentityError::NotANumber:
            code = Usage(ctx,
                         std::string(option.name) + " needs a number of at most " + std::to_string(digits) +
                             " digits, not \"" + Escaped(text) + "\"",
                         "write");
            return false;
        case IdentityError::Overflow:
            // The message names the range from first to first+count-1; for example, 998 with three
            // radios ends at 1000.
            code = Usage(ctx,
                         std::string(option.name) + " " + text + " gives " + std::to_string(count) +
                             " radios the identities " + IdentityText(first, kind) + " to " +
                             std::to_string(first + count - 1) + ": more than " + std::to_string(digits) +
                             " digits; no radio was written",
                         "write");
            return false;
    }
    // Reached only for a value the switch does not list, which is treated like None but leaves
    // from unset.
    return true;
}

// A port resolved to a COM number is named "COM" with that number; any other keeps the spelling
// given on the command line.
std::string PortName(const std::string& given, const PortChoice& port) {
    return port.comNumber > 0 ? "COM" + std::to_string(port.comNumber) : given;
}

}  // namespace

// Checks every option, resolves and de-duplicates every port, loads the data file, checks the
// licence and the log, then runs a FleetDriver inside a Qt event loop, feeding its signals to the
// board and the log; the result lines and the exit code follow.
int RunFleetWrite(const Args& args, CliContext& ctx) {
    // Only a data file can go to several radios; --band belongs to images, so it is refused too.
    if (args.Has(kImageOption) || args.Has(kBandOption))
        return Usage(ctx, "several radios, identities and --log take a data file, not --image", "write");
    if (args.Has(kTraceOption)) return Usage(ctx, "--trace follows one radio: give one --port", "write");
    if (args.files.empty()) return Usage(ctx, "give a data file", "write");
    const std::vector<std::string> given = args.All(kFleetPortOption);
    // One radio per --port value; count also sizes the identity ranges.
    const int count = static_cast<int>(given.size());

    int code = kExitOk;
    std::optional<int> dtmfFrom, tone5From;
    // Both identity ranges are checked before any port is resolved, so a bad range fails fast.
    if (!IdentityFrom(args, ctx, kDtmfIdFromOption, IdentityKind::Dtmf, count, dtmfFrom, code) ||
        !IdentityFrom(args, ctx, kFiveToneIdFromOption, IdentityKind::FiveTone, count, tone5From, code))
        return code;

    // Every port must be there, and each only once, before a radio is called.
    const std::vector<FleetIdentity> ids = FleetIdentities(dtmfFrom, tone5From, count);
    std::vector<FleetRadio> radios;
    // The same cable under two names (a by-id name and /dev/ttyUSB0, a link
    // and its target) is the same device.
    std::map<std::string, std::string> devices;
    for (int i = 0; i < count; ++i) {
        const std::string& text = given[static_cast<std::size_t>(i)];
        // Ports are resolved against the user's setup file in the settings folder.
        const PortChoice port =
            ResolvePort(text, QString::fromStdString(ctx.SettingsFolder() + kMySetupFile));
        // The first port that cannot be resolved ends the command, before any radio is written.
        if (!port.error.empty()) return Fail(ctx, kExitRadio, port.error + "; no radio was written");
        // Keyed by the resolved device, so two spellings of one device collide; seen->second is
        // the spelling given first, which the message names.
        const auto [seen, added] = devices.emplace(DeviceKey(port.devicePath.toStdString()), text);
        if (!added)
            return Usage(ctx,
                         seen->second == text ? "the port " + Escaped(text) + " is given twice"
                                              : "the port " + Escaped(text) + " is given twice: it is " +
                                                    Escaped(seen->second) + " under another name",
                         "write");
        // Radios keep the order of their --port, and that order decides who gets which identity.
        radios.push_back(
            {port.devicePath, port.comNumber, PortName(text, port), ids[static_cast<std::size_t>(i)]});
    }

    const std::string file = args.files[0];
    std::string error;
    const std::optional<Bytes> bytes = ReadDataFile(file, error);
    if (!bytes) return Fail(ctx, kExitFile, error);
    Workspace ws(ctx.appFolder);
    if (!ws.LoadDataFileBytes(*bytes)) return Fail(ctx, kExitFile, Shown(file) + " cannot be opened");
    // The licence is checked once for the shared data file, for all radios together.
    if (const int refused = RefuseOutsideLicence(args, ctx, ws.data, file); refused != kExitOk)
        return refused;
    const std::string log = args.Get(kFleetLogOption);
    // The log is checked before any radio is called, so an unwritable log stops the command while
    // every radio is still untouched.
    if (args.Has(kFleetLogOption) && !CheckFleetLog(log, error))
        return Fail(ctx, kExitFile, "cannot append to the log " + error + "; no radio was written");

    CliTexts texts(ctx.appFolder);
    const bool passwordGiven = args.Has(kPasswordOption);
    // The password message depends on whether --password was given: a wrong password and a missing
    // one are told apart.
    FleetDriver fleet(ws.data, ctx.appFolder, texts,
                      passwordGiven ? "the programming password given with --password is not the radio's"
                                    : "the radio has a programming password; give it with --password");
    fleet.SetVerify(args.Has(kVerifyOption));
    fleet.SetPassword(args.Get(kPasswordOption));

    std::vector<std::string> names;
    for (const FleetRadio& r : radios) names.push_back(r.name);
    FleetBoard board(ctx.err, ctx.errIsTerminal, args.Has(kQuietOption), names);
    // Set by the radioFinished handler; a failed log row is reported at once, but only affects the
    // exit code at the end.
    bool logFailed = false;
    QObject::connect(&fleet, &FleetDriver::progress,
                     [&board](int i, bool verifying, int percent) { board.Progress(i, verifying, percent); });
    QObject::connect(&fleet, &FleetDriver::message,
                     [&board](int i, const QString& text) { board.Message(i, Escaped(text.toStdString())); });
    // Each radio is logged as soon as it finishes, so the log keeps the rows already written even
    // if the run is aborted later.
    QObject::connect(&fleet, &FleetDriver::radioFinished, [&](int i) {
        const FleetRadioResult& r = fleet.Result(i);
        board.Done(i, FleetResultText(r));
        if (!args.Has(kFleetLogOption)) return;
        const FleetRadio& radio = fleet.Radio(i);
        const FleetLogRow row{IsoLocalTime(),      radio.name,          radio.devicePath.toStdString(),
                              fleet.BandSetText(), radio.identity.dtmf, radio.identity.tone5,
                              FleetResultText(r),  FleetVerifyText(r)};
        std::string why;
        // A row that cannot be appended does not stop the other radios.
        if (!AppendFleetLog(log, row, why)) {
            logFailed = true;
            board.Message("cannot append the row of " + radio.name + " to the log " + why);
        }
    });

    QEventLoop loop;
    // The loop ends when the driver reports that every radio is done.
    QObject::connect(&fleet, &FleetDriver::finished, &loop, &QEventLoop::quit);
    RunInterruptible(
        [&] {
            fleet.Start(radios);
            // exec runs only while the fleet is still running: a finished signal sent before exec
            // would leave the loop waiting with nothing left to quit it.
            if (fleet.Running()) loop.exec();
        },
        [&fleet] { fleet.Abort(); });

    std::string results;
    // One line per radio, in --port order, with its result text escaped.
    for (int i = 0; i < fleet.Count(); ++i)
        results += fleet.Radio(i).name + ": " + Escaped(FleetResultText(fleet.Result(i))) + "\n";
    if (dtmfFrom || tone5From) {
        results += "next:";
        // The next start continues after the last identity used: 101 with three radios gives
        // --dtmf-id-from 104.
        if (dtmfFrom) results += " --dtmf-id-from " + std::to_string(*dtmfFrom + count);
        if (tone5From) results += " --5tone-id-from " + std::to_string(*tone5From + count);
        results += "\n";
    }
    // The results are printed before the exit code is chosen, so they appear even when some radio
    // failed.
    const bool printed = Print(ctx, results);
    // Radio failures outrank log and print failures; kExitPartlyWritten if any radio took some
    // blocks and then failed.
    if (!fleet.AllSucceeded()) return fleet.AnyPartlyWritten() ? kExitPartlyWritten : kExitRadio;
    return logFailed || !printed ? kExitFile : kExitOk;
}

}  // namespace zephil::cli
