// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names of the value codes that FreData fields hold (the radio fixes the
// numbers). Each is an unscoped enumeration in a namespace named like its field,
// so that a code compares with and is stored into the 16-bit field as it is:
//   if (r.ShiftDir == ShiftDir::Split) ...;   r.OptSignal = OptSignal::DTMF;
#include <cstdint>

namespace zephil {

// ShiftDir: how TxFreq is read.
namespace ShiftDir {
enum Code : std::int16_t {
    None = 0,   // not used: the radio transmits on the receive frequency
    Plus = 1,   // an offset: transmit = receive + offset
    Minus = 2,  // an offset: transmit = receive - offset
    Split = 3,  // the transmit frequency itself
};
}  // namespace ShiftDir

// RxToneType, TxToneType.
namespace ToneType {
enum Code : std::int16_t { None = 0, CTCSS = 1, DCS = 2 };
}  // namespace ToneType

// OptSignal: the optional signalling of the channel.
namespace OptSignal {
enum Code : std::int16_t { None = 0, DTMF = 1, TwoTone = 2, FiveTone = 3 };
}  // namespace OptSignal

// Bandwidth: "12.5KHz", "20KHz", "25KHz".
namespace Bandwidth {
enum Code : std::int16_t { Narrow = 0, Middle = 1, Wide = 2 };
}  // namespace Bandwidth

// TxPower.
namespace TxPower {
enum Code : std::int16_t { High = 0, Middle = 1, Low = 2 };
}  // namespace TxPower

// BusyLock.
namespace BusyLock {
enum Code : std::int16_t { Off = 0, Repeater = 1, Busy = 2 };
}  // namespace BusyLock

// RxDCS, TxDCS: the code number (0..511) in the low bits, plus kDCSInverted
// when the code is sent inverted.
constexpr int kDCSCodeMask = 511;
constexpr int kDCSInverted = 512;

}  // namespace zephil
