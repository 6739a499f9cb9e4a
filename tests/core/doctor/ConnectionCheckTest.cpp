// SPDX-License-Identifier: GPL-3.0-or-later
// The connection check: each of its nine causes made on a machine built in a
// folder (the device tree, processes, groups), on pseudo-terminals and with
// the practice radio answering the check's frames.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "FakeSystemTree.h"
#include "doctor/ConnectionCheck.h"
#include "link/Frames.h"
#include "practice/PracticeRadio.h"
#include "text/Language.h"

namespace zephil::doctor {
namespace {

using practice::PracticeFault;
using practice::RadioModel;
using test::FakeSystemTree;

std::string AppFolder() {
    const char* root = std::getenv("ZEPHIL_SOURCE_DIR");
    return std::string(root ? root : ".") + "/resources";
}

// A pseudo-terminal standing for a serial device that exists.
struct Pty {
    int master = -1, slave = -1;
    std::string path;
    // Both descriptors stay -1 and the path stays empty if openpty fails; EXPECT_EQ reports the
    // failure but the object is still built.
    Pty() {
        char name[256] = {};
        // openpty writes the slave side's device name into name, which becomes the path the
        // diagnoses examine as if it were a serial port.
        EXPECT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
        path = name;
    }
    ~Pty() {
        ::close(master);
        ::close(slave);
    }
};

// The user the diagnoses judge is uid 1000 named ham, with groups 1000 and 24 but not 20. A device
// owned by group 20 with mode 0660 is therefore out of reach until a test appends 20 to gids. root
// points the lookups at the fake tree's folder instead of the real system.
SystemView ViewOf(const FakeSystemTree& tree) {
    SystemView sys;
    sys.root = tree.Root();
    sys.uid = 1000;
    sys.gids = {1000, 24};
    sys.userName = "ham";
    sys.ownPid = 1;
    return sys;
}

// The check's conversation with a radio that answers as the model says (the
// cable's echo added unless the cable is off this port).
ProbeRecord Converse(RadioModel& radio) {
    // NextProbeRequest reads the record so far and returns the next frame to send, or nothing once
    // the check has finished. Feeding each step back into the record replays the check's own
    // decisions without a real port.
    ProbeRecord record;
    while (const std::optional<ProbeRequest> request = NextProbeRequest(record)) {
        // Each step starts with the frame sent and nothing received.
        ProbeStep step{request->frame, {}};
        // With the cable attached, the received bytes begin with a copy of the frame sent,
        // followed by the radio's reply. With noEcho set, the radio is never fed and the step
        // records nothing received, as on a port with no cable.
        if (!radio.faults.noEcho) {
            step.received = request->frame;
            const practice::RBytes reply = radio.Feed(request->frame);
            step.received.insert(step.received.end(), reply.begin(), reply.end());
        }
        record.steps.push_back(step);
    }
    return record;
}

// Each case runs the whole conversation against a practice radio and checks four things: the
// cause, that the text names it, that only RadioAnswered comes without a fix, and that the "Tried"
// line opens with the port and baud rate.
TEST(ConnectionCheck, TheRadiosAnswersNameTheirCauses) {
    struct Case {
        const char* name;
        std::optional<PracticeFault> fault;
        std::string password;
        Cause cause;
        const char* words;
    };
    const Case cases[] = {
        {"a radio", std::nullopt, "", Cause::RadioAnswered,
         "A radio answered on /dev/ttyUSB0: ZEPHILP V100, band set 0, serial number PRACTICE00000001."},
        {"no cable", PracticeFault::NoAnswer, "", Cause::NothingBack,
         "Nothing came back at all on /dev/ttyUSB0"},
        {"switched off", PracticeFault::SwitchedOff, "", Cause::EchoOnly, "the radio is silent"},
        {"noise", PracticeFault::Noise, "", Cause::NoValidAnswer, "but no valid answer"},
        {"another model", PracticeFault::OtherModel, "", Cause::OtherModel, "\"ZEPHILX\" V100, band set 0"},
        {"password", std::nullopt, "1234", Cause::Password, "asks for its programming password"},
    };
    FakeSystemTree tree;
    const LanguageTexts texts(AppFolder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RadioModel radio;
        // Band set 0 memory, which is why the answering case expects "band set 0" in its text.
        radio.memory = practice::FreshPracticeMemory(0);
        // The password is empty in every case but one; "1234" makes the radio demand it, which the
        // check reports as Cause::Password.
        radio.SetPassword(c.password);
        if (c.fault) practice::ApplyPracticeFault(radio, *c.fault);
        const ProbeRecord record = Converse(radio);
        const Diagnosis d = DiagnoseProbe(ViewOf(tree), "/dev/ttyUSB0", record);
        EXPECT_EQ(d.cause, c.cause);
        const DiagnosisText t = TextOf(d, texts);
        EXPECT_NE(t.what.find(c.words), std::string::npos) << t.what;
        EXPECT_EQ(t.fix.empty(), c.cause == Cause::RadioAnswered) << t.fix;
        EXPECT_EQ(t.tried.rfind("Tried: opened /dev/ttyUSB0 at 9600 baud, sent PROGRAM ", 0), 0u) << t.tried;
        // Nothing is ever written: no write block, and END after an answer.
        for (const ProbeStep& s : record.steps) EXPECT_NE(s.sent.front(), 'W');
        EXPECT_EQ(radio.Count('W'), 0);
        // At most three handshakes, and a radio that answered left programming mode.
        EXPECT_LE(radio.Count('P'), 3);
        // Once any 'I' frame has reached the radio, the last frame of the conversation must be
        // EndFrame.
        if (radio.Count('I') > 0) {
            EXPECT_EQ(record.steps.back().sent, EndFrame());
        }
    }
}

// Runs DiagnoseNoPort, SerialDevices and UnboundAdapters on four trees: nothing plugged in, an
// adapter with no driver, an adapter whose driver is loaded but gave no tty, and three bound
// adapters.
TEST(ConnectionCheck, TheSystemNamesNoDeviceAndTheAdapter) {
    const LanguageTexts texts(AppFolder());
    {
        SCOPED_TRACE("nothing plugged in");
        FakeSystemTree tree;
        // The built-in ttyS0 exists, yet SerialDevices stays empty, so a built-in port does not
        // count as a device to check.
        tree.AddBuiltInPort("ttyS0");
        EXPECT_TRUE(SerialDevices(ViewOf(tree)).empty());
        const Diagnosis d = DiagnoseNoPort(ViewOf(tree));
        EXPECT_EQ(d.cause, Cause::NoDevice);
        EXPECT_EQ(TextOf(d, texts).what, "No serial device was found on this computer.");
    }
    {
        SCOPED_TRACE("an adapter no driver took");
        FakeSystemTree tree;
        // The empty tty and driver arguments leave the adapter on the bus with nothing bound; the
        // fix then names the module to load.
        tree.AddUsbAdapter("1-2", "1a86", "7523", "", "");
        const Diagnosis d = DiagnoseNoPort(ViewOf(tree));
        EXPECT_EQ(d.cause, Cause::NoDevice);
        const DiagnosisText t = TextOf(d, texts);
        EXPECT_NE(t.what.find("WCH CH340/CH341 (USB id 1a86:7523)"), std::string::npos) << t.what;
        EXPECT_NE(t.fix.find("sudo modprobe ch341"), std::string::npos) << t.fix;
    }
    {
        SCOPED_TRACE("a PL2303 its driver refused");
        FakeSystemTree tree;
        // Here pl2303 is loaded but the adapter still has no tty. This yields Cause::Adapter
        // instead of NoDevice, and the fix suggests other chips.
        tree.AddLoadedDriver("pl2303");
        tree.AddUsbAdapter("1-3", "067b", "2303", "", "");
        const Diagnosis d = DiagnoseNoPort(ViewOf(tree));
        EXPECT_EQ(d.cause, Cause::Adapter);
        const DiagnosisText t = TextOf(d, texts);
        EXPECT_NE(t.what.find("Prolific PL2303 (USB id 067b:2303)"), std::string::npos) << t.what;
        EXPECT_NE(t.fix.find("CH340, CP210x, FTDI"), std::string::npos) << t.fix;
    }
    {
        SCOPED_TRACE("the adapters a driver took");
        FakeSystemTree tree;
        tree.AddBuiltInPort("ttyS0");
        tree.AddUsbAdapter("1-1", "1a86", "7523", "ttyUSB0", "ch341-uart");
        tree.AddUsbAdapter("1-4", "0403", "6001", "ttyUSB1", "ftdi_sio");
        tree.AddUsbAdapter("1-5", "10c4", "ea60", "ttyUSB2", "cp210x");
        // ttyS0 is left out, so the three USB adapters come back in tty order, each with the chip
        // name looked up from its USB id and the driver given.
        const std::vector<SerialDevice> devices = SerialDevices(ViewOf(tree));
        ASSERT_EQ(devices.size(), 3u);
        EXPECT_EQ(devices[0].path, "/dev/ttyUSB0");
        EXPECT_EQ(devices[0].adapter.chip, "WCH CH340/CH341");
        EXPECT_EQ(devices[0].adapter.driver, "ch341-uart");
        EXPECT_EQ(devices[1].adapter.chip, "FTDI FT232R");
        EXPECT_EQ(devices[2].adapter.chip, "Silicon Labs CP210x");
        EXPECT_TRUE(UnboundAdapters(ViewOf(tree)).empty());
        // The port named is absent: the device is not there.
        const std::optional<Diagnosis> gone = DiagnoseSystem(ViewOf(tree), "/dev/ttyUSB9");
        ASSERT_TRUE(gone);
        EXPECT_EQ(gone->cause, Cause::NoDevice);
    }
}

TEST(ConnectionCheck, PermissionAndHoldersOfARealDevice) {
    const LanguageTexts texts(AppFolder());
    // The pty stands in for a real device. Owner root, group 20 and mode 0660 make access depend
    // only on whether the view's gids contain 20. The ASSERTs stop the test if the process may not
    // change them.
    Pty pty;
    ASSERT_EQ(::chown(pty.path.c_str(), 0, 20), 0);
    ASSERT_EQ(::chmod(pty.path.c_str(), 0660), 0);
    {
        SCOPED_TRACE("not in the group");
        FakeSystemTree tree;
        // dialout lists no members, so the text names the group and gives the usermod command with
        // the view's user name.
        tree.SetGroups("root:x:0:\ndialout:x:20:\nham:x:1000:\n");
        const std::optional<Diagnosis> d = DiagnoseSystem(ViewOf(tree), pty.path);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->cause, Cause::NoPermission);
        const DiagnosisText t = TextOf(*d, texts);
        EXPECT_NE(t.what.find("it belongs to the group \"dialout\""), std::string::npos) << t.what;
        EXPECT_NE(t.fix.find("sudo usermod -aG dialout ham"), std::string::npos) << t.fix;
        EXPECT_NE(t.fix.find("log out and in again"), std::string::npos) << t.fix;
    }
    {
        SCOPED_TRACE("joined, not logged in again");
        FakeSystemTree tree;
        // The group file lists ham as a member of dialout, but the session's gids still lack 20.
        // The check reads this as membership gained after login.
        tree.SetGroups("dialout:x:20:pi,ham\n");
        const std::optional<Diagnosis> d = DiagnoseSystem(ViewOf(tree), pty.path);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->cause, Cause::NoPermission);
        EXPECT_NE(TextOf(*d, texts).fix.find("this session started before that"), std::string::npos);
    }
    {
        SCOPED_TRACE("held by ModemManager");
        FakeSystemTree tree;
        tree.SetGroups("dialout:x:20:ham\n");
        SystemView sys = ViewOf(tree);
        // With 20 added, permission passes, and the holder is the one thing left in the way.
        sys.gids.push_back(20);
        // Process 812 named ModemManager is recorded as holding the pty; the fix points to the
        // rules file.
        tree.AddHolder(812, "ModemManager", pty.path);
        const std::optional<Diagnosis> d = DiagnoseSystem(sys, pty.path);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->cause, Cause::PortHeld);
        const DiagnosisText t = TextOf(*d, texts);
        EXPECT_NE(t.what.find("ModemManager (process 812)"), std::string::npos) << t.what;
        EXPECT_NE(t.fix.find("60-anv-zephil-cables.rules"), std::string::npos) << t.fix;
    }
    {
        SCOPED_TRACE("free");
        FakeSystemTree tree;
        SystemView sys = ViewOf(tree);
        sys.gids.push_back(20);
        // No holder, and gid 20 present: DiagnoseSystem returns no diagnosis, meaning nothing on
        // the system side stops the probe.
        EXPECT_FALSE(DiagnoseSystem(sys, pty.path));
    }
}

// When opening fails, the errno alone picks the cause. NextProbeRequest also returns nothing, so
// no frame is ever sent on a port that never opened.
TEST(ConnectionCheck, ThePortsOwnRefusalOnOpening) {
    FakeSystemTree tree;
    const struct {
        int error;
        Cause cause;
    } cases[] = {{EACCES, Cause::NoPermission}, {EBUSY, Cause::PortHeld}, {ENOENT, Cause::NoDevice}};
    for (const auto& c : cases) {
        ProbeRecord r;
        r.openErrno = c.error;
        r.openError = "refused";
        EXPECT_EQ(DiagnoseProbe(ViewOf(tree), "/dev/ttyUSB0", r).cause, c.cause);
        EXPECT_FALSE(NextProbeRequest(r));
    }
}

TEST(ConnectionCheck, TheReportHoldsTheMachineAndTheBytes) {
    FakeSystemTree tree;
    // The view's gids 1000 and 24 are named ham and plugdev here. dialout lists ham but is missing
    // from the report's group line, because the session's gids lack 20.
    tree.SetGroups("dialout:x:20:ham\nham:x:1000:\nplugdev:x:24:\n");
    tree.AddUsbAdapter("1-1", "1a86", "7523", "ttyUSB0", "ch341-uart");
    tree.AddHolder(812, "ModemManager", "/dev/ttyUSB0");
    RadioModel radio;
    // A switched-off radio gives only the cable's echo, so the received dump begins with the same
    // bytes as the sent one.
    practice::ApplyPracticeFault(radio, PracticeFault::SwitchedOff);
    const ProbeRecord record = Converse(radio);
    const SystemView sys = ViewOf(tree);
    const Diagnosis d = DiagnoseProbe(sys, "/dev/ttyUSB0", record);
    const LanguageTexts texts(AppFolder());
    // The report gathers the program version, system string, user's groups, each device with
    // adapter, driver and holder, the cause by number, and a hex dump of every step's bytes.
    const std::string report = ReportOf(sys, "Linux 6.1.0 x86_64", "2.0.0", {d}, {record}, texts);
    for (const char* part :
         {"program version: 2.0.0", "system: Linux 6.1.0 x86_64", "groups of the user: ham plugdev",
          "/dev/ttyUSB0  WCH CH340/CH341 (USB id 1a86:7523, driver ch341-uart)  held by "
          "ModemManager (process 812)",
          "/dev/ttyUSB0: cause 6", "sent     50 52 4F 47 52 41 4D", "received 50 52 4F 47 52 41 4D"})
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
}

}  // namespace
}  // namespace zephil::doctor
