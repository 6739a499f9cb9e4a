// SPDX-License-Identifier: GPL-3.0-or-later
// zephil load: a data file from the JSON document of 'show --json'.
#include "exchange/DataJson.h"
#include "programs/zephil/Command.h"

namespace zephil::cli {

namespace {

// The options of this command, named once for its table and its run.
const OptionDef kOutputOption{"--output", 'o', "FILE.dat", "the data file to write"};

int Run(const Args& args, CliContext& ctx) {
    const std::string& input = args.files[0];
    const std::string output = args.Get(kOutputOption);
    if (const int code =
            CheckOutputs(ctx, {{kOutputOption.name, output}}, {{"", input}}, args.Has(kForceOption));
        code != kExitOk)
        return code;
    std::string error;
    const auto text = ReadInput(input, kTextInputLimit, error);
    if (!text) return Fail(ctx, kExitFile, error);
    const DataJsonLoad load = DataFileFromJsonText(*text);
    if (!load.records) return Fail(ctx, kExitFile, Shown(input) + ": " + load.error);
    const Bytes file = EncodeDataFile(*load.records);
    // Kept as given (a radio may hand over such a value), but said now rather than at the radio.
    for (const WriteProblem& p : WriteProblemsOf(file))
        ctx.err << "zephil: warning: " << Shown(input) << ": "
                << Escaped(p.path + (p.value.empty() ? "" : " = " + p.value))
                << ": a write to the radio refuses this value\n";
    return WriteOutputs(ctx, {{output, AsText(file)}}) ? kExitOk : kExitFile;
}

}  // namespace

const CommandDef& LoadCommand() {
    static const CommandDef command{
        "load",
        "make a data file from a JSON document",
        "FILE.json",
        "Builds the data file from a document of 'zephil show --json' (FILE.json may be -, standard\n"
        "input). Unknown keys and values out of range are refused; missing fields take their\n"
        "new-data values. Each value a write to the radio would refuse is named on standard error\n"
        "(as 'zephil check' lists them); the file is made all the same.\n",
        {kOutputOption, kForceOption},
        {&kOutputOption},
        1,
        1,
        "zephil load radio.json --output radio.dat",
        Run};
    return command;
}

}  // namespace zephil::cli
