// SPDX-License-Identifier: GPL-3.0-or-later
// zephil show: a data file, readable or as JSON.
#include "exchange/DataJson.h"
#include "exchange/DataListing.h"
#include "programs/zephil/Command.h"

namespace zephil::cli {

namespace {

// The options of this command, named once for its table and its run.
const OptionDef kJsonOption{"--json", 0, nullptr, "print the JSON document"};

// Reads a data file or a memory image, decodes its records and prints them either as a readable
// listing under a heading or as a JSON document; nothing is written to disk.
int Run(const Args& args, CliContext& ctx) {
    // minFiles and maxFiles are both 1, so files[0] is always present.
    const std::string& file = args.files[0];
    int code = kExitOk;
    const auto band = BandOf(args, ctx, "show", code);
    // An invalid --band has already been reported inside BandOf; its code is returned as it is.
    if (code != kExitOk) return code;
    std::string error;
    bool image = false;
    // image is set by ReadDataOrImage to tell which kind of input it was; the heading below
    // depends on it.
    const auto bytes = ReadDataOrImage(file, ctx.appFolder, band, image, error);
    if (!bytes) return Fail(ctx, kExitFile, error);
    const DataFileRecords records = DecodeDataFile(*bytes);
    // The JSON form has no heading line, so standard output is the JSON document alone and can go
    // straight to 'zephil load'.
    const std::string text = args.Has(kJsonOption) ? DataFileToJsonText(records)
                                                   : (image ? "Memory image " : "Data file ") + Shown(file) +
                                                         "\n" + ShowDataFile(records);
    // A failed write to standard output, such as a closed pipe, gives kExitFile.
    return Print(ctx, text) ? kExitOk : kExitFile;
}

}  // namespace

const CommandDef& ShowCommand() {
    static const CommandDef command{
        "show",
        "show everything in a data file or a memory image",
        "FILE",
        "Prints the data file readably, or with --json as a JSON document of every record and\n"
        "field ('zephil load' turns it back into the same file). FILE may be - (standard input).\n"
        "FILE may also be a memory image saved by 'zephil read --image' (told by its size): it is\n"
        "shown as the data file a read of it gives; an image holds no band set, so give it with --band.\n",
        {kJsonOption, kBandOption},
        {},
        1,
        1,
        "zephil show radio.dat --json > radio.json",
        Run};
    return command;
}

}  // namespace zephil::cli
