// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/FrmImportChannels.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/app/MainWindow.h"
#include "ui/common/GridLook.h"
#include "ui/common/Language.h"
#include "ui/common/QtText.h"

namespace zephil {

namespace {

constexpr int kTextTitle = 7310;
constexpr int kTextMerge = 7311;
constexpr int kTextReplace = 7312;
constexpr int kTextRenumberFrom = 7313;
constexpr int kTextSkip = 7314;
constexpr int kTextFirstNumber = 7350;
constexpr int kTextColumns[] = {7315, 7316, 7317, 7318, 7319};
constexpr int kTextAdded = 7320;
constexpr int kTextReplaces = 7321;
constexpr int kTextUnchanged = 7322;
constexpr int kTextRefused = 7323;
constexpr int kTextSummary = 7324;
constexpr int kTextHint = 7325;
constexpr int kTextRenumber = 7326;
constexpr int kTextRemoved = 7327;
constexpr int kTextTurnOnSkip = 7349;

// Enter and Return in the table move to the next row; they never press OK.
class TableEnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        auto* table = static_cast<QTableWidget*>(watched);
        const int row = table->currentRow();
        if (row + 1 < table->rowCount()) table->setCurrentCell(row + 1, std::max(table->currentColumn(), 0));
        return true;
    }
};

}  // namespace

FrmImportChannels::FrmImportChannels(std::string csv, DataFileRecords target, const Texts& texts,
                                     QWidget* parent)
    : QDialog(parent), csv_(std::move(csv)), target_(std::move(target)), texts_(texts) {
    setObjectName(QStringLiteral("FrmImportChannels"));
    setWindowTitle(LangQText(texts_, kTextTitle));
    auto* layout = new QVBoxLayout(this);

    optMerge_ = new QRadioButton(LangQText(texts_, kTextMerge), this);
    optMerge_->setObjectName(QStringLiteral("optMerge"));
    optMerge_->setChecked(true);
    optReplace_ = new QRadioButton(LangQText(texts_, kTextReplace), this);
    optReplace_->setObjectName(QStringLiteral("optReplace"));
    layout->addWidget(optMerge_);
    layout->addWidget(optReplace_);

    auto* options = new QHBoxLayout;
    chkRenumber_ = new QCheckBox(LangQText(texts_, kTextRenumberFrom), this);
    chkRenumber_->setObjectName(QStringLiteral("chkRenumber"));
    spnStart_ = new QSpinBox(this);
    spnStart_->setObjectName(QStringLiteral("spnStart"));
    spnStart_->setRange(1, kMemoryChannelCount);
    spnStart_->setEnabled(false);
    spnStart_->setAccessibleName(LangQText(texts_, kTextFirstNumber));
    chkSkip_ = new QCheckBox(LangQText(texts_, kTextSkip), this);
    chkSkip_->setObjectName(QStringLiteral("chkSkip"));
    options->addWidget(chkRenumber_);
    options->addWidget(spnStart_);
    options->addSpacing(24);
    options->addWidget(chkSkip_);
    options->addStretch(1);
    layout->addLayout(options);

    auto* hint = new QHBoxLayout;
    lblHint_ = new QLabel(LangQText(texts_, kTextHint), this);
    lblHint_->setObjectName(QStringLiteral("lblHint"));
    lblHint_->setWordWrap(true);
    cmdRenumber_ = new QPushButton(LangQText(texts_, kTextRenumber), this);
    cmdRenumber_->setObjectName(QStringLiteral("cmdRenumber"));
    cmdRenumber_->setAutoDefault(false);
    hint->addWidget(lblHint_, 1);
    hint->addWidget(cmdRenumber_);
    layout->addLayout(hint);

    grdRows_ = new QTableWidget(0, 5, this);
    grdRows_->setObjectName(QStringLiteral("grdRows"));
    QStringList headings;
    for (int t : kTextColumns) headings << LangQText(texts_, t);
    grdRows_->setHorizontalHeaderLabels(headings);
    grdRows_->setAccessibleName(LangQText(texts_, kTextTitle));
    grdRows_->verticalHeader()->setVisible(false);
    ApplyGridRowHeight(grdRows_);
    grdRows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRows_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRows_->setTabKeyNavigation(false);
    grdRows_->setWordWrap(false);
    grdRows_->horizontalHeader()->setStretchLastSection(true);
    grdRows_->verticalHeader()->setDefaultSectionSize(grdRows_->fontMetrics().height() + 6);
    grdRows_->installEventFilter(new TableEnterFilter(grdRows_));
    layout->addWidget(grdRows_, 1);

    lblSummary_ = new QLabel(this);
    lblSummary_->setObjectName(QStringLiteral("lblSummary"));
    lblSummary_->setWordWrap(true);
    layout->addWidget(lblSummary_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    cmdOK_ = buttons->button(QDialogButtonBox::Ok);
    cmdOK_->setObjectName(QStringLiteral("CommandOK"));
    cmdOK_->setText(LangQText(texts_, 101));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CommandCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(LangQText(texts_, 102));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(optMerge_), static_cast<QAbstractButton*>(optReplace_),
          static_cast<QAbstractButton*>(chkRenumber_), static_cast<QAbstractButton*>(chkSkip_)})
        connect(b, &QAbstractButton::toggled, this, [this] { Refresh(); });
    connect(chkRenumber_, &QCheckBox::toggled, spnStart_, &QWidget::setEnabled);
    connect(spnStart_, &QSpinBox::valueChanged, this, [this] { Refresh(); });
    connect(cmdRenumber_, &QPushButton::clicked, this, [this] { chkRenumber_->setChecked(true); });

    resize(960, 520);
    Refresh();
}

CsvImportOptions FrmImportChannels::Options() const {
    CsvImportOptions o;
    o.mode = optReplace_->isChecked() ? CsvImportMode::Replace : CsvImportMode::Merge;
    o.skipInvalid = chkSkip_->isChecked();
    o.renumber = chkRenumber_->isChecked();
    o.start = spnStart_->value();
    return o;
}

QString FrmImportChannels::FateText(const CsvRowFate& row) const {
    switch (row.fate) {
        case CsvFate::Added:
            return LangQText(texts_, kTextAdded);
        case CsvFate::Replaces: {
            QString text = LangQText(texts_, kTextReplaces).arg(row.location);
            QStringList changes;
            for (const std::string& c : row.changes) changes << Q(c);
            if (!changes.isEmpty()) text += QStringLiteral(" (") + changes.join(QStringLiteral(", ")) + u')';
            return text;
        }
        case CsvFate::Unchanged:
            return LangQText(texts_, kTextUnchanged);
        case CsvFate::Refused:
            break;
    }
    return LangQText(texts_, kTextRefused).arg(Q(row.problem.reason));
}

QString FrmImportChannels::SummaryText() const {
    return lblSummary_->text();
}

QString FrmImportChannels::HintText() const {
    return lblHint_->isHidden() ? QString() : lblHint_->text();
}

void FrmImportChannels::Refresh() {
    result_ = ImportChannelCsv(csv_, target_, Options());
    grdRows_->setRowCount(static_cast<int>(result_.rows.size()));
    const QColor refused(255, 228, 225);
    for (int r = 0; r < grdRows_->rowCount(); ++r) {
        const CsvRowFate& row = result_.rows[static_cast<std::size_t>(r)];
        const QString cells[] = {QString::number(row.line),
                                 row.location > 0 ? QString::number(row.location) : QString(), Q(row.name),
                                 Q(row.frequency), FateText(row)};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c < 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (row.fate == CsvFate::Refused) item->setBackground(refused);
            grdRows_->setItem(r, c, item);
        }
    }
    grdRows_->resizeColumnsToContents();
    grdRows_->horizontalHeader()->setStretchLastSection(true);

    QString summary;
    if (result_.rows.empty() && !result_.error.empty()) {
        summary = Q(result_.error);
    } else {
        summary = LangQText(texts_, kTextSummary)
                      .arg(result_.rows.size())
                      .arg(result_.Count(CsvFate::Added))
                      .arg(result_.Count(CsvFate::Replaces))
                      .arg(result_.Count(CsvFate::Unchanged))
                      .arg(result_.Count(CsvFate::Refused));
        if (result_.removed > 0) summary += u' ' + LangQText(texts_, kTextRemoved).arg(result_.removed);
        if (!result_.refused.empty() && !chkSkip_->isChecked())
            summary += u' ' + LangQText(texts_, kTextTurnOnSkip);
    }
    lblSummary_->setText(summary);
    const bool hint = result_.renumberPlacesAll && !chkRenumber_->isChecked();
    lblHint_->setVisible(hint);
    cmdRenumber_->setVisible(hint);
    cmdOK_->setEnabled(result_.records.has_value());
}

}  // namespace zephil
