// zephil write: a data file into the radio.
#include "programs/zephil/RadioSession.h"

namespace zephil::cli {

namespace {

int Run(const Args& args, CliContext& ctx) {
    const std::string& file = args.files[0];
    std::string error;
    const auto bytes = ReadDataFile(file, error);
    if (!bytes) return Fail(ctx, kExitFile, error);
    RadioSession s(ctx, args, Shown(file));
    if (!s.Ws().LoadDataFileBytes(*bytes)) return Fail(ctx, kExitFile, Shown(file) + " cannot be opened");
    int code = kExitOk;
    if (!s.Prepare(ctx, args, code)) return code;
    const LinkResult result = s.Run(LinkOperation::Write);
    if (s.Host().EncodeFailed())
        return Fail(ctx, kExitFile, "the data of " + Shown(file) + " cannot be encoded for the radio");
    return result == LinkResult::Succeeded ? kExitOk : kExitRadio;
}

}  // namespace

const CommandDef& WriteCommand() {
    static const CommandDef command{
        "write",
        "write a data file to the radio",
        "FILE.dat",
        "Writes the data file to the radio like the write command of the application, without asking;\n"
        "the band set of the radio must be the band set of the file. FILE.dat may be - (standard input).\n",
        {kPortOption, kPasswordOption, kTraceOption, kQuietOption},
        {"--port"},
        1,
        1,
        "zephil write --port COM3 radio.dat",
        Run};
    return command;
}

}  // namespace zephil::cli
