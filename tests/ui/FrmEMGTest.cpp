// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded information view: controls, labels in both languages and the
// decoded block in its boxes. Its pictures are taken by tools/screenshots.sh.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <array>

#include "ScriptedPrompter.h"
#include "dealer/EmbeddedInfo.h"
#include "image/Identity.h"
#include "ui/link/FrmEMG.h"

using namespace zephil;

namespace {

using Block = std::array<Byte, kEmbeddedBlockSize>;

// Put copies the string's bytes into the block starting at offset, with no terminator and no
// bounds check, so each caller keeps offset plus length within kEmbeddedBlockSize.
void Put(Block& b, std::size_t offset, const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) b[offset + i] = static_cast<Byte>(bytes[i]);
}

// A block as the dealer tool leaves it.
Block DealerBlock() {
    // Value-initialisation zeroes every byte, so the unused tail of each field's slot is zero, and
    // zeros are where the decoded texts end (see the short serial further down).
    Block b{};
    Put(b, 0, "ZEPHILPV100");
    // Bytes 11 to 14 are the bytes behind the two version texts the test expects, "V1.05" and
    // "V1A.00".
    b[11] = 0x01;
    b[12] = 0x05;
    b[13] = 0x1A;
    b[14] = 0x00;
    b[15] = 3;  // no such band set
    Put(b, 20, "PTVK");
    Put(b, 24, "1234");
    Put(b, 28, "0086");
    Put(b, 32, "2024051500000001");
    Put(b, 48, "2024-05-15");
    Put(b, 64, "05-1-E-1");
    Put(b, 80, "2024-06-01");
    // The dealer name is stored in GBK bytes, and the view must show it converted, as the expected
    // list gives it in UTF-8.
    Put(b, 96, "\xBE\xAD\xCF\xFA\xC9\xCC-01");  // GBK
    Put(b, 112, "2024-07-01");
    Put(b, 128, "2024-08-01");
    Put(b, 144, "\xCD\xF5 Li");
    Put(b, 160, "Display replaced, keypad cleaned and the battery contacts bent back.");
    return b;
}

}  // namespace

class FrmEMGTest : public QObject {
    Q_OBJECT

private slots:
    // The expected texts follow the Text1 index order, not the block's offset order: index 0 is
    // the field at offset 28 and index 1 is the serial at offset 32.
    void showsTheDecodedBlock() {
        test::NumberTexts english(1);
        const EmbeddedInfo info = DecodeEmbeddedInfo(DealerBlock());
        FrmEMG d(english, info);
        const char* expected[kEmbeddedText1Count] = {
            "0086",
            "2024051500000001",
            "2024-05-15",
            "2024-06-01",
            "Display replaced, keypad cleaned and the battery contacts bent back.",
            "V1.05",
            "05-1-E-1",
            "PTVK",
            "经销商-01",
            "2024-07-01",
            "2024-08-01",
            "王 Li",
            "V1A.00"};
        for (int i = 0; i < kEmbeddedText1Count; ++i)
            QCOMPARE(d.Text1Text(i), QString::fromUtf8(expected[i]));
        // Text1(4) holds the long description, so it must be a multi-line box and not a line edit.
        QVERIFY(qobject_cast<QPlainTextEdit*>(d.Text1(4)));

        // The model combo offers a single entry, while the band combo offers three, named "Band 1"
        // to "Band 3".
        QCOMPARE(d.Combo1(0)->count(), 1);
        QCOMPARE(d.Combo1(0)->currentText(), QString("ANV_ZEPHIL"));
        QCOMPARE(d.Combo1(1)->count(), 3);
        QCOMPARE(d.Combo1(1)->itemText(2), QString("Band 3"));
        // Band byte 3 is no band set: band 1 and its ranges.
        QCOMPARE(d.Combo1(1)->currentText(), QString("Band 1"));
        // Text2 shows the selected band's description with CRLF turned into LF, and the block
        // count of 2 pins that description to two lines.
        QCOMPARE(d.Text2()->toPlainText(),
                 QString::fromStdString(BandDescriptionOf(0)).replace("\r\n", "\n"));
        QCOMPARE(d.Text2()->document()->blockCount(), 2);

        // Read-only.
        for (int i = 0; i < kEmbeddedText1Count; ++i) QVERIFY(!d.Text1(i)->isEnabled());
        QVERIFY(!d.Combo1(0)->isEnabled());
        QVERIFY(!d.Combo1(1)->isEnabled());
        QVERIFY(d.Text2()->isReadOnly());
        // The help button exists in this view but stays hidden.
        QVERIFY(d.findChild<QPushButton*>("CommandHelp")->isHidden());

        // Other blocks through ShowByData: another band, a short serial number.
        Block b = DealerBlock();
        // Band byte 2 selects "Band 3", the third entry, so a valid band byte acts as a zero-based
        // index into the combo.
        b[15] = 2;
        // A zero at offset 37 ends the serial after five characters, so it decodes as "20240".
        b[32 + 5] = 0x00;
        d.ShowByData(DecodeEmbeddedInfo(b));
        QCOMPARE(d.Combo1(1)->currentText(), QString("Band 3"));
        QCOMPARE(d.Text2()->toPlainText(),
                 QString::fromStdString(BandDescriptionOf(2)).replace("\r\n", "\n"));
        QCOMPARE(d.Text1Text(1), QString("20240"));
        // Band byte 0xFF falls back to index 0, the same way byte 3 does.
        b[15] = 0xFF;
        d.ShowByData(DecodeEmbeddedInfo(b));
        QCOMPARE(d.Combo1(1)->currentIndex(), 0);

        d.show();
        // Clicking Close must hide the dialog.
        QTest::mouseClick(d.findChild<QPushButton*>("CommandClose"), Qt::LeftButton);
        QVERIFY(!d.isVisible());
    }

    void labelsInBothLanguages() {
        struct Case {
            int lang;
            const char* caption;
            const char* serial;
            const char* description;
            const char* frame;
            const char* close;
        };
        for (const Case& c :
             {Case{1, "Embedded Message", "Serial Number", "Description", "Dealer Information", "&Close"},
              Case{2, "嵌入信息", "序列号", "", "经销商信息", "关闭(&C)"}}) {
            test::NumberTexts texts(c.lang);
            FrmEMG d(texts, DecodeEmbeddedInfo(DealerBlock()));
            QCOMPARE(d.windowTitle(), QString::fromUtf8(c.caption));
            QCOMPARE(d.Label1(3)->text(), QString::fromUtf8(c.serial));
            QCOMPARE(d.Label1(7)->text(), QString::fromUtf8(c.description));
            QCOMPARE(d.DealerFrame()->title(), QString::fromUtf8(c.frame));
            QCOMPARE(d.findChild<QPushButton*>("CommandClose")->text(), QString::fromUtf8(c.close));
            QVERIFY(!d.Label2()->text().isEmpty());
            for (int i = 0; i < 15; ++i)
                if (i != 7) QVERIFY2(!d.Label1(i)->text().isEmpty(), qPrintable(QString::number(i)));
            // The dealer's boxes are inside the dealer frame.
            for (int i = 8; i <= 11; ++i) QVERIFY(d.DealerFrame()->isAncestorOf(d.Text1(i)));
        }
        QCOMPARE(test::NumberTexts(2).LangIndex(), 2);
    }

    // An erased block is all 0xFF bytes, as unwritten memory reads.
    void erasedBlock() {
        test::NumberTexts english(1);
        Block erased;
        erased.fill(0xFF);
        FrmEMG d(english, DecodeEmbeddedInfo(erased));
        QCOMPARE(d.Text1Text(7), QString());
        QCOMPARE(d.Text1Text(0), QString());
        // No zero ends the serial here, so all sixteen bytes are kept and each 0xFF byte comes out
        // as the character U+00FF.
        QCOMPARE(d.Text1Text(1), QString(16, QChar(0xFF)));
        // The 0xFF band byte falls back to Band 1.
        QCOMPARE(d.Combo1(1)->currentText(), QString("Band 1"));
    }
};

QTEST_MAIN(FrmEMGTest)
#include "FrmEMGTest.moc"
