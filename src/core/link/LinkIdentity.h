// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The identification reply applied to the program's radio identity.
#include "base/Texts.h"
#include "image/Identity.h"
#include "link/Frames.h"

namespace zephil {

// Takes the model, version and band byte of the reply into identity (with the
// band-limits text of that band) and runs the identity rules, which show
// their own messages. True when the exchange may go on.
// The use of the radio in an exchange, for the identity rules.
RadioUse RadioUseOf(LinkOperation op);

bool TakeRadioIdentity(RadioIdentity& identity, const RadioIdentityReply& reply, LinkOperation op,
                       const UserIo& io);

}  // namespace zephil
