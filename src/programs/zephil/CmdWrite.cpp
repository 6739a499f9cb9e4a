// zephil write: a data file or a saved memory image into the radio, and on
// request the written blocks read back and compared.
#include <cstdio>

#include "image/Identity.h"
#include "link/AddressPlan.h"
#include "programs/zephil/RadioSession.h"

namespace zephil::cli {

namespace {

// The options of this command, named once for its table and its run.
const OptionDef kImageOption{"--image", 0, "FILE.bin", "write this saved 12960-byte memory image instead of a data file"};
const OptionDef kVerifyOption{"--verify", 0, nullptr, "read the written blocks back and compare them"};

// The first address, among the blocks the write sent, at which the radio's
// image differs from what was sent; -1 when none does. The channel maps come
// first, as the read fetches them first: a slot the radio's map leaves out is
// not read back, and its difference only follows from the map's.
int FirstDifference(const CommImage& sent, const CommImage& read, const std::set<int>& channels) {
    for (const bool maps : {true, false}) {
        AddressPlan plan;
        BuildWritePlan(plan, channels);
        const ImageRange range = plan.model->ChannelMaps;
        plan.EndAddress = plan.model->TransferEndAddress;
        plan.CurAddress = -WriteBlockSize;
        while (AdvanceWriteBlock(plan))
            for (int i = 0; i < WriteBlockSize; ++i) {
                const int address = plan.CurAddress + i;
                const auto at = static_cast<std::size_t>(address);
                if ((address >= range.start && address <= range.end) != maps) continue;
                if (at < kCommDataSize && sent.CommData[at] != read.CommData[at]) return address;
            }
    }
    return -1;
}

// Reads the radio back with the read command's own exchange and compares.
int Verify(RadioSession& s, CliContext& ctx, const Args& args) {
    const CommImage sent = s.Image();
    const std::set<int> channels = s.Host().ChannelNumbers();
    // The read's own success message would only confuse: the verdict follows.
    s.Prompter().HideSuccess();
    if (s.Run(LinkOperation::Read) != LinkResult::Succeeded)
        return Fail(ctx, kExitRadio, "the write could not be verified: the radio was not read back");
    const int at = FirstDifference(sent, s.Image(), channels);
    if (at >= 0) {
        char address[16];
        std::snprintf(address, sizeof address, "0x%04X", static_cast<unsigned>(at));
        return Fail(
            ctx, kExitRadio,
            std::string("verify failed: the radio holds other data than was written, first at address ") +
                address);
    }
    if (!args.Has(kQuietOption)) s.Err().Line("verified: the radio holds every block as written");
    return kExitOk;
}

int Run(const Args& args, CliContext& ctx) {
    const bool image = args.Has(kImageOption);
    if (image == !args.files.empty())
        return Usage(
            ctx, image ? "give the data file or --image, not both" : "give a data file or --image FILE.bin",
            "write");
    int code = kExitOk;
    const auto band = BandOf(args, ctx, "write", code);
    if (code != kExitOk) return code;
    if (image && !band)
        return Usage(ctx, "a memory image holds no band set: give the one it was read with, --band 0, 1 or 2",
                     "write");
    if (!image && band)
        return Usage(ctx, "--band is for a memory image; a data file holds its band set", "write");

    const std::string file = image ? args.Get(kImageOption) : args.files[0];
    std::string error;
    std::optional<Bytes> bytes;
    std::optional<CommImage> raw;
    if (image)
        raw = ReadImageFile(file, error);
    else
        bytes = ReadDataFile(file, error);
    if (!bytes && !raw) return Fail(ctx, kExitFile, error);

    RadioSession s(ctx, args, Shown(file));
    if (bytes && !s.Ws().LoadDataFileBytes(*bytes))
        return Fail(ctx, kExitFile, Shown(file) + " cannot be opened");
    if (raw) {
        // The identity rules compare the radio's band set with the data's.
        SelectBandSet(s.Ws().data.identity, *band);
        s.Ws().TakeSnapshot();
        s.Host().SendImageAsIs(*raw);
    }
    if (!s.Prepare(ctx, args, code)) return code;
    const LinkResult result = s.Run(LinkOperation::Write);
    if (s.Host().EncodeFailed())
        return Fail(ctx, kExitFile, "the data of " + Shown(file) + " cannot be encoded for the radio");
    if (result != LinkResult::Succeeded) return kExitRadio;
    return args.Has(kVerifyOption) ? Verify(s, ctx, args) : kExitOk;
}

}  // namespace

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
        "is reported and the exit code is 1.\n",
        {kPortOption,
         kImageOption,
         kBandOption,
         kVerifyOption,
         kPasswordOption,
         kTraceOption,
         kQuietOption},
        {&kPortOption},
        0,
        1,
        "zephil write --port COM3 --image radio.bin --band 0 --verify",
        Run};
    return command;
}

}  // namespace zephil::cli
