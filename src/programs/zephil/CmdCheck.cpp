// SPDX-License-Identifier: GPL-3.0-or-later
// zephil check: whether a write would take every value of a data file.
#include "datafile/DataFile.h"
#include "exchange/ChannelPlacement.h"
#include "programs/zephil/Command.h"
#include "radio/WriteCheck.h"

namespace zephil::cli {

// Applies the file to a fresh RadioData and asks FindWriteProblems about it; a file that does not
// apply as a snapshot yields an empty list, so it counts here as having no problems.
std::vector<WriteProblem> WriteProblemsOf(std::span<const Byte> dataFile) {
    RadioData data;
    if (!ApplySnapshot(dataFile, data)) return {};
    return FindWriteProblems(data);
}

// One output line per refused value: the escaped place the problem names, then the encoder that
// refused it in parentheses.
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
    // Bounded by both the stated count and the list's size, so a count larger than the list never
    // indexes past its end.
    for (int k = 0; k < list.UFreDataCount && k < kChannelListSize; ++k) {
        const FreData& c = list.UFreData[static_cast<std::size_t>(k)];
        // An entry that is not present is skipped only when its number is a memory channel; other
        // channel numbers are checked whether present or not.
        if (c.Present != 1 && IsMemoryChannel(c.ChannelNo)) continue;
        const auto problem = ChannelBandProblem(c, data.identity.BandLimits);
        if (!problem) continue;
        // A transmit refusal is reported on TxFreq; every other kind of refusal is reported on
        // RxFreq.
        const char* field = problem->kind == CandidateRefusal::TransmitOutOfBand ? "TxFreq" : "RxFreq";
        lines.push_back("channel " + ChannelLabel(c.ChannelNo) + " (UFreData[" + std::to_string(k) + "]) " +
                        field + ": " + Escaped(problem->reason) + ", outside the band set");
    }
    return lines;
}

// Exit codes: 0 a write takes the file, 1 it would refuse a value, a channel
// lies outside the band set or (with --licence) transmits outside the
// licence, 3 the file or the licence sheet cannot be read.
constexpr int kExitRefused = 1;

int Run(const Args& args, CliContext& ctx) {
    int code = kExitOk;
    // BandOf sets code when --band is given but cannot be used, and the command ends with that
    // code before any file is read.
    const auto band = BandOf(args, ctx, "check", code);
    if (code != kExitOk) return code;
    std::string error;
    bool image = false;
    // Reads a data file, or a memory image with the chosen band; a read failure exits with 3 and
    // the reader's message.
    const auto bytes = ReadDataOrImage(args.files[0], ctx.appFolder, band, image, error);
    if (!bytes) return Fail(ctx, kExitFile, error);
    std::optional<Licence> licence;
    // The licence is parsed only when --licence is given; a profile or sheet that LicenceOf cannot
    // use ends the run with the code it set.
    if (args.Has(kLicenceOption) && !(licence = LicenceOf(args.Get(kLicenceOption), ctx, code))) return code;
    const std::vector<WriteProblem> problems = WriteProblemsOf(*bytes);
    const std::vector<std::string> outside = BandProblemLines(*bytes);
    std::vector<std::string> unlicensed;
    if (licence) {
        RadioData data;
        // The licence check applies the snapshot into its own RadioData; if that fails, no licence
        // lines are added.
        if (ApplySnapshot(*bytes, data)) unlicensed = OutsideLicenceLines(data, *licence);
    }
    std::string text;
    for (const WriteProblem& p : problems) text += ProblemLine(p) + "\n";
    for (const std::string& line : outside) text += line + "\n";
    for (const std::string& line : unlicensed) text += line + "\n";
    // Every line is printed before the summary, so the details stay on standard output even when
    // the command exits with 1.
    if (!Print(ctx, text)) return kExitFile;
    // Exit 0 needs all three lists empty; any single entry in any of them means exit 1.
    if (problems.empty() && outside.empty() && unlicensed.empty()) return kExitOk;
    std::string summary;
    // Each non-empty list adds one part, joined by ", ". For example, 2 refused values and 1
    // out-of-band channel give "2 values a write would refuse, 1 channel outside the band set".
    if (!problems.empty())
        summary = std::to_string(problems.size()) + (problems.size() == 1 ? " value" : " values") +
                  " a write would refuse";
    if (!outside.empty())
        summary += (summary.empty() ? "" : ", ") + std::to_string(outside.size()) +
                   (outside.size() == 1 ? " channel" : " channels") + " outside the band set";
    if (!unlicensed.empty())
        summary += (summary.empty() ? "" : ", ") + std::to_string(unlicensed.size()) +
                   (unlicensed.size() == 1 ? " channel transmits" : " channels transmit") +
                   " outside the licence";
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
        "be read. FILE.dat may be - (standard input).\n"
        "With --licence every channel that would transmit outside the licence is listed too, with\n"
        "its transmit frequency and why: outside the bands, wider or stronger than the licence\n"
        "allows, or a channel of a plan that allows no programmable radio to transmit (PMR446,\n"
        "weather ...). A channel with transmit forbidden never counts. Exit code 1 then also means\n"
        "such a channel. PROFILE is IARU-R1, IARU-R2, IARU-R3, US or CN (the 2 m and 70 cm amateur\n"
        "bands); SHEET.csv is a licence sheet, a line a licensed frequency:\n"
        "  Frequency,Tolerance,Bandwidth,Power\n"
        "  450.1000,2.5,12.5,2W        a frequency (MHz) with its tolerance (kHz)\n"
        "  451.000-451.100,,25,High    a range (MHz) the whole emission must lie in\n",
        {kBandOption, kLicenceOption},
        {},
        1,
        1,
        "zephil check radio.dat --licence IARU-R1",
        Run};
    return command;
}

}  // namespace zephil::cli
