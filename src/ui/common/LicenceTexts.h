// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel plans' rules and the licence check in the user's language: what
// the plan chooser, the channel grid and the write question show.
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "base/Texts.h"
#include "plans/ChannelPlans.h"
#include "plans/Licence.h"

namespace zephil {

// "receive only", "listen only", "transmit (licensed amateurs)": what a plan
// channel does when placed (allowTransmit: the user switched transmitting on).
QString PlanRuleQText(const Texts& texts, const ChannelPlan& plan, const PlanChannel& channel,
                      bool allowTransmit = false);
// "calling", "emergency", ...; "" for a channel without a use of its own.
QString PlanNoteQText(const Texts& texts, PlanNote note);

// Why a channel transmits outside the licence: "outside the bands of the
// licence; more power than the licence allows (0.5 W)".
QString LicenceReasonsQText(const Texts& texts, const LicenceProblem& problem);
// The grid's tip: "Transmits on 446.00625 MHz outside the licence: ...".
QString LicenceTipQText(const Texts& texts, const LicenceProblem& problem);

// The licence chosen in the settings file (nothing when none); a licence that
// cannot be had gives nothing with error set.
std::optional<Licence> ChosenLicence(const std::string& mySetupFile, std::string& error);

// Before a write (one radio or many): when a licence is chosen and channels
// would transmit outside it, names them and asks once. True when the write
// may go on.
bool ConfirmWriteWithinLicence(const RadioData& data, const std::string& mySetupFile, const UserIo& io);

}  // namespace zephil
