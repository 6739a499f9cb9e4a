// zephil diff: the fields in which two data files differ.
#include "exchange/DataDiff.h"
#include "programs/zephil/Command.h"

namespace zephil::cli {

namespace {

// The options of this command, named once for its table and its run.
const OptionDef kAllOption{"--all", 'a', nullptr, "also compare the unused channel records behind the channel list"};

// Exit codes as diff(1): 0 the same, 1 different, more for trouble.
constexpr int kExitDifferent = 1;

int Run(const Args& args, CliContext& ctx) {
    int code = kExitOk;
    const auto band = BandOf(args, ctx, "diff", code);
    if (code != kExitOk) return code;
    std::string error;
    bool image = false;
    const auto a = ReadDataOrImage(args.files[0], ctx.appFolder, band, image, error);
    if (!a) return Fail(ctx, kExitFile, error);
    const auto b = ReadDataOrImage(args.files[1], ctx.appFolder, band, image, error);
    if (!b) return Fail(ctx, kExitFile, error);
    const std::vector<std::string> lines =
        DiffDataFiles(DecodeDataFile(*a), DecodeDataFile(*b), {.unusedRecords = args.Has(kAllOption)});
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    if (!Print(ctx, text)) return kExitFile;
    return lines.empty() ? kExitOk : kExitDifferent;
}

}  // namespace

const CommandDef& DiffCommand() {
    static const CommandDef command{
        "diff",
        "list the fields in which two data files or memory images differ",
        "A B",
        "Prints one line per field that differs, record by record; channels are matched by number.\n"
        "Texts that differ only in their padding are the same. Exits with 0 when the files hold the\n"
        "same data, 1 when they differ (as diff does), 3 when one cannot be read. A and B are data\n"
        "files or memory images saved by 'zephil read --image' (told by their size); an image is\n"
        "compared as the data file a read of it gives, with the band set given by --band.\n",
        {kAllOption,
         kBandOption},
        {},
        2,
        2,
        "zephil diff old.dat new.dat",
        Run};
    return command;
}

}  // namespace zephil::cli
