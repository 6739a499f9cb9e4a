// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the command line tests share: the real zephil program run as a child
// process in a home of its own, the radio emulator on a pseudo-terminal, and a
// sample data file.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PtyRadio.h"
#include "RadioModel.h"
#include "ScriptedPrompter.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileRecords.h"
#include "datafile/DefaultData.h"
#include "exchange/ChannelCsv.h"
#include "exchange/DataJson.h"
#include "exchange/Json.h"
#include "link/FleetWrite.h"
#include "programs/zephil/Command.h"
#include "radio/ImageCodec.h"

namespace zephil::test {

struct Outcome {
    // Stays -1 until Finish sets it; Finish stores -2 when the program did not exit normally.
    int code = -1;
    std::string out;
    std::string err;
};

// A folder standing in for the application folder (ZEPHIL_HOME) with the
// English language file, and the files of one test.
class Home {
public:
    Home() {
        EXPECT_TRUE(dir_.isValid());
        // Copies the English language file from the source tree into language/, the same folder
        // the tests write their language/mysetup.ini into.
        QDir(dir_.path()).mkpath("language");
        QFile::copy(QString(ZEPHIL_SOURCE_DIR) + "/resources/language/english.ini",
                    Path("language/english.ini"));
    }
    QString Path(const QString& rel) const { return dir_.path() + "/" + rel; }
    std::string P(const std::string& rel) const { return Path(QString::fromStdString(rel)).toStdString(); }

    // Starts zephil with args in this folder.
    void Start(QProcess& p, const QStringList& args) const {
        // Starts from this process's environment, so variables set with qputenv reach the child.
        // ZEPHIL_TRACE is dropped so that a setting in the caller's environment cannot change what
        // the program prints.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZEPHIL_HOME", dir_.path());
        env.remove("ZEPHIL_TRACE");
        p.setProcessEnvironment(env);
        // Relative paths given to zephil, such as series.csv, resolve inside this folder.
        p.setWorkingDirectory(dir_.path());
        p.start(ZEPHIL_EXE, args);
        EXPECT_TRUE(p.waitForStarted());
    }

    Outcome Zephil(const QStringList& args, const QByteArray& stdinData = {},
                   const QString& stdoutFile = {}) const {
        QProcess p;
        if (!stdoutFile.isEmpty()) p.setStandardOutputFile(stdoutFile);
        Start(p, args);
        if (!stdinData.isEmpty()) p.write(stdinData);
        // Closing stdin gives the program end of input, even when nothing was written.
        p.closeWriteChannel();
        return Finish(p);
    }

    static Outcome Finish(QProcess& p) {
        // Waits up to 120 seconds. Code -2 marks a crash or kill rather than an exit code.
        EXPECT_TRUE(p.waitForFinished(120000));
        Outcome r;
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = p.readAllStandardOutput().toStdString();
        r.err = p.readAllStandardError().toStdString();
        return r;
    }

    bool Exists(const std::string& rel) const { return QFile::exists(Path(QString::fromStdString(rel))); }
    Bytes Read(const std::string& rel) const {
        QFile f(Path(QString::fromStdString(rel)));
        // A missing or unreadable file reads as empty.
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray b = f.readAll();
        return Bytes(b.begin(), b.end());
    }
    void Write(const std::string& rel, const std::string& data) const {
        QFile f(Path(QString::fromStdString(rel)));
        // Truncate replaces any existing file completely.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data.data(), static_cast<qint64>(data.size()));
    }
    void Write(const std::string& rel, const Bytes& data) const {
        Write(rel, std::string(data.begin(), data.end()));
    }

private:
    QTemporaryDir dir_;
};

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A data file of band set band with channels, settings, DTMF codes and a
// book entry that all travel in the memory image.
inline Bytes SampleDataFile(int band = 0) {
    RadioData d;
    SelectBandSet(d.identity, band);
    SetDefaultRecords(d);
    AddDefaultChannels(d);
    // Band 0 takes the first frequency of each pair, and any other band takes the second.
    FreData c = NewChannelRecord(10, band == 0 ? "438.125" : "448.125");
    c.Name = "RPT10";
    c.ShiftDir = 2;
    c.TxFreq = "000500000";
    c.TxToneType = 1;
    c.TxCTCSS = 12;
    c.RxToneType = 2;
    c.RxDCS = 19 + 512;
    c.TxPower = 1;
    c.Bandwidth = 2;
    c.ScanAdd = 0;
    AddChannel(d.channels, c);
    FreData c77 = NewChannelRecord(77, band == 0 ? "145.0" : "155.0");
    c77.Name = "SIMPLX";
    AddChannel(d.channels, c77);
    d.signalling.DTMF.Codes[2].Code = "123";
    d.signalling.DTMF.Codes[2].Length = 3;
    d.signalling.Option.KeyBeep = 1;
    // The string_view keeps the trailing NUL, so Number holds five bytes.
    d.book[4].Number = std::string_view("4711\0", 5);
    d.book[4].BookName = "HOME";
    Bytes b = EmptyDataFileBuffer();
    TakeSnapshot(d, b);
    return b;
}

// The memory image the radio should hold for a data file.
inline CommImage EncodedImage(const Bytes& file) {
    RadioData d;
    // The test fails if the snapshot cannot be applied or if the encoding leaves CommDataOK false.
    EXPECT_TRUE(ApplySnapshot(file, d));
    ScriptedPrompter prompter;
    NumberTexts texts;
    CommImage image;
    InitCommData(image);
    SetCommDataByAllData(d, image, UserIo{prompter, texts});
    EXPECT_TRUE(image.CommDataOK);
    return image;
}

struct Radio {
    PtyRadio pty;
    Radio() { EXPECT_TRUE(pty.Start()); }
    QString Path() const { return QString::fromStdString(pty.SlavePath()); }
    // Returns the emulator's count for one kind, such as 'P', 'R', 'W' or 'E', read through
    // pty.With.
    int Count(char kind) {
        return pty.With([kind](RadioModel& m) { return m.Count(kind); });
    }
};

inline void PutText(RadioModel& m, int offset, const std::string& text) {
    // offset counts from 0x3B00, the same base DealerRadio reads from. The text is copied byte by
    // byte with no terminator added.
    for (std::size_t i = 0; i < text.size(); ++i) m.memory[std::size_t(0x3B00 + offset) + i] = RByte(text[i]);
}

}  // namespace zephil::test
