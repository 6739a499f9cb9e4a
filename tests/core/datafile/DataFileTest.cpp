// SPDX-License-Identifier: GPL-3.0-or-later
// The ".dat" layout, the snapshot and its checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "Fixtures.h"
#include "datafile/DataFile.h"
#include "datafile/DefaultData.h"

namespace zephil {
namespace {

using test::IntAt;
using test::TextAt;

// SetDefaultRecords runs first because it resets the channel count to 0 (see
// RecordDefaultsInTheirPlace). AddDefaultChannels then adds the five default channels. In the
// other order the channels would be wiped.
RadioData DefaultData() {
    RadioData data;
    SetDefaultRecords(data);
    AddDefaultChannels(data);
    return data;
}

// TakeSnapshot writes into an existing buffer and keeps the bytes past the used channel records.
// Starting from EmptyDataFileBuffer makes those bytes the same on every call.
Bytes Snapshot(const RadioData& data) {
    Bytes b = EmptyDataFileBuffer();
    TakeSnapshot(data, b);
    return b;
}

// A recognisable value goes into the first or last field of each block, so a shifted or resized
// block moves at least one checked byte.
TEST(DataFileLayoutTest, EveryBlockSitsAtItsOffset) {
    RadioData data = DefaultData();
    // The band set index is stored as a 16-bit integer at offset 8, between the 8-byte model text
    // and the 4-byte version.
    SelectBandSet(data.identity, 2);
    data.identity.ModelName = "OTHER";  // the file always names the expected model
    SignalRecord& s = data.signalling;
    s.DTMF.Codes[0].Code = "1234";
    s.DTMF.SideTone = 0x0102;  // last field of the DTMF record
    s.Tone2.Tone1Hi = 0xAB;
    s.Tone2.Entries[31].Name = "LASTTWO";
    s.Tone5.Reserved0 = 0xCD;
    s.Tone5.List[99].Name = "LASTID";
    s.Option.KeyBeep = 0x1234;
    s.Option.ReservedRest[92] = 0xEE;
    s.Scan.ScanMode = 0x11;
    s.Scan.Priority3Second = 0x12;
    s.Alert.AlarmMode = 0x22;
    s.Alert.LoneWorkerValid = 0x23;
    data.reservedHeader = 0x7776;
    data.fmList[1].EntryNo = 0x4321;
    data.book[0].Index = 0x5151;
    data.book[127].BookName = "ZZZZZZZ";
    data.toneTips.Entries[0].Tones[0].Freq = 0x6162;
    data.toneTips.Entries[7].Pause = 0x7172;

    const Bytes b = Snapshot(data);
    // The channel records start at 10635 and are 176 bytes each, so 10635 + 203 * 176 = 46363: the
    // file ends right after record 202 of 0..202.
    ASSERT_EQ(b.size(), 46363u);
    EXPECT_EQ(TextAt(b, 0, 8), "ZEPHILP ");
    EXPECT_EQ(IntAt(b, 8), 2);
    EXPECT_EQ(TextAt(b, 10, 4), "V100");
    // DTMF code 0 starts at 14 and takes 24 bytes, padded with blanks.
    EXPECT_EQ(TextAt(b, 14, 24), "1234" + std::string(20, ' '));
    // SideTone ends the DTMF block at 543..544, so the 2-Tone block starts at 545.
    EXPECT_EQ(IntAt(b, 543), 0x0102);
    EXPECT_EQ(b[545], 0xAB);
    // The 2-Tone entries are 17 bytes from 569. Entry 31 starts at 569 + 31 * 17 = 1096, and its
    // 7-byte name at +10 ends at 1113, where the 5-Tone block begins.
    EXPECT_EQ(TextAt(b, 1106, 7), "LASTTWO");
    EXPECT_EQ(b[1113], 0xCD);
    // A 6-letter name is padded with one blank to 7 bytes. It ends at 6720, where the option block
    // starts.
    EXPECT_EQ(TextAt(b, 6713, 7), "LASTID ");
    EXPECT_EQ(IntAt(b, 6720), 0x1234);
    // ReservedRest[92] is the last option byte. Scan then takes 6929..6946 and Alert 6947..6958.
    EXPECT_EQ(b[6928], 0xEE);
    EXPECT_EQ(b[6929], 0x11);
    EXPECT_EQ(b[6946], 0x12);
    EXPECT_EQ(b[6947], 0x22);
    EXPECT_EQ(b[6958], 0x23);
    // 6959 holds the channel count, 5 for the default channels, followed by the reserved header at
    // 6961.
    EXPECT_EQ(IntAt(b, 6959), 5);
    EXPECT_EQ(IntAt(b, 6961), 0x7776);
    // FM entries are 14 bytes from 6963 with EntryNo first. 100 entries end at 8363, where 128
    // book entries of 14 bytes begin.
    EXPECT_EQ(IntAt(b, 6963 + 14), 0x4321);
    EXPECT_EQ(IntAt(b, 8363), 0x5151);
    // Book entry 127 starts at 8363 + 127 * 14 = 10141, and its name at +7 ends at 10155. The tone
    // tips start there: 8 entries of 60 bytes up to 10635.
    EXPECT_EQ(TextAt(b, 10148, 7), "ZZZZZZZ");
    EXPECT_EQ(IntAt(b, 10155), 0x6162);
    EXPECT_EQ(IntAt(b, 10633), 0x7172);
    // The five channels in list order at 10635, 10811, ... 11339.
    const int numbers[] = {201, 202, 203, 1, 2};
    // The records follow list order, not channel-number order, so 201 comes before 1.
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(IntAt(b, 10635 + 176 * k), numbers[k]) << k;
    EXPECT_EQ(ChannelRecordOffset(4), 11339u);
    EXPECT_EQ(IntAt(b, 11515), 0);  // record 5: untouched
}

TEST(DataFileLayoutTest, ChannelRecordFieldOffsets) {
    FreData r = NewChannelRecord(17, "435.5");
    // An empty frequency is stored as nine blanks (checked at offset 6).
    r.RxFreq = "";
    r.TxFreq = "000100000";
    r.ShiftDir = 0x0101;
    r.StepIndex = 0x0202;
    r.FiveToneID = 0x0303;
    r.Name = "AB";
    r.UserCTCSS = 0x0404;
    r.Scrambler = 0x0505;
    r.reserved[0] = 0x0606;
    r.reserved[49] = 0x0707;
    Bytes b;
    ByteWriter w(b);
    WriteChannelRecord(w, r);
    ASSERT_EQ(b.size(), kChannelRecordSize);
    EXPECT_EQ(IntAt(b, 0), 17);
    // NewChannelRecord sets Present and ScanAdd, at offsets 2 and 4, to 1.
    EXPECT_EQ(IntAt(b, 2), 1);
    EXPECT_EQ(IntAt(b, 4), 1);
    EXPECT_EQ(TextAt(b, 6, 9), "         ");
    EXPECT_EQ(TextAt(b, 15, 9), "000100000");
    EXPECT_EQ(IntAt(b, 24), 0x0101);
    EXPECT_EQ(IntAt(b, 26), 0x0202);
    // Offsets 24..65 hold 21 two-byte settings, ending with FiveToneID at 64.
    EXPECT_EQ(IntAt(b, 64), 0x0303);
    EXPECT_EQ(TextAt(b, 66, 6), "AB    ");
    EXPECT_EQ(IntAt(b, 72), 0x0404);
    EXPECT_EQ(IntAt(b, 74), 0x0505);
    EXPECT_EQ(IntAt(b, 76), 0x0606);
    // The 50 reserved integers run from 76 to 175: 76 + 49 * 2 = 174, and 174 + 2 = 176, the
    // record size.
    EXPECT_EQ(IntAt(b, 174), 0x0707);

    FreData back;
    ByteReader in(b);
    ReadChannelRecord(in, back);
    // The read-back must compare equal to r even though the empty RxFreq was stored as blanks.
    EXPECT_EQ(back, r);
}

// Every field a different value: two fields exchanged in the stored form
// (both tones, say) change the bytes.
TEST(DataFileLayoutTest, ChannelRecordDistinctValuesGolden) {
    FreData r;
    r.ChannelNo = 0x0102;
    r.Present = 0x0304;
    r.ScanAdd = 0x0506;
    r.RxFreq = "043512345";
    r.TxFreq = "146987654";
    const std::int16_t middle[21] = {0x0A01, 0x0A02, 0x0A03, 0x0A04, 0x0A05, 0x0A06, 0x0A07,
                                     0x0A08, 0x0A09, 0x0A0A, 0x0A0B, 0x0A0C, 0x0A0D, 0x0A0E,
                                     0x0A0F, 0x0A10, 0x0A11, 0x0A12, 0x0A13, 0x0A14, 0x0A15};
    r.ShiftDir = middle[0];
    r.StepIndex = middle[1];
    r.TxPower = middle[2];
    r.TalkAround = middle[3];
    r.TxInhibit = middle[4];
    r.Reverse = middle[5];
    r.Bandwidth = middle[6];
    r.TxToneType = middle[7];
    r.RxToneType = middle[8];
    r.DTMFCode = middle[9];
    r.TxCTCSS = middle[10];
    r.RxCTCSS = middle[11];
    r.TxDCS = middle[12];
    r.RxDCS = middle[13];
    r.BusyLock = middle[14];
    r.DTMFPTTID = middle[15];
    r.FiveTonePTTID = middle[16];
    r.SquelchMode = middle[17];
    r.OptSignal = middle[18];
    r.TwoToneCode = middle[19];
    r.FiveToneID = middle[20];
    r.Name = "QRS-7";
    r.UserCTCSS = 0x0B0C;
    r.Scrambler = 0x0D0E;
    // Reserved value i is 0x2000 + i. Stored low byte first, it becomes the pair (i, 0x20) built
    // in the loop below.
    for (std::size_t i = 0; i < r.reserved.size(); ++i) r.reserved[i] = static_cast<std::int16_t>(0x2000 + i);

    // Integers are little-endian, so ChannelNo 0x0102 is stored as 02 01.
    Bytes golden = {
        0x02, 0x01, 0x04, 0x03, 0x06, 0x05,                   // 0 ChannelNo, Present, ScanAdd
        '0',  '4',  '3',  '5',  '1',  '2',  '3',  '4',  '5',  // 6 RxFreq
        '1',  '4',  '6',  '9',  '8',  '7',  '6',  '5',  '4',  // 15 TxFreq
        0x01, 0x0A, 0x02, 0x0A, 0x03, 0x0A, 0x04, 0x0A,       // 24 ShiftDir, StepIndex, TxPower, TalkAround
        0x05, 0x0A, 0x06, 0x0A, 0x07, 0x0A, 0x08, 0x0A,       // 32 TxInhibit, Reverse, Bandwidth, TxToneType
        0x09, 0x0A, 0x0A, 0x0A, 0x0B, 0x0A, 0x0C, 0x0A,       // 40 RxToneType, DTMFCode, TxCTCSS, RxCTCSS
        0x0D, 0x0A, 0x0E, 0x0A, 0x0F, 0x0A, 0x10, 0x0A,       // 48 TxDCS, RxDCS, BusyLock, DTMFPTTID
        0x11, 0x0A, 0x12, 0x0A, 0x13, 0x0A, 0x14, 0x0A,       // 56 FiveTonePTTID .. TwoToneCode
        0x15, 0x0A,                                           // 64 FiveToneID
        'Q',  'R',  'S',  '-',  '7',  ' ',                    // 66 Name
        0x0C, 0x0B, 0x0E, 0x0D,                               // 72 UserCTCSS, Scrambler
    };
    for (std::size_t i = 0; i < 50; ++i) {  // 76 reserved integers
        golden.push_back(static_cast<Byte>(i));
        golden.push_back(0x20);
    }
    // 76 fixed bytes plus 50 * 2 reserved bytes give 176.
    ASSERT_EQ(golden.size(), kChannelRecordSize);

    Bytes b;
    ByteWriter w(b);
    WriteChannelRecord(w, r);
    EXPECT_EQ(b, golden);

    FreData back;
    // Reading from the golden bytes rather than from b tests the reader apart from the writer.
    ByteReader in(golden);
    ReadChannelRecord(in, back);
    EXPECT_EQ(back, r);
}

TEST(DataFileLayoutTest, NewDataDefaultsAsStored) {
    const Bytes b = Snapshot(DefaultData());
    // Function settings: KeyBeep 0, FreqStep 1, ..., SpeakerVolume 1.
    EXPECT_EQ(IntAt(b, 6720), 0);
    EXPECT_EQ(IntAt(b, 6722), 1);
    EXPECT_EQ(IntAt(b, 6732), 1);
    // Alert record.
    const Bytes alert(b.begin() + 6947, b.begin() + 6959);
    // The 12 alert bytes run from AlarmMode at 6947 to the last field at 6958.
    EXPECT_EQ(alert, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 5}));
    // Scan record.
    const Bytes scan(b.begin() + 6929, b.begin() + 6947);
    EXPECT_EQ(scan, (Bytes{0, 0, 0, 20, 30, 31, 31, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1}));
    // 2-Tone entry 0: used, dividers 14920 and 5172, tones 321.7 and 928.1 Hz;
    // entry 1 unused.
    const std::size_t e0 = 545 + 24;
    EXPECT_EQ(IntAt(b, e0), 0);
    EXPECT_EQ(Bytes(b.begin() + e0 + 2, b.begin() + e0 + 10), (Bytes{58, 72, 20, 52, 12, 145, 36, 65}));
    // With 17-byte entries, e0 + 17 is entry 1's first field. Its value 1 marks it unused, while
    // entry 0 holds 0.
    EXPECT_EQ(IntAt(b, e0 + 17), 1);
    // Tone tips: entry 1 starts (210, 10), repeat 1; entry 6 is empty.
    EXPECT_EQ(IntAt(b, 10155), 210);
    EXPECT_EQ(IntAt(b, 10157), 10);
    // Offset 56 lies inside the first 60-byte tone-tip entry.
    EXPECT_EQ(IntAt(b, 10155 + 56), 1);
    // The entries with index 5 to 7, bytes 10455..10634, are all zero up to the first channel
    // record.
    for (std::size_t i = 10155 + 5 * 60; i < 10635; ++i) ASSERT_EQ(b[i], 0) << i;
    // FM list: entry 0 and entry 99.
    EXPECT_EQ(IntAt(b, 6963), 0);
    EXPECT_EQ(IntAt(b, 6965), 0);
    EXPECT_EQ(TextAt(b, 6967, 8), "00000000");
    EXPECT_EQ(IntAt(b, 6975), 1);
    EXPECT_EQ(IntAt(b, 6963 + 14 * 98), 98);
    const std::size_t last = 6963 + 14 * 99;
    // The last entry breaks the pattern of entry 98, whose EntryNo is 98. Entry 99 holds 100, 1
    // and "01000000".
    EXPECT_EQ(IntAt(b, last), 100);
    EXPECT_EQ(IntAt(b, last + 2), 1);
    EXPECT_EQ(TextAt(b, last + 4, 8), "01000000");
    EXPECT_EQ(IntAt(b, last + 12), 1);
    // Book entry 5: Index 5, both texts a NUL then blanks.
    EXPECT_EQ(IntAt(b, 8363 + 14 * 5), 5);
    // The two book texts are 5 and 7 bytes, each a NUL then blanks. The length argument keeps the
    // embedded NULs, which a plain C string would cut off.
    EXPECT_EQ(TextAt(b, 8363 + 14 * 5 + 2, 12), std::string("\0    \0      ", 12));
}

// Any bytes with a valid band, count and channel numbers form a valid file.
Bytes RandomValidFile(unsigned seed, int count) {
    std::mt19937 rng(seed);
    // Every byte not written below is random, so the round trip must keep fields the checks never
    // look at.
    Bytes b(kDataFileSize);
    for (Byte& x : b) x = static_cast<Byte>(rng());
    ByteWriter w(b);
    w.text("ZEPHILP", 8);
    // seed % 3 gives band 0, 1 or 2, all of which the check accepts.
    w.i16(static_cast<std::int16_t>(seed % 3));
    w.text("V100", 4);
    w.seek(DataFileOffset::Count);
    w.i16(static_cast<std::int16_t>(count));
    std::vector<int> numbers(203);
    for (int i = 0; i < 203; ++i) numbers[static_cast<std::size_t>(i)] = i + 1;
    // Taking the first count numbers of a shuffle of 1..203 gives distinct numbers in range; a 0,
    // 204 or repeated number fails as BadChannel.
    std::shuffle(numbers.begin(), numbers.end(), rng);
    for (int k = 0; k < count; ++k) {
        w.seek(ChannelRecordOffset(static_cast<std::size_t>(k)));
        w.i16(static_cast<std::int16_t>(numbers[static_cast<std::size_t>(k)]));
    }
    return b;
}

TEST(DataFileSnapshotTest, ApplyThenTakeGivesTheSameBytes) {
    // The counts cover an empty list, the default size, the full 203 and a partial list.
    for (auto [seed, count] : {std::pair{1u, 0}, {2u, 5}, {3u, 203}, {4u, 77}}) {
        const Bytes file = RandomValidFile(seed, count);
        RadioData data = DefaultData();
        ASSERT_TRUE(ApplySnapshot(file, data)) << seed;
        EXPECT_EQ(data.channels.UFreDataCount, count);
        EXPECT_EQ(data.identity.BandIndex, static_cast<int>(seed % 3));
        EXPECT_EQ(data.identity.BandText, BandTextOf(static_cast<int>(seed % 3)));
        EXPECT_FALSE(IsModified(data, file)) << seed;
        // Taking into a copy of the file means any field that ApplySnapshot drops or changes shows
        // up as a byte difference.
        Bytes saved = file;
        TakeSnapshot(data, saved);
        EXPECT_EQ(saved, file) << seed;
    }
}

TEST(DataFileSnapshotTest, ModelTextIsTakenAndTheEmptyListLoads) {
    Bytes file = RandomValidFile(9, 0);
    // The writer starts at offset 0, so this replaces the model text. The loaded name "XYZ1" shows
    // the blanks around it are removed.
    ByteWriter(file).text(" XYZ1  ", 8);
    RadioData data = DefaultData();
    ASSERT_TRUE(ApplySnapshot(file, data));
    EXPECT_EQ(data.identity.ModelName, "XYZ1");
    EXPECT_EQ(data.identity.ModelVersion, "V100");  // the file's version is not taken
    EXPECT_EQ(data.channels.UFreDataCount, 0);
}

TEST(DataFileSnapshotTest, RefusedBuffersLeaveTheDataAlone) {
    struct Case {
        const char* what;
        std::size_t offset;
        int value;
        DataFileCheck expected;
    };
    // Each case writes one 16-bit value into a default snapshot holding channels 201, 202, 203, 1,
    // 2. "channel twice" repeats record 0's 201 in record 4.
    const Case cases[] = {
        {"band 3", DataFileOffset::Band, 3, DataFileCheck::BadBand},
        {"band -1", DataFileOffset::Band, -1, DataFileCheck::BadBand},
        {"count -1", DataFileOffset::Count, -1, DataFileCheck::BadCount},
        {"count 204", DataFileOffset::Count, 204, DataFileCheck::BadCount},
        {"channel 0", ChannelRecordOffset(2), 0, DataFileCheck::BadChannel},
        {"channel 204", ChannelRecordOffset(4), 204, DataFileCheck::BadChannel},
        {"channel -5", ChannelRecordOffset(0), -5, DataFileCheck::BadChannel},
        {"channel twice", ChannelRecordOffset(4), 201, DataFileCheck::BadChannel},
    };
    for (const Case& c : cases) {
        Bytes file = Snapshot(DefaultData());
        ByteWriter(file, c.offset).i16(static_cast<std::int16_t>(c.value));
        EXPECT_EQ(CheckDataFileBuffer(file), c.expected) << c.what;
        RadioData data;
        // A non-default TOT makes any partial apply visible in the comparison below.
        data.signalling.Option.TOT = 3;
        const RadioData before = data;
        EXPECT_FALSE(ApplySnapshot(file, data)) << c.what;
        EXPECT_EQ(data, before) << c.what;
    }
    Bytes file = Snapshot(DefaultData());
    // A channel number in a record past the count is never read.
    ByteWriter(file, ChannelRecordOffset(5)).i16(999);
    EXPECT_EQ(CheckDataFileBuffer(file), DataFileCheck::Ok);
    // The length must be exactly kDataFileSize. One byte more, one less or an empty buffer all
    // fail.
    file.push_back(0);
    EXPECT_EQ(CheckDataFileBuffer(file), DataFileCheck::WrongLength);
    file.resize(kDataFileSize - 1);
    EXPECT_EQ(CheckDataFileBuffer(file), DataFileCheck::WrongLength);
    EXPECT_EQ(CheckDataFileBuffer({}), DataFileCheck::WrongLength);
}

TEST(DataFileSnapshotTest, TakeSnapshotKeepsTheUnusedRecords) {
    // The random file has 10 records in use, the default data only 5. Count becomes 5, and records
    // 5..9 and everything after them keep their old bytes.
    Bytes buffer = RandomValidFile(5, 10);
    const Bytes before = buffer;
    RadioData data = DefaultData();  // 5 channels
    TakeSnapshot(data, buffer);
    EXPECT_EQ(IntAt(buffer, DataFileOffset::Count), 5);
    EXPECT_TRUE(std::equal(buffer.begin() + static_cast<std::ptrdiff_t>(ChannelRecordOffset(5)), buffer.end(),
                           before.begin() + static_cast<std::ptrdiff_t>(ChannelRecordOffset(5))));
}

}  // namespace
}  // namespace zephil
