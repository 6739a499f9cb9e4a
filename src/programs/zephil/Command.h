// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every command of zephil is made of: its option table (from which its
// help is generated, so the two cannot drift), its arguments and its run
// function; and the helpers the commands share for messages, standard output
// and the files they read and write.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Bytes.h"
#include "exchange/DataListing.h"
#include "image/CommData.h"
#include "plans/Licence.h"
#include "programs/zephil/CliApp.h"
#include "radio/WriteCheck.h"
#include "text/FileIo.h"

namespace zephil::cli {

struct OptionDef {
    const char* name;       // "--port"
    char shortName;         // 'p', or 0
    const char* valueName;  // "PORT"; nullptr for a switch
    const char* help;
    bool repeatable = false;  // may be given more than once; Args::All has every value
};

// Options several commands share.
extern const OptionDef kPortOption;
extern const OptionDef kPasswordOption;
extern const OptionDef kTraceOption;
extern const OptionDef kQuietOption;
extern const OptionDef kForceOption;
// A licence profile or sheet that channels are held against (check, write).
extern const OptionDef kLicenceOption;
// The band set of a memory image (which holds none) or of new data.
extern const OptionDef kBandOption;

// What the command line gave a command. A command asks by the options of its
// own table; asking for any other is a programming error that stops the
// program at once rather than reading as "not given".
struct Args {
    std::map<std::string, std::string> options;  // by long name; the last value of a repeatable one
    std::map<std::string, std::vector<std::string>> repeated;  // every value of a repeatable option
    std::vector<std::string> files;
    const std::vector<OptionDef>* table = nullptr;  // the command's options

    bool Has(const OptionDef& o) const { return options.contains(NameOf(o)); }
    std::string Get(const OptionDef& o) const {
        const auto it = options.find(NameOf(o));
        return it == options.end() ? std::string() : it->second;
    }
    // Whether the command has the option at all (code shared by commands).
    bool Offers(const OptionDef& o) const;
    std::vector<std::string> All(const OptionDef& o) const {
        const auto it = repeated.find(NameOf(o));
        return it == repeated.end() ? std::vector<std::string>() : it->second;
    }

private:
    std::string NameOf(const OptionDef& o) const;
};

// The value of --band: 0, 1 or 2; nothing when not given or (code set after
// the message) not one of them.
std::optional<int> BandOf(const Args& args, CliContext& ctx, const char* command, int& code);

struct CommandDef {
    const char* name;         // "read"; a subcommand's is "group sub" ("dealer read")
    const char* summary;      // one line for the general help
    const char* files;        // positional part of the usage line: "FILE.dat", "" for none
    std::string description;  // what it does, lines ending in "\n"
    std::vector<OptionDef> options;
    std::vector<const OptionDef*> required;  // options that must be given
    std::size_t minFiles;
    std::size_t maxFiles;
    const char* example;
    int (*run)(const Args&, CliContext&);
};

// The commands, in the order of the general help; one file each.
const CommandDef& PortsCommand();
const CommandDef& ReadCommand();
const CommandDef& WriteCommand();
const CommandDef& InfoCommand();
const CommandDef& NewCommand();
const CommandDef& BandsCommand();
const CommandDef& ShowCommand();
const CommandDef& LoadCommand();
const CommandDef& CheckCommand();
const CommandDef& ExportCsvCommand();
const CommandDef& ExportEpmCommand();
const CommandDef& ExportPdfCommand();
const CommandDef& ImportCsvCommand();
const CommandDef& NearbyCommand();
const CommandDef& DiffCommand();
const CommandDef& PlansCommand();
const CommandDef& PlansShowCommand();
const CommandDef& PlansAddCommand();
const CommandDef& DealerReadCommand();
const CommandDef& DealerWriteCommand();
const CommandDef& DealerMultiWriteCommand();
const CommandDef& PracticeRadioCommand();
const CommandDef& DoctorCommand();

// ---- messages -------------------------------------------------------------------

// "zephil: text" on standard error; answers code.
int Fail(CliContext& ctx, int code, const std::string& text);
// A usage error and where to look for help; answers kExitUsage.
int Usage(CliContext& ctx, const std::string& error, const char* command);

// Writes text to standard output and flushes it. False (with the reason on
// standard error) when it could not be written: a full disk, a closed pipe.
bool Print(CliContext& ctx, std::string_view text);

// Control characters (ESC, CR, ...) as \x1b, so that a text from a radio or
// a file can neither move the cursor nor forge lines; a backslash doubles.
std::string Escaped(std::string_view text);

// ---- files ------------------------------------------------------------------------

// A path as messages name it: "-" is standard input.
std::string Shown(const std::string& path);

// The whole content of a file, a pipe, a device or "-" (standard input), at
// most limit bytes. Empty with error set when it cannot be read or is larger.
std::optional<std::string> ReadInput(const std::string& path, std::size_t limit, std::string& error);
// JSON and CSV inputs (see kTextFileSizeLimit).
inline constexpr std::size_t kTextInputLimit = kTextFileSizeLimit;

// A data file as the program opens it: 46363 bytes, a band set, a channel
// count and channel numbers that make sense.
std::optional<Bytes> ReadDataFile(const std::string& path, std::string& error);

// A memory image as 'zephil read --image' saves it: 12960 bytes, nothing in
// the range the radio never sends.
std::optional<CommImage> ReadImageFile(const std::string& path, std::string& error);

// A data file, or a memory image made into the data file a read of it gives
// (with band set band; an image without one is an error). isImage tells which.
std::optional<Bytes> ReadDataOrImage(const std::string& path, const std::string& appFolder,
                                     std::optional<int> band, bool& isImage, std::string& error);

// True when a and b name the same file, however they are spelt (links,
// "./", a second hard link).
bool SameFile(const std::string& a, const std::string& b);

struct NamedPath {
    const char* option;  // "--output", or "" for a positional file
    std::string path;
};

// Checks the outputs of a command before it does anything: no two the same
// file and none the same as an input (exit 2), an existing file only with
// --force (exit 3), each one can be created in its folder (exit 3). Answers
// kExitOk or the exit code after the message.
int CheckOutputs(CliContext& ctx, const std::vector<NamedPath>& outputs, const std::vector<NamedPath>& inputs,
                 bool force);

struct OutputFile {
    std::string path;
    std::string data;
};
// Writes every output, each atomically, all or none: a failure, Ctrl-C or
// SIGTERM before the last one is in place leaves every output as it was
// (pipes and devices come last; what went into them stays). Waiting for a
// reader of a pipe is said on standard error. False after the message.
bool WriteOutputs(CliContext& ctx, const std::vector<OutputFile>& outputs);

std::string AsText(std::span<const Byte> bytes);

// The values of a data file that a write to the radio would refuse, and one
// such value as a line of a message ("channel 12 (UFreData[3]) RxFreq = ...").
std::vector<WriteProblem> WriteProblemsOf(std::span<const Byte> dataFile);
std::string ProblemLine(const WriteProblem& p);

// ---- channel plans and the licence ----------------------------------------------

// A plan channel's rule in words: "receive only", "listen only", "transmit
// (licensed amateurs)"; and its use: "calling", "emergency", "" ...
std::string PlanRuleText(const ChannelPlan& plan, const PlanChannel& channel);
std::string PlanNoteText(PlanNote note);
// The licence a --licence value names (profile or sheet); nothing, code set
// after the message, when it cannot be had.
std::optional<Licence> LicenceOf(const std::string& choice, CliContext& ctx, int& code);
// The licence the user chose in the application's settings; nothing when none
// (or, code set after the message, when it cannot be had).
std::optional<Licence> ChosenLicence(CliContext& ctx, int& code);
// The channels of data that would transmit outside the licence, a line each
// ("channel 12 transmits on 446.00625 MHz: ...").
std::vector<std::string> OutsideLicenceLines(const RadioData& data, const Licence& licence);

}  // namespace zephil::cli
