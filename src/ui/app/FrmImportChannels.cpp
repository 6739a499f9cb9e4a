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

#include "exchange/DataListing.h"
#include "ui/app/MainWindow.h"
#include "ui/common/GridLook.h"
#include "ui/common/Language.h"
#include "ui/common/QtText.h"

namespace zephil {

namespace {

// These are text numbers for LangQText; several carry %1-style placeholders that are filled with
// arg below.
constexpr int kTextTitle = 7310;
constexpr int kTextMerge = 7311;
constexpr int kTextReplace = 7312;
constexpr int kTextRenumberFrom = 7313;
constexpr int kTextSkip = 7314;
constexpr int kTextFirstNumber = 7350;
constexpr int kTextLine = 7315;
constexpr int kTextLocation = 7316;
constexpr int kTextName = 7317;
constexpr int kTextFrequency = 7318;
constexpr int kTextResult = 7319;
constexpr int kTextAdded = 7320;
constexpr int kTextReplaces = 7321;
constexpr int kTextUnchanged = 7322;
constexpr int kTextRefused = 7323;
constexpr int kTextSummary = 7324;
constexpr int kTextHint = 7325;
constexpr int kTextRenumber = 7326;
constexpr int kTextRemoved = 7327;
constexpr int kTextTurnOnSkip = 7349;
constexpr int kTextStoredName = 7380;
constexpr int kTextStoredFrequency = 7381;
constexpr int kTextAlreadyThere = 7382;
constexpr int kTextWarnings = 7383;
constexpr int kTextBandTakes = 7384;
constexpr int kTextSwitchBand = 7385;
constexpr int kTextBandSwitched = 7386;
constexpr int kTextBackToBand = 7387;
constexpr int kTextAddToScan = 7388;
constexpr int kTextListenOnly = 7389;
constexpr int kTextWarningMark = 7390;

// Enter and Return in the table move to the next row; they never press OK.
class TableEnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Events other than key presses go to the base filter. Keys other than Enter and Return return
    // false, so the table handles them itself. Enter is consumed even on the last row, so it never
    // reaches the dialog's default button.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        // The cast holds because Build installs this filter only on grdRows_.
        auto* table = static_cast<QTableWidget*>(watched);
        const int row = table->currentRow();
        // The column is kept, and -1 (no current column) becomes 0.
        if (row + 1 < table->rowCount()) table->setCurrentCell(row + 1, std::max(table->currentColumn(), 0));
        return true;
    }
};

// Parses the band set's text into limits and shows their receive ranges, as shown in the band
// hint.
QString BandSetText(int bandSet) {
    const BandLimitTable limits = ParseBandLimits(BandTextOf(bandSet));
    return Q(BandRanges(limits, kRxLow));
}

}  // namespace

// The CSV is first read with true as the third argument. On an error it is read again with false,
// and only the candidates of that second read are kept. The first read's error, line and writtenAs
// remain, and Refresh decides whether that error blocks placement.
FrmImportChannels::FrmImportChannels(const std::string& csv, const RadioData& target, const Texts& texts,
                                     QWidget* parent)
    : QDialog(parent), target_(target), bandSet_(target.identity.BandIndex), texts_(texts) {
    read_ = ReadChannelCsv(csv, bandSet_, true);
    // Without a Location column the rows can still be renumbered.
    if (!read_.error.empty()) {
        const CsvCandidates renumbered = ReadChannelCsv(csv, bandSet_, false);
        if (renumbered.error.empty()) read_.candidates = renumbered.candidates;
    }
    // After this move, read_.candidates is no longer used; only candidates_ is.
    candidates_ = std::move(read_.candidates);
    Build(false);
}

// The candidates arrive ready-made. Their extra columns appear after the stored-frequency column,
// and choices adds the scan and listen-only boxes.
FrmImportChannels::FrmImportChannels(std::vector<ChannelCandidate> candidates, QStringList columnHeadings,
                                     const RadioData& target, const Texts& texts, bool choices,
                                     QWidget* parent)
    : QDialog(parent),
      candidates_(std::move(candidates)),
      extraHeadings_(std::move(columnHeadings)),
      target_(target),
      bandSet_(target.identity.BandIndex),
      texts_(texts) {
    Build(choices);
}

// All widgets are created before the signal connections. Refresh runs last, so the grid, summary
// and hints match the default options from the start.
void FrmImportChannels::Build(bool choices) {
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
    // The start number runs from 1 to kMemoryChannelCount. The spin box is disabled until the
    // renumber box is ticked, through the connection below.
    spnStart_->setRange(1, kMemoryChannelCount);
    spnStart_->setEnabled(false);
    spnStart_->setAccessibleName(LangQText(texts_, kTextFirstNumber));
    chkSkip_ = new QCheckBox(LangQText(texts_, kTextSkip), this);
    chkSkip_->setObjectName(QStringLiteral("chkSkip"));
    options->addWidget(chkRenumber_);
    options->addWidget(spnStart_);
    options->addSpacing(24);
    options->addWidget(chkSkip_);
    // The scan and listen-only boxes exist only with choices. The code after this tests them for
    // null before use.
    if (choices) {
        chkScan_ = new QCheckBox(LangQText(texts_, kTextAddToScan), this);
        chkScan_->setObjectName(QStringLiteral("chkScan"));
        chkScan_->setChecked(true);
        chkListenOnly_ = new QCheckBox(LangQText(texts_, kTextListenOnly), this);
        chkListenOnly_->setObjectName(QStringLiteral("chkListenOnly"));
        options->addSpacing(24);
        options->addWidget(chkScan_);
        options->addWidget(chkListenOnly_);
    }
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

    auto* band = new QHBoxLayout;
    lblBand_ = new QLabel(this);
    lblBand_->setObjectName(QStringLiteral("lblBand"));
    lblBand_->setWordWrap(true);
    cmdBand_ = new QPushButton(this);
    cmdBand_->setObjectName(QStringLiteral("cmdBand"));
    cmdBand_->setAutoDefault(false);
    band->addWidget(lblBand_, 1);
    band->addWidget(cmdBand_);
    layout->addLayout(band);

    QStringList headings{LangQText(texts_, kTextLine),      LangQText(texts_, kTextLocation),
                         LangQText(texts_, kTextName),      LangQText(texts_, kTextStoredName),
                         LangQText(texts_, kTextFrequency), LangQText(texts_, kTextStoredFrequency)};
    // The columns are the six fixed ones, then the extra headings, then the result. Refresh fills
    // cells in the same order. For example, two extra headings give nine columns, with the result
    // at index 8.
    headings << extraHeadings_ << LangQText(texts_, kTextResult);
    grdRows_ = new QTableWidget(0, static_cast<int>(headings.size()), this);
    grdRows_->setObjectName(QStringLiteral("grdRows"));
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
    // Sets the row height to the font height plus 6, after ApplyGridRowHeight has already set it
    // two lines above.
    grdRows_->verticalHeader()->setDefaultSectionSize(grdRows_->fontMetrics().height() + 6);
    // The filter is parented to the table, so it is deleted along with the table.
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

    // Each option box reruns Refresh when toggled, and the null pointers of absent choice boxes
    // are skipped. Switching between Merge and Replace toggles both radio buttons, so Refresh runs
    // twice.
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(optMerge_), static_cast<QAbstractButton*>(optReplace_),
          static_cast<QAbstractButton*>(chkRenumber_), static_cast<QAbstractButton*>(chkSkip_),
          static_cast<QAbstractButton*>(chkScan_), static_cast<QAbstractButton*>(chkListenOnly_)})
        if (b) connect(b, &QAbstractButton::toggled, this, [this] { Refresh(); });
    connect(chkRenumber_, &QCheckBox::toggled, spnStart_, &QWidget::setEnabled);
    connect(spnStart_, &QSpinBox::valueChanged, this, [this] { Refresh(); });
    // The button only ticks the box, and the box's toggled signal does the refresh. If the box is
    // already ticked, nothing happens.
    connect(cmdRenumber_, &QPushButton::clicked, this, [this] { chkRenumber_->setChecked(true); });
    connect(cmdBand_, &QPushButton::clicked, this, [this] {
        // Alternates between the target's own band set and the suggested one. With own set 2 and
        // suggestion 5, one click gives 5 and the next gives 2 again.
        bandSet_ = bandSet_ == target_.identity.BandIndex ? suggestedBand_ : target_.identity.BandIndex;
        Refresh();
    });

    resize(1040, 520);
    Refresh();
}

// Reads the current widgets. Without the choice boxes, addToScan and listenOnly keep
// CsvImportOptions' defaults. writtenAs is not set here; Refresh adds it.
CsvImportOptions FrmImportChannels::Options() const {
    CsvImportOptions o;
    o.mode = optReplace_->isChecked() ? CsvImportMode::Replace : CsvImportMode::Merge;
    o.skipInvalid = chkSkip_->isChecked();
    o.renumber = chkRenumber_->isChecked();
    o.start = spnStart_->value();
    if (chkScan_) o.addToScan = chkScan_->isChecked();
    if (chkListenOnly_) o.listenOnly = chkListenOnly_->isChecked();
    return o;
}

// A refused row returns its reason only, with no warnings. For the other fates, the warnings in
// result_ with the same line are appended, joined by "; ". For example, a replace of location 12
// with changes "name" and "tone" gives text 7321 with 12, followed by " (name, tone)".
QString FrmImportChannels::FateText(const CsvRowFate& row) const {
    QString text;
    switch (row.fate) {
        case CsvFate::Added:
            text = LangQText(texts_, kTextAdded);
            break;
        case CsvFate::Replaces: {
            text = LangQText(texts_, kTextReplaces).arg(row.location);
            QStringList changes;
            for (const std::string& c : row.changes) changes << Q(c);
            if (!changes.isEmpty()) text += QStringLiteral(" (") + changes.join(QStringLiteral(", ")) + u')';
            break;
        }
        case CsvFate::Unchanged:
            text = LangQText(texts_, kTextUnchanged);
            break;
        case CsvFate::AlreadyThere:
            text = LangQText(texts_, kTextAlreadyThere).arg(row.location);
            break;
        case CsvFate::Refused:
            return LangQText(texts_, kTextRefused).arg(Q(row.problem.reason));
    }
    QStringList warnings;
    for (const CsvProblem& w : result_.warnings)
        if (w.line == row.line) warnings << Q(w.reason);
    if (!warnings.isEmpty())
        text += QStringLiteral("; ") +
                LangQText(texts_, kTextWarningMark).arg(warnings.join(QStringLiteral("; ")));
    return text;
}

QString FrmImportChannels::SummaryText() const {
    return lblSummary_->text();
}

// The label keeps its text while hidden, so these return "" to match what the user sees.
QString FrmImportChannels::HintText() const {
    return lblHint_->isHidden() ? QString() : lblHint_->text();
}

QString FrmImportChannels::BandHintText() const {
    return lblBand_->isHidden() ? QString() : lblBand_->text();
}

// Recomputes everything from a fresh copy of target_, which itself is never changed. placed_
// receives that copy, with any switched band set applied, before it goes to PlaceChannels.
void FrmImportChannels::Refresh() {
    CsvImportOptions options = Options();
    options.writtenAs = read_.writtenAs;
    RadioData target = target_;
    if (bandSet_ != target.identity.BandIndex) SelectBandSet(target.identity, bandSet_);
    placed_ = target;
    // A read error blocks placement unless renumbering is on and there are candidates. For a CSV
    // the first read rejects, the summary shows the error until the user ticks renumber.
    if (!read_.error.empty() && (!options.renumber || candidates_.empty())) {
        result_ = CsvImport{};
        result_.error = read_.error;
        result_.line = read_.line;
    } else {
        result_ = CsvImport{};
        // Assigns only the Placement part of CsvImport onto the freshly reset result. The first
        // refused row then supplies result_.line and result_.error.
        static_cast<Placement&>(result_) = PlaceChannels(placed_, candidates_, options);
        if (!result_.refused.empty()) {
            result_.line = result_.refused.front().line;
            result_.error = result_.refused.front().Text();
        }
    }
    grdRows_->setRowCount(static_cast<int>(result_.rows.size()));
    // Refused rows are pale red and warned rows pale yellow. A refused row stays red even if it
    // also has warnings.
    const QColor refused(255, 228, 225);
    const QColor warned(255, 246, 204);
    const int extra = static_cast<int>(extraHeadings_.size());
    int warnedRows = 0;
    for (int r = 0; r < grdRows_->rowCount(); ++r) {
        const CsvRowFate& row = result_.rows[static_cast<std::size_t>(r)];
        QStringList cells{QString::number(row.line),
                          row.location > 0 ? QString::number(row.location) : QString(),
                          Q(row.name),
                          Q(row.storedName),
                          Q(row.frequency),
                          Q(row.storedFrequency)};
        // The extra cells of row r come from candidate r. Columns the candidate lacks are left
        // blank.
        const ChannelCandidate& candidate = candidates_[static_cast<std::size_t>(r)];
        for (int k = 0; k < extra; ++k)
            cells << (k < static_cast<int>(candidate.columns.size()) ? Q(candidate.columns[std::size_t(k)])
                                                                     : QString());
        cells << FateText(row);
        if (row.warnings > 0 && row.fate != CsvFate::Refused) ++warnedRows;
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c < 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (row.fate == CsvFate::Refused)
                item->setBackground(refused);
            else if (row.warnings > 0)
                item->setBackground(warned);
            // The result column gets its full text as a tooltip, since the stretched column can
            // cut it off.
            if (c == cells.size() - 1) item->setToolTip(cells[c]);
            grdRows_->setItem(r, c, item);
        }
    }
    grdRows_->resizeColumnsToContents();
    // Stretching is set again after resizing to contents, so the result column fills the remaining
    // width.
    grdRows_->horizontalHeader()->setStretchLastSection(true);

    QString summary;
    // With no rows, the error is the whole summary. Otherwise text 7324 takes the row total
    // followed by the added, replaces, unchanged and refused counts; AlreadyThere rows have no
    // count of their own.
    if (result_.rows.empty() && !result_.error.empty()) {
        summary = Q(result_.error);
    } else {
        summary = LangQText(texts_, kTextSummary)
                      .arg(result_.rows.size())
                      .arg(result_.Count(CsvFate::Added))
                      .arg(result_.Count(CsvFate::Replaces))
                      .arg(result_.Count(CsvFate::Unchanged))
                      .arg(result_.Count(CsvFate::Refused));
        if (warnedRows > 0) summary += u' ' + LangQText(texts_, kTextWarnings).arg(warnedRows);
        if (result_.removed > 0) summary += u' ' + LangQText(texts_, kTextRemoved).arg(result_.removed);
        // The hint to turn on skipping appears only while refused rows exist and the skip box is
        // off.
        if (!result_.refused.empty() && !chkSkip_->isChecked())
            summary += u' ' + LangQText(texts_, kTextTurnOnSkip);
    }
    lblSummary_->setText(summary);
    // The renumber hint and its button show only when renumbering would place every row and the
    // box is not yet ticked.
    const bool hint = result_.renumberPlacesAll && !chkRenumber_->isChecked();
    lblHint_->setVisible(hint);
    cmdRenumber_->setVisible(hint);

    // Another band set for rows refused as out of band; once chosen, the way back.
    const int own = target_.identity.BandIndex;
    // Once switched, the label names the chosen band set and its ranges, and the button offers the
    // way back. Only while on the own set is a suggestion sought; suggestedBand_ becomes -1 when
    // there is none.
    if (bandSet_ != own) {
        lblBand_->setText(LangQText(texts_, kTextBandSwitched).arg(bandSet_).arg(BandSetText(bandSet_)));
        cmdBand_->setText(LangQText(texts_, kTextBackToBand).arg(own));
    } else {
        const auto suggestion = SuggestBandSet(target_, candidates_, options);
        suggestedBand_ = suggestion ? suggestion->bandSet : -1;
        if (suggestion) {
            lblBand_->setText(LangQText(texts_, kTextBandTakes)
                                  .arg(suggestion->bandSet)
                                  .arg(BandSetText(suggestion->bandSet))
                                  .arg(suggestion->taken)
                                  .arg(suggestion->refused));
            cmdBand_->setText(LangQText(texts_, kTextSwitchBand).arg(suggestion->bandSet));
        }
    }
    // The band row is shown when the band set is switched or a suggestion exists. Otherwise it is
    // hidden, along with any stale text.
    const bool band = bandSet_ != own || suggestedBand_ >= 0;
    lblBand_->setVisible(band);
    cmdBand_->setVisible(band);
    // The accessible name drops the & mnemonic markers, so "&Switch" becomes "Switch".
    cmdBand_->setAccessibleName(cmdBand_->text().remove(u'&'));
    // OK can be pressed only when the placement reports placed.
    cmdOK_->setEnabled(result_.placed);
}

}  // namespace zephil
