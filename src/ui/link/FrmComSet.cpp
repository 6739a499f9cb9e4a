// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/link/FrmComSet.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "text/IniFile.h"
#include "text/Startup.h"
#include "ui/common/Dialogs.h"
#include "ui/common/Language.h"

namespace zephil {

namespace {

// Compares entry by entry, number and label both, so the same ports in another order count as a
// changed list.
bool SameList(const std::vector<ComPortEntry>& a, const std::vector<ComPortEntry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].number != b[i].number || a[i].label() != b[i].label()) return false;
    return true;
}

}  // namespace

FrmComSet::FrmComSet(const Texts& texts, int& comPort, QString settingsFile, QWidget* parent,
                     PortSource source)
    : QDialog(parent),
      texts_(texts),
      comPort_(comPort),
      settingsFile_(std::move(settingsFile)),
      source_(std::move(source)) {
    // With no source given, the ports come from FillComPortList on the settings file; the lambda
    // captures its own copy of the path.
    if (!source_) {
        source_ = [file = settingsFile_] {
            std::vector<ComPortEntry> ports;
            FillComPortList(ports, file);
            return ports;
        };
    }
    setObjectName(QStringLiteral("FrmComSet"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    // Sized to the ports present when the dialog opens; a longer entry added by
    // the refresh must not make the dialog grow under the mouse.
    combo1_->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    // Room for at least 30 characters; together with AdjustToContentsOnFirstShow this sets the
    // width once, when the dialog first opens.
    combo1_->setMinimumContentsLength(30);
    // The entries are columns (number, device, description) padded with blanks.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The fixed-pitch font is never smaller than the dialog's own font.
    fixed.setPointSizeF(std::max(fixed.pointSizeF(), font().pointSizeF()));
    combo1_->setFont(fixed);
    label1_->setBuddy(combo1_);
    const OkCancelRow buttons = MakeOkCancelRow(this);
    commandOK_ = buttons.CommandOK;
    commandCancel_ = buttons.CommandCancel;
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("ReShowComPortTimer"));
    timer_->setInterval(kReShowComPortInterval);

    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("PortRow"));
    row->addWidget(label1_);
    row->addWidget(combo1_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addSpacing(6);
    layout->addLayout(buttons.layout);
    // SetFixedSize keeps the dialog at its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Only user changes reach Combo1_Click. Every programmatic change runs under a QSignalBlocker
    // and sets PortID_ itself.
    connect(combo1_, &QComboBox::currentIndexChanged, this, &FrmComSet::Combo1_Click);
    connect(timer_, &QTimer::timeout, this, &FrmComSet::ReShowComPort);

    // Load.
    setWindowTitle(LangQText(texts_, 1401));
    label1_->setText(LangQText(texts_, 1402));
    SetOKCancelCaptions(this, texts_);
    // A list that is empty returns 0, and a first entry numbered 0 or less is treated the same
    // way: PortID_ takes that value and nothing is selected. Otherwise the remembered port is
    // selected, or the first entry if it is absent. Example: comPort 7 with ports [3, 5] present
    // selects index 0 and sets PortID_ to 3.
    const int first = FillList();
    if (first <= 0) {
        PortID_ = first;
        combo1_->setCurrentIndex(-1);
    } else {
        SelectPortOrFirst(comPort_);
    }
    // The refresh starts only after the first fill. done() stops it again.
    timer_->start();
}

int FrmComSet::FillList() {
    std::vector<ComPortEntry> ports = source_();
    const int first = ports.empty() ? 0 : ports.front().number;
    // An unchanged list is left alone, so an open drop-down is not disturbed.
    if (combo1_->count() == static_cast<int>(ports.size()) && SameList(ports, ports_)) return first;
    ports_ = std::move(ports);
    // Blocked so that clear() does not zero PortID_ through Combo1_Click; ReShowComPort still
    // needs that value to reselect the previous port.
    const QSignalBlocker block(combo1_);
    combo1_->clear();
    for (const ComPortEntry& e : ports_) combo1_->addItem(e.label(), e.number);
    // After a rebuild nothing is selected, so every caller selects afterwards.
    combo1_->setCurrentIndex(-1);
    return first;
}

// findData matches the port number stored as item data. If the combo is empty, index 0 has no data
// and PortID_ becomes 0.
void FrmComSet::SelectPortOrFirst(int number) {
    const QSignalBlocker block(combo1_);
    int index = combo1_->findData(number);
    if (index < 0) index = 0;
    combo1_->setCurrentIndex(index);
    PortID_ = combo1_->itemData(index).toInt();
}

void FrmComSet::ReShowComPort() {
    const int first = FillList();
    if (first <= 0) {
        PortID_ = first;
        const QSignalBlocker block(combo1_);
        combo1_->setCurrentIndex(-1);
        return;
    }
    // An unchanged list keeps its entries and the same port is reselected. A port that has gone
    // falls back to the first entry.
    SelectPortOrFirst(PortID_);
}

void FrmComSet::OfferPracticeRadio(std::function<int()> start) {
    // Only one button is added; later calls do nothing.
    if (practice_) return;
    practice_ = new QPushButton(LangQText(texts_, kTextPracticeRadioButton), this);
    practice_->setObjectName(QStringLiteral("CommandPractice"));
    practice_->setAutoDefault(false);
    // The button goes into the port row, found by its object name. Tab order runs combo, then
    // practice, then OK.
    auto* row = findChild<QHBoxLayout*>(QStringLiteral("PortRow"));
    row->addWidget(practice_);
    setTabOrder(combo1_, practice_);
    setTabOrder(practice_, commandOK_);
    connect(practice_, &QPushButton::clicked, this, [this, start = std::move(start)] {
        const int number = start();
        // 0 or less means start failed and has already said why, so the list is left as it is.
        if (number <= 0) return;
        // Refilling at once lists the new port without waiting for the timer, so it can be
        // selected.
        FillList();
        SelectPortOrFirst(number);
        combo1_->setFocus();
    });
}

void FrmComSet::Combo1_Click(int index) {
    // Index -1 (nothing selected) gives 0.
    PortID_ = index >= 0 ? combo1_->itemData(index).toInt() : 0;
}

// The combo's current entry decides, not PortID_. With no selection comPort becomes 0 and nothing
// is written. An entry numbered 0 or less leaves comPort and the file unchanged.
void FrmComSet::accept() {
    const int index = combo1_->currentIndex();
    if (index < 0) {
        // Nothing to remember: the running program has no port.
        comPort_ = 0;
    } else if (const int number = combo1_->itemData(index).toInt(); number > 0) {
        comPort_ = number;
        // A settings file that cannot be written only costs the memory of the choice.
        WriteProfileString(settingsFile_.toStdString(), kMySetupSection, "comPort", std::to_string(number));
    }
    QDialog::accept();
}

// done() runs for OK, Cancel and closing alike, so the timer never refreshes a finished dialog.
void FrmComSet::done(int result) {
    timer_->stop();
    QDialog::done(result);
}

}  // namespace zephil
