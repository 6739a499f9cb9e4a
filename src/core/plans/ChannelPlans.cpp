// SPDX-License-Identifier: GPL-3.0-or-later
#include "plans/ChannelPlans.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "exchange/ChannelCsvValues.h"
#include "exchange/ChannelValues.h"
#include "image/ChannelCodes.h"
#include "image/Formats.h"

namespace zephil {

namespace {

// clang-format off
// Each table follows the document named above it. Where a figure is not
// settled by that document the comment says so.

// PMR446: ECC Decision ECC/DEC/(15)05 (446.0-446.2 MHz, analogue PMR446) and
// ETSI EN 303 405: 16 channels of 12.5 kHz from 446.00625 MHz, 0.5 W e.r.p.,
// only type-approved radios with an integral antenna.
constexpr PlanChannel kPmr446[] = {
    {"PMR1", 44600625, 44600625, Bandwidth::Narrow},
    {"PMR2", 44601875, 44601875, Bandwidth::Narrow},
    {"PMR3", 44603125, 44603125, Bandwidth::Narrow},
    {"PMR4", 44604375, 44604375, Bandwidth::Narrow},
    {"PMR5", 44605625, 44605625, Bandwidth::Narrow},
    {"PMR6", 44606875, 44606875, Bandwidth::Narrow},
    {"PMR7", 44608125, 44608125, Bandwidth::Narrow},
    {"PMR8", 44609375, 44609375, Bandwidth::Narrow},
    {"PMR9", 44610625, 44610625, Bandwidth::Narrow},
    {"PMR10", 44611875, 44611875, Bandwidth::Narrow},
    {"PMR11", 44613125, 44613125, Bandwidth::Narrow},
    {"PMR12", 44614375, 44614375, Bandwidth::Narrow},
    {"PMR13", 44615625, 44615625, Bandwidth::Narrow},
    {"PMR14", 44616875, 44616875, Bandwidth::Narrow},
    {"PMR15", 44618125, 44618125, Bandwidth::Narrow},
    {"PMR16", 44619375, 44619375, Bandwidth::Narrow},
};

// FRS and GMRS: 47 CFR Part 95 Subpart B (FRS, 95.563) and Subpart E (GMRS,
// 95.1763): channels 1-7 462.5625-462.7125, 8-14 467.5625-467.7125, 15-22
// 462.5500-462.7250 MHz, 25 kHz apart. GMRS stations may use 20 kHz on 1-7 and
// 15-22 (95.1773), 8-14 are 12.5 kHz for both services (FRS radios use 12.5
// kHz everywhere; receiving one on 20 kHz works). Repeaters transmit on 15-22
// and listen 5 MHz higher (95.1763(b)). GMRS needs an FCC licence, FRS a
// certified FRS radio: neither allows a programmable radio to transmit.
constexpr PlanChannel kFrsGmrs[] = {
    {"FRS1", 46256250, 46256250, Bandwidth::Middle},
    {"FRS2", 46258750, 46258750, Bandwidth::Middle},
    {"FRS3", 46261250, 46261250, Bandwidth::Middle},
    {"FRS4", 46263750, 46263750, Bandwidth::Middle},
    {"FRS5", 46266250, 46266250, Bandwidth::Middle},
    {"FRS6", 46268750, 46268750, Bandwidth::Middle},
    {"FRS7", 46271250, 46271250, Bandwidth::Middle},
    {"FRS8", 46756250, 46756250, Bandwidth::Narrow},
    {"FRS9", 46758750, 46758750, Bandwidth::Narrow},
    {"FRS10", 46761250, 46761250, Bandwidth::Narrow},
    {"FRS11", 46763750, 46763750, Bandwidth::Narrow},
    {"FRS12", 46766250, 46766250, Bandwidth::Narrow},
    {"FRS13", 46768750, 46768750, Bandwidth::Narrow},
    {"FRS14", 46771250, 46771250, Bandwidth::Narrow},
    {"FRS15", 46255000, 46255000, Bandwidth::Middle},
    {"FRS16", 46257500, 46257500, Bandwidth::Middle},
    {"FRS17", 46260000, 46260000, Bandwidth::Middle},
    {"FRS18", 46262500, 46262500, Bandwidth::Middle},
    {"FRS19", 46265000, 46265000, Bandwidth::Middle},
    {"FRS20", 46267500, 46267500, Bandwidth::Middle},
    {"FRS21", 46270000, 46270000, Bandwidth::Middle},
    {"FRS22", 46272500, 46272500, Bandwidth::Middle},
    {"GRP15", 46255000, 46755000, Bandwidth::Middle, PlanNote::Repeater},
    {"GRP16", 46257500, 46757500, Bandwidth::Middle, PlanNote::Repeater},
    {"GRP17", 46260000, 46760000, Bandwidth::Middle, PlanNote::Repeater},
    {"GRP18", 46262500, 46762500, Bandwidth::Middle, PlanNote::Repeater},
    {"GRP19", 46265000, 46765000, Bandwidth::Middle, PlanNote::Repeater},
    {"GRP20", 46267500, 46767500, Bandwidth::Middle, PlanNote::Repeater},
    {"GRP21", 46270000, 46770000, Bandwidth::Middle, PlanNote::Repeater},
    {"GRP22", 46272500, 46772500, Bandwidth::Middle, PlanNote::Repeater},
};

// MURS: 47 CFR Part 95 Subpart J (95.2763, 95.2773): 151.820, 151.880 and
// 151.940 MHz with 11.25 kHz, 154.570 and 154.600 MHz with 20 kHz; 2 W, only
// certified MURS radios.
constexpr PlanChannel kMurs[] = {
    {"MURS1", 15182000, 15182000, Bandwidth::Narrow},
    {"MURS2", 15188000, 15188000, Bandwidth::Narrow},
    {"MURS3", 15194000, 15194000, Bandwidth::Narrow},
    {"MURS4", 15457000, 15457000, Bandwidth::Middle},
    {"MURS5", 15460000, 15460000, Bandwidth::Middle},
};

// NOAA Weather Radio All Hazards (US National Weather Service): seven
// frequencies 162.400-162.550 MHz, 25 kHz apart, wide FM. The numbering WX1 =
// 162.550, WX2 = 162.400, WX3 = 162.475, ... is the receivers' custom, not a
// rule of the NWS. Broadcasts: nobody else transmits here.
constexpr PlanChannel kWeather[] = {
    {"WX1", 16255000, 16255000, Bandwidth::Wide},
    {"WX2", 16240000, 16240000, Bandwidth::Wide},
    {"WX3", 16247500, 16247500, Bandwidth::Wide},
    {"WX4", 16242500, 16242500, Bandwidth::Wide},
    {"WX5", 16245000, 16245000, Bandwidth::Wide},
    {"WX6", 16250000, 16250000, Bandwidth::Wide},
    {"WX7", 16252500, 16252500, Bandwidth::Wide},
};

// International maritime VHF: ITU Radio Regulations Appendix 18 (as revised by
// WRC-12), channels 01-28 and 60-88. A ship transmits on 156.000 + n x 0.050
// MHz (n 1-28) or 156.025 + (n - 60) x 0.050 MHz (n 60-88); a duplex channel's
// coast station transmits 4.6 MHz higher, which a ship's radio receives.
// Listed in frequency order. Channel 70 is digital selective calling only and
// is left out, and so are AIS 1 and 2. Channels 87 and 88 are taken as the
// single-frequency channels (87A, 88A) of the WRC-12 table; national use of
// some channels differs (the US uses several duplex channels simplex).
// Transmitting needs a ship station licence, an operator's certificate and
// approved equipment.
constexpr PlanChannel kMarine[] = {
    {"MAR60", 16062500, 15602500, Bandwidth::Wide},
    {"MAR01", 16065000, 15605000, Bandwidth::Wide},
    {"MAR61", 16067500, 15607500, Bandwidth::Wide},
    {"MAR02", 16070000, 15610000, Bandwidth::Wide},
    {"MAR62", 16072500, 15612500, Bandwidth::Wide},
    {"MAR03", 16075000, 15615000, Bandwidth::Wide},
    {"MAR63", 16077500, 15617500, Bandwidth::Wide},
    {"MAR04", 16080000, 15620000, Bandwidth::Wide},
    {"MAR64", 16082500, 15622500, Bandwidth::Wide},
    {"MAR05", 16085000, 15625000, Bandwidth::Wide},
    {"MAR65", 16087500, 15627500, Bandwidth::Wide},
    {"MAR06", 15630000, 15630000, Bandwidth::Wide},
    {"MAR66", 16092500, 15632500, Bandwidth::Wide},
    {"MAR07", 16095000, 15635000, Bandwidth::Wide},
    {"MAR67", 15637500, 15637500, Bandwidth::Wide},
    {"MAR08", 15640000, 15640000, Bandwidth::Wide},
    {"MAR68", 15642500, 15642500, Bandwidth::Wide},
    {"MAR09", 15645000, 15645000, Bandwidth::Wide},
    {"MAR69", 15647500, 15647500, Bandwidth::Wide},
    {"MAR10", 15650000, 15650000, Bandwidth::Wide},
    {"MAR11", 15655000, 15655000, Bandwidth::Wide},
    {"MAR71", 15657500, 15657500, Bandwidth::Wide},
    {"MAR12", 15660000, 15660000, Bandwidth::Wide},
    {"MAR72", 15662500, 15662500, Bandwidth::Wide},
    {"MAR13", 15665000, 15665000, Bandwidth::Wide},
    {"MAR73", 15667500, 15667500, Bandwidth::Wide},
    {"MAR14", 15670000, 15670000, Bandwidth::Wide},
    {"MAR74", 15672500, 15672500, Bandwidth::Wide},
    {"MAR15", 15675000, 15675000, Bandwidth::Wide},
    {"MAR75", 15677500, 15677500, Bandwidth::Wide},
    {"MAR16", 15680000, 15680000, Bandwidth::Wide, PlanNote::Distress},
    {"MAR76", 15682500, 15682500, Bandwidth::Wide},
    {"MAR17", 15685000, 15685000, Bandwidth::Wide},
    {"MAR77", 15687500, 15687500, Bandwidth::Wide},
    {"MAR18", 16150000, 15690000, Bandwidth::Wide},
    {"MAR78", 16152500, 15692500, Bandwidth::Wide},
    {"MAR19", 16155000, 15695000, Bandwidth::Wide},
    {"MAR79", 16157500, 15697500, Bandwidth::Wide},
    {"MAR20", 16160000, 15700000, Bandwidth::Wide},
    {"MAR80", 16162500, 15702500, Bandwidth::Wide},
    {"MAR21", 16165000, 15705000, Bandwidth::Wide},
    {"MAR81", 16167500, 15707500, Bandwidth::Wide},
    {"MAR22", 16170000, 15710000, Bandwidth::Wide},
    {"MAR82", 16172500, 15712500, Bandwidth::Wide},
    {"MAR23", 16175000, 15715000, Bandwidth::Wide},
    {"MAR83", 16177500, 15717500, Bandwidth::Wide},
    {"MAR24", 16180000, 15720000, Bandwidth::Wide},
    {"MAR84", 16182500, 15722500, Bandwidth::Wide},
    {"MAR25", 16185000, 15725000, Bandwidth::Wide},
    {"MAR85", 16187500, 15727500, Bandwidth::Wide},
    {"MAR26", 16190000, 15730000, Bandwidth::Wide},
    {"MAR86", 16192500, 15732500, Bandwidth::Wide},
    {"MAR27", 16195000, 15735000, Bandwidth::Wide},
    {"MAR87", 15737500, 15737500, Bandwidth::Wide},
    {"MAR28", 16200000, 15740000, Bandwidth::Wide},
    {"MAR88", 15742500, 15742500, Bandwidth::Wide},
};

// LPD433: CEPT ERC Recommendation 70-03, Annex 1 (non-specific short range
// devices, 433.050-434.790 MHz, 10 mW e.r.p.): 69 channels of 25 kHz from
// 433.075 MHz. The recommendation limits the duty cycle and not every country
// allows voice; the 25 kHz bandwidth is the channel raster, the emission of
// LPD radios varies. Only approved short range devices.
constexpr PlanChannel kLpd433[] = {
    {"LPD1", 43307500, 43307500, Bandwidth::Wide},
    {"LPD2", 43310000, 43310000, Bandwidth::Wide},
    {"LPD3", 43312500, 43312500, Bandwidth::Wide},
    {"LPD4", 43315000, 43315000, Bandwidth::Wide},
    {"LPD5", 43317500, 43317500, Bandwidth::Wide},
    {"LPD6", 43320000, 43320000, Bandwidth::Wide},
    {"LPD7", 43322500, 43322500, Bandwidth::Wide},
    {"LPD8", 43325000, 43325000, Bandwidth::Wide},
    {"LPD9", 43327500, 43327500, Bandwidth::Wide},
    {"LPD10", 43330000, 43330000, Bandwidth::Wide},
    {"LPD11", 43332500, 43332500, Bandwidth::Wide},
    {"LPD12", 43335000, 43335000, Bandwidth::Wide},
    {"LPD13", 43337500, 43337500, Bandwidth::Wide},
    {"LPD14", 43340000, 43340000, Bandwidth::Wide},
    {"LPD15", 43342500, 43342500, Bandwidth::Wide},
    {"LPD16", 43345000, 43345000, Bandwidth::Wide},
    {"LPD17", 43347500, 43347500, Bandwidth::Wide},
    {"LPD18", 43350000, 43350000, Bandwidth::Wide},
    {"LPD19", 43352500, 43352500, Bandwidth::Wide},
    {"LPD20", 43355000, 43355000, Bandwidth::Wide},
    {"LPD21", 43357500, 43357500, Bandwidth::Wide},
    {"LPD22", 43360000, 43360000, Bandwidth::Wide},
    {"LPD23", 43362500, 43362500, Bandwidth::Wide},
    {"LPD24", 43365000, 43365000, Bandwidth::Wide},
    {"LPD25", 43367500, 43367500, Bandwidth::Wide},
    {"LPD26", 43370000, 43370000, Bandwidth::Wide},
    {"LPD27", 43372500, 43372500, Bandwidth::Wide},
    {"LPD28", 43375000, 43375000, Bandwidth::Wide},
    {"LPD29", 43377500, 43377500, Bandwidth::Wide},
    {"LPD30", 43380000, 43380000, Bandwidth::Wide},
    {"LPD31", 43382500, 43382500, Bandwidth::Wide},
    {"LPD32", 43385000, 43385000, Bandwidth::Wide},
    {"LPD33", 43387500, 43387500, Bandwidth::Wide},
    {"LPD34", 43390000, 43390000, Bandwidth::Wide},
    {"LPD35", 43392500, 43392500, Bandwidth::Wide},
    {"LPD36", 43395000, 43395000, Bandwidth::Wide},
    {"LPD37", 43397500, 43397500, Bandwidth::Wide},
    {"LPD38", 43400000, 43400000, Bandwidth::Wide},
    {"LPD39", 43402500, 43402500, Bandwidth::Wide},
    {"LPD40", 43405000, 43405000, Bandwidth::Wide},
    {"LPD41", 43407500, 43407500, Bandwidth::Wide},
    {"LPD42", 43410000, 43410000, Bandwidth::Wide},
    {"LPD43", 43412500, 43412500, Bandwidth::Wide},
    {"LPD44", 43415000, 43415000, Bandwidth::Wide},
    {"LPD45", 43417500, 43417500, Bandwidth::Wide},
    {"LPD46", 43420000, 43420000, Bandwidth::Wide},
    {"LPD47", 43422500, 43422500, Bandwidth::Wide},
    {"LPD48", 43425000, 43425000, Bandwidth::Wide},
    {"LPD49", 43427500, 43427500, Bandwidth::Wide},
    {"LPD50", 43430000, 43430000, Bandwidth::Wide},
    {"LPD51", 43432500, 43432500, Bandwidth::Wide},
    {"LPD52", 43435000, 43435000, Bandwidth::Wide},
    {"LPD53", 43437500, 43437500, Bandwidth::Wide},
    {"LPD54", 43440000, 43440000, Bandwidth::Wide},
    {"LPD55", 43442500, 43442500, Bandwidth::Wide},
    {"LPD56", 43445000, 43445000, Bandwidth::Wide},
    {"LPD57", 43447500, 43447500, Bandwidth::Wide},
    {"LPD58", 43450000, 43450000, Bandwidth::Wide},
    {"LPD59", 43452500, 43452500, Bandwidth::Wide},
    {"LPD60", 43455000, 43455000, Bandwidth::Wide},
    {"LPD61", 43457500, 43457500, Bandwidth::Wide},
    {"LPD62", 43460000, 43460000, Bandwidth::Wide},
    {"LPD63", 43462500, 43462500, Bandwidth::Wide},
    {"LPD64", 43465000, 43465000, Bandwidth::Wide},
    {"LPD65", 43467500, 43467500, Bandwidth::Wide},
    {"LPD66", 43470000, 43470000, Bandwidth::Wide},
    {"LPD67", 43472500, 43472500, Bandwidth::Wide},
    {"LPD68", 43475000, 43475000, Bandwidth::Wide},
    {"LPD69", 43477500, 43477500, Bandwidth::Wide},
};

// UHF CB of Australia and New Zealand: Radiocommunications (Citizen Band Radio
// Stations) Class Licence 2015 (ACMA), and the New Zealand General User Radio
// Licence for Citizen Band Radio: 80 channels of 12.5 kHz, 1-40 from 476.425
// MHz and 41-80 from 476.4375 MHz, each 25 kHz apart. Repeaters transmit on
// 1-8 and 41-48 and listen 750 kHz higher on 31-38 and 71-78; 5 (and its input
// 35) is the emergency channel, 22 and 23 carry telemetry and telecommand
// only, 61-63 are reserved. Channel 11 is the calling channel. A station may
// use an input channel only to talk through a repeater, so the inputs are
// placed receive only here and the repeater pairs (CBR) carry the transmit.
// Only radios approved to AS/NZS 4365.
constexpr PlanChannel kUhfCb[] = {
    {"CB1", 47642500, 47642500, Bandwidth::Narrow},
    {"CB2", 47645000, 47645000, Bandwidth::Narrow},
    {"CB3", 47647500, 47647500, Bandwidth::Narrow},
    {"CB4", 47650000, 47650000, Bandwidth::Narrow},
    {"CB5EMG", 47652500, 47652500, Bandwidth::Narrow, PlanNote::Emergency},
    {"CB6", 47655000, 47655000, Bandwidth::Narrow},
    {"CB7", 47657500, 47657500, Bandwidth::Narrow},
    {"CB8", 47660000, 47660000, Bandwidth::Narrow},
    {"CB9", 47662500, 47662500, Bandwidth::Narrow},
    {"CB10", 47665000, 47665000, Bandwidth::Narrow},
    {"CB11", 47667500, 47667500, Bandwidth::Narrow, PlanNote::Calling},
    {"CB12", 47670000, 47670000, Bandwidth::Narrow},
    {"CB13", 47672500, 47672500, Bandwidth::Narrow},
    {"CB14", 47675000, 47675000, Bandwidth::Narrow},
    {"CB15", 47677500, 47677500, Bandwidth::Narrow},
    {"CB16", 47680000, 47680000, Bandwidth::Narrow},
    {"CB17", 47682500, 47682500, Bandwidth::Narrow},
    {"CB18", 47685000, 47685000, Bandwidth::Narrow},
    {"CB19", 47687500, 47687500, Bandwidth::Narrow},
    {"CB20", 47690000, 47690000, Bandwidth::Narrow},
    {"CB21", 47692500, 47692500, Bandwidth::Narrow},
    {"CB22DT", 47695000, 47695000, Bandwidth::Narrow, PlanNote::Data, true},
    {"CB23DT", 47697500, 47697500, Bandwidth::Narrow, PlanNote::Data, true},
    {"CB24", 47700000, 47700000, Bandwidth::Narrow},
    {"CB25", 47702500, 47702500, Bandwidth::Narrow},
    {"CB26", 47705000, 47705000, Bandwidth::Narrow},
    {"CB27", 47707500, 47707500, Bandwidth::Narrow},
    {"CB28", 47710000, 47710000, Bandwidth::Narrow},
    {"CB29", 47712500, 47712500, Bandwidth::Narrow},
    {"CB30", 47715000, 47715000, Bandwidth::Narrow},
    {"CB31", 47717500, 47717500, Bandwidth::Narrow, PlanNote::Repeater, true},
    {"CB32", 47720000, 47720000, Bandwidth::Narrow, PlanNote::Repeater, true},
    {"CB33", 47722500, 47722500, Bandwidth::Narrow, PlanNote::Repeater, true},
    {"CB34", 47725000, 47725000, Bandwidth::Narrow, PlanNote::Repeater, true},
    {"CB35EM", 47727500, 47727500, Bandwidth::Narrow, PlanNote::Emergency, true},
    {"CB36", 47730000, 47730000, Bandwidth::Narrow, PlanNote::Repeater, true},
    {"CB37", 47732500, 47732500, Bandwidth::Narrow, PlanNote::Repeater, true},
    {"CB38", 47735000, 47735000, Bandwidth::Narrow, PlanNote::Repeater, true},
    {"CB39", 47737500, 47737500, Bandwidth::Narrow},
    {"CB40", 47740000, 47740000, Bandwidth::Narrow},
    {"CB41", 47643750, 47643750, Bandwidth::Narrow},
    {"CB42", 47646250, 47646250, Bandwidth::Narrow},
    {"CB43", 47648750, 47648750, Bandwidth::Narrow},
    {"CB44", 47651250, 47651250, Bandwidth::Narrow},
    {"CB45", 47653750, 47653750, Bandwidth::Narrow},
    {"CB46", 47656250, 47656250, Bandwidth::Narrow},
    {"CB47", 47658750, 47658750, Bandwidth::Narrow},
    {"CB48", 47661250, 47661250, Bandwidth::Narrow},
    {"CB49", 47663750, 47663750, Bandwidth::Narrow},
    {"CB50", 47666250, 47666250, Bandwidth::Narrow},
    {"CB51", 47668750, 47668750, Bandwidth::Narrow},
    {"CB52", 47671250, 47671250, Bandwidth::Narrow},
    {"CB53", 47673750, 47673750, Bandwidth::Narrow},
    {"CB54", 47676250, 47676250, Bandwidth::Narrow},
    {"CB55", 47678750, 47678750, Bandwidth::Narrow},
    {"CB56", 47681250, 47681250, Bandwidth::Narrow},
    {"CB57", 47683750, 47683750, Bandwidth::Narrow},
    {"CB58", 47686250, 47686250, Bandwidth::Narrow},
    {"CB59", 47688750, 47688750, Bandwidth::Narrow},
    {"CB60", 47691250, 47691250, Bandwidth::Narrow},
    {"CB61RS", 47693750, 47693750, Bandwidth::Narrow, PlanNote::Reserved, true},
    {"CB62RS", 47696250, 47696250, Bandwidth::Narrow, PlanNote::Reserved, true},
    {"CB63RS", 47698750, 47698750, Bandwidth::Narrow, PlanNote::Reserved, true},
    {"CB64", 47701250, 47701250, Bandwidth::Narrow},
    {"CB65", 47703750, 47703750, Bandwidth::Narrow},
    {"CB66", 47706250, 47706250, Bandwidth::Narrow},
    {"CB67", 47708750, 47708750, Bandwidth::Narrow},
    {"CB68", 47711250, 47711250, Bandwidth::Narrow},
    {"CB69", 47713750, 47713750, Bandwidth::Narrow},
    {"CB70", 47716250, 47716250, Bandwidth::Narrow},
    {"CB71", 47718750, 47718750, Bandwidth::Narrow, PlanNote::Repeater, true},
    {"CB72", 47721250, 47721250, Bandwidth::Narrow, PlanNote::Repeater, true},
    {"CB73", 47723750, 47723750, Bandwidth::Narrow, PlanNote::Repeater, true},
    {"CB74", 47726250, 47726250, Bandwidth::Narrow, PlanNote::Repeater, true},
    {"CB75", 47728750, 47728750, Bandwidth::Narrow, PlanNote::Repeater, true},
    {"CB76", 47731250, 47731250, Bandwidth::Narrow, PlanNote::Repeater, true},
    {"CB77", 47733750, 47733750, Bandwidth::Narrow, PlanNote::Repeater, true},
    {"CB78", 47736250, 47736250, Bandwidth::Narrow, PlanNote::Repeater, true},
    {"CB79", 47738750, 47738750, Bandwidth::Narrow},
    {"CB80", 47741250, 47741250, Bandwidth::Narrow},
    {"CBR1", 47642500, 47717500, Bandwidth::Narrow, PlanNote::Repeater},
    {"CBR2", 47645000, 47720000, Bandwidth::Narrow, PlanNote::Repeater},
    {"CBR3", 47647500, 47722500, Bandwidth::Narrow, PlanNote::Repeater},
    {"CBR4", 47650000, 47725000, Bandwidth::Narrow, PlanNote::Repeater},
    {"CBR5EM", 47652500, 47727500, Bandwidth::Narrow, PlanNote::Emergency},
    {"CBR6", 47655000, 47730000, Bandwidth::Narrow, PlanNote::Repeater},
    {"CBR7", 47657500, 47732500, Bandwidth::Narrow, PlanNote::Repeater},
    {"CBR8", 47660000, 47735000, Bandwidth::Narrow, PlanNote::Repeater},
    {"CBR41", 47643750, 47718750, Bandwidth::Narrow, PlanNote::Repeater},
    {"CBR42", 47646250, 47721250, Bandwidth::Narrow, PlanNote::Repeater},
    {"CBR43", 47648750, 47723750, Bandwidth::Narrow, PlanNote::Repeater},
    {"CBR44", 47651250, 47726250, Bandwidth::Narrow, PlanNote::Repeater},
    {"CBR45", 47653750, 47728750, Bandwidth::Narrow, PlanNote::Repeater},
    {"CBR46", 47656250, 47731250, Bandwidth::Narrow, PlanNote::Repeater},
    {"CBR47", 47658750, 47733750, Bandwidth::Narrow, PlanNote::Repeater},
    {"CBR48", 47661250, 47736250, Bandwidth::Narrow, PlanNote::Repeater},
};

// Chinese public walkie-talkie channels: Ministry of Information Industry,
// measures on public walkie-talkies (Gong Zhong Dui Jiang Ji Guan Li Ban Fa,
// 2001): 20 channels of 12.5 kHz from 409.7500 to 409.9875 MHz, at most 0.5 W,
// only type-approved public walkie-talkies. (The year and number of the
// notice were not checked against its text.)
constexpr PlanChannel kChina409[] = {
    {"CN1", 40975000, 40975000, Bandwidth::Narrow},
    {"CN2", 40976250, 40976250, Bandwidth::Narrow},
    {"CN3", 40977500, 40977500, Bandwidth::Narrow},
    {"CN4", 40978750, 40978750, Bandwidth::Narrow},
    {"CN5", 40980000, 40980000, Bandwidth::Narrow},
    {"CN6", 40981250, 40981250, Bandwidth::Narrow},
    {"CN7", 40982500, 40982500, Bandwidth::Narrow},
    {"CN8", 40983750, 40983750, Bandwidth::Narrow},
    {"CN9", 40985000, 40985000, Bandwidth::Narrow},
    {"CN10", 40986250, 40986250, Bandwidth::Narrow},
    {"CN11", 40987500, 40987500, Bandwidth::Narrow},
    {"CN12", 40988750, 40988750, Bandwidth::Narrow},
    {"CN13", 40990000, 40990000, Bandwidth::Narrow},
    {"CN14", 40991250, 40991250, Bandwidth::Narrow},
    {"CN15", 40992500, 40992500, Bandwidth::Narrow},
    {"CN16", 40993750, 40993750, Bandwidth::Narrow},
    {"CN17", 40995000, 40995000, Bandwidth::Narrow},
    {"CN18", 40996250, 40996250, Bandwidth::Narrow},
    {"CN19", 40997500, 40997500, Bandwidth::Narrow},
    {"CN20", 40998750, 40998750, Bandwidth::Narrow},
};

// Amateur calling and simplex frequencies. Amateur channels are wide FM.
//
// IARU Region 1 VHF Managers Handbook, band plans for 144-146 and 430-440 MHz:
// FM simplex 145.400-145.575 MHz (S16-S23) with 145.500 the FM calling
// frequency, FM simplex 433.400-433.575 MHz (U272-U286) with 433.500 the
// calling frequency; 25 kHz apart as the channels were numbered.
constexpr PlanChannel kAmateurR1[] = {
    {"S16", 14540000, 14540000, Bandwidth::Wide},
    {"S17", 14542500, 14542500, Bandwidth::Wide},
    {"S18", 14545000, 14545000, Bandwidth::Wide},
    {"S19", 14547500, 14547500, Bandwidth::Wide},
    {"CALL2M", 14550000, 14550000, Bandwidth::Wide, PlanNote::Calling},
    {"S21", 14552500, 14552500, Bandwidth::Wide},
    {"S22", 14555000, 14555000, Bandwidth::Wide},
    {"S23", 14557500, 14557500, Bandwidth::Wide},
    {"SU16", 43340000, 43340000, Bandwidth::Wide},
    {"SU17", 43342500, 43342500, Bandwidth::Wide},
    {"SU18", 43345000, 43345000, Bandwidth::Wide},
    {"SU19", 43347500, 43347500, Bandwidth::Wide},
    {"CALL70", 43350000, 43350000, Bandwidth::Wide, PlanNote::Calling},
    {"SU21", 43352500, 43352500, Bandwidth::Wide},
    {"SU22", 43355000, 43355000, Bandwidth::Wide},
    {"SU23", 43357500, 43357500, Bandwidth::Wide},
};

// IARU Region 2: the FM simplex frequencies of the ARRL band plan, which the
// region's plan follows on 2 m: 146.400-146.580 MHz, 20 kHz apart, with
// 146.520 the national simplex calling frequency; 446.000 MHz the 70 cm FM
// simplex calling frequency. (Taken from the ARRL plan; the region's own plan
// was not checked for the 70 cm figure.)
constexpr PlanChannel kAmateurR2[] = {
    {"146400", 14640000, 14640000, Bandwidth::Wide},
    {"146420", 14642000, 14642000, Bandwidth::Wide},
    {"146440", 14644000, 14644000, Bandwidth::Wide},
    {"146460", 14646000, 14646000, Bandwidth::Wide},
    {"146480", 14648000, 14648000, Bandwidth::Wide},
    {"146500", 14650000, 14650000, Bandwidth::Wide},
    {"CALL2M", 14652000, 14652000, Bandwidth::Wide, PlanNote::Calling},
    {"146540", 14654000, 14654000, Bandwidth::Wide},
    {"146560", 14656000, 14656000, Bandwidth::Wide},
    {"146580", 14658000, 14658000, Bandwidth::Wide},
    {"CALL70", 44600000, 44600000, Bandwidth::Wide, PlanNote::Calling},
};

// IARU Region 3: 145.500 and 433.500 MHz as FM calling frequencies. Not
// settled: the region's band plan leaves FM calling to its member societies
// (JARL uses 145.00 and 433.00 MHz, the WIA 146.500 MHz); these two are the
// ones most often met and must be checked against the local plan.
constexpr PlanChannel kAmateurR3[] = {
    {"CALL2M", 14550000, 14550000, Bandwidth::Wide, PlanNote::Calling},
    {"CALL70", 43350000, 43350000, Bandwidth::Wide, PlanNote::Calling},
};

// China: amateur bands 144-148 and 430-440 MHz (Regulation on amateur radio
// stations, Ministry of Industry and Information Technology, 2012); FM calling
// on 145.000 and 438.500 MHz as used by the CRAC's members. Not settled: the
// two calling frequencies were not checked against a published CRAC plan.
constexpr PlanChannel kAmateurChina[] = {
    {"CALL2M", 14500000, 14500000, Bandwidth::Wide, PlanNote::Calling},
    {"CALL70", 43850000, 43850000, Bandwidth::Wide, PlanNote::Calling},
};

constexpr ChannelPlan kPlans[] = {
    {"PMR446", "PMR446", "PMR446 免执照对讲", "Europe", "欧洲",
     "16 licence-free channels at 446 MHz for approved radios",
     "446 MHz 的 16 个免执照信道，仅限型号核准的对讲机",
     "ECC/DEC/(15)05; ETSI EN 303 405", TransmitRule::ListenOnly, TxPower::Low, kPmr446},
    {"FRS-GMRS", "FRS/GMRS", "FRS/GMRS", "United States", "美国",
     "22 FRS/GMRS channels and the 8 GMRS repeater pairs",
     "22 个 FRS/GMRS 信道及 8 对 GMRS 中继信道",
     "47 CFR 95.563, 95.1763, 95.1773", TransmitRule::ListenOnly, TxPower::Low, kFrsGmrs},
    {"MURS", "MURS", "MURS 多用途业务", "United States", "美国",
     "5 Multi-Use Radio Service channels at 151-154 MHz",
     "151-154 MHz 的 5 个多用途无线电业务信道",
     "47 CFR 95.2763, 95.2773", TransmitRule::ListenOnly, TxPower::Middle, kMurs},
    {"WEATHER", "NOAA Weather Radio", "NOAA 气象广播", "United States", "美国",
     "7 weather broadcast frequencies at 162 MHz, receive only",
     "162 MHz 的 7 个气象广播频率，仅接收",
     "NOAA Weather Radio All Hazards (NWS)", TransmitRule::ReceiveOnly, TxPower::Low, kWeather},
    {"MARINE", "Marine VHF", "海事甚高频", "International", "国际",
     "ITU maritime VHF channels with their duplex pairs",
     "国际电联海上甚高频信道及其双工频率",
     "ITU Radio Regulations Appendix 18", TransmitRule::ListenOnly, TxPower::High, kMarine},
    {"LPD433", "LPD433", "LPD433 短距离", "Europe", "欧洲",
     "69 low-power channels at 433-434 MHz",
     "433-434 MHz 的 69 个小功率信道",
     "CEPT ERC/REC 70-03 Annex 1", TransmitRule::ListenOnly, TxPower::Low, kLpd433},
    {"UHF-CB", "UHF CB", "UHF 民用波段", "Australia, New Zealand", "澳大利亚、新西兰",
     "80 channels at 477 MHz with repeater pairs, emergency and data channels",
     "477 MHz 的 80 个信道，含中继、紧急和数据信道",
     "ACMA CB Radio Stations Class Licence 2015; NZ GURL Citizen Band Radio",
     TransmitRule::ListenOnly, TxPower::High, kUhfCb},
    {"CN-409", "Public walkie-talkie 409 MHz", "公众对讲机 409 MHz", "China", "中国",
     "20 public walkie-talkie channels at 409.75-409.9875 MHz",
     "409.75-409.9875 MHz 的 20 个公众对讲机信道",
     "MII public walkie-talkie measures (2001)", TransmitRule::ListenOnly, TxPower::Low, kChina409},
    {"HAM-R1", "Amateur calling, IARU Region 1", "业余呼叫频率 IARU 第一区", "Europe, Africa, Middle East",
     "欧洲、非洲、中东",
     "2 m and 70 cm FM calling and simplex frequencies",
     "2 米和 70 厘米调频呼叫及直频频率",
     "IARU Region 1 VHF Managers Handbook", TransmitRule::Amateur, TxPower::High, kAmateurR1},
    {"HAM-R2", "Amateur calling, IARU Region 2", "业余呼叫频率 IARU 第二区", "Americas", "美洲",
     "2 m and 70 cm FM calling and simplex frequencies",
     "2 米和 70 厘米调频呼叫及直频频率",
     "IARU Region 2 band plan; ARRL band plan", TransmitRule::Amateur, TxPower::High, kAmateurR2},
    {"HAM-R3", "Amateur calling, IARU Region 3", "业余呼叫频率 IARU 第三区", "Asia, Pacific", "亚太",
     "2 m and 70 cm FM calling frequencies",
     "2 米和 70 厘米调频呼叫频率",
     "IARU Region 3 band plan", TransmitRule::Amateur, TxPower::High, kAmateurR3},
    {"HAM-CN", "Amateur calling, China", "业余呼叫频率 中国", "China", "中国",
     "2 m and 70 cm FM calling frequencies",
     "2 米和 70 厘米调频呼叫频率",
     "MIIT amateur radio station regulation (2012); CRAC", TransmitRule::Amateur, TxPower::High,
     kAmateurChina},
};
// clang-format on

}  // namespace

std::span<const ChannelPlan> ChannelPlans() {
    return kPlans;
}

const ChannelPlan* FindChannelPlan(std::string_view key) {
    for (const ChannelPlan& p : kPlans)
        if (csv::Lower(p.key) == csv::Lower(key)) return &p;
    return nullptr;
}

bool PlanChannelTransmits(const ChannelPlan& plan, const PlanChannel& channel, bool allowTransmit) {
    if (channel.receiveOnly) return false;
    switch (plan.rule) {
        case TransmitRule::ReceiveOnly:
            return false;
        case TransmitRule::ListenOnly:
            return allowTransmit;
        case TransmitRule::Amateur:
            return true;
    }
    return false;
}

bool PlanTransmitSwitchable(const ChannelPlan& plan) {
    return plan.rule == TransmitRule::ListenOnly;
}

namespace {

// The plan's frequencies in a channel record: an offset when the pair is at
// most 80 MHz apart (the radio's largest), else a transmit frequency.
void SetPlanFrequencies(FreData& r, const PlanChannel& channel) {
    r.RxFreq = FreqDigitsOf(channel.rx);
    const std::int64_t shift = channel.tx - channel.rx;
    if (shift == 0) {
        r.ShiftDir = ShiftDir::None;
        r.TxFreq = FreqDigitsOf(0);
    } else if (std::llabs(shift) <= 80 * 100000LL) {
        r.ShiftDir = shift > 0 ? ShiftDir::Plus : ShiftDir::Minus;
        r.TxFreq = FreqDigitsOf(std::llabs(shift));
    } else {
        r.ShiftDir = ShiftDir::Split;
        r.TxFreq = FreqDigitsOf(channel.tx);
    }
}

const char* RuleWords(const ChannelPlan& plan, const PlanChannel& channel, bool allowTransmit) {
    if (!PlanChannelTransmits(plan, channel, allowTransmit))
        return channel.receiveOnly || plan.rule == TransmitRule::ReceiveOnly ? "receive only" : "listen only";
    return plan.rule == TransmitRule::Amateur ? "transmit (licensed amateurs)" : "transmit (switched on)";
}

}  // namespace

FreData PlanChannelRecord(const ChannelPlan& plan, const PlanChannel& channel, int n, bool allowTransmit,
                          bool scanAdd) {
    FreData r = FreshChannel(n, 0);
    r.ScanAdd = scanAdd ? 1 : 0;
    SetPlanFrequencies(r, channel);
    r.Bandwidth = channel.bandwidth;
    r.TxPower = plan.power;
    r.TxInhibit = PlanChannelTransmits(plan, channel, allowTransmit) ? 0 : 1;
    r.Name = std::string(channel.name);
    return r;
}

std::string PlanChannelMisfit(const PlanChannel& channel, const BandLimitTable& limits) {
    // Checked as if it transmitted: a pair whose input the band set leaves out
    // is no repeater pair there.
    FreData r = FreshChannel(0, 0);
    SetPlanFrequencies(r, channel);
    const auto problem = ChannelBandProblem(r, limits);
    return problem ? problem->reason : std::string();
}

std::vector<ChannelCandidate> PlanCandidates(const ChannelPlan& plan, bool allowTransmit) {
    std::vector<ChannelCandidate> candidates;
    int line = 0;
    for (const PlanChannel& c : plan.channels) {
        ChannelCandidate k;
        k.line = ++line;
        k.name = c.name;
        k.frequency = FreqUnitsText(c.rx);
        k.channel = PlanChannelRecord(plan, c, 0, allowTransmit);
        k.columns = {RuleWords(plan, c, allowTransmit)};
        candidates.push_back(std::move(k));
    }
    return candidates;
}

Placement AddPlanChannels(RadioData& data, const ChannelPlan& plan, const PlanAddOptions& options) {
    PlacementOptions placement;
    placement.skipInvalid = true;
    placement.renumber = true;
    placement.start = options.from;
    placement.addToScan = options.addToScan;
    return PlaceChannels(data, PlanCandidates(plan, options.allowTransmit), placement);
}

std::optional<PlanMatch> FindNoTransmitPlanChannel(std::int64_t tx) {
    for (const ChannelPlan& p : kPlans) {
        if (p.rule == TransmitRule::Amateur) continue;
        for (const PlanChannel& c : p.channels)
            if (c.tx == tx) return PlanMatch{&p, &c};
    }
    return std::nullopt;
}

}  // namespace zephil
