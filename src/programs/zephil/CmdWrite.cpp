// SPDX-License-Identifier: GPL-3.0-or-later
// zephil write: a data file or a saved memory image into the radio, and on
// request the written blocks read back and compared.
#include <cstdio>

#include "image/Identity.h"
#include "link/FleetWrite.h"
#include "programs/zephil/RadioSession.h"
#include "programs/zephil/WriteOptions.h"
#include "radio/ImageCodec.h"

namespace zephil::cli {

// Channels that would transmit outside the licence (given with --licence, or
// chosen in the application) stop the write before any radio is called.
int RefuseOutsideLicence(const Args& args, CliContext& ctx, const RadioData& data, const std::string& file) {
    // With --allow-outside-licence no licence is looked up at all, so an unreadable sheet cannot
    // stop the write.
    if (args.Has(kAllowOutsideLicenceOption)) return kExitOk;
    int code = kExitOk;
    // --licence takes precedence over the licence chosen in the application.
    const std::optional<Licence> licence =
        args.Has(kLicenceOption) ? LicenceOf(args.Get(kLicenceOption), ctx, code) : ChosenLicence(ctx, code);
    // No licence chosen and no error means there is nothing to hold the channels against, so the
    // write goes on; after a lookup error the code that was set is returned.
    if (code != kExitOk || !licence) return code;
    const std::vector<std::string> lines = OutsideLicenceLines(data, *licence);
    if (lines.empty()) return kExitOk;
    // Every offending channel is listed on standard error before the summary line that Fail
    // prints.
    for (const std::string& line : lines) ctx.err << "zephil: " << line << "\n";
    // The summary gives the count in singular or plural: one line gives "1 channel transmits", two
    // give "2 channels transmit".
    return Fail(ctx, kExitFile,
                Shown(file) + ": " + std::to_string(lines.size()) +
                    (lines.size() == 1 ? " channel transmits" : " channels transmit") +
                    " outside the licence " + licence->name +
                    "; no radio was written (--allow-outside-licence writes them)");
}

namespace {

// Reads the radio back with the read command's own exchange and compares.
int Verify(RadioSession& s, CliContext& ctx, const Args& args) {
    // Copied before the read-back, because the read replaces what s.Image() holds with the radio's
    // answer.
    const CommImage sent = s.Image();
    // Only the blocks of these channels are compared, as FirstWriteDifference receives them.
    const std::set<int> channels = s.Host().ChannelNumbers();
    // The read's own success message would only confuse: the verdict follows.
    s.Prompter().HideSuccess();
    // A failed read-back is a radio error even though the write itself succeeded.
    if (s.Run(LinkOperation::Read) != LinkResult::Succeeded)
        return Fail(ctx, kExitRadio, "the write could not be verified: the radio was not read back");
    // A negative result means no difference was found.
    const int at = FirstWriteDifference(sent, s.Image(), channels);
    if (at >= 0) {
        char address[16];
        // At least four upper-case hex digits after 0x; for example, address 300 prints as
        // "0x012C".
        std::snprintf(address, sizeof address, "0x%04X", static_cast<unsigned>(at));
        return Fail(
            ctx, kExitRadio,
            std::string("verify failed: the radio holds other data than was written, first at address ") +
                address);
    }
    if (!args.Has(kQuietOption)) s.Err().Line("verified: the radio holds every block as written");
    return kExitOk;
}

// Sends several ports or any fleet option to RunFleetWrite; otherwise it checks the arguments,
// loads a data file or a raw image, holds it against the licence, then writes through
// RadioSession, optionally verifying by reading back.
int Run(const Args& args, CliContext& ctx) {
    // Any one of these is enough to make it a fleet write, even with a single --port.
    if (args.All(kPortOption).size() > 1 || args.Has(kDtmfIdFromOption) || args.Has(kFiveToneIdFromOption) ||
        args.Has(kFleetLogOption))
        return RunFleetWrite(args, ctx);
    const bool image = args.Has(kImageOption);
    // Exactly one source is accepted. Both an image and a file make the two sides equal (true ==
    // true), and so do neither (false == false); each case gets its own message.
    if (image == !args.files.empty())
        return Usage(
            ctx, image ? "give the data file or --image, not both" : "give a data file or --image FILE.bin",
            "write");
    int code = kExitOk;
    const auto band = BandOf(args, ctx, "write", code);
    if (code != kExitOk) return code;
    // An image carries no band set, so --band is required with it and refused with a data file.
    if (image && !band)
        return Usage(ctx, "a memory image holds no band set: give the one it was read with, --band 0, 1 or 2",
                     "write");
    if (!image && band)
        return Usage(ctx, "--band is for a memory image; a data file holds its band set", "write");

    const std::string file = image ? args.Get(kImageOption) : args.files[0];
    std::string error;
    std::optional<Bytes> bytes;
    std::optional<CommImage> raw;
    // Only one of raw and bytes is ever filled, matching the source chosen above; the one left
    // empty carries the error.
    if (image)
        raw = ReadImageFile(file, error);
    else
        bytes = ReadDataFile(file, error);
    if (!bytes && !raw) return Fail(ctx, kExitFile, error);

    RadioSession s(ctx, args, Shown(file));
    // The data file is loaded into the session's workspace before the licence check, which reads
    // s.Ws().data.
    if (bytes && !s.Ws().LoadDataFileBytes(*bytes))
        return Fail(ctx, kExitFile, Shown(file) + " cannot be opened");
    if (bytes) {
        if (const int refused = RefuseOutsideLicence(args, ctx, s.Ws().data, file); refused != kExitOk)
            return refused;
    }
    if (raw) {
        RadioData decoded;
        // The image is decoded only to check its channels against the licence; the bytes sent stay
        // the raw image.
        SetAllDataByCommData(decoded, *raw);
        if (const int refused = RefuseOutsideLicence(args, ctx, decoded, file); refused != kExitOk)
            return refused;
        // The identity rules compare the radio's band set with the data's.
        SelectBandSet(s.Ws().data.identity, *band);
        // Snapshot taken after the band set is chosen and before the image is handed over to be
        // sent unchanged.
        s.Ws().TakeSnapshot();
        s.Host().SendImageAsIs(*raw);
    }
    // Prepare runs only after every file and licence check has passed, so a refused write never
    // reaches it.
    if (!s.Prepare(ctx, args, code)) return code;
    const LinkResult result = s.Run(LinkOperation::Write);
    // An encoding failure is reported as a problem of the file and takes precedence over the link
    // result.
    if (s.Host().EncodeFailed())
        return Fail(ctx, kExitFile, "the data of " + Shown(file) + " cannot be encoded for the radio");
    // WriteBegun tells a radio that took some blocks (kExitPartlyWritten) from one left unchanged
    // (kExitRadio).
    if (result != LinkResult::Succeeded) return s.WriteBegun() ? kExitPartlyWritten : kExitRadio;
    // Verification runs only after a successful write.
    return args.Has(kVerifyOption) ? Verify(s, ctx, args) : kExitOk;
}

}  // namespace

// Built once, on the first call; the long description is the help text for every mode of the write
// command.
const CommandDef& WriteCommand() {
    static const CommandDef command{
        "write",
        "write a data file or a saved memory image to the radio",
        "[FILE.dat]",
        "Writes the data file to the radio like the write command of the application, without asking;\n"
        "the band set of the radio must be the band set of the file. FILE.dat may be - (standard input).\n"
        "With --image the memory image that 'zephil read --image' saved is written back byte for byte\n"
        "instead; it holds no band set, so --band names it, and the radio must have that band set.\n"
        "With --verify the written blocks are read back and compared: the first address that differs\n"
        "is reported and the exit code is 1.\n"
        "With --port given several times the radios are written at the same time, each with every\n"
        "check of a single write; a result line per port follows on standard output, and the exit\n"
        "code is 0 only when every radio succeeded. --dtmf-id-from N and --5tone-id-from N give the\n"
        "radios, in the order of their --port, the own identities N, N+1, ... (DTMF three digits,\n"
        "5-Tone five), with the codes that carry the identity changed as the DTMF and 5-Tone dialogs\n"
        "change them; the last line names the number to go on from. --log appends a row per radio.\n"
        "Channels that would transmit outside the licence (--licence, or the one chosen under\n"
        "Setting > Licence in the application) are listed and nothing is written (exit code 3),\n"
        "unless --allow-outside-licence is given; see 'zephil check --help' for profiles and sheets.\n"
        "Exit code 4: a radio took some blocks and then failed; it is partly written, write it again\n"
        "(1 means no radio was changed).\n",
        {kFleetPortOption, kDtmfIdFromOption, kFiveToneIdFromOption, kFleetLogOption, kImageOption,
         kBandOption, kVerifyOption, kLicenceOption, kAllowOutsideLicenceOption, kPasswordOption,
         kTraceOption, kQuietOption},
        {&kFleetPortOption},
        0,
        1,
        "zephil write --port COM3 --port COM4 --dtmf-id-from 101 --log fleet.csv fleet.dat",
        Run};
    return command;
}

}  // namespace zephil::cli
