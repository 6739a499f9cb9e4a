// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkIdentity.h"

namespace zephil {

// Any operation other than Write and EmbeddedRead, None included, counts as a read for the
// identity rules.
RadioUse RadioUseOf(LinkOperation op) {
    return op == LinkOperation::Write          ? RadioUse::Write
           : op == LinkOperation::EmbeddedRead ? RadioUse::EmbeddedRead
                                               : RadioUse::Read;
}

bool TakeRadioIdentity(RadioIdentity& identity, const RadioIdentityReply& reply, LinkOperation op,
                       const UserIo& io) {
    // The reply's fields are copied in before the rules run, so identity holds the radio's model,
    // version and band even when CheckRadioIdentity refuses it.
    identity.ModelName = reply.ModelName;
    identity.RadioBandIndex = static_cast<std::int16_t>(reply.RadioBandIndex);
    identity.ModelVersion = reply.ModelVersion;
    identity.RadioBandText = BandTextOf(reply.RadioBandIndex);
    return CheckRadioIdentity(identity, RadioUseOf(op), io);
}

}  // namespace zephil
