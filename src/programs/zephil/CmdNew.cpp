// zephil new: the default data of the application's New command.
#include "datafile/Workspace.h"
#include "image/Identity.h"
#include "programs/zephil/Command.h"

namespace zephil::cli {

namespace {

int Run(const Args& args, CliContext& ctx) {
    int code = kExitOk;
    const int band = BandOf(args, ctx, "new", code).value_or(0);
    if (code != kExitOk) return code;
    const std::string output = args.Get("--output");
    if (const int code = CheckOutputs(ctx, {{"--output", output}}, {}, args.Has("--force")); code != kExitOk)
        return code;
    Workspace ws(ctx.appFolder);
    if (band != ws.data.identity.BandIndex) {
        SelectBandSet(ws.data.identity, band);
        ws.NewData();
    }
    return WriteOutputs(ctx, {{output, AsText(ws.FileBuffer())}}) ? kExitOk : kExitFile;
}

std::string Description() {
    std::string s = "Writes the default data of the application's New command for a band set:\n";
    for (int i = 0; i < kBandSetCount; ++i) s += "  " + BandSetName(i) + "\n";
    return s;
}

}  // namespace

const CommandDef& NewCommand() {
    static const CommandDef command{"new",
                                    "write new default data",
                                    "",
                                    Description(),
                                    {{"--band", 'b', "N", "the band set, 0, 1 or 2 (default 0)"},
                                     {"--output", 'o', "FILE.dat", "the data file to write"},
                                     kForceOption},
                                    {"--output"},
                                    0,
                                    0,
                                    "zephil new --band 1 --output vhf.dat",
                                    Run};
    return command;
}

}  // namespace zephil::cli
