// SPDX-License-Identifier: GPL-3.0-or-later
// Stored forms of the signalling records in the data file: sizes, the offsets
// other programs' files rely on, and byte-exact round trips.
#include <gtest/gtest.h>

#include <string>

#include "signalling/Dtmf.h"
#include "signalling/ScanAlert.h"
#include "signalling/TwoTone.h"

using namespace zephil;

namespace {

Bytes Pattern(std::size_t n) {
    Bytes b(n);
    // The product wraps modulo 256 when cast to Byte (i = 20 gives 265 → 9); because 13 is odd,
    // any 256 consecutive bytes are all different, so a shifted, swapped or dropped field changes
    // the rewritten output.
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<Byte>(i * 13 + 5);
    return b;
}

// Reads a byte pattern into a record and writes it back: the bytes must come
// out unchanged and the reader must stop exactly at the end.
template <class Rec, class ReadFn, class WriteFn>
void ExpectRoundTrip(std::size_t size, ReadFn read, WriteFn write) {
    const Bytes pattern = Pattern(size);
    Rec rec;
    ByteReader r(pattern);
    read(r, rec);
    EXPECT_TRUE(r.ok());
    // Checking pos() against size shows that the reader consumes exactly the stored size, neither
    // stopping early nor reading past the record.
    EXPECT_EQ(r.pos(), size);
    Bytes out;
    ByteWriter w(out);
    write(w, rec);
    EXPECT_EQ(out, pattern);
}

template <class Rec, class WriteFn>
Bytes Stored(const Rec& rec, WriteFn write) {
    Bytes out;
    ByteWriter w(out);
    write(w, rec);
    return out;
}

std::string Text(const Bytes& b, std::size_t at, std::size_t n) {
    // The offsets are cast to a signed type for iterator arithmetic, and the caller must keep at +
    // n within b.
    return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

}  // namespace

TEST(StoredForm, RoundTripsAreByteExact) {
    ExpectRoundTrip<DTMFData>(kDTMFDataStoredSize, ReadDTMFData, WriteDTMFData);
    ExpectRoundTrip<Tone2Data>(kTone2DataStoredSize, ReadTone2Data, WriteTone2Data);
    ExpectRoundTrip<ScanRecord>(kScanRecordStoredSize, ReadScanRecord, WriteScanRecord);
    ExpectRoundTrip<AlertRecord>(kAlertRecordStoredSize, ReadAlertRecord, WriteAlertRecord);
    ExpectRoundTrip<ToneTipTable>(kToneTipTableStoredSize, ReadToneTipTable, WriteToneTipTable);
}

TEST(StoredForm, DtmfOffsets) {
    DTMFData d;
    d.Codes[1].Code = "12EF";
    d.Codes[1].Length = 4;
    d.PTTIDBegin = "7";
    d.KillCode = "99";
    d.StunCode = "88";
    d.ANI = 1;
    d.ID = std::string("123\0", 4);
    d.SideTone = 1;
    const Bytes b = Stored(d, WriteDTMFData);
    ASSERT_EQ(b.size(), kDTMFDataStoredSize);
    // Code entries start 26 bytes apart from offset 0, so Codes[1] begins at 26; its 24-character
    // text is padded with spaces and followed by its length byte at 50.
    EXPECT_EQ(Text(b, 26, 24), "12EF" + std::string(20, ' '));
    EXPECT_EQ(b[50], 4);
    EXPECT_EQ(Text(b, 416, 2), "7 ");
    EXPECT_EQ(Text(b, 468, 3), "99 ");  // kill before stun
    EXPECT_EQ(Text(b, 484, 3), "88 ");
    EXPECT_EQ(b[500], 1);  // ANI
    // Fields the test never set must come out with their default values at these fixed offsets.
    EXPECT_EQ(b[502], 1);  // SendTime
    EXPECT_EQ(b[504], 3);  // PTTIDMode
    EXPECT_EQ(b[506], 3);  // IDLength
    // The NUL inside the ID is written as is; only the space padding fills the remaining fifth
    // byte.
    EXPECT_EQ(Text(b, 508, 5), std::string("123\0 ", 5));
    EXPECT_EQ(b[513], 14);  // Separator
    EXPECT_EQ(b[515], 10);  // GroupCode
    EXPECT_EQ(b[521], 20);  // PreSendDelay
    EXPECT_EQ(b[527], 10);  // PauseTime
    EXPECT_EQ(b[529], 1);   // SideTone
}

TEST(StoredForm, TwoToneScanAlertAndToneTipOffsets) {
    Tone2Data t;
    SetDefaultTone2(t);
    t.Combo3Index = 10;
    t.Entries[31].Name = "LAST";
    const Bytes b = Stored(t, WriteTone2Data);
    ASSERT_EQ(b.size(), kTone2DataStoredSize);
    EXPECT_EQ(b[23], 10);
    EXPECT_EQ(Text(b, 24, 10), std::string("\0\0\x3A\x48\x14\x34\x0C\x91\x24\x41", 10));
    // Two-tone entries are 17 bytes each and start at offset 24, so entry k begins at 24 + 17·k.
    EXPECT_EQ(b[24 + 17], 1);  // entry 1 unused
    // Entry 31 begins at 24 + 527 = 551; its name sits 10 bytes in and is padded with spaces to 7
    // characters.
    EXPECT_EQ(Text(b, 24 + 17 * 31 + 10, 7), "LAST   ");

    AlertRecord a;
    const Bytes ab = Stored(a, WriteAlertRecord);
    EXPECT_EQ(ab, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 5}));
    ScanRecord s;
    const Bytes sb = Stored(s, WriteScanRecord);
    EXPECT_EQ(sb, (Bytes{0, 0, 0, 20, 30, 31, 31, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1}));

    ToneTipTable tips;
    SetDefaultToneTips(tips);
    const Bytes tb = Stored(tips, WriteToneTipTable);
    ASSERT_EQ(tb.size(), kToneTipTableStoredSize);
    // Each tone is stored as frequency then length, two bytes apart; 14 tones of 4 bytes fill 56
    // bytes, so the repeat count lies at 56 within each 60-byte entry.
    EXPECT_EQ(tb[0], 210);
    EXPECT_EQ(tb[2], 10);
    EXPECT_EQ(tb[56], 1);   // entry 1 repeat count
    EXPECT_EQ(tb[60], 80);  // entry 2, first tone
    // The sixth entry (index 5), left undefined by the defaults, stores a repeat count of 0.
    EXPECT_EQ(tb[60 * 5 + 56], 0);
}

TEST(StoredForm, ShortInputIsReportedNotOverread) {
    const Bytes few(10, 0x31);
    DTMFData d;
    ByteReader r(few);
    ReadDTMFData(r, d);
    EXPECT_FALSE(r.ok());
    // The ten '1' bytes fill the start of the first code, and its remaining 14 characters come out
    // as zero bytes instead of data read past the end of the input.
    EXPECT_EQ(d.Codes[0].Code.str(), std::string(10, '1') + std::string(14, '\0'));
}
