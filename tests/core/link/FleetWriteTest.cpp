// SPDX-License-Identifier: GPL-3.0-or-later
// What a fleet write decides before and after the radios: the identities of
// the radios in a row, and the log appended a row at a time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/TextUtil.h"
#include "link/FleetWrite.h"

namespace zephil::test {
namespace {

namespace fs = std::filesystem;

TEST(FleetWrite, IdentitiesInARowMustFitTheirDigits) {
    // Each case gives the text, the kind, how many radios follow, the expected error and, when the
    // text parses, the first identity.
    const struct {
        const char* text;
        IdentityKind kind;
        int count;
        IdentityError error;
        int first;
    } cases[] = {
        {"107", IdentityKind::Dtmf, 3, IdentityError::None, 107},
        {"7", IdentityKind::Dtmf, 1, IdentityError::None, 7},
        {"997", IdentityKind::Dtmf, 3, IdentityError::None, 997},
        {"998", IdentityKind::Dtmf, 3, IdentityError::Overflow, 998},
        {"99998", IdentityKind::FiveTone, 2, IdentityError::None, 99998},
        {"99999", IdentityKind::FiveTone, 2, IdentityError::Overflow, 99999},
        {"1000", IdentityKind::Dtmf, 1, IdentityError::NotANumber, 0},
        {"", IdentityKind::Dtmf, 1, IdentityError::NotANumber, 0},
        {"-1", IdentityKind::Dtmf, 1, IdentityError::NotANumber, 0},
        {"1 2", IdentityKind::FiveTone, 1, IdentityError::NotANumber, 0},
    };
    // Three DTMF digits fit 997, 998 and 999 for three radios, but 998 onward overflows. Five tone
    // digits fit 99998 and 99999, but 99999 and the next number do not. Text with too many digits,
    // no digits, a sign or a space is not a number.
    for (const auto& c : cases) {
        int first = 0;
        EXPECT_EQ(CheckIdentityFrom(c.text, c.kind, c.count, first), c.error) << c.text;
        if (c.error != IdentityError::NotANumber) {
            // first is compared only for texts that parse.
            EXPECT_EQ(first, c.first) << c.text;
        }
    }
    // Identities are zero-padded to three DTMF digits and five tone digits, and both count up by
    // one per radio; with no DTMF start the DTMF text is empty.
    const std::vector<FleetIdentity> ids = FleetIdentities(7, 20001, 3);
    EXPECT_EQ(ids, (std::vector<FleetIdentity>{{"007", "20001"}, {"008", "20002"}, {"009", "20003"}}));
    EXPECT_EQ(FleetIdentities(std::nullopt, 5, 1), (std::vector<FleetIdentity>{{"", "00005"}}));
}

TEST(FleetWrite, TheLogGetsItsHeaderOnceAndARowPerRadio) {
    // The process id in the folder name keeps test runs in different processes apart.
    const fs::path dir = fs::temp_directory_path() / ("fleetlog" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string log = (dir / "fleet.csv").string();
    std::string error;
    // A log file that does not exist yet passes the check.
    ASSERT_TRUE(CheckFleetLog(log, error)) << error;
    FleetLogRow row{"2026-12-13T01:02:03+00:00",     "COM3", "/dev/ttyUSB0",
                    "band set 0 (Band 1: UHF, VHF)", "107",  "",
                    "failed: \"Band\" Error!",       ""};
    ASSERT_TRUE(AppendFleetLog(log, row, error)) << error;
    row.port = "COM4";
    row.result = "written";
    ASSERT_TRUE(AppendFleetLog(log, row, error)) << error;
    std::ifstream in(log, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The header is written only with the first row, and lines end in CR LF. Fields holding a
    // comma or quote are quoted, with inner quotes doubled, and empty fields stay empty.
    EXPECT_EQ(
        text.str(),
        "time,port,device,band set,DTMF identity,5-Tone identity,result,verify\r\n"
        "2026-12-13T01:02:03+00:00,COM3,/dev/ttyUSB0,\"band set 0 (Band 1: UHF, VHF)\",107,,"
        "\"failed: \"\"Band\"\" Error!\",\r\n"
        "2026-12-13T01:02:03+00:00,COM4,/dev/ttyUSB0,\"band set 0 (Band 1: UHF, VHF)\",107,,written,\r\n");

    // A folder is no log; a missing folder neither. The file keeps its rows.
    EXPECT_FALSE(CheckFleetLog(dir.string(), error));
    // A missing parent folder makes the append fail, and the error text names the file.
    EXPECT_FALSE(AppendFleetLog((dir / "no" / "x.csv").string(), row, error));
    EXPECT_NE(error.find("x.csv"), std::string::npos) << error;
    const std::string time = IsoLocalTime();
    // The local time is date, T, time to the second, then a signed hours:minutes offset: 19
    // characters plus 6, with T at index 10 and the offset colon at 22.
    EXPECT_EQ(time.size(), 25u) << time;
    EXPECT_EQ(time[10], 'T');
    EXPECT_EQ(time[22], ':');
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zephil::test
