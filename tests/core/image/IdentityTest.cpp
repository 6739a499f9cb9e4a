// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "ScriptedPrompter.h"
#include "image/Identity.h"

namespace zephil {
namespace {

using test::NumberTexts;
using test::ScriptedPrompter;

// A default RadioIdentity already has band set 0 chosen, with its text and its parsed limits. Each
// limits row reads receive low, receive high, transmit low, transmit high, in the order the text
// gives them.
TEST(Identity, StartsAsAfterStartUp) {
    const RadioIdentity id;
    EXPECT_EQ(id.ModelName, "ZEPHILP");
    EXPECT_EQ(id.ModelVersion, "V100");
    EXPECT_EQ(id.ModelDisplayName, "ANV_ZEPHIL");
    EXPECT_EQ(id.BandIndex, 0);
    EXPECT_EQ(id.BandText,
              "UHF{Rx(430 - 440 MHz) Tx(430 - 440 MHz)} VHF{Rx(144 - 148 MHz) Tx(144 - 148 MHz)}");
    const BandLimitTable expected{{{430, 440, 430, 440}, {144, 148, 144, 148}}};
    EXPECT_EQ(id.BandLimits, expected);
}

TEST(Identity, BandSetsParseToTheirLimits) {
    const BandLimitTable set1{{{400, 490, 400, 490}, {136, 174, 136, 174}}};
    const BandLimitTable set2{{{430, 440, 430, 440}, {144, 146, 144, 146}}};
    EXPECT_EQ(ParseBandLimits(BandTextOf(1)), set1);
    EXPECT_EQ(ParseBandLimits(BandTextOf(2)), set2);
    // Decimal limits and a missing part.
    const BandLimitTable partial{{{430.5, 439.75, 431, 439}, {0, 0, 0, 0}}};
    // Decimal limits are kept as written. A band missing from the text leaves its row at zero.
    // Empty text gives a value-initialized table.
    EXPECT_EQ(ParseBandLimits("UHF{Rx(430.5 - 439.75 MHz) Tx(431 - 439 MHz)}"), partial);
    EXPECT_EQ(ParseBandLimits(""), BandLimitTable{});
}

TEST(Identity, BandTextsLabelsAndDescriptions) {
    // Labels count from 1, so index 2 is "Band 3". An index outside the three sets gives empty
    // text, and so does BandTextOf for -1 and 3.
    EXPECT_EQ(BandLabelOf(0), "Band 1");
    EXPECT_EQ(BandLabelOf(2), "Band 3");
    EXPECT_EQ(BandLabelOf(3), "");
    EXPECT_EQ(BandTextOf(-1), "");
    EXPECT_EQ(BandTextOf(3), "");
    // The description holds the same two parts as the band text, joined by CRLF instead of a
    // blank.
    EXPECT_EQ(BandDescriptionOf(1),
              "UHF{Rx(400 - 490 MHz) Tx(400 - 490 MHz)}\r\nVHF{Rx(136 - 174 MHz) Tx(136 - 174 MHz)}");
    EXPECT_EQ(BandDescriptionOf(5), "");
}

TEST(Identity, DisplayNameOfModel) {
    // Blanks around the model are ignored before lookup. An unknown model is returned unchanged as
    // its own display name.
    EXPECT_EQ(ModelDisplayNameOf("ZEPHILP"), "ANV_ZEPHIL");
    EXPECT_EQ(ModelDisplayNameOf(" ZEPHILP "), "ANV_ZEPHIL");
    EXPECT_EQ(ModelDisplayNameOf("OTHER12"), "OTHER12");
}

TEST(Identity, SelectAndAdoptBandSet) {
    RadioIdentity id;
    // SelectBandSet changes the index and reloads the limits; set 2 caps VHF receive at 146.
    SelectBandSet(id, 2);
    EXPECT_EQ(id.BandIndex, 2);
    EXPECT_EQ(id.BandLimits[kBandVHF][kRxHigh], 146);

    // A radio on band set 1: a read switches the program to it.
    id.RadioBandIndex = 1;
    id.RadioBandText = BandTextOf(1);
    // AdoptRadioBand copies the radio's band index and text into the program's own and reparses
    // the limits from them.
    AdoptRadioBand(id);
    EXPECT_EQ(id.BandIndex, 1);
    EXPECT_EQ(id.BandText, BandTextOf(1));
    EXPECT_EQ(id.BandLimits[kBandUHF][kRxLow], 400);
    EXPECT_EQ(id.BandLimits[kBandVHF][kTxHigh], 174);
}

// One row of the parameterized test: the identity fields to set, the use, the expected answer, and
// the messages expected in order.
struct IdentityCase {
    const char* name;
    const char* model;
    const char* version;
    int radioBand;
    RadioUse use;
    bool expected;
    std::vector<std::string> messages;
};

// A failure names the case, not the case's bytes.
void PrintTo(const IdentityCase& c, std::ostream* out) {
    *out << c.name;
}

// The cases show the rules. A model mismatch suppresses the version message but not the band
// message. A band index that names no set is refused even for a read. A different valid set is
// refused only for a write. An embedded read ignores the band entirely.
class CheckIdentity : public ::testing::TestWithParam<IdentityCase> {};

// The identity starts as the default, so only the model, version and radio band index differ
// between cases.
TEST_P(CheckIdentity, MessagesAndAnswer) {
    const auto& c = GetParam();
    RadioIdentity id;
    id.ModelName = c.model;
    id.ModelVersion = c.version;
    id.RadioBandIndex = static_cast<std::int16_t>(c.radioBand);
    ScriptedPrompter prompter;
    NumberTexts texts;
    // The UserIo is a temporary that refers to prompter, which lives on so it can be inspected
    // after the call.
    EXPECT_EQ(CheckRadioIdentity(id, c.use, UserIo{prompter, texts}), c.expected);
    EXPECT_EQ(prompter.texts(), c.messages);
    // Every message shown offers only an Ok button, even the model message worded as a question.
    for (const auto& shown : prompter.shown) EXPECT_EQ(shown.buttons, Buttons::Ok);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CheckIdentity,
    ::testing::Values(
        IdentityCase{"AllMatchRead", "ZEPHILP", "V100", 0, RadioUse::Read, true, {}},
        IdentityCase{"AllMatchWrite", "ZEPHILP", "V100", 0, RadioUse::Write, true, {}},
        IdentityCase{"OtherBandRead", "ZEPHILP", "V100", 1, RadioUse::Read, true, {}},
        IdentityCase{"OtherBandWrite", "ZEPHILP", "V100", 1, RadioUse::Write, false, {"Band Error!"}},
        // A band byte that names no band set is refused even by a read.
        IdentityCase{"UnknownBandRead", "ZEPHILP", "V100", 5, RadioUse::Read, false, {"Band Error!"}},
        IdentityCase{"NegativeBandRead", "ZEPHILP", "V100", -1, RadioUse::Read, false, {"Band Error!"}},
        // The embedded-information read takes on no band: erased (0xFF) and
        // damaged band bytes are shown, not refused.
        IdentityCase{"UnknownBandEmbedded", "ZEPHILP", "V100", 3, RadioUse::EmbeddedRead, true, {}},
        IdentityCase{"ErasedBandEmbedded", "ZEPHILP", "V100", 0xFF, RadioUse::EmbeddedRead, true, {}},
        IdentityCase{"WrongModelEmbedded",
                     "ZEPHILX",
                     "V100",
                     3,
                     RadioUse::EmbeddedRead,
                     false,
                     {"Model type is wrong. Overwrite?"}},
        IdentityCase{"WrongVersion", "ZEPHILP", "V101", 0, RadioUse::Read, false, {"Version is wrong."}},
        IdentityCase{
            "WrongModel", "ZEPHILX", "V100", 0, RadioUse::Write, false, {"Model type is wrong. Overwrite?"}},
        // A wrong model hides the version rule, but the band rule still speaks.
        IdentityCase{"WrongModelAndVersionAndBandOnWrite",
                     "ZEPHILX",
                     "V200",
                     2,
                     RadioUse::Write,
                     false,
                     {"Model type is wrong. Overwrite?", "Band Error!"}},
        IdentityCase{"WrongVersionAndBandOnWrite",
                     "ZEPHILP",
                     "V200",
                     2,
                     RadioUse::Write,
                     false,
                     {"Version is wrong.", "Band Error!"}},
        IdentityCase{
            "WrongVersionOtherBandRead", "ZEPHILP", "V200", 2, RadioUse::Read, false, {"Version is wrong."}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the version differs from the default, so exactly one message appears, drawn from the texts
// of language 2.
TEST(Identity, MessagesFollowTheLanguage) {
    RadioIdentity id;
    id.ModelVersion = "V999";
    ScriptedPrompter prompter;
    NumberTexts chinese(2);
    EXPECT_FALSE(CheckRadioIdentity(id, RadioUse::Read, UserIo{prompter, chinese}));
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"版本错误。"});
}

// The reasons the command line words its messages from: one per rule that
// refuses, in message order, and none for the embedded read's band.
TEST(Identity, RefusalReasons) {
    using R = IdentityRefusal;
    struct Case {
        const char* model;
        const char* version;
        int radioBand;
        RadioUse use;
        std::vector<R> reasons;
    };
    // IdentityRefusals returns the same rules as reasons without showing anything. The write below
    // gives WrongModel and BandMismatch, with WrongVersion hidden by the wrong model. A read of
    // set 7 gives UnknownBand, and an embedded read gives nothing.
    const Case cases[] = {
        {"ZEPHILP", "V100", 0, RadioUse::Write, {}},
        {"ZEPHILX", "V200", 2, RadioUse::Write, {R::WrongModel, R::BandMismatch}},
        {"ZEPHILP", "V200", 0, RadioUse::Read, {R::WrongVersion}},
        {"ZEPHILP", "V100", 2, RadioUse::Read, {}},
        {"ZEPHILP", "V100", 7, RadioUse::Read, {R::UnknownBand}},
        {"ZEPHILP", "V100", 7, RadioUse::EmbeddedRead, {}},
        {"ZEPHILP", "V100", 1, RadioUse::Write, {R::BandMismatch}},
    };
    for (const Case& c : cases) {
        RadioIdentity id;
        id.ModelName = c.model;
        id.ModelVersion = c.version;
        id.RadioBandIndex = static_cast<std::int16_t>(c.radioBand);
        EXPECT_EQ(IdentityRefusals(id, c.use), c.reasons)
            << c.model << " " << c.version << " " << c.radioBand;
    }
}

}  // namespace
}  // namespace zephil
