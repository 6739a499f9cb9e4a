// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/FleetWrite.h"

#include "base/TextUtil.h"
#include "link/AddressPlan.h"
#include "link/Frames.h"
#include "link/WorkspaceLinkHost.h"
#include "radio/ImageCodec.h"
#include "signalling/Dtmf.h"
#include "signalling/FiveTone.h"
#include "text/FileIo.h"

namespace zephil {

// --- Identities --------------------------------------------------------------------

IdentityError CheckIdentityFrom(std::string_view text, IdentityKind kind, int count, int& first) {
    const int digits = IdentityDigits(kind);
    // Length is checked before the digits are summed, so n never exceeds the kind's digit count
    // and cannot overflow int.
    if (text.empty() || text.size() > static_cast<std::size_t>(digits)) return IdentityError::NotANumber;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return IdentityError::NotANumber;
        n = n * 10 + (c - '0');
    }
    // first is set before the overflow test, so the caller gets the number even when Overflow is
    // returned.
    first = n;
    int limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    // With DTMF "995": count 5 gives 999 < 1000, which is None, while count 10 gives 1004, which
    // is Overflow. long long keeps the sum from overflowing.
    return static_cast<long long>(n) + count - 1 < limit ? IdentityError::None : IdentityError::Overflow;
}

std::string IdentityText(int n, IdentityKind kind) {
    std::string s = std::to_string(n);
    const auto digits = static_cast<std::size_t>(IdentityDigits(kind));
    // Left-pads with zeros to the kind's width; a number already that wide or wider is returned
    // unchanged.
    return s.size() < digits ? std::string(digits - s.size(), '0') + s : s;
}

std::vector<FleetIdentity> FleetIdentities(std::optional<int> dtmfFrom, std::optional<int> tone5From,
                                           int count) {
    // A negative count gives an empty list. Radio i gets from + i for each identity that was
    // supplied.
    std::vector<FleetIdentity> out(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        FleetIdentity& id = out[static_cast<std::size_t>(i)];
        if (dtmfFrom) id.dtmf = IdentityText(*dtmfFrom + i, IdentityKind::Dtmf);
        if (tone5From) id.tone5 = IdentityText(*tone5From + i, IdentityKind::FiveTone);
    }
    return out;
}

void ApplyFleetIdentity(RadioData& data, const FleetIdentity& id) {
    // An empty field leaves that identity of data as it was.
    if (!id.dtmf.empty()) SetDTMFOwnIdentity(data.signalling.DTMF, id.dtmf);
    if (!id.tone5.empty()) SetTone5OwnIdentity(data.signalling.Tone5, id.tone5);
}

// --- Verifying --------------------------------------------------------------------

int FirstWriteDifference(const CommImage& sent, const CommImage& read, const std::set<int>& channels) {
    // The channel maps come first, as the read fetches them first: a slot the
    // radio's map leaves out is not read back, and its difference only follows
    // from the map's.
    for (const bool maps : {true, false}) {
        // Each pass builds a fresh write plan over channels and starts one block below 0, so the
        // first AdvanceWriteBlock lands on address 0 mapped through the skip ranges.
        AddressPlan plan;
        BuildWritePlan(plan, channels);
        const ImageRange range = plan.model->ChannelMaps;
        plan.EndAddress = plan.model->TransferEndAddress;
        plan.CurAddress = -WriteBlockSize;
        while (AdvanceWriteBlock(plan))
            for (int i = 0; i < WriteBlockSize; ++i) {
                const int address = plan.CurAddress + i;
                const auto at = static_cast<std::size_t>(address);
                // The first pass compares only the bytes inside the channel-map range, and the
                // second only the bytes outside it.
                if ((address >= range.start && address <= range.end) != maps) continue;
                // Addresses at or beyond kCommDataSize are not compared.
                if (at < kCommDataSize && sent.CommData[at] != read.CommData[at]) return address;
            }
    }
    return -1;
}

// --- Comparing with a radio ------------------------------------------------------------

std::optional<Bytes> DataAsReadBack(const RadioData& data, const std::string& appFolder, const UserIo& io) {
    RadioData copy = data;
    CommImage image;
    InitCommData(image);
    SetCommDataByAllData(copy, image, io);
    // The encoder has already reported the failure to the user, so only the empty result goes
    // back.
    if (!image.CommDataOK) return std::nullopt;
    Workspace ws(appFolder);
    // The band set of data is set into the workspace before decoding, so the image is read back
    // under the same band set.
    ws.data.identity.RadioBandIndex = data.identity.BandIndex;
    ws.data.identity.RadioBandText = BandTextOf(data.identity.BandIndex);
    TakeReadImage(ws, image);
    return ws.FileBuffer();
}

// --- The log -------------------------------------------------------------------------

namespace {}  // namespace

std::string FleetLogHeader() {
    return "time,port,device,band set,DTMF identity,5-Tone identity,result,verify\r\n";
}

std::string FleetLogLine(const FleetLogRow& r) {
    // Every cell is written as text.
    return CsvLine({r.time, r.port, r.device, r.bandSet, r.dtmfId, r.tone5Id, r.result, r.verify},
                   CsvCell::Text);
}

bool CheckFleetLog(const std::string& path, std::string& error) {
    // An empty error text means the check succeeded; AppendFleetLog follows the same convention.
    error = CheckLogFile(path);
    return error.empty();
}

bool AppendFleetLog(const std::string& path, const FleetLogRow& row, std::string& error) {
    error = AppendLogRows(path, FleetLogHeader(), FleetLogLine(row));
    return error.empty();
}

}  // namespace zephil
