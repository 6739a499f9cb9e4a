// SPDX-License-Identifier: GPL-3.0-or-later
// zephil plans: the built-in channel plans, one in detail, and one placed into
// a data file; and the licence the check and the write hold channels against.
#include "exchange/ChannelValues.h"
#include "plans/ChannelPlans.h"
#include "plans/Licence.h"
#include "programs/zephil/Command.h"
#include "text/Startup.h"

namespace zephil::cli {

std::string PlanRuleText(const ChannelPlan& plan, const PlanChannel& channel) {
    if (channel.receiveOnly || plan.rule == TransmitRule::ReceiveOnly) return "receive only";
    if (plan.rule == TransmitRule::ListenOnly) return "listen only";
    return "transmit (licensed amateurs)";
}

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

const OptionDef kLicenceOption{"--licence", 0, "PROFILE|SHEET.csv",
                               "a licence profile (IARU-R1, IARU-R2, IARU-R3, US, CN) or licence sheet"};

std::vector<std::string> OutsideLicenceLines(const RadioData& data, const Licence& licence) {
    std::vector<std::string> lines;
    for (const LicenceProblem& p : CheckLicence(data, licence))
        lines.push_back(Escaped(LicenceProblemText(p, licence)));
    return lines;
}

std::optional<Licence> LicenceOf(const std::string& choice, CliContext& ctx, int& code) {
    std::string error;
    auto licence = LoadLicence(choice, error);
    if (!licence) code = Fail(ctx, kExitFile, error);
    return licence;
}

std::optional<Licence> ChosenLicence(CliContext& ctx, int& code) {
    const std::string choice = ReadLicenceChoice(ctx.SettingsFolder() + kMySetupFile);
    if (choice.empty()) return std::nullopt;
    return LicenceOf(choice, ctx, code);
}

namespace {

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

std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

int RunList(const Args&, CliContext& ctx) {
    std::string text;
    for (const ChannelPlan& p : ChannelPlans())
        text += Padded(p.key, 10) + Padded(std::to_string(p.channels.size()), 4) +
                Padded(RuleWord(p.rule), 14) + Padded(p.regionEn, 29) + p.descriptionEn + "\n";
    return Print(ctx, text) ? kExitOk : kExitFile;
}

const ChannelPlan* PlanNamed(const std::string& key, CliContext& ctx, const char* command, int& code) {
    const ChannelPlan* plan = FindChannelPlan(key);
    if (!plan) {
        std::string names;
        for (const ChannelPlan& p : ChannelPlans()) names += std::string(names.empty() ? "" : ", ") + p.key;
        code = Usage(ctx, "no plan " + Escaped(key) + " (plans: " + names + ")", command);
    }
    return plan;
}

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
        text += Padded(c.name, 8) + Padded(FreqUnitsText(c.rx), 12) + Padded(FreqUnitsText(c.tx), 12) +
                Padded(BandwidthDisplay(c.bandwidth), 11) + PlanRuleText(*p, c) +
                (note.empty() ? "" : ", " + note) + "\n";
    }
    return Print(ctx, text) ? kExitOk : kExitFile;
}

}  // namespace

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
