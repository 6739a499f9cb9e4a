// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/FleetWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "link/AddressPlan.h"
#include "link/Frames.h"
#include "link/WorkspaceLinkHost.h"
#include "radio/ImageCodec.h"
#include "signalling/Dtmf.h"
#include "signalling/FiveTone.h"

namespace zephil {

// --- Identities --------------------------------------------------------------------

IdentityError CheckIdentityFrom(std::string_view text, IdentityKind kind, int count, int& first) {
    const int digits = IdentityDigits(kind);
    if (text.empty() || text.size() > static_cast<std::size_t>(digits)) return IdentityError::NotANumber;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return IdentityError::NotANumber;
        n = n * 10 + (c - '0');
    }
    first = n;
    int limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    return static_cast<long long>(n) + count - 1 < limit ? IdentityError::None : IdentityError::Overflow;
}

std::string IdentityText(int n, IdentityKind kind) {
    std::string s = std::to_string(n);
    const auto digits = static_cast<std::size_t>(IdentityDigits(kind));
    return s.size() < digits ? std::string(digits - s.size(), '0') + s : s;
}

std::vector<FleetIdentity> FleetIdentities(std::optional<int> dtmfFrom, std::optional<int> tone5From,
                                           int count) {
    std::vector<FleetIdentity> out(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        FleetIdentity& id = out[static_cast<std::size_t>(i)];
        if (dtmfFrom) id.dtmf = IdentityText(*dtmfFrom + i, IdentityKind::Dtmf);
        if (tone5From) id.tone5 = IdentityText(*tone5From + i, IdentityKind::FiveTone);
    }
    return out;
}

void ApplyFleetIdentity(RadioData& data, const FleetIdentity& id) {
    if (!id.dtmf.empty()) SetDTMFOwnIdentity(data.signalling.DTMF, id.dtmf);
    if (!id.tone5.empty()) SetTone5OwnIdentity(data.signalling.Tone5, id.tone5);
}

// --- Verifying --------------------------------------------------------------------

int FirstWriteDifference(const CommImage& sent, const CommImage& read, const std::set<int>& channels) {
    // The channel maps come first, as the read fetches them first: a slot the
    // radio's map leaves out is not read back, and its difference only follows
    // from the map's.
    for (const bool maps : {true, false}) {
        AddressPlan plan;
        BuildWritePlan(plan, channels);
        const ImageRange range = plan.model->ChannelMaps;
        plan.EndAddress = plan.model->TransferEndAddress;
        plan.CurAddress = -WriteBlockSize;
        while (AdvanceWriteBlock(plan))
            for (int i = 0; i < WriteBlockSize; ++i) {
                const int address = plan.CurAddress + i;
                const auto at = static_cast<std::size_t>(address);
                if ((address >= range.start && address <= range.end) != maps) continue;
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
    if (!image.CommDataOK) return std::nullopt;
    Workspace ws(appFolder);
    ws.data.identity.RadioBandIndex = data.identity.BandIndex;
    ws.data.identity.RadioBandText = BandTextOf(data.identity.BandIndex);
    TakeReadImage(ws, image);
    return ws.FileBuffer();
}

// --- The log -------------------------------------------------------------------------

namespace {

std::string CsvField(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string out = "\"";
    for (const char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string Reason(const std::string& path) {
    return path + ": " + std::strerror(errno);
}

}  // namespace

std::string FleetLogHeader() {
    return "time,port,device,band set,DTMF identity,5-Tone identity,result,verify\r\n";
}

std::string FleetLogLine(const FleetLogRow& r) {
    std::string line = CsvField(r.time);
    for (const std::string* f : {&r.port, &r.device, &r.bandSet, &r.dtmfId, &r.tone5Id, &r.result, &r.verify})
        line += "," + CsvField(*f);
    return line + "\r\n";
}

std::string IsoTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string s = text;
    // "+0100" -> "+01:00", the extended form of the rest.
    if (s.size() >= 5) s.insert(s.size() - 2, ":");
    return s;
}

bool CheckFleetLog(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = Reason(path);
        return false;
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) error = path + ": not a regular file";
    return regular;
}

bool AppendFleetLog(const std::string& path, const FleetLogRow& row, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = Reason(path);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        ::close(fd);
        return false;
    }
    const std::string data = (st.st_size == 0 ? FleetLogHeader() : std::string()) + FleetLogLine(row);
    // One write: rows of radios that end at the same moment never interleave.
    const ssize_t written = ::write(fd, data.data(), data.size());
    bool ok = written == static_cast<ssize_t>(data.size());
    if (!ok) {
        error = written < 0 ? Reason(path) : path + ": the disk is full";
        // A part of a row would spoil the next one: the file goes back to its length.
        if (written > 0 && ::ftruncate(fd, st.st_size) != 0) error += " (a part of the row remains)";
    } else if (::fsync(fd) != 0) {
        error = Reason(path);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = Reason(path);
        ok = false;
    }
    return ok;
}

}  // namespace zephil
