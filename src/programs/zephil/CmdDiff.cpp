// SPDX-License-Identifier: GPL-3.0-or-later
// zephil diff: the fields in which two data files differ.
#include "exchange/DataDiff.h"
#include "link/FleetWrite.h"
#include "programs/zephil/Command.h"
#include "programs/zephil/RadioSession.h"

namespace zephil::cli {

namespace {

// The options of this command, named once for its table and its run.
const OptionDef kAllOption{"--all", 'a', nullptr,
                           "also compare the unused channel records behind the channel list"};

// Exit codes as diff(1): 0 the same, 1 different, more for trouble.
constexpr int kExitDifferent = 1;

int Run(const Args& args, CliContext& ctx) {
    int code = kExitOk;
    // BandOf reports a bad --band through code rather than through its result, so code is checked
    // before band is used.
    const auto band = BandOf(args, ctx, "diff", code);
    if (code != kExitOk) return code;
    const bool radio = args.Has(kPortOption);
    // The file count must match the mode: exactly one file with --port, otherwise two. For
    // example, --port with two files gives radio true but a size that is not 1, so the usage
    // message asks for one file.
    if (radio != (args.files.size() == 1))
        return Usage(ctx,
                     radio ? "with --port give one file, compared with the radio" : "'diff' needs 2 files",
                     "diff");
    std::string error;
    bool image = false;
    // The first file may be a data file or a memory image; a read failure leaves the reason in
    // error, which becomes the message.
    auto a = ReadDataOrImage(args.files[0], ctx.appFolder, band, image, error);
    if (!a) return Fail(ctx, kExitFile, error);
    std::optional<Bytes> b;
    if (radio) {
        // The file as the radio would hold it: what never reaches a radio is no difference.
        Workspace file(ctx.appFolder);
        ErrorStream err(ctx.err, ctx.errIsTerminal);
        ConsolePrompter prompter(err, false);
        CliTexts texts(ctx.appFolder);
        // a is replaced by its read-back form, so the comparison below uses the file as re-encoded
        // for the radio and not the bytes on disk. A load failure and an encode failure give the
        // same message.
        if (!file.LoadDataFileBytes(*a) ||
            !(a = DataAsReadBack(file.data, ctx.appFolder, UserIo{prompter, texts})))
            return Fail(ctx, kExitFile,
                        "the data of " + Shown(args.files[0]) + " cannot be encoded for the radio");
        // The radio is read as 'read' reads it, into memory only.
        RadioSession s(ctx, args, args.files[0]);
        // Prepare leaves the exit code in code when it fails, and that code is returned as is.
        if (!s.Prepare(ctx, args, code)) return code;
        s.Prompter().HideSuccess();
        if (s.Run(LinkOperation::Read) != LinkResult::Succeeded) return kExitRadio;
        // The snapshot is taken before the file buffer is copied into b, in the order the
        // workspace is given here.
        s.Ws().TakeSnapshot();
        b = s.Ws().FileBuffer();
    } else {
        b = ReadDataOrImage(args.files[1], ctx.appFolder, band, image, error);
        if (!b) return Fail(ctx, kExitFile, error);
    }
    // Both sides go through the same decoding; --all alone decides whether unused records take
    // part.
    const std::vector<std::string> lines =
        DiffDataFiles(DecodeDataFile(*a), DecodeDataFile(*b), {.unusedRecords = args.Has(kAllOption)});
    std::string text;
    // Each difference becomes one newline-ended line; with no differences the text is empty and
    // nothing visible is printed.
    for (const std::string& line : lines) text += line + "\n";
    if (!Print(ctx, text)) return kExitFile;
    // A print failure takes precedence over the comparison result. Otherwise no lines means exit
    // 0, and any line means kExitDifferent.
    return lines.empty() ? kExitOk : kExitDifferent;
}

}  // namespace

// The definition is a function-local static, built on the first call and returned by reference
// after that.
const CommandDef& DiffCommand() {
    static const CommandDef command{
        "diff",
        "list the fields in which two data files, or a data file and the radio, differ",
        "A B | FILE --port PORT",
        "Prints one line per field that differs, record by record; channels are matched by number.\n"
        "Texts that differ only in their padding are the same. Exits with 0 when the files hold the\n"
        "same data, 1 when they differ (as diff does), 3 when one cannot be read. A and B are data\n"
        "files or memory images saved by 'zephil read --image' (told by their size); an image is\n"
        "compared as the data file a read of it gives, with the band set given by --band.\n"
        "With --port the one file is compared with the radio, read as 'read' reads it (into memory\n"
        "only), and taken as the radio would hold it: fields that never reach a radio do not count.\n"
        "A radio that cannot be read exits with 1 and its message.\n",
        {kAllOption, kBandOption, kPortOption, kPasswordOption, kTraceOption, kQuietOption},
        {},
        1,
        2,
        "zephil diff old.dat new.dat",
        Run};
    return command;
}

}  // namespace zephil::cli
