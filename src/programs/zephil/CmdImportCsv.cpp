// zephil import-csv: a CSV channel list into a data file.
#include "exchange/ChannelCsv.h"
#include "programs/zephil/Command.h"

namespace zephil::cli {

namespace {

int Run(const Args& args, CliContext& ctx) {
    const std::string& csvFile = args.files[0];
    const std::string into = args.Get("--into");
    const std::string output = args.Has("--output") ? args.Get("--output") : into;
    if (args.Has("--merge") && args.Has("--replace"))
        return Usage(ctx, "give --merge or --replace, not both", "import-csv");
    // Rewriting the --into file is what the command does without --output.
    const bool inPlace = SameFile(output, into);
    std::vector<NamedPath> inputs{{"", csvFile}};
    if (!inPlace) inputs.push_back({"--into", into});
    if (const int code = CheckOutputs(ctx, {{"--output", output}}, inputs, inPlace || args.Has("--force"));
        code != kExitOk)
        return code;

    std::string error;
    const auto bytes = ReadDataFile(into, error);
    if (!bytes) return Fail(ctx, kExitFile, error);
    const auto csv = ReadInput(csvFile, kTextInputLimit, error);
    if (!csv) return Fail(ctx, kExitFile, error);
    const CsvImport im = ImportChannelCsv(
        *csv, DecodeDataFile(*bytes), args.Has("--replace") ? CsvImportMode::Replace : CsvImportMode::Merge);
    if (!im.records) return Fail(ctx, kExitFile, Shown(csvFile) + " " + im.error + "; nothing was written");
    if (!WriteOutputs(ctx, {{output, AsText(EncodeDataFile(*im.records))}})) return kExitFile;
    if (!args.Has("--quiet"))
        ctx.err << "zephil: added " << im.added << ", replaced " << im.replaced << ", removed " << im.removed
                << " channels; saved " << output << "\n";
    return kExitOk;
}

}  // namespace

const CommandDef& ImportCsvCommand() {
    static const CommandDef command{
        "import-csv",
        "import a CSV channel list into a data file",
        "FILE.csv",
        "Puts the rows of the CSV file (- for standard input) into the memory channels of FILE.dat:\n"
        "each row replaces the channel at its location, the other channels stay (with --replace the\n"
        "channels the CSV file does not list are removed). Writes the result to OUT.dat, or back to\n"
        "FILE.dat without --output. A bad line refuses the whole file and nothing is written.\n",
        {{"--into", 'i', "FILE.dat", "the data file whose channels change"},
         {"--output", 'o', "OUT.dat", "write the result here instead of FILE.dat"},
         {"--replace", 0, nullptr, "remove the memory channels the CSV file does not list"},
         {"--merge", 0, nullptr, "keep the channels the CSV file does not list (the default)"},
         kForceOption,
         kQuietOption},
        {"--into"},
        1,
        1,
        "zephil import-csv channels.csv --into radio.dat --output new.dat",
        Run};
    return command;
}

}  // namespace zephil::cli
