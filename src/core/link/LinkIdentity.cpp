#include "link/LinkIdentity.h"

namespace zephil {

bool TakeRadioIdentity(RadioIdentity& identity, const RadioIdentityReply& reply, LinkOperation op,
                       const UserIo& io) {
    identity.ModelName = reply.ModelName;
    identity.RadioBandIndex = static_cast<std::int16_t>(reply.RadioBandIndex);
    identity.ModelVersion = reply.ModelVersion;
    identity.RadioBandText = BandTextOf(reply.RadioBandIndex);
    const RadioUse use = op == LinkOperation::Write          ? RadioUse::Write
                         : op == LinkOperation::EmbeddedRead ? RadioUse::EmbeddedRead
                                                             : RadioUse::Read;
    return CheckRadioIdentity(identity, use, io);
}

}  // namespace zephil
