// SPDX-License-Identifier: GPL-3.0-or-later
// zephil read: the radio into a data file (and its raw memory image).
#include "programs/zephil/RadioSession.h"

namespace zephil::cli {

namespace {

// The options of this command, named once for its table and its run.
const OptionDef kOutputOption{"--output", 'o', "FILE.dat", "the data file to write"};
// Optional; only when given is its path added to the outputs checked and written.
const OptionDef kImageOption{"--image", 0, "FILE.bin",
                             "also save the raw 12960-byte memory image (write --image restores it)"};

// Checks every output, reads the radio through RadioSession, then writes the data file and, on
// request, the raw image together; a summary line follows unless --quiet.
int Run(const Args& args, CliContext& ctx) {
    const std::string output = args.Get(kOutputOption);
    const std::string image = args.Get(kImageOption);
    // The data file is always an output; --output is in the required list of the command table.
    std::vector<NamedPath> outputs{{kOutputOption.name, output}};
    if (args.Has(kImageOption)) outputs.push_back({kImageOption.name, image});
    // Every output must be possible before the radio is touched.
    if (const int code = CheckOutputs(ctx, outputs, {}, args.Has(kForceOption)); code != kExitOk) return code;

    // The output path is passed as the name the session uses.
    RadioSession s(ctx, args, output);
    int code = kExitOk;
    // Prepare sets code when it fails and the command returns it unchanged.
    if (!s.Prepare(ctx, args, code)) return code;
    // Any result other than Succeeded ends here, before any output is written.
    if (s.Run(LinkOperation::Read) != LinkResult::Succeeded) return kExitRadio;

    // The snapshot is taken before FileBuffer is read for the data file.
    s.Ws().TakeSnapshot();
    std::vector<OutputFile> files{{output, AsText(s.Ws().FileBuffer())}};
    if (args.Has(kImageOption)) files.push_back({image, AsText(s.Image().CommData)});
    // WriteOutputs places both files or neither, so a failure never leaves a data file without its
    // image or the other way round.
    if (!WriteOutputs(ctx, files)) return kExitFile;
    if (!args.Has(kQuietOption)) {
        int memory = 0;
        const ChannelList& list = s.Ws().data.channels;
        // Only entries whose channel number IsMemoryChannel accepts are counted; its bool adds 0
        // or 1. Example: entries numbered as two memory channels and one other give 2, printed as
        // "2 channels".
        for (int k = 0; k < list.UFreDataCount; ++k) {
            const int n = list.UFreData[static_cast<std::size_t>(k)].ChannelNo;
            memory += IsMemoryChannel(n);
        }
        // The band set name comes from the identity of the data just read.
        s.Err().Line("saved " + Shown(output) + ": " + std::to_string(memory) +
                     (memory == 1 ? " channel, " : " channels, ") +
                     BandSetName(s.Ws().data.identity.BandIndex));
    }
    return kExitOk;
}

}  // namespace

const CommandDef& ReadCommand() {
    static const CommandDef command{
        "read",
        "read the radio into a data file",
        "",
        "Reads the radio like the read command of the application and saves the data file; the data\n"
        "take the radio's band set. Every output is checked before the radio is called; a failed read\n"
        "leaves no file.\n",
        {kPortOption, kOutputOption, kImageOption, kPasswordOption, kForceOption, kTraceOption, kQuietOption},
        {&kPortOption, &kOutputOption},
        0,
        0,
        "zephil read --port COM3 --output radio.dat",
        Run};
    return command;
}

}  // namespace zephil::cli
