// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small directory of our own around Bellows Falls, Vermont, in the
// directory's JSON form: two repeaters on one tower (a tie), a position that
// is not precise, a 220 MHz and a not-operational and a not-open repeater, a
// DCS repeater without its code, and two towns of one name.
#include <string>

namespace zephil::test {

// Where the searches start: 43.0 N, 72.5 W.
inline constexpr const char* kFixturePlace = "43.0, -72.5";

inline const std::string kFixtureJson = R"([
  {"outputFrequency": 147.000000, "inputFrequency": 147.600000, "toneMode": "Tone", "ctcssTx": 100.0,
   "isCrossTone": false, "callsign": "W1BBB", "latitude": 43.1, "longitude": -72.5, "state": "Vermont",
   "nearestCity": "Rockingham", "isLatLongPrecise": true, "isOperational": true, "isOpen": true},
  {"outputFrequency": 146.940000, "inputFrequency": 146.340000, "toneMode": "TSQL", "ctcssRx": 123.0,
   "isCrossTone": false, "callsign": "W1AAA", "latitude": 43.1, "longitude": -72.5, "state": "Vermont",
   "nearestCity": "Rockingham", "isLatLongPrecise": true, "isOperational": true, "isOpen": true},
  {"outputFrequency": 444.100000, "inputFrequency": 449.100000, "isCrossTone": false, "callsign": "N1CCC",
   "latitude": 43.1334, "longitude": -72.4445, "state": "Vermont", "nearestCity": "Bellows Falls",
   "isLatLongPrecise": false, "isOperational": true, "isOpen": true},
  {"outputFrequency": 224.500000, "inputFrequency": 222.900000, "callsign": "K1DDD", "latitude": 43.01,
   "longitude": -72.5, "state": "Vermont", "nearestCity": "Westminster", "isLatLongPrecise": true,
   "isOperational": true, "isOpen": true},
  {"outputFrequency": 145.310000, "inputFrequency": 144.710000, "toneMode": "Tone", "ctcssTx": 88.5,
   "callsign": "W1EEE", "latitude": 43.02, "longitude": -72.5, "state": "Vermont", "nearestCity": "Westminster",
   "isLatLongPrecise": true, "isOperational": false, "isOpen": true},
  {"outputFrequency": 442.000000, "inputFrequency": 447.000000, "toneMode": "DTCS", "callsign": "W1FFF",
   "latitude": 43.3, "longitude": -72.5, "state": "Vermont", "nearestCity": "Springfield",
   "isLatLongPrecise": false, "isOperational": true, "isOpen": true},
  {"outputFrequency": 146.850000, "inputFrequency": 146.250000, "toneMode": "Tone", "ctcssTx": 100.0,
   "callsign": "KB1GGG", "latitude": 43.03, "longitude": -72.5, "state": "Vermont", "nearestCity": "Westminster",
   "isLatLongPrecise": true, "isOperational": true, "isOpen": false},
  {"outputFrequency": 147.240000, "inputFrequency": 147.840000, "ctcssTx": 123.0, "callsign": "N1HHH",
   "latitude": 44.0, "longitude": -72.5, "state": "Vermont", "nearestCity": "Montpelier",
   "isLatLongPrecise": true, "isOperational": true, "isOpen": true},
  {"outputFrequency": 145.450000, "inputFrequency": 144.850000, "ctcssTx": 88.5, "callsign": "W1SPR",
   "latitude": 42.1, "longitude": -72.59, "state": "Massachusetts", "nearestCity": "Springfield",
   "isLatLongPrecise": false, "isOperational": true, "isOpen": true}
]
)";

}  // namespace zephil::test
