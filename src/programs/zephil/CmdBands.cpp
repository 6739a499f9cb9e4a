// SPDX-License-Identifier: GPL-3.0-or-later
// zephil bands: the band sets a radio or a data file can have, with their
// limits, named as `new --band` and `info` name them.
#include "image/Identity.h"
#include "programs/zephil/Command.h"

namespace zephil::cli {

namespace {

int Run(const Args&, CliContext& ctx) {
    std::string text;
    for (int i = 0; i < kBandSetCount; ++i) text += BandSetName(i) + "\n";
    return Print(ctx, text) ? kExitOk : kExitFile;
}

}  // namespace

const CommandDef& BandsCommand() {
    static const CommandDef command{
        "bands",
        "list the band sets with their frequency limits",
        "",
        "Lists the three band sets, one a line: the number that 'new --band' takes, the band\n"
        "dialog's label and the receive limits of each band (the transmit limits when they differ).\n",
        {},
        {},
        0,
        0,
        "zephil bands",
        Run};
    return command;
}

}  // namespace zephil::cli
