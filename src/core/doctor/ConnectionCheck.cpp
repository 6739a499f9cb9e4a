// SPDX-License-Identifier: GPL-3.0-or-later
#include "doctor/ConnectionCheck.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "base/Places.h"
#include "link/Frames.h"

namespace zephil::doctor {

namespace {

// Handshakes sent before NextProbeRequest gives up on a port that never answers. At 500 ms each, a
// silent port costs about 1.5 s of handshakes.
constexpr int kHandshakeTries = 3;
constexpr int kHandshakeWaitMs = 500;
constexpr int kReplyWaitMs = 600;
// Address of the block read after the password block. DiagnoseProbe takes the serial number from
// its reply.
constexpr int kSerialBlockAddress = 0x3B20;
// DiagnoseProbe reports any other identified model or version as Cause::OtherModel.
constexpr const char* kExpectedModel = "ZEPHILP";
constexpr const char* kExpectedVersion = "V100";

// Texts of the language files, by cause: what is wrong, then the fix.
constexpr int kTextAnswered = 7910;
// Each cause k owns two consecutive texts, first what is wrong and then the fix.
constexpr int kTextCauseBase = 7911;  // 7911/7912 cause 1 ... 7927/7928 cause 9
constexpr int kTextUnboundAdapter = 7929;
constexpr int kTextUnboundFix = 7930;
constexpr int kTextNewLogin = 7931;
constexpr int kTextModemManager = 7932;
constexpr int kTextTried = 7933;

// Compares the whole frame byte for byte, so a step counts only when it sent exactly
// HandshakeFrame().
bool IsHandshake(const Bytes& frame) {
    return frame == HandshakeFrame();
}

// The bytes after the echo of the frame.
std::span<const Byte> AfterEcho(const ProbeStep& s) {
    // The reply is expected to start with the echo of the sent frame. A reply shorter than the
    // frame gives an empty span instead of an out-of-range subspan.
    if (s.received.size() < s.sent.size()) return {};
    return std::span<const Byte>(s.received).subspan(s.sent.size());
}

// Reads a fixed-width text field. It stops at the first 0x00 or 0xFF byte and drops trailing
// spaces, so 'A','B',' ',' ',0xFF gives "AB".
std::string TextB(std::span<const Byte> bytes) {
    std::string s;
    for (Byte b : bytes) {
        if (b == 0x00 || b == 0xFF) break;
        s += static_cast<char>(b);
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string AdapterText(const Adapter& a) {
    // Without a vendor id the tty was not traced to a USB device, so the text is only the bound
    // driver, or "" when there is none. ReportOf then leaves the adapter column out.
    if (a.vendor.empty()) return a.driver.empty() ? std::string() : "driver " + a.driver;
    std::string s = a.chip.empty() ? std::string("USB") : a.chip;
    s += " (USB id " + a.vendor + ":" + a.product;
    if (!a.driver.empty()) s += ", driver " + a.driver;
    return s + ")";
}

std::string HoldersText(const std::vector<Holder>& holders) {
    std::string s;
    for (const Holder& h : holders)
        s += (s.empty() ? "" : ", ") + (h.name.empty() ? std::string("?") : h.name) + " (process " +
             std::to_string(h.pid) + ")";
    return s;
}

std::string Seconds(int ms) {
    char buf[32];
    // Keeps one decimal place, so 1234 ms becomes "1.2 s".
    std::snprintf(buf, sizeof buf, "%.1f s", ms / 1000.0);
    return buf;
}

}  // namespace

std::optional<ProbeRequest> NextProbeRequest(const ProbeRecord& r) {
    // A port that failed to open gets no conversation at all.
    if (!r.openError.empty()) return std::nullopt;
    int handshakes = 0;
    bool answered = false;
    // Counts every handshake sent so far and notes whether any of their replies held the handshake
    // answer. Steps that are not handshakes are ignored here.
    for (const ProbeStep& s : r.steps)
        if (IsHandshake(s.sent)) {
            ++handshakes;
            answered = answered || HasHandshakeReply(s.received);
        }
    if (!answered) {
        // After kHandshakeTries unanswered handshakes the plan stops, and DiagnoseProbe classifies
        // whatever came back.
        if (handshakes >= kHandshakeTries) return std::nullopt;
        // The wait ends once the echo plus the reply length have arrived. The true flag also lets
        // it end as soon as the answer shows up.
        return ProbeRequest{HandshakeFrame(), HandshakeFrame().size() + kHandshakeReplyLength,
                            kHandshakeWaitMs, true};
    }
    const Bytes end = EndFrame();
    // answered can only be true when some step exists, so steps is non-empty here. From now on the
    // last frame alone picks the next one: handshake, then identify, then password block, then
    // serial block, then END.
    const ProbeStep& last = r.steps.back();
    if (last.sent == end) return std::nullopt;
    // END waits only half the reply wait, 300 ms, for its acknowledgement.
    const auto endRequest = ProbeRequest{end, end.size() + kAckReplyLength, kReplyWaitMs / 2};
    const auto blockRequest = [](int address) {
        const Bytes f = ReadRequestFrame(address);
        return ProbeRequest{f, f.size() + kBlockReplyLength, kReplyWaitMs};
    };
    if (IsHandshake(last.sent)) {
        const Bytes id = IdentifyFrame();
        return ProbeRequest{id, id.size() + kIdentifyReplyLength, kReplyWaitMs};
    }
    if (last.sent == IdentifyFrame()) {
        // A bad identification reply skips the block reads and goes straight to END. A bad
        // password block reply does the same below.
        if (!IsIdentificationReply(last.received, last.sent.size())) return endRequest;
        return blockRequest(kPasswordBlockAddress);
    }
    if (last.sent == ReadRequestFrame(kPasswordBlockAddress)) {
        if (!IsDataBlockReply(last.received, last.sent.size(), kPasswordBlockAddress)) return endRequest;
        return blockRequest(kSerialBlockAddress);
    }
    // Reached after the serial block read, or when the last frame matches none of the cases above.
    return endRequest;
}

std::optional<Diagnosis> DiagnoseSystem(const SystemView& sys, const std::string& port) {
    Diagnosis d;
    d.port = port;
    // "/dev/ttyUSB0" gives "ttyUSB0", its name under /sys/class/tty. A port outside /dev gets no
    // adapter lookup.
    const std::string name = port.starts_with("/dev/") ? port.substr(5) : std::string();
    if (!name.empty()) d.adapter = AdapterOf(sys, name);
    std::error_code ec;
    // With ec set, exists returns false on error, so a failed check also counts as no device.
    if (!std::filesystem::exists(port, ec)) {
        d.cause = Cause::NoDevice;
        d.unbound = UnboundAdapters(sys);
        // A PL2303 its driver refused turns "no device" into Cause::Adapter. If several were
        // refused, the last one in the list is kept.
        for (const Adapter& a : d.unbound)
            if (a.refusedByDriver) {
                d.cause = Cause::Adapter;
                d.adapter = a;
            }
        d.tried = "looked for " + port + ": not present";
        return d;
    }
    // The checks run in order: existence, then permission, then holders. The first that fails
    // becomes the diagnosis.
    d.permission = PermissionOf(sys, port);
    d.user = sys.userName;
    if (!d.permission.allowed) {
        d.cause = Cause::NoPermission;
        d.tried = "looked at the owner and mode of " + port;
        return d;
    }
    d.holders = HoldersOf(sys, port);
    if (!d.holders.empty()) {
        d.cause = Cause::PortHeld;
        d.tried = "looked for other programs holding " + port;
        return d;
    }
    // Nothing wrong shows on the system side, so the caller goes on to talk to the port.
    return std::nullopt;
}

Diagnosis DiagnoseNoPort(const SystemView& sys) {
    Diagnosis d;
    d.cause = Cause::NoDevice;
    d.unbound = UnboundAdapters(sys);
    for (const Adapter& a : d.unbound)
        if (a.refusedByDriver) {
            d.cause = Cause::Adapter;
            d.adapter = a;
        }
    d.tried = "looked for serial devices in /sys/class/tty and USB serial chips in /sys/bus/usb";
    return d;
}

Diagnosis DiagnoseProbe(const SystemView& sys, const std::string& port, const ProbeRecord& r) {
    Diagnosis d;
    d.port = port;
    d.elapsedMs = r.elapsedMs;
    const std::string name = port.starts_with("/dev/") ? port.substr(5) : std::string();
    if (!name.empty()) d.adapter = AdapterOf(sys, name);
    if (!r.openError.empty()) {
        d.tried = "opened " + port + ": " + r.openError;
        // The open errno picks the cause, and any errno besides these three is reported as
        // NoDevice.
        switch (r.openErrno) {
            case EACCES:
            case EPERM:
                d.cause = Cause::NoPermission;
                d.permission = PermissionOf(sys, port);
                d.user = sys.userName;
                // PermissionOf leaves group empty when stat fails or the mode already allows
                // access, so the text falls back to "dialout".
                if (d.permission.group.empty()) d.permission.group = "dialout";
                break;
            case EBUSY:
                d.cause = Cause::PortHeld;
                d.holders = HoldersOf(sys, port);
                break;
            default:
                d.cause = Cause::NoDevice;
                break;
        }
        return d;
    }
    int handshakes = 0;
    std::size_t back = 0;
    bool onlyEcho = true;
    const ProbeStep* hello = nullptr;
    // Adds up the bytes received for all handshakes and remembers the last step whose reply held
    // the answer. onlyEcho turns false once any non-empty reply differs from the frame sent.
    for (const ProbeStep& s : r.steps) {
        if (!IsHandshake(s.sent)) continue;
        ++handshakes;
        back += s.received.size();
        if (HasHandshakeReply(s.received)) hello = &s;
        if (!s.received.empty() && s.received != s.sent) onlyEcho = false;
    }
    d.tried = "opened " + port + " at 9600 baud, sent PROGRAM " + std::to_string(handshakes) +
              (handshakes == 1 ? " time" : " times") + ", " + std::to_string(back) + " bytes came back";
    if (!hello) {
        // No bytes at all means NothingBack. Replies that were all exact echoes mean EchoOnly,
        // e.g. three handshakes that each got only their own bytes back. Anything else means
        // NoValidAnswer.
        d.cause = back == 0 ? Cause::NothingBack : onlyEcho ? Cause::EchoOnly : Cause::NoValidAnswer;
        if (d.cause == Cause::EchoOnly) d.tried += " (our own bytes)";
        return d;
    }
    d.tried += ", the radio answered";
    // Finds the first step that sent exactly this frame. It returns null when that frame was never
    // sent, since a failed reply ends the conversation early.
    const auto find = [&](const Bytes& frame) -> const ProbeStep* {
        for (const ProbeStep& s : r.steps)
            if (s.sent == frame) return &s;
        return nullptr;
    };
    const ProbeStep* id = find(IdentifyFrame());
    if (!id || !IsIdentificationReply(id->received, id->sent.size())) {
        d.cause = Cause::NoValidAnswer;
        d.tried += "; no valid identification";
        return d;
    }
    const RadioIdentityReply reply = ParseIdentificationReply(id->received, id->sent.size());
    d.model = reply.ModelName;
    d.version = reply.ModelVersion;
    d.band = reply.RadioBandIndex;
    d.tried += "; identified as " + d.model + " " + d.version + " band set " + std::to_string(d.band);
    // Only band sets 0 to 2 are accepted. Any other band, model or version counts as a different
    // radio.
    if (d.model != kExpectedModel || d.version != kExpectedVersion || d.band < 0 || d.band > 2) {
        d.cause = Cause::OtherModel;
        return d;
    }
    const ProbeStep* pw = find(ReadRequestFrame(kPasswordBlockAddress));
    if (!pw || !IsDataBlockReply(pw->received, pw->sent.size(), kPasswordBlockAddress)) {
        d.cause = Cause::NoValidAnswer;
        d.tried += "; no valid answer for block 0x3B10";
        return d;
    }
    // A non-empty password read from the block stops the check with Cause::Password.
    if (!RadioPasswordOf(pw->received, pw->sent.size()).empty()) {
        d.cause = Cause::Password;
        d.tried += "; a programming password is set";
        return d;
    }
    // The serial number is optional. A missing or invalid serial block reply leaves d.serial empty
    // but still ends in RadioAnswered.
    if (const ProbeStep* serial = find(ReadRequestFrame(kSerialBlockAddress));
        serial && IsDataBlockReply(serial->received, serial->sent.size(), kSerialBlockAddress))
        d.serial = TextB(AfterEcho(*serial).subspan(4, ReadBlockSize));
    d.cause = Cause::RadioAnswered;
    return d;
}

DiagnosisText TextOf(const Diagnosis& d, const Texts& texts) {
    const auto text = [&](int number, const std::vector<std::string>& args) {
        return FillPlaces(texts.LangText(number), args);
    };
    // Maps cause k and part (0 what, 1 fix) to a text number. For example, cause(2, 1) = 7911 + 2
    // + 1 = 7914.
    const auto cause = [&](int k, int part) { return kTextCauseBase + 2 * (k - 1) + part; };
    DiagnosisText t;
    const std::string adapter = AdapterText(d.adapter);
    switch (d.cause) {
        case Cause::RadioAnswered: {
            std::string radio = d.model + " " + d.version + ", band set " + std::to_string(d.band);
            if (!d.serial.empty()) radio += ", serial number " + d.serial;
            t.what = text(kTextAnswered, {d.port, radio});
            break;
        }
        case Cause::NoDevice:
            if (!d.unbound.empty()) {
                // Only the first unbound adapter is named, whether or not it was refused by its
                // driver.
                const Adapter& a = d.unbound.front();
                t.what = text(kTextUnboundAdapter, {d.port, AdapterText(a)});
                // The two empty strings keep the module name in the fifth argument place.
                t.fix = text(kTextUnboundFix, {d.port, AdapterText(a), "", "", a.module});
            } else {
                t.what = text(cause(1, 0), {d.port});
                t.fix = text(cause(1, 1), {d.port});
            }
            break;
        case Cause::NoPermission:
            t.what = text(cause(2, 0), {d.port, d.permission.group});
            t.fix = d.permission.joinedButNotLoggedIn
                        ? text(kTextNewLogin, {d.port, d.permission.group})
                        : text(cause(2, 1), {d.port, d.permission.group, d.user.empty() ? "$USER" : d.user});
            break;
        case Cause::PortHeld: {
            t.what = text(cause(3, 0), {d.port, HoldersText(d.holders)});
            bool modemManager = false;
            // ModemManager among the holders gets its own fix text instead of the general one.
            for (const Holder& h : d.holders) modemManager = modemManager || h.name == "ModemManager";
            t.fix = text(modemManager ? kTextModemManager : cause(3, 1), {d.port});
            break;
        }
        case Cause::Adapter:
            t.what = text(cause(4, 0), {d.port, adapter});
            t.fix = text(cause(4, 1), {d.port, adapter});
            break;
        case Cause::NothingBack:
        case Cause::EchoOnly:
        case Cause::NoValidAnswer:
        case Cause::Password: {
            // For these four causes the enum value is also the text cause number, so Password (9)
            // uses 7927 and 7928.
            const int k = static_cast<int>(d.cause);
            t.what = text(cause(k, 0), {d.port});
            t.fix = text(cause(k, 1), {d.port});
            break;
        }
        case Cause::OtherModel: {
            const std::string radio =
                "\"" + d.model + "\" " + d.version + ", band set " + std::to_string(d.band);
            t.what = text(cause(8, 0), {d.port, adapter, "", radio});
            t.fix = text(cause(8, 1), {d.port});
            break;
        }
    }
    // Every cause, RadioAnswered included, gets the line of what was tried along with the elapsed
    // time.
    t.tried = text(kTextTried, {d.tried, Seconds(d.elapsedMs)});
    return t;
}

std::string ReportOf(const SystemView& sys, const std::string& systemName, const std::string& version,
                     const std::vector<Diagnosis>& diagnoses, const std::vector<ProbeRecord>& records,
                     const Texts& texts) {
    std::string s = "ANV_ZEPHIL connection report\n";
    s += "program version: " + version + "\n";
    s += "system: " + systemName + "\n";
    s += "groups of the user:";
    // Group ids missing from the group file show as their number.
    for (int gid : sys.gids) s += " " + GroupName(sys, gid);
    s += "\n\nserial devices:\n";
    const std::vector<SerialDevice> devices = SerialDevices(sys);
    if (devices.empty()) s += "  (none)\n";
    for (const SerialDevice& dev : devices) {
        s += "  " + dev.path;
        if (const std::string a = AdapterText(dev.adapter); !a.empty()) s += "  " + a;
        const std::vector<Holder> holders = HoldersOf(sys, dev.path);
        if (!holders.empty()) s += "  held by " + HoldersText(holders);
        s += "\n";
    }
    const std::vector<Adapter> unbound = UnboundAdapters(sys);
    for (const Adapter& a : unbound) s += "  USB serial chip without a driver: " + AdapterText(a) + "\n";
    s += "\nchecks:\n";
    for (std::size_t i = 0; i < diagnoses.size(); ++i) {
        const Diagnosis& d = diagnoses[i];
        const DiagnosisText t = TextOf(d, texts);
        s += "  " + (d.port.empty() ? std::string("(no port)") : d.port) + ": cause " +
             std::to_string(static_cast<int>(d.cause)) + "\n    " + t.what + "\n";
        if (!t.fix.empty()) s += "    " + t.fix + "\n";
        s += "    " + t.tried + "\n";
        // Records pair with diagnoses by index. A diagnosis with no record, or with a record of no
        // steps, prints no bytes.
        if (i < records.size() && !records[i].steps.empty()) {
            // The last frames only: what was sent and what came back.
            const auto& steps = records[i].steps;
            // At most the last three steps are printed, so seven steps print steps 4 to 6.
            const std::size_t first = steps.size() > 3 ? steps.size() - 3 : 0;
            for (std::size_t k = first; k < steps.size(); ++k) {
                s += "    sent     " + HexText(steps[k].sent) + "\n";
                s += "    received " +
                     (steps[k].received.empty() ? std::string("(nothing)") : HexText(steps[k].received)) +
                     "\n";
            }
        }
    }
    return s;
}

}  // namespace zephil::doctor
