// SPDX-License-Identifier: GPL-3.0-or-later
// zephil info: the radio's embedded identity and dealer information.
#include "dealer/EmbeddedInfo.h"
#include "exchange/Json.h"
#include "programs/zephil/RadioSession.h"

namespace zephil::cli {

namespace {

// The options of this command, named once for its table and its run.
const OptionDef kJsonOption{"--json", 0, nullptr, "print a JSON object"};

// The identity reply supplies the first three keys and the embedded info supplies the rest. The
// keys are the member names, and three values are numbers while the rest are strings.
JsonValue EmbeddedJson(const EmbeddedInfo& i, const RadioIdentityReply& radio) {
    JsonValue v = JsonValue::Object();
    // The lambda adds a string member to v; it is a shorthand for the many string fields.
    const auto s = [&](const char* key, const std::string& value) { v.set(key, JsonValue::String(value)); };
    s("ModelName", radio.ModelName);
    s("ModelVersion", radio.ModelVersion);
    v.set("RadioBandIndex", JsonValue::Integer(radio.RadioBandIndex));
    s("RadioType", i.RadioType);
    v.set("BandByte", JsonValue::Integer(i.BandByte));
    v.set("BandIndex", JsonValue::Integer(i.BandIndex));
    s("BandLabel", i.BandLabel);
    s("BandDescription", i.BandDescription);
    s("AreaCode", i.AreaCode);
    s("UserCode", i.UserCode);
    s("SerialNumber", i.SerialNumber);
    s("ProductedDate", i.ProductedDate);
    s("ManufactureCode", i.ManufactureCode);
    s("MaintainedDate", i.MaintainedDate);
    s("MaintainedDescription", i.MaintainedDescription);
    s("RfFw", i.RfFw);
    s("LcdFw", i.LcdFw);
    s("DealerCode", i.DealerCode);
    s("StockDate", i.StockDate);
    s("SellDate", i.SellDate);
    s("Seller", i.Seller);
    return v;
}

// Line breaks of a multi-line text become blanks; any other control
// character shows escaped (in the one-line texts line breaks show escaped).
std::string OneLine(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A carriage return directly before a line feed is dropped, so CR LF counts as one break.
        // A lone carriage return is kept for Escaped to show.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        // Each line feed becomes a blank, so "a\r\nb" gives "a b".
        out += text[i] == '\n' ? ' ' : text[i];
    }
    return Escaped(out);
}

// The session needs no files. After the embedded read, the data is decoded and printed either as
// JSON or as a padded table.
int Run(const Args& args, CliContext& ctx) {
    RadioSession s(ctx, args, {});
    int code = kExitOk;
    if (!s.Prepare(ctx, args, code)) return code;
    if (s.Run(LinkOperation::EmbeddedRead) != LinkResult::Succeeded) return kExitRadio;
    // The embedded bytes come from the session's image, filled by the read above.
    const EmbeddedInfo info = DecodeEmbeddedInfo(s.Image().EmbeddedData);
    // The model and band-set rows come from the radio's identity reply, held by the session host,
    // not from the embedded bytes.
    const RadioIdentityReply& radio = s.Host().Radio();
    if (args.Has(kJsonOption)) return Print(ctx, WriteJson(EmbeddedJson(info, radio))) ? kExitOk : kExitFile;

    std::string frequency = BandSetName(info.BandIndex);
    // The band byte is shown only when it differs from the index. For example, index 2 with byte 5
    // gives the name of set 2 followed by ", band byte 5".
    if (info.BandByte != info.BandIndex) frequency += ", band byte " + std::to_string(info.BandByte);
    const std::vector<std::pair<const char*, std::string>> rows = {
        {"Model", Escaped(radio.ModelName + " " + radio.ModelVersion)},
        {"Band set", BandSetName(radio.RadioBandIndex)},
        {"Radio Type", Escaped(info.RadioType)},
        {"Frequency", frequency},
        {"Area Code", Escaped(info.AreaCode)},
        {"User Code", Escaped(info.UserCode)},
        {"Serial Number", Escaped(info.SerialNumber)},
        {"Producted Date", Escaped(info.ProductedDate)},
        {"Manufacture Code", Escaped(info.ManufactureCode)},
        {"Maintained Date", Escaped(info.MaintainedDate)},
        {"Maintained", OneLine(info.MaintainedDescription)},
        {"RF FW", Escaped(info.RfFw)},
        {"LCD FW", Escaped(info.LcdFw)},
        {"Dealer Code", Escaped(info.DealerCode)},
        {"Stock Date", Escaped(info.StockDate)},
        {"Sell Date", Escaped(info.SellDate)},
        {"Seller", Escaped(info.Seller)},
    };
    std::string text;
    for (const auto& [label, value] : rows) {
        std::string l = label;
        // Padding to 18 columns leaves at least two blanks after the longest label, "Manufacture
        // Code" with 16 characters. A row with an empty value keeps its bare label with no
        // trailing blanks.
        if (!value.empty()) l.resize(18, ' ');
        text += l + value + "\n";
    }
    // The table goes to output as one text; a print failure gives kExitFile.
    return Print(ctx, text) ? kExitOk : kExitFile;
}

}  // namespace

// The definition is a function-local static, built once and returned by reference.
const CommandDef& InfoCommand() {
    static const CommandDef command{
        "info",
        "read the radio's identity and dealer information",
        "",
        "Reads and prints the embedded identity and dealer information of the radio.\n",
        {kPortOption, kJsonOption, kTraceOption, kQuietOption},
        {&kPortOption},
        0,
        0,
        "zephil info --port /dev/ttyUSB0 --json",
        Run};
    return command;
}

}  // namespace zephil::cli
