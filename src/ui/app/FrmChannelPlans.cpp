// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/FrmChannelPlans.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "exchange/ChannelValues.h"
#include "ui/common/AccessibleNames.h"
#include "ui/common/GridLook.h"
#include "ui/common/KeyFilters.h"
#include "ui/common/Language.h"
#include "ui/common/LicenceTexts.h"
#include "ui/common/QtText.h"

namespace zephil {

namespace {

// These are text numbers for LangQText. The column arrays give the headings in column order.
// NewTable takes its column count from them, and the code fills columns 0–3 and 0–4 by index, so
// the two arrays must keep four and five entries.
constexpr int kTextTitle = 7801;
constexpr int kTextPlanColumns[] = {7802, 7803, 7804, 7805};
constexpr int kTextChannelColumns[] = {7806, 7807, 7808, 7809, 7810};
constexpr int kTextAllowTransmit = 7814;
constexpr int kTextTransmitQuestion = 7815;
constexpr int kTextAmateurNote = 7816;
constexpr int kTextFollows = 7817;
constexpr int kTextPlans = 7840;
constexpr int kTextChannels = 7841;
constexpr int kTextNeverTransmits = 7842;
constexpr int kTextBandSetNote = 7843;

// Builds a read-only table that selects whole single rows and hides row numbers. With Tab
// navigation off, Tab leaves the table instead of moving between cells.
QTableWidget* NewTable(QWidget* parent, const char* name, const QStringList& headings) {
    auto* t = new QTableWidget(0, static_cast<int>(headings.size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(headings);
    t->verticalHeader()->setVisible(false);
    ApplyGridRowHeight(t);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setTabKeyNavigation(false);
    t->setWordWrap(false);
    t->horizontalHeader()->setStretchLastSection(true);
    // Enter moves to column 0 of the next row, for example from row 2 of 5 to row 3. On the last
    // row it does nothing.
    KeepEnterInGrid(t, [t] {
        const int next = t->currentRow() + 1;
        if (next < t->rowCount()) t->setCurrentCell(next, 0);
    });
    return t;
}

// A new item is made on each call and replaces any item already in that cell. An empty tip leaves
// the cell without a tooltip.
void SetCell(QTableWidget* t, int row, int column, const QString& text, const QString& tip = {}) {
    auto* item = new QTableWidgetItem(text);
    if (!tip.isEmpty()) item->setToolTip(tip);
    t->setItem(row, column, item);
}

// The label becomes the buddy of the widget for its keyboard mnemonic. The widget takes its
// accessible name from the label's text.
QLabel* Caption(QWidget* parent, const char* name, const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setBuddy(buddy);
    buddy->setAccessibleName(LabelName(text));
    return l;
}

}  // namespace

// The plan list is filled once here. The channel grid stays empty until SelectPlan(0) at the end.
// limits and io are kept as copies.
FrmChannelPlans::FrmChannelPlans(const BandLimitTable& limits, const UserIo& io, QWidget* parent)
    : QDialog(parent), limits_(limits), io_(io) {
    setObjectName(QStringLiteral("FrmChannelPlans"));
    setWindowTitle(LangQText(io_.texts, kTextTitle));
    auto* layout = new QVBoxLayout(this);
    const Texts& texts = io_.texts;

    QStringList planHeadings;
    for (int t : kTextPlanColumns) planHeadings << LangQText(texts, t);
    lstPlans_ = NewTable(this, "lstPlans", planHeadings);
    layout->addWidget(Caption(this, "lblPlans", LangQText(texts, kTextPlans), lstPlans_));
    layout->addWidget(lstPlans_, 2);
    const int lang = texts.LangIndex();
    const auto plans = ChannelPlans();
    lstPlans_->setRowCount(static_cast<int>(plans.size()));
    for (int r = 0; r < static_cast<int>(plans.size()); ++r) {
        const ChannelPlan& p = plans[static_cast<std::size_t>(r)];
        SetCell(lstPlans_, r, 0, Q(p.Title(lang)));
        SetCell(lstPlans_, r, 1, Q(p.Region(lang)));
        SetCell(lstPlans_, r, 2, QString::number(p.channels.size()));
        SetCell(lstPlans_, r, 3, Q(p.Description(lang)));
    }
    lstPlans_->resizeColumnsToContents();

    lblOrigin_ = new QLabel(this);
    lblOrigin_->setObjectName(QStringLiteral("lblOrigin"));
    lblOrigin_->setWordWrap(true);
    layout->addWidget(lblOrigin_);

    QStringList channelHeadings;
    for (int t : kTextChannelColumns) channelHeadings << LangQText(texts, t);
    grdChannels_ = NewTable(this, "grdChannels", channelHeadings);
    layout->addWidget(Caption(this, "lblChannels", LangQText(texts, kTextChannels), grdChannels_));
    layout->addWidget(grdChannels_, 3);

    auto* note = new QLabel(LangQText(texts, kTextBandSetNote), this);
    note->setObjectName(QStringLiteral("lblBandSet"));
    note->setWordWrap(true);
    layout->addWidget(note);

    chkTransmit_ = new QCheckBox(LangQText(texts, kTextAllowTransmit), this);
    chkTransmit_->setObjectName(QStringLiteral("chkTransmit"));
    layout->addWidget(chkTransmit_);
    lblRule_ = new QLabel(this);
    lblRule_->setObjectName(QStringLiteral("lblRule"));
    lblRule_->setWordWrap(true);
    layout->addWidget(lblRule_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("CommandOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CommandCancel"));
    layout->addWidget(buttons);
    SetOKCancelCaptions(this, texts);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // currentCellChanged also fires when only the column changes. Each time, ShowPlan rebuilds the
    // grid and clears the transmit box.
    connect(lstPlans_, &QTableWidget::currentCellChanged, this, [this] { ShowPlan(); });
    connect(chkTransmit_, &QCheckBox::toggled, this, &FrmChannelPlans::TransmitToggled);
    resize(820, 640);
    // Runs after the connections are made, so the signal path also works. ShowPlan is called
    // directly as well, so the grid is filled even when the current cell does not change.
    SelectPlan(0);
}

// Returns the plan of the current row. When no row is current (row -1) or the row is out of range,
// it falls back to plan 0.
const ChannelPlan& FrmChannelPlans::Plan() const {
    const auto plans = ChannelPlans();
    const int row = lstPlans_->currentRow();
    return plans[row >= 0 && row < static_cast<int>(plans.size()) ? static_cast<std::size_t>(row) : 0];
}

void FrmChannelPlans::SelectPlan(int index) {
    lstPlans_->setCurrentCell(index, 0);
    ShowPlan();
}

bool FrmChannelPlans::AllowTransmit() const {
    return chkTransmit_->isChecked();
}

// Rebuilds everything that depends on the plan. The note under the box shows the amateur text for
// Amateur plans and the never-transmits text for ReceiveOnly plans. Any other rule leaves it
// empty.
void FrmChannelPlans::ShowPlan() {
    const ChannelPlan& p = Plan();
    const Texts& texts = io_.texts;
    {
        // A new plan starts listening again; the question is asked per plan.
        const QSignalBlocker block(chkTransmit_);
        chkTransmit_->setChecked(false);
    }
    // The box can only be ticked for plans that PlanTransmitSwitchable accepts. Otherwise it stays
    // unticked and disabled.
    chkTransmit_->setEnabled(PlanTransmitSwitchable(p));
    lblOrigin_->setText(LangQText(texts, kTextFollows).arg(Q(p.origin)));
    lblRule_->setText(p.rule == TransmitRule::Amateur       ? LangQText(texts, kTextAmateurNote)
                      : p.rule == TransmitRule::ReceiveOnly ? LangQText(texts, kTextNeverTransmits)
                                                            : QString());
    grdChannels_->setRowCount(static_cast<int>(p.channels.size()));
    for (int r = 0; r < static_cast<int>(p.channels.size()); ++r) {
        const PlanChannel& c = p.channels[static_cast<std::size_t>(r)];
        SetCell(grdChannels_, r, 0, QString::fromLatin1(c.name));
        SetCell(grdChannels_, r, 1, Q(FreqUnitsText(c.rx)));
        SetCell(grdChannels_, r, 2, Q(FreqUnitsText(c.tx)));
        SetCell(grdChannels_, r, 3, Q(BandwidthDisplay(c.bandwidth)));
        // The rule column is built for listening only, which matches the box just cleared. Its
        // tooltip is the reason the band set leaves the channel out, if any.
        SetCell(grdChannels_, r, 4, RuleText(c, false), Q(PlanChannelMisfit(c, limits_)));
    }
    grdChannels_->resizeColumnsToContents();
}

// Switching on asks a Yes/No warning that names the plan's title and origin. Any answer but Yes
// unticks the box with signals blocked, so this method does not run again with false and the rule
// column stays as it was.
void FrmChannelPlans::TransmitToggled(bool on) {
    if (on) {
        const ChannelPlan& p = Plan();
        const QString question =
            LangQText(io_.texts, kTextTransmitQuestion).arg(Q(p.Title(io_.texts.LangIndex())), Q(p.origin));
        if (io_.prompter.ask(S(question), Buttons::YesNo, Icon::Warning) != Answer::Yes) {
            const QSignalBlocker block(chkTransmit_);
            chkTransmit_->setChecked(false);
            return;
        }
    }
    // The rule column follows the switch.
    const ChannelPlan& p = Plan();
    // The grid was sized from the same plan in ShowPlan, so row r matches channel r, and column 4
    // of each row holds an item.
    for (int r = 0; r < grdChannels_->rowCount(); ++r)
        grdChannels_->item(r, 4)->setText(RuleText(p.channels[static_cast<std::size_t>(r)], on));
}

// Joins the parts that are not empty. For example, rule "A", use "B" and misfit "C" give "A, B -
// C", while an empty use gives "A - C".
QString FrmChannelPlans::RuleText(const PlanChannel& c, bool allowTransmit) const {
    QString rule = PlanRuleQText(io_.texts, Plan(), c, allowTransmit);
    const QString use = PlanNoteQText(io_.texts, c.note);
    if (!use.isEmpty()) rule += QStringLiteral(", ") + use;
    // A channel the band set leaves out says why.
    const QString misfit = Q(PlanChannelMisfit(c, limits_));
    if (!misfit.isEmpty()) rule += QStringLiteral(" - ") + misfit;
    return rule;
}

}  // namespace zephil
