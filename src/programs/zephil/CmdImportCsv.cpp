// SPDX-License-Identifier: GPL-3.0-or-later
// zephil import-csv: a CSV channel list into a data file.
#include "exchange/ChannelCsv.h"
#include "programs/zephil/Command.h"

namespace zephil::cli {

namespace {

// The options of this command, named once for its table and its run.
const OptionDef kIntoOption{"--into", 'i', "FILE.dat", "the data file whose channels change"};
// Without this option the result goes back to the --into file.
const OptionDef kOutputOption{"--output", 'o', "OUT.dat", "write the result here instead of FILE.dat"};
const OptionDef kReplaceOption{"--replace", 0, nullptr,
                               "remove the memory channels the CSV file does not list"};
const OptionDef kMergeOption{"--merge", 0, nullptr,
                             "keep the channels the CSV file does not list (the default)"};
const OptionDef kSkipInvalidOption{"--skip-invalid", 0, nullptr, "import the rows that fit, list the others"};
const OptionDef kCheckOption{"--check", 0, nullptr,
                             "list every problem and what would be imported; write nothing"};
const OptionDef kRenumberOption{"--renumber", 0, nullptr,
                                "ignore Location: rows go to consecutive free locations"};
const OptionDef kStartOption{"--start", 0, "N", "first location for --renumber (implies it; default 1)"};
const OptionDef kVerboseOption{"--verbose", 'v', nullptr, "list every refused row, not grouped by reason"};

// More refusals than this are grouped by their reason.
constexpr int kRefusalsListed = 10;

// Run validates the options, checks the output unless --check is given, and reads both files. It
// imports, reports warnings and refusals, and then either prints the --check summary or writes the
// encoded records and a summary.
int Run(const Args& args, CliContext& ctx) {
    const std::string& csvFile = args.files[0];
    const std::string into = args.Get(kIntoOption);
    const std::string output = args.Has(kOutputOption) ? args.Get(kOutputOption) : into;
    // Merge is the default anyway, so the flag only matters for rejecting a conflict with
    // --replace.
    if (args.Has(kMergeOption) && args.Has(kReplaceOption))
        return Usage(ctx, "give --merge or --replace, not both", "import-csv");
    CsvImportOptions options;
    options.mode = args.Has(kReplaceOption) ? CsvImportMode::Replace : CsvImportMode::Merge;
    options.skipInvalid = args.Has(kSkipInvalidOption);
    // --start alone switches renumbering on.
    options.renumber = args.Has(kRenumberOption) || args.Has(kStartOption);
    if (args.Has(kStartOption)) {
        const std::string start = args.Get(kStartOption);
        // At most three digits keeps std::stoi from throwing. Anything else becomes 0 and fails
        // the range check: "007" gives 7, while "1000" and "-5" are both refused.
        const bool digits =
            !start.empty() && start.size() <= 3 && start.find_first_not_of("0123456789") == std::string::npos;
        options.start = digits ? std::stoi(start) : 0;
        if (options.start < 1 || options.start > 200)
            return Usage(ctx, "--start takes a location 1..200", "import-csv");
    }
    const bool check = args.Has(kCheckOption);
    // Rewriting the --into file is what the command does without --output.
    const bool inPlace = SameFile(output, into);
    // The --into file joins the inputs only when the output is a different file; rewriting in
    // place counts as forced, so it needs no --force.
    std::vector<NamedPath> inputs{{"", csvFile}};
    if (!inPlace) inputs.push_back({kIntoOption.name, into});
    // --check writes nothing, so the output is not checked at all.
    if (!check) {
        if (const int code =
                CheckOutputs(ctx, {{kOutputOption.name, output}}, inputs, inPlace || args.Has(kForceOption));
            code != kExitOk)
            return code;
    }

    std::string error;
    const auto bytes = ReadDataFile(into, error);
    if (!bytes) return Fail(ctx, kExitFile, error);
    const auto csv = ReadInput(csvFile, kTextInputLimit, error);
    if (!csv) return Fail(ctx, kExitFile, error);
    const char* what = check || !options.skipInvalid ? "refused" : "skipped";
    if (check) options.skipInvalid = true;  // to count what the other rows would do
    const CsvImport im = ImportChannelCsv(*csv, DecodeDataFile(*bytes), options);
    // No records and no refusals means the import itself failed, and im.error holds why.
    if (!im.records && im.refused.empty())
        return Fail(ctx, kExitFile, Shown(csvFile) + " " + im.error + "; nothing was written");
    // Every problem at once, so that one run shows what to mend.
    for (const CsvProblem& w : im.warnings)
        ctx.err << "zephil: " << Shown(csvFile) << " " << w.Text() << "\n";
    // Up to ten refusals are listed one by one, and more are grouped unless --verbose is given.
    // For example, eleven refusals without --verbose are grouped by reason.
    if (static_cast<int>(im.refused.size()) <= kRefusalsListed || args.Has(kVerboseOption)) {
        for (const CsvProblem& p : im.refused)
            ctx.err << "zephil: " << Shown(csvFile) << " " << p.Text() << " (" << what << ")\n";
    } else {
        for (const std::string& line : RefusalLines(im.refused, 0, what))
            ctx.err << "zephil: " << Shown(csvFile) << " " << line << "\n";
        ctx.err << "zephil: --verbose lists every refused row with its reason\n";
    }
    // The last line: rows refused only for their Location find a place when renumbered.
    const auto renumberHint = [&] {
        if (im.renumberPlacesAll)
            ctx.err << "zephil: every refused row is refused for its Location; --renumber places them "
                       "at free locations\n";
    };
    if (check) {
        ctx.err << "zephil: would import " << im.channels << " rows: add " << im.added << ", replace "
                << im.replaced << ", remove " << im.removed << " channels; " << im.refused.size()
                << " rows refused; nothing was written\n";
        renumberHint();
        // --check exits with kExitFile when any row would be refused, although nothing is written
        // either way.
        return im.refused.empty() ? kExitOk : kExitFile;
    }
    // Rows were refused and no records resulted, so nothing is written.
    if (!im.records) {
        const int code = Fail(ctx, kExitFile,
                              Shown(csvFile) + ": " + std::to_string(im.refused.size()) +
                                  " rows refused (--skip-invalid imports the others); nothing was written");
        renumberHint();
        return code;
    }
    // The imported records are encoded back into data-file form and written in one output.
    if (!WriteOutputs(ctx, {{output, AsText(EncodeDataFile(*im.records))}})) return kExitFile;
    // TStep notes and the summary are both suppressed by --quiet.
    if (!args.Has(kQuietOption) && im.setsSteps)
        ctx.err << "zephil: note: the tuning steps (TStep) are kept in the data file only; a write does "
                   "not send them to the radio\n";
    if (!args.Has(kQuietOption))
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
        "FILE.dat without --output. Every refused row is listed with its line and reason (more than ten\n"
        "are grouped by reason, with the first lines of each; --verbose lists them all); one refuses\n"
        "the whole file and nothing is written, unless --skip-invalid imports the others.\n",
        {kIntoOption, kOutputOption, kReplaceOption, kMergeOption, kSkipInvalidOption, kCheckOption,
         kRenumberOption, kStartOption, kVerboseOption, kForceOption, kQuietOption},
        {&kIntoOption},
        1,
        1,
        "zephil import-csv channels.csv --into radio.dat --output new.dat",
        Run};
    return command;
}

}  // namespace zephil::cli
