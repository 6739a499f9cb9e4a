// SPDX-License-Identifier: GPL-3.0-or-later
// zephil new: the default data of the application's New command.
#include "datafile/Workspace.h"
#include "image/Identity.h"
#include "programs/zephil/Command.h"

namespace zephil::cli {

namespace {

// The options of this command, named once for its table and its run.
const OptionDef kBandOwnOption{"--band", 'b', "N", "the band set, 0, 1 or 2 (default 0)"};
// Required for the run, as the command's table lists it.
const OptionDef kOutputOption{"--output", 'o', "FILE.dat", "the data file to write"};

// Reads the band set first, then checks the output, then builds the default workspace and writes
// its file buffer.
int Run(const Args& args, CliContext& ctx) {
    int code = kExitOk;
    const int band = BandOf(args, ctx, "new", code).value_or(0);
    if (code != kExitOk) return code;
    const std::string output = args.Get(kOutputOption);
    if (const int code = CheckOutputs(ctx, {{kOutputOption.name, output}}, {}, args.Has(kForceOption));
        code != kExitOk)
        return code;
    Workspace ws(ctx.appFolder);
    // The workspace starts with its own band set; only when --band differs is the set switched and
    // NewData run again, so the default data matches the chosen set.
    if (band != ws.data.identity.BandIndex) {
        SelectBandSet(ws.data.identity, band);
        ws.NewData();
    }
    return WriteOutputs(ctx, {{output, AsText(ws.FileBuffer())}}) ? kExitOk : kExitFile;
}

// One indented line per band set, for each of the kBandSetCount sets.
std::string Description() {
    std::string s = "Writes the default data of the application's New command for a band set:\n";
    for (int i = 0; i < kBandSetCount; ++i) s += "  " + BandSetName(i) + "\n";
    return s;
}

}  // namespace

// The single required option is --output; the command takes no file arguments.
const CommandDef& NewCommand() {
    static const CommandDef command{"new",
                                    "write new default data",
                                    "",
                                    Description(),
                                    {kBandOwnOption, kOutputOption, kForceOption},
                                    {&kOutputOption},
                                    0,
                                    0,
                                    "zephil new --band 1 --output vhf.dat",
                                    Run};
    return command;
}

}  // namespace zephil::cli
