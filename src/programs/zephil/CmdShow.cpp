// zephil show: a data file, readable or as JSON.
#include "exchange/DataJson.h"
#include "exchange/DataListing.h"
#include "programs/zephil/Command.h"

namespace zephil::cli {

namespace {

int Run(const Args& args, CliContext& ctx) {
    const std::string& file = args.files[0];
    std::string error;
    const auto bytes = ReadDataFile(file, error);
    if (!bytes) return Fail(ctx, kExitFile, error);
    const DataFileRecords records = DecodeDataFile(*bytes);
    const std::string text = args.Has("--json")
                                 ? DataFileToJsonText(records)
                                 : "Data file " + Escaped(Shown(file)) + "\n" + ShowDataFile(records);
    return Print(ctx, text) ? kExitOk : kExitFile;
}

}  // namespace

const CommandDef& ShowCommand() {
    static const CommandDef command{
        "show",
        "show everything in a data file",
        "FILE.dat",
        "Prints the data file readably, or with --json as a JSON document of every record and\n"
        "field ('zephil load' turns it back into the same file). FILE.dat may be - (standard input).\n",
        {{"--json", 0, nullptr, "print the JSON document"}},
        {},
        1,
        1,
        "zephil show radio.dat --json > radio.json",
        Run};
    return command;
}

}  // namespace zephil::cli
