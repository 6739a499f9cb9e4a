#pragma once
// The program's working data: everything the editors change and the data file
// keeps. One object, owned by the program and passed by reference.
#include "image/Channel.h"
#include "image/Identity.h"

namespace zephil {

struct RadioData {
    RadioIdentity identity;
    ChannelList channels;

    // The signalling record (DTMF, 2-Tone, 5-Tone, OptionRecord, scan and alert
    // records), the communication book, the tone-tip table and the FM receiver
    // list join here.

    bool operator==(const RadioData&) const = default;
};

}  // namespace zephil
