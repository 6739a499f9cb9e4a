// SPDX-License-Identifier: GPL-3.0-or-later
// zephil export-epm: the production export of a data file, as the factory
// dialog of the programming application writes it.
#include <sstream>

#include "datafile/Workspace.h"
#include "production/ProductionExport.h"
#include "programs/zephil/Command.h"
#include "programs/zephil/ConsoleLink.h"

namespace zephil::cli {

namespace {

// The options of this command, named once for its table and its run.
const OptionDef kOutputOption{"--output", 'o', "FILE.EPM", "the production file to write"};
const OptionDef kGroupsOption{"--groups", 'g', "LIST",
                              "groups to mark, from channels,functions,dtmf,5tone,book"};

// The groups named in a list such as "channels,dtmf"; nothing for a name
// that is no group. Channels are always taken.
std::optional<ExportGroups> ParseGroups(const std::string& list, std::string& bad) {
    // All four flags start false, and channels have no flag here, so the list only adds groups.
    ExportGroups groups{false, false, false, false};
    std::stringstream in(list);
    std::string name;
    // The list is split on commas. "channels,dtmf" sets only DTMF, and a trailing comma adds
    // nothing, but an empty item as in "dtmf,,book" is no group and fails.
    while (std::getline(in, name, ',')) {
        // "channels" is accepted but sets nothing.
        if (name == "channels") continue;
        if (name == "functions")
            groups.Functions = true;
        else if (name == "dtmf")
            groups.DTMF = true;
        else if (name == "5tone")
            groups.FiveTone = true;
        else if (name == "book")
            groups.Book = true;
        else {
            // The unknown name is handed back through bad for the usage message.
            bad = name;
            return std::nullopt;
        }
    }
    return groups;
}

int Run(const Args& args, CliContext& ctx) {
    const std::string& input = args.files[0];
    const std::string output = args.Get(kOutputOption);
    // Without --groups the ExportGroups default is used unchanged.
    ExportGroups groups;
    if (args.Has(kGroupsOption)) {
        std::string bad;
        const auto chosen = ParseGroups(args.Get(kGroupsOption), bad);
        if (!chosen) return Usage(ctx, "no such group: \"" + Escaped(bad) + "\"", "export-epm");
        groups = *chosen;
    }
    // Unlike export-csv, the output is always checked here, after the groups are parsed and before
    // the input is read.
    if (const int code =
            CheckOutputs(ctx, {{kOutputOption.name, output}}, {{"", input}}, args.Has(kForceOption));
        code != kExitOk)
        return code;
    std::string error;
    const auto bytes = ReadDataFile(input, error);
    if (!bytes) return Fail(ctx, kExitFile, error);

    // The prompter and texts are passed to the encoder through UserIo.
    ErrorStream err(ctx.err, ctx.errIsTerminal);
    CliTexts texts(ctx.appFolder);
    ConsolePrompter prompter(err, false);
    Workspace ws(ctx.appFolder);
    // The raw bytes must load into a workspace, since the production file is built from ws.data
    // and not from the decoded records.
    if (!ws.LoadDataFileBytes(*bytes)) return Fail(ctx, kExitFile, Shown(input) + " cannot be opened");
    // An empty result means encoding failed; the command then returns before any output is
    // written.
    const auto file = BuildProductionFile(ws.data, groups, UserIo{prompter, texts});
    if (!file)
        return Fail(ctx, kExitFile, "the data of " + Shown(input) + " cannot be encoded; nothing written");
    return WriteOutputs(ctx, {{output, *file}}) ? kExitOk : kExitFile;
}

}  // namespace

const CommandDef& ExportEpmCommand() {
    static const CommandDef command{
        "export-epm",
        "write the production export (.EPM) of a data file",
        "FILE.dat",
        "Encodes the data file as a write to the radio does and writes the production file: the\n"
        "memory channels, the marks of the 16-byte blocks that hold the chosen groups and the whole\n"
        "memory image (GBK text, CR LF line ends). The channels are always taken; without --groups\n"
        "all five groups are. Nothing is written when the data cannot be encoded.\n",
        {kOutputOption, kGroupsOption, kForceOption},
        {&kOutputOption},
        1,
        1,
        "zephil export-epm radio.dat --output radio.EPM --groups channels,dtmf",
        Run};
    return command;
}

}  // namespace zephil::cli
