// SPDX-License-Identifier: GPL-3.0-or-later
// zephil doctor against practice radios on pseudo-terminals and a machine
// built in a folder (ZEPHIL_SYSTEM_ROOT).
#include "CliE2EFixture.h"
#include "FakeSystemTree.h"
#include "practice/PracticeRadio.h"

namespace zephil::test {
namespace {

// The machine of the check for the programs started in this scope.
class SystemRoot {
public:
    // Home::Start copies this process's environment, so every zephil started while this object
    // lives sees ZEPHIL_SYSTEM_ROOT.
    explicit SystemRoot(const std::string& root) {
        qputenv("ZEPHIL_SYSTEM_ROOT", QByteArray::fromStdString(root));
    }
    // Unsets the variable rather than restoring any earlier value.
    ~SystemRoot() { qunsetenv("ZEPHIL_SYSTEM_ROOT"); }
    // Not copyable, so only one destructor unsets the variable.
    SystemRoot(const SystemRoot&) = delete;
    SystemRoot& operator=(const SystemRoot&) = delete;
};

TEST(CliDoctorE2E, EachFaultOfThePracticeRadioIsNamed) {
    FakeSystemTree tree;
    const SystemRoot root(tree.Root());
    struct Case {
        std::optional<practice::PracticeFault> fault;
        std::string password;
        int code;
        const char* line;
    };
    // Each case expects its own cause number in the report line after the port path. A working
    // radio gives cause 0 and exit 0; every other case exits 1.
    const Case cases[] = {
        {std::nullopt, "", 0, ": cause 0: A radio answered on "},
        {practice::PracticeFault::NoAnswer, "", 1, ": cause 5: Nothing came back at all"},
        {practice::PracticeFault::SwitchedOff, "", 1, ": cause 6: The cable echoes our bytes"},
        {practice::PracticeFault::Noise, "", 1, ": cause 7: Bytes come back"},
        {practice::PracticeFault::OtherModel, "", 1, ": cause 8: A radio answered, but as another model"},
        {std::nullopt, "12", 1, ": cause 9: The radio answers and asks for its programming password."},
    };
    for (const Case& c : cases) {
        Home home;
        Radio radio;
        radio.pty.With([&](RadioModel& m) {
            m.memory = practice::FreshPracticeMemory(0);
            // The password "12" makes the radio ask for one, which the report names as cause 9.
            m.SetPassword(c.password);
            if (c.fault) practice::ApplyPracticeFault(m, *c.fault);
        });
        SCOPED_TRACE(c.line);
        const Outcome r = home.Zephil({"doctor", "--port", radio.Path()});
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_TRUE(Contains(r.out, radio.Path().toStdString() + c.line)) << r.out;
        // Each report also lists what was tried, starting with opening the port.
        EXPECT_TRUE(Contains(r.out, "  Tried: opened " + radio.Path().toStdString())) << r.out;
        // Nothing written, and a radio that answered was let go.
        EXPECT_EQ(radio.Count('W'), 0);
    }
}

TEST(CliDoctorE2E, EveryPortIsTriedAndTheReportWritten) {
    FakeSystemTree tree;
    tree.SetGroups("dialout:x:20:\n");
    const SystemRoot root(tree.Root());
    Home home;
    Radio silent, good;
    silent.pty.With(
        [](RadioModel& m) { practice::ApplyPracticeFault(m, practice::PracticeFault::SwitchedOff); });
    // Without --port, doctor tries every port in the [ports] table, including one whose device
    // does not exist.
    home.Write("language/mysetup.ini", "[ports]\nCOM4=" + silent.Path().toStdString() + "\nCOM5=" +
                                           good.Path().toStdString() + "\nCOM6=/dev/nothing-here\n");
    const Outcome r = home.Zephil({"doctor", "--report", "report.txt"});
    // The exit code is 0 because one of the ports has a radio that answered.
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, silent.Path().toStdString() + ": cause 6")) << r.out;
    EXPECT_TRUE(Contains(r.out, good.Path().toStdString() + ": cause 0")) << r.out;
    EXPECT_TRUE(Contains(r.out, "A radio answered on " + good.Path().toStdString() + ".\n")) << r.out;
    const Bytes report = home.Read("report.txt");
    const std::string text(report.begin(), report.end());
    EXPECT_TRUE(Contains(text, "program version: 2.0.0")) << text;
    // The report file holds the bytes received, written as hex.
    EXPECT_TRUE(Contains(text, "received 50 52 4F 47 52 41 4D")) << text;

    // A machine without any serial device.
    Home empty;
    // This Home has no saved ports, so doctor can only search for devices under the same system
    // root.
    const Outcome none = empty.Zephil({"doctor"});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(
        none.out,
        "cause 1: No serial device was found on this computer.\n"
        "  Plug in the programming cable, wait a moment and check again; \"zephil ports\" lists the ports "
        "found.\n"
        "  Tried: looked for serial devices in /sys/class/tty and USB serial chips in /sys/bus/usb (0.0 "
        "s).\n");
}

}  // namespace
}  // namespace zephil::test
