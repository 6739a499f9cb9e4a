// SPDX-License-Identifier: GPL-3.0-or-later
// zephil check: whether a write would take every value of a data file.
#include "datafile/DataFile.h"
#include "exchange/ChannelPlacement.h"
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

// Channels whose receive or transmit frequency lies outside the band set:
// the write takes them, but the radio would not transmit there.
std::vector<std::string> BandProblemLines(std::span<const Byte> dataFile) {
    RadioData data;
    std::vector<std::string> lines;
    if (!ApplySnapshot(dataFile, data)) return lines;
    const ChannelList& list = data.channels;
    for (int k = 0; k < list.UFreDataCount && k < kChannelListSize; ++k) {
        const FreData& c = list.UFreData[static_cast<std::size_t>(k)];
        if (c.Present != 1 && IsMemoryChannel(c.ChannelNo)) continue;
        const auto problem = ChannelBandProblem(c, data.identity.BandLimits);
        if (!problem) continue;
        const char* field = problem->kind == CandidateRefusal::TransmitOutOfBand ? "TxFreq" : "RxFreq";
        lines.push_back("channel " + ChannelLabel(c.ChannelNo) + " (UFreData[" + std::to_string(k) + "]) " +
                        field + ": " + Escaped(problem->reason) + ", outside the band set");
    }
    return lines;
}

// Exit codes: 0 a write takes the file, 1 it would refuse a value or a channel
// lies outside the band set, 3 the file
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
    const std::vector<std::string> outside = BandProblemLines(*bytes);
    std::string text;
    for (const WriteProblem& p : problems) text += ProblemLine(p) + "\n";
    for (const std::string& line : outside) text += line + "\n";
    if (!Print(ctx, text)) return kExitFile;
    if (problems.empty() && outside.empty()) return kExitOk;
    std::string summary;
    if (!problems.empty())
        summary = std::to_string(problems.size()) + (problems.size() == 1 ? " value" : " values") +
                  " a write would refuse";
    if (!outside.empty())
        summary += (summary.empty() ? "" : ", ") + std::to_string(outside.size()) +
                   (outside.size() == 1 ? " channel" : " channels") + " outside the band set";
    return Fail(ctx, kExitRefused, Shown(args.files[0]) + ": " + summary);
}

}  // namespace

const CommandDef& CheckCommand() {
    static const CommandDef command{
        "check",
        "tell whether a write would take every value of a data file",
        "FILE.dat",
        "Tries every value of the data file (or of a memory image, with --band) as a write to the\n"
        "radio would encode it, without a radio, and prints each value it would refuse with its\n"
        "channel and field, one per line, then each channel whose receive or transmit frequency lies\n"
        "outside the band set (its line ends \"outside the band set\"; a write takes it, the radio does\n"
        "not transmit there). Exits with 0 when neither is found, 1 when one is, 3 when the file cannot\n"
        "be read. FILE.dat may be - (standard input).\n",
        {kBandOption},
        {},
        1,
        1,
        "zephil check radio.dat",
        Run};
    return command;
}

}  // namespace zephil::cli
