// SPDX-License-Identifier: GPL-3.0-or-later
// zephil plans: the built-in channel plans, one in detail, and one placed into
// a data file; and the licence the check and the write hold channels against.
#include "datafile/DataFile.h"
#include "exchange/ChannelValues.h"
#include "plans/ChannelPlans.h"
#include "plans/Licence.h"
#include "programs/zephil/Command.h"
#include "text/Startup.h"

namespace zephil::cli {

// A channel's own receiveOnly flag wins over the plan's rule, so it shows "receive only" even
// inside an amateur plan; otherwise the plan's rule decides.
std::string PlanRuleText(const ChannelPlan& plan, const PlanChannel& channel) {
    if (channel.receiveOnly || plan.rule == TransmitRule::ReceiveOnly) return "receive only";
    if (plan.rule == TransmitRule::ListenOnly) return "listen only";
    return "transmit (licensed amateurs)";
}

// PlanNote::None gives an empty text, which RunShow leaves out of the row.
std::string PlanNoteText(PlanNote note) {
    switch (note) {
        case PlanNote::Calling:
            return "calling";
        case PlanNote::Repeater:
            return "repeater";
        case PlanNote::Emergency:
            return "emergency";
        case PlanNote::Distress:
            return "distress and calling";
        case PlanNote::Data:
            return "data only";
        case PlanNote::Reserved:
            return "reserved";
        case PlanNote::None:
            break;
    }
    return {};
}

// Declared outside the anonymous namespace, so other translation units can name it.
const OptionDef kLicenceOption{"--licence", 0, "PROFILE|SHEET.csv",
                               "a licence profile (IARU-R1, IARU-R2, IARU-R3, US, CN) or licence sheet"};

// One escaped line per problem CheckLicence reports; empty when every channel fits the licence.
std::vector<std::string> OutsideLicenceLines(const RadioData& data, const Licence& licence) {
    std::vector<std::string> lines;
    for (const LicenceProblem& p : CheckLicence(data, licence))
        lines.push_back(Escaped(LicenceProblemText(p, licence)));
    return lines;
}

// On a load failure code is set through Fail and the empty optional is returned; on success code
// is left as the caller set it.
std::optional<Licence> LicenceOf(const std::string& choice, CliContext& ctx, int& code) {
    std::string error;
    auto licence = LoadLicence(choice, error);
    if (!licence) code = Fail(ctx, kExitFile, error);
    return licence;
}

// An empty stored choice returns nullopt with code untouched, which callers tell apart from a
// failed load only by code.
std::optional<Licence> ChosenLicence(CliContext& ctx, int& code) {
    const std::string choice = ReadLicenceChoice(ctx.SettingsFolder() + kMySetupFile);
    if (choice.empty()) return std::nullopt;
    return LicenceOf(choice, ctx, code);
}

namespace {

// The short rule word for the list's rule column.
const char* RuleWord(TransmitRule rule) {
    switch (rule) {
        case TransmitRule::ReceiveOnly:
            return "receive only";
        case TransmitRule::ListenOnly:
            return "listen only";
        case TransmitRule::Amateur:
            return "amateur";
    }
    return "";
}

// Pads by bytes and never cuts: a key longer than 10 characters pushes the following columns to
// the right.
std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// One line per plan: key, channel count, rule word and region in columns of 10, 4, 14 and 29, then
// the description.
int RunList(const Args&, CliContext& ctx) {
    std::string text;
    for (const ChannelPlan& p : ChannelPlans())
        text += Padded(p.key, 10) + Padded(std::to_string(p.channels.size()), 4) +
                Padded(RuleWord(p.rule), 14) + Padded(p.regionEn, 29) + p.descriptionEn + "\n";
    return Print(ctx, text) ? kExitOk : kExitFile;
}

// Returns null for an unknown key and sets code to a usage error naming all plan keys, such as "no
// plan X (plans: A, B)".
const ChannelPlan* PlanNamed(const std::string& key, CliContext& ctx, const char* command, int& code) {
    const ChannelPlan* plan = FindChannelPlan(key);
    if (!plan) {
        std::string names;
        for (const ChannelPlan& p : ChannelPlans()) names += std::string(names.empty() ? "" : ", ") + p.key;
        code = Usage(ctx, "no plan " + Escaped(key) + " (plans: " + names + ")", command);
    }
    return plan;
}

// Prints a header (title, region, description, source), the rule paragraph, then one row per
// channel.
int RunShow(const Args& args, CliContext& ctx) {
    int code = kExitOk;
    const ChannelPlan* p = PlanNamed(args.files[0], ctx, "plans show", code);
    if (!p) return code;
    std::string text = std::string(p->titleEn) + " (" + p->regionEn + ")\n" + p->descriptionEn +
                       "\nFollows: " + p->origin + "\n";
    switch (p->rule) {
        case TransmitRule::ReceiveOnly:
            text += "Rule: receive only; the channels never transmit.\n";
            break;
        case TransmitRule::ListenOnly:
            text +=
                "Rule: listen only (transmit forbidden). This service needs approved radios or a licence of "
                "its own; 'plans add --allow-transmit' sets them to transmit.\n";
            break;
        case TransmitRule::Amateur:
            text += "Rule: transmit; for licensed amateurs only.\n";
            break;
    }
    text += "\nName    Receive     Transmit    Bandwidth  Rule\n";
    for (const PlanChannel& c : p->channels) {
        const std::string note = PlanNoteText(c.note);
        // The rule column combines the channel flag and plan rule from PlanRuleText, followed by
        // the use note when there is one.
        text += Padded(c.name, 8) + Padded(FreqUnitsText(c.rx), 12) + Padded(FreqUnitsText(c.tx), 12) +
                Padded(BandwidthDisplay(c.bandwidth), 11) + PlanRuleText(*p, c) +
                (note.empty() ? "" : ", " + note) + "\n";
    }
    return Print(ctx, text) ? kExitOk : kExitFile;
}

const OptionDef kIntoOption{"--into", 'i', "FILE.dat", "the data file the channels go into"};
const OptionDef kOutputOption{"--output", 'o', "OUT.dat", "write the result here"};
const OptionDef kFromOption{"--from", 0, "N", "first channel number tried (default 1)"};
const OptionDef kAllowTransmitOption{"--allow-transmit", 0, nullptr,
                                     "set a listen-only plan's channels to transmit"};
const OptionDef kNoScanOption{"--no-scan", 0, nullptr, "leave the channels out of the scan list"};

// Validates the plan and --from, checks both files, loads the data, adds the plan's channels, and
// writes only when at least one was added.
int RunAdd(const Args& args, CliContext& ctx) {
    int code = kExitOk;
    const ChannelPlan* plan = PlanNamed(args.files[0], ctx, "plans add", code);
    if (!plan) return code;
    PlanAddOptions options;
    if (args.Has(kFromOption)) {
        const std::string from = args.Get(kFromOption);
        // Three digits at most keeps std::stoi in range; values outside 1..kMemoryChannelCount are
        // refused.
        const bool digits =
            !from.empty() && from.size() <= 3 && from.find_first_not_of("0123456789") == std::string::npos;
        options.from = digits ? std::stoi(from) : 0;
        if (options.from < 1 || options.from > kMemoryChannelCount)
            return Usage(ctx, "--from takes a channel number 1..200", "plans add");
    }
    options.allowTransmit = args.Has(kAllowTransmitOption);
    options.addToScan = !args.Has(kNoScanOption);
    const std::string into = args.Get(kIntoOption);
    const std::string output = args.Get(kOutputOption);
    // --into and --output are both required by the command's table; the input is checked alongside
    // the output.
    if (const int c = CheckOutputs(ctx, {{kOutputOption.name, output}}, {{kIntoOption.name, into}},
                                   args.Has(kForceOption));
        c != kExitOk)
        return c;
    std::string error;
    const auto bytes = ReadDataFile(into, error);
    if (!bytes) return Fail(ctx, kExitFile, error);
    RadioData data;
    // ApplySnapshot fills data from the file bytes; false means the file could not be read as
    // data.
    if (!ApplySnapshot(*bytes, data)) return Fail(ctx, kExitFile, Shown(into) + " cannot be opened");

    const bool quiet = args.Has(kQuietOption);
    // The rule is named where the user overrides it, as the window asks.
    if (options.allowTransmit && !quiet) {
        // Only a switchable plan actually changes; for the others the note says why the flag does
        // nothing.
        if (PlanTransmitSwitchable(*plan))
            ctx.err << "zephil: note: " << plan->titleEn << " needs approved radios or a licence of its own ("
                    << plan->origin << "); its channels are set to transmit as asked\n";
        else
            ctx.err << "zephil: note: --allow-transmit changes nothing here: " << plan->titleEn
                    << (plan->rule == TransmitRule::ReceiveOnly
                            ? " is receive only\n"
                            : " transmits for licensed amateurs anyway\n");
    }
    const Placement placed = AddPlanChannels(data, *plan, options);
    for (const CandidateProblem& p : placed.refused)
        ctx.err << "zephil: " << plan->key << " channel "
                << plan->channels[static_cast<std::size_t>(p.line - 1)].name << ": " << Escaped(p.reason)
                << " (not added)\n";
    // With no channel added, nothing is written and the exit code is kExitFile.
    if (placed.added == 0)
        return Fail(
            ctx, kExitFile,
            std::string("no channel of ") + plan->key + " fits " + Shown(into) + "; nothing was written");
    // The data is written into a copy of the file as read, so bytes the data does not cover keep
    // their values.
    Bytes buffer = *bytes;
    TakeSnapshot(data, buffer);
    if (!WriteOutputs(ctx, {{output, AsText(buffer)}})) return kExitFile;
    if (!quiet) {
        ctx.err << "zephil: added " << placed.added << " channels of " << plan->key << " as "
                << placed.changed.front() << "-" << placed.changed.back();
        if (!placed.refused.empty()) ctx.err << "; " << placed.refused.size() << " not added";
        ctx.err << "; saved " << output << "\n";
        // After a successful add, an amateur plan's channels transmit, so the licence note follows
        // the summary.
        if (plan->rule == TransmitRule::Amateur)
            ctx.err << "zephil: note: the channels transmit; they are for licensed amateurs only\n";
    }
    return kExitOk;
}

}  // namespace

// Needs the plan name as its one file argument, and both --into and --output.
const CommandDef& PlansAddCommand() {
    static const CommandDef command{
        "plans add",
        "add the channels of a built-in plan to a data file",
        "NAME",
        "Adds the channels of the plan to consecutive free memory channels of FILE.dat, from channel N\n"
        "on (--from, default 1), and writes the result to OUT.dat, as the application's Add Channels\n"
        "from a Plan does. Each channel gets the plan's name, bandwidth and rule: a listen-only plan\n"
        "(PMR446, FRS/GMRS, MURS, marine, LPD433, UHF CB, 409 MHz) is placed with transmit forbidden\n"
        "unless --allow-transmit is given, which names the rule it overrides; weather broadcasts and\n"
        "data or reserved channels never transmit; amateur plans transmit (for licensed amateurs).\n"
        "A channel outside the band set of the file, or without a free channel left, is listed with\n"
        "its reason and not added. Exit code 3 when none could be added.\n",
        {kIntoOption, kOutputOption, kFromOption, kAllowTransmitOption, kNoScanOption, kForceOption,
         kQuietOption},
        {&kIntoOption, &kOutputOption},
        1,
        1,
        "zephil plans add PMR446 --into radio.dat --output new.dat --from 101",
        RunAdd};
    return command;
}

// No arguments and no options: it only lists the plans.
const CommandDef& PlansCommand() {
    static const CommandDef command{
        "plans",
        "list the built-in channel plans",
        "",
        "Lists the built-in channel plans, one a line: the name that 'plans show' and "
        "'plans add'\n"
        "take, the number of channels, the transmit rule, the region and what the plan "
        "holds.\n",
        {},
        {},
        0,
        0,
        "zephil plans",
        RunList};
    return command;
}

// Takes exactly one plan name and no options.
const CommandDef& PlansShowCommand() {
    static const CommandDef command{
        "plans show",
        "show the channels of a built-in plan with their rule",
        "NAME",
        "Prints the plan's title, region, the regulation or band plan it follows and its transmit rule,\n"
        "then each channel: name, receive and transmit frequency (MHz), bandwidth and what the radio\n"
        "may do there (receive only, listen only, or transmit for licensed amateurs) with its use\n"
        "(calling, repeater, emergency, data).\n",
        {},
        {},
        1,
        1,
        "zephil plans show PMR446",
        RunShow};
    return command;
}

}  // namespace zephil::cli
