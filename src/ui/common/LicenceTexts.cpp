// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/LicenceTexts.h"

#include <QStringList>

#include "exchange/ChannelValues.h"
#include "ui/common/Language.h"
#include "ui/common/QtText.h"

namespace zephil {

namespace {

// Language text numbers. The plan notes also rely on their numbering: PlanNoteQText counts on from
// kTextCalling in the order of PlanNote.
constexpr int kTextReceiveOnly = 7811;
constexpr int kTextListenOnly = 7812;
constexpr int kTextAmateurTransmit = 7813;
constexpr int kTextSwitchedOn = 7845;
constexpr int kTextCalling = 7818;
constexpr int kTextLicenceUnusable = 7831;
constexpr int kTextLicenceTip = 7832;
constexpr int kTextOutsideBands = 7833;
constexpr int kTextTooWide = 7834;
constexpr int kTextTooStrong = 7835;
constexpr int kTextPlanChannel = 7836;
constexpr int kTextOutsideList = 7837;
constexpr int kTextWriteAnyway = 7838;
constexpr int kTextChannelLine = 7839;

}  // namespace

// A channel that does not transmit is "receive only" when the channel itself or the whole plan is
// receive-only, and "listen only" otherwise. A transmitting channel gets the amateur text under
// the Amateur rule, and the switched-on text under any other rule.
QString PlanRuleQText(const Texts& texts, const ChannelPlan& plan, const PlanChannel& channel,
                      bool allowTransmit) {
    if (!PlanChannelTransmits(plan, channel, allowTransmit))
        return LangQText(texts, channel.receiveOnly || plan.rule == TransmitRule::ReceiveOnly
                                    ? kTextReceiveOnly
                                    : kTextListenOnly);
    return LangQText(texts, plan.rule == TransmitRule::Amateur ? kTextAmateurTransmit : kTextSwitchedOn);
}

// Calling maps to kTextCalling, and the note one past Calling in the enum maps to text 7819.
QString PlanNoteQText(const Texts& texts, PlanNote note) {
    if (note == PlanNote::None) return {};
    // The notes follow the calling text in the order of PlanNote.
    return LangQText(texts, kTextCalling + static_cast<int>(note) - static_cast<int>(PlanNote::Calling));
}

// There is one phrase per reason, in the order of p.reasons, and no reasons give an empty text.
// Bandwidth is held in hertz and shown in kilohertz: 12500 Hz becomes ShortNumber(12.5). The
// PlanChannel reason reads p.plan and p.planChannel, so both must be set when that reason is
// listed.
QString LicenceReasonsQText(const Texts& texts, const LicenceProblem& p) {
    QStringList why;
    for (LicenceReason r : p.reasons) {
        switch (r) {
            case LicenceReason::OutsideBands:
                why << LangQText(texts, kTextOutsideBands);
                break;
            case LicenceReason::Bandwidth:
                why << LangQText(texts, kTextTooWide).arg(Q(ShortNumber(p.allowedBandwidthHz / 1000.0)));
                break;
            case LicenceReason::Power:
                why << LangQText(texts, kTextTooStrong).arg(Q(ShortNumber(p.allowedWatts)));
                break;
            case LicenceReason::PlanChannel:
                why << LangQText(texts, kTextPlanChannel)
                           .arg(Q(p.plan->Title(texts.LangIndex())),
                                QString::fromLatin1(p.planChannel->name));
                break;
        }
    }
    return why.join(QStringLiteral("; "));
}

// The tip puts the transmit frequency and the joined reasons into text kTextLicenceTip.
QString LicenceTipQText(const Texts& texts, const LicenceProblem& p) {
    return LangQText(texts, kTextLicenceTip).arg(Q(FreqUnitsText(p.tx)), LicenceReasonsQText(texts, p));
}

// The error is cleared first, so the caller can tell the cases apart. No choice gives nothing with
// an empty error. A chosen licence gives LoadLicence's result, which may set the error.
std::optional<Licence> ChosenLicence(const std::string& mySetupFile, std::string& error) {
    error.clear();
    const std::string choice = ReadLicenceChoice(mySetupFile);
    if (choice.empty()) return std::nullopt;
    return LoadLicence(choice, error);
}

// The licence check decides in a fixed order. If the licence cannot be loaded, the user is asked,
// and OK lets the write go on. If no licence is chosen or no channel breaks it, the write goes on
// without a question. Otherwise the user is asked once over a list of the problems.
bool ConfirmWriteWithinLicence(const RadioData& data, const std::string& mySetupFile, const UserIo& io) {
    std::string error;
    const std::optional<Licence> licence = ChosenLicence(mySetupFile, error);
    const QString writeAnyway = LangQText(io.texts, kTextWriteAnyway);
    // The choice is read from the settings file again to name it in the message beside the load
    // error.
    if (!error.empty()) {
        const QString text =
            LangQText(io.texts, kTextLicenceUnusable).arg(Q(ReadLicenceChoice(mySetupFile)), Q(error)) +
            QStringLiteral("\n\n") + writeAnyway;
        return io.prompter.ask(S(text), Buttons::OkCancel, Icon::Warning) == Answer::Ok;
    }
    if (!licence) return true;
    const std::vector<LicenceProblem> problems = CheckLicence(data, *licence);
    if (problems.empty()) return true;
    // The first line names the licence by its title in the user's language.
    QStringList lines{LangQText(io.texts, kTextOutsideList).arg(Q(licence->Title(io.texts.LangIndex())))};
    // A long list is cut: the grid marks every channel.
    constexpr std::size_t kListed = 12;
    for (std::size_t i = 0; i < problems.size() && i < kListed; ++i)
        lines << LangQText(io.texts, kTextChannelLine)
                     .arg(Q(ChannelLabel(problems[i].channel)), Q(FreqUnitsText(problems[i].tx)),
                          LicenceReasonsQText(io.texts, problems[i]));
    if (problems.size() > kListed) lines << QStringLiteral("...");
    // An empty line separates the list from the closing question.
    lines << QString() << writeAnyway;
    return io.prompter.ask(S(lines.join(QLatin1Char('\n'))), Buttons::OkCancel, Icon::Warning) == Answer::Ok;
}

}  // namespace zephil
