// SPDX-License-Identifier: GPL-3.0-or-later
// zephil export-csv: the memory channels of a data file as CSV.
#include "exchange/ChannelCsv.h"
#include "programs/zephil/Command.h"

namespace zephil::cli {

namespace {

// The options of this command, named once for its table and its run.
const OptionDef kOutputOption{"--output", 'o', "FILE.csv", "the CSV file to write"};

int Run(const Args& args, CliContext& ctx) {
    const std::string& input = args.files[0];
    const std::string output = args.Get(kOutputOption);
    if (args.Has(kOutputOption))
        if (const int code =
                CheckOutputs(ctx, {{kOutputOption.name, output}}, {{"", input}}, args.Has(kForceOption));
            code != kExitOk)
            return code;
    std::string error;
    const auto bytes = ReadDataFile(input, error);
    if (!bytes) return Fail(ctx, kExitFile, error);
    const CsvExport csv = ExportChannelCsv(DecodeDataFile(*bytes));
    for (const std::string& w : csv.warnings) ctx.err << "zephil: " << w << "\n";
    if (!args.Has(kOutputOption)) return Print(ctx, csv.text) ? kExitOk : kExitFile;
    return WriteOutputs(ctx, {{output, csv.text}}) ? kExitOk : kExitFile;
}

}  // namespace

const CommandDef& ExportCsvCommand() {
    static const CommandDef command{
        "export-csv",
        "export the channel list as CSV",
        "FILE.dat",
        "Writes the memory channels 1..200 as CSV, to standard output without --output.\n",
        {kOutputOption, kForceOption},
        {},
        1,
        1,
        "zephil export-csv radio.dat --output channels.csv",
        Run};
    return command;
}

}  // namespace zephil::cli
