// SPDX-License-Identifier: GPL-3.0-or-later
// zephil check: whether a write would take every value of a data file.
#include "datafile/DataFile.h"
#include "programs/zephil/Command.h"
#include "radio/WriteCheck.h"

namespace zephil::cli {

std::vector<WriteProblem> WriteProblemsOf(std::span<const Byte> dataFile) {
    RadioData data;
    if (!ApplySnapshot(dataFile, data)) return {};
    return FindWriteProblems(data);
}

std::string ProblemLine(const WriteProblem& p) {
    return Escaped(p.Where()) + ": a write refuses this value (" + p.encoder + ")";
}

namespace {

// Exit codes: 0 a write takes the file, 1 it would refuse a value, 3 the file
// cannot be read.
constexpr int kExitRefused = 1;

int Run(const Args& args, CliContext& ctx) {
    int code = kExitOk;
    const auto band = BandOf(args, ctx, "check", code);
    if (code != kExitOk) return code;
    std::string error;
    bool image = false;
    const auto bytes = ReadDataOrImage(args.files[0], ctx.appFolder, band, image, error);
    if (!bytes) return Fail(ctx, kExitFile, error);
    const std::vector<WriteProblem> problems = WriteProblemsOf(*bytes);
    std::string text;
    for (const WriteProblem& p : problems) text += ProblemLine(p) + "\n";
    if (!Print(ctx, text)) return kExitFile;
    if (problems.empty()) return kExitOk;
    return Fail(ctx, kExitRefused,
                Shown(args.files[0]) + ": " + std::to_string(problems.size()) +
                    (problems.size() == 1 ? " value" : " values") + " a write would refuse");
}

}  // namespace

const CommandDef& CheckCommand() {
    static const CommandDef command{
        "check",
        "tell whether a write would take every value of a data file",
        "FILE.dat",
        "Tries every value of the data file (or of a memory image, with --band) as a write to the\n"
        "radio would encode it, without a radio, and prints each value it would refuse with its\n"
        "channel and field, one per line. Exits with 0 when a write takes the file, 1 when it would\n"
        "refuse a value, 3 when the file cannot be read. FILE.dat may be - (standard input).\n",
        {kBandOption},
        {},
        1,
        1,
        "zephil check radio.dat",
        Run};
    return command;
}

}  // namespace zephil::cli
