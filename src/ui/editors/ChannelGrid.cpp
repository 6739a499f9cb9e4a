// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/ChannelGrid.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>

#include "base/TextUtil.h"
#include "datafile/ChannelBatch.h"
#include "exchange/ChannelCsv.h"
#include "image/ChannelCodes.h"
#include "image/ChannelTexts.h"
#include "image/Formats.h"
#include "radio/RadioData.h"
#include "text/CodePage.h"
#include "ui/common/GridLook.h"
#include "ui/common/Language.h"
#include "ui/common/LicenceTexts.h"
#include "ui/common/QtText.h"
#include "ui/editors/ChannelClipboard.h"
#include "ui/editors/FrmBatchEdit.h"

namespace zephil {

namespace {

// Widths in twips, by model column; those of the first three are our own choice.
constexpr int kColumnTwips[kChannelGridColumns] = {1400, 1400, 1000, 0, 1500, 800, 1200, 1400, 1400, 1400};
constexpr int kLabelColumnTwips = 600;
constexpr int kHeadingRowTwips = 500;
// These are indices into the language texts for the paste messages, looked up through LangQText.
constexpr int kTextRowsNotPasted = 7343;
constexpr int kTextNoChannels = 7391;
constexpr int kTextPasteTooLarge = 7392;
// More refused rows than this are grouped by reason.
constexpr std::size_t kRefusalsListed = 10;

}  // namespace

// This colour is set on the top header's palette and used again when the corner cell is painted.
QColor ChannelGridHeadingColor() {
    return QColor(0, 0, 155);
}
QColor ChannelGridLabelColor() {
    return QColor(0, 0, 255);
}
QColor ChannelGridEvenRowColor() {
    return QColor(250, 250, 240);
}

// Rows whose channel fails the licence check get this background, which wins over the even-row
// shading in data().
QColor ChannelGridOutsideLicenceColor() {
    return QColor(255, 214, 204);
}

// ---------------------------------------------------------------------------
// Model

ChannelGridModel::ChannelGridModel(RadioData& data, const Texts& texts, QObject* parent)
    : QAbstractTableModel(parent), texts_(texts), data_(data) {}

// The table has a fixed size, with one row per channel number whether or not it holds a channel. A
// valid parent gets no rows, since this is a flat table.
int ChannelGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kChannelGridRows;
}

int ChannelGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kChannelGridColumns;
}

QString ChannelGridModel::RowLabel(int channelNo) {
    return Q(ChannelRowLabel(channelNo));
}

QString ChannelGridModel::LabelHeading() const {
    return Q(texts_.LangText(kTextChannelLabelHeading));
}

// A channel number with no record, or with Present other than 1, gives empty text, so empty slots
// show as blank rows.
QString ChannelGridModel::CellText(int channelNo, int column) const {
    const int at = FindChannelIndex(data_.channels, channelNo);
    if (at < 0) return {};
    const FreData& r = data_.channels.UFreData[static_cast<std::size_t>(at)];
    if (r.Present != 1) return {};
    return Q(ChannelCellText(r, column, UserIo{silent_, texts_}));
}

QVariant ChannelGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= kChannelGridRows || index.column() >= kChannelGridColumns)
        return {};
    // Row r shows channel r+1: row 0 is channel 1.
    const int channelNo = index.row() + 1;
    switch (role) {
        case Qt::DisplayRole:
            return CellText(channelNo, index.column());
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        case Qt::BackgroundRole:
            // The tips are cached by UpdateLicenceTip, so painting only reads a vector. Any
            // non-empty tip also sets the licence colour.
            if (!LicenceTip(channelNo).isEmpty()) return ChannelGridOutsideLicenceColor();
            // Even channel numbers fall on odd rows; for example, channel 2 is row 1.
            if (channelNo % 2 == 0) return ChannelGridEvenRowColor();
            return {};
        case Qt::ToolTipRole: {
            const QString tip = LicenceTip(channelNo);
            if (tip.isEmpty()) return {};
            return tip;
        }
        default:
            return {};
    }
}

QVariant ChannelGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= kChannelGridColumns) return {};
        switch (role) {
            case Qt::DisplayRole:
                return Q(ChannelColumnHeading(section, texts_));
            case Qt::TextAlignmentRole:
                return int(Qt::AlignCenter);
            default:
                return {};
        }
    }
    // The vertical header labels each row with its channel number, 1-based.
    if (section < 0 || section >= kChannelGridRows) return {};
    switch (role) {
        case Qt::DisplayRole:
            return RowLabel(section + 1);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        default:
            return {};
    }
}

bool ChannelGridModel::Refresh() {
    texts_.Clear();
    // The headings change with the language or the band set only; the row
    // labels never. Repainting unchanged headers at every edit costs a style
    // pixmap per section each time.
    QStringList headings{LabelHeading()};
    // The corner's label heading is the first entry, so a change to it alone still counts as
    // changed headings.
    for (int c = 0; c < kChannelGridColumns; ++c) headings << headerData(c, Qt::Horizontal).toString();
    const bool headingsChanged = headings != headings_;
    if (headingsChanged) {
        headings_ = headings;
        emit headerDataChanged(Qt::Horizontal, 0, kChannelGridColumns - 1);
    }
    // Every licence tip is recomputed before a single dataChanged covers the whole table.
    for (int n = 1; n <= kChannelGridRows; ++n) UpdateLicenceTip(n);
    emit dataChanged(index(0, 0), index(kChannelGridRows - 1, kChannelGridColumns - 1));
    // The result tells ShowListByData whether the corner button, which paints the label heading
    // itself, needs a repaint.
    return headingsChanged;
}

// Passing nullopt removes the licence. Either way, all tips are rebuilt and the table repaints.
void ChannelGridModel::SetLicence(std::optional<Licence> licence) {
    licence_ = std::move(licence);
    Refresh();
}

// Numbers outside the cache, including every number before the first refresh, give an empty tip,
// meaning no licence problem.
QString ChannelGridModel::LicenceTip(int channelNo) const {
    const auto i = static_cast<std::size_t>(channelNo);
    return i < licenceTips_.size() ? licenceTips_[i] : QString();
}

void ChannelGridModel::UpdateLicenceTip(int channelNo) {
    // The vector is sized kChannelGridRows+1 so that channel numbers index it directly; slot 0
    // stays unused.
    licenceTips_.resize(kChannelGridRows + 1);
    QString& tip = licenceTips_[static_cast<std::size_t>(channelNo)];
    tip.clear();
    // The tip stays cleared when there is no licence or no record. Whether a record fails is left
    // to CheckChannelLicence.
    if (!licence_) return;
    const int at = FindChannelIndex(data_.channels, channelNo);
    if (at < 0) return;
    if (const auto problem =
            CheckChannelLicence(data_.channels.UFreData[static_cast<std::size_t>(at)], *licence_))
        tip = LicenceTipQText(texts_, *problem);
}

void ChannelGridModel::RefreshRow(int channelNo) {
    // Numbers outside the grid are ignored; otherwise only that row's tip and cells are refreshed.
    if (channelNo < 1 || channelNo > kChannelGridRows) return;
    UpdateLicenceTip(channelNo);
    emit dataChanged(index(channelNo - 1, 0), index(channelNo - 1, kChannelGridColumns - 1));
}

// ---------------------------------------------------------------------------
// View

ChannelGrid::ChannelGrid(RadioData& data, const UserIo& io, QWidget* parent)
    : QTableView(parent), data_(data), io_(io), model_(new ChannelGridModel(data, io.texts, this)) {
    setObjectName(QStringLiteral("MSFlexGrid1_0"));
    setModel(model_);
    // Cells are never edited in place; changes go through the editor dialog, opened by
    // double-click or Enter.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are selected whole, several at once for the commands on many
    // channels; copy, cut, paste and the editor keep to the current row.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    ApplyColumnLayout();
    // The grid starts on channel 1, in the receive frequency column.
    setCurrentIndex(model_->index(0, kColRxFreq));

    // The corner holds the heading of the label column.
    if (auto* corner = findChild<QAbstractButton*>()) corner->installEventFilter(this);

    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { OpenEditorAt(index); });
}

void ChannelGrid::ApplyColumnLayout() {
    // The headers' colours are their palettes, set once: a colour the model
    // answers at every paint gives each paint a new style pixmap to keep
    // (about 13 KB a repaint under the default style).
    const auto colour = [](QHeaderView* header, const QColor& text) {
        QPalette palette = header->palette();
        palette.setColor(QPalette::ButtonText, text);
        header->setPalette(palette);
    };
    QHeaderView* top = horizontalHeader();
    colour(top, ChannelGridHeadingColor());
    top->setDefaultAlignment(Qt::AlignCenter);
    top->setFixedHeight(TwipsToPixels(kHeadingRowTwips));
    top->setSectionsClickable(false);
    top->setHighlightSections(false);
    top->setStretchLastSection(true);
    top->setTextElideMode(Qt::ElideNone);
    // Widths come from twips. kColStep has width 0 and is hidden as well.
    for (int c = 0; c < kChannelGridColumns; ++c) setColumnWidth(c, TwipsToPixels(kColumnTwips[c]));
    setColumnHidden(kColStep, true);

    QHeaderView* side = verticalHeader();
    colour(side, ChannelGridLabelColor());
    side->setDefaultAlignment(Qt::AlignCenter);
    side->setFixedWidth(TwipsToPixels(kLabelColumnTwips));
    side->setSectionsClickable(false);
    side->setHighlightSections(false);
    ApplyGridRowHeight(this);
}

void ChannelGrid::ShowListByData() {
    // Only the cells are drawn again (one update of the viewport); switching
    // updates off and on would repaint both headers as well.
    const bool headingsChanged = model_->Refresh();
    const ChannelList& list = data_.channels;
    // The loop is bounded by both the stored count and the list size, so an inflated count cannot
    // read past the array.
    for (int i = 0; i < list.UFreDataCount && i < kChannelListSize; ++i)
        ReportRow(list.UFreData[static_cast<std::size_t>(i)].ChannelNo);
    // The corner is repainted only when the headings changed, because it draws the label heading
    // outside the header views.
    if (headingsChanged)
        if (auto* corner = findChild<QAbstractButton*>()) corner->update();
}

void ChannelGrid::ReShowGrid(int channelNo) {
    // The model refreshes this one row's tip and cells, then ReportRow runs the same per-row step
    // as a full refresh.
    model_->RefreshRow(channelNo);
    ReportRow(channelNo);
}

void ChannelGrid::ReportRow(int channelNo) {
    const int at = FindChannelIndex(data_.channels, channelNo);
    if (at < 0) return;
    const FreData& r = data_.channels.UFreData[static_cast<std::size_t>(at)];
    if (r.Present != 1 || channelNo < 1 || channelNo > kChannelGridRows) return;
    // Reads the receive frequency and, where the shift needs it, the transmit one.
    TxDisplayText(r, io_);
}

int ChannelGrid::CurrentChannel() const {
    const QModelIndex index = currentIndex();
    // Returns 0 when there is no current cell; the clipboard commands then do nothing.
    return index.isValid() ? index.row() + 1 : 0;
}

std::vector<int> ChannelGrid::SelectedChannels() const {
    std::vector<int> channels;
    // Selected channel numbers are sorted ascending. With nothing selected, the current channel is
    // used, so the list is empty only when neither exists.
    for (const QModelIndex& index : selectionModel()->selectedRows()) channels.push_back(index.row() + 1);
    std::sort(channels.begin(), channels.end());
    if (channels.empty() && CurrentChannel() != 0) channels.push_back(CurrentChannel());
    return channels;
}

void ChannelGrid::SelectChannels(const std::vector<int>& channels) {
    if (channels.empty()) return;
    // The current column is kept, or column 0 if there is none.
    const int column = std::max(currentIndex().column(), 0);
    QItemSelection rows;
    for (int n : channels)
        if (n >= 1 && n <= kChannelGridRows)
            rows.select(model_->index(n - 1, 0), model_->index(n - 1, column));
    // The current index is set with NoUpdate before selecting, so moving it cannot replace the
    // selection. The first listed channel becomes current.
    selectionModel()->setCurrentIndex(model_->index(channels.front() - 1, column),
                                      QItemSelectionModel::NoUpdate);
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(currentIndex());
}

void ChannelGrid::OpenChannelEditor() {
    OpenEditorAt(currentIndex());
}

void ChannelGrid::OpenEditorAt(const QModelIndex& index) {
    if (!index.isValid() || index.model() != model_) return;
    const int channelNo = index.row() + 1;
    // The row and the 1-based column are remembered before the editor runs. Only an accepted edit
    // reports a change.
    rememberedRow_ = channelNo;
    rememberedColumn_ = index.column() + 1;
    if (RunEditor(channelNo)) ReportChange(Change::Edit, channelNo);
}

bool ChannelGrid::RunEditor(int channelNo) {
    // An opener set by the caller replaces the built-in dialog. Otherwise FrmCHEdit runs modally,
    // with its setup from setupSource_ if set, else from ChannelEditorSetupFor.
    if (opener_) return opener_(channelNo);
    FrmCHEdit editor(data_, channelNo, io_,
                     setupSource_ ? setupSource_() : ChannelEditorSetupFor(data_, show2Tone_), window());
    return editor.exec() == QDialog::Accepted;
}

bool ChannelGrid::HandleClipboardKey(QKeyEvent* event) {
    // Ctrl must be the only modifier, apart from keypad, so Ctrl+Shift+C and the like fall through
    // to the default handling.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
    const int key = event->key();
    if (key == Qt::Key_C)
        CopySelection();
    else if (key == Qt::Key_X)
        CutSelection();
    else if (key == Qt::Key_V)
        PasteAtCurrent();
    else
        return false;
    return true;
}

namespace {

// Whole channels move between slots only in band set 0.
bool ClipboardAllowed(const RadioData& data) {
    return data.identity.BandIndex != 1 && data.identity.BandIndex != 2;
}

}  // namespace

void ChannelGrid::CopySelection() {
    // With one row or none selected, the current channel is copied. The program's own clipboard
    // also receives the current channel, through CopyChannel.
    const int channelNo = CurrentChannel();
    if (!ClipboardAllowed(data_) || channelNo == 0) return;
    std::vector<int> channels = SelectedChannels();
    if (channels.size() <= 1) channels = {channelNo};
    CopyChannel(data_.channels, channelNo);
    clipboardFilled_ = true;
    PutChannelsOnClipboard(data_, channels, ClipboardOwner());
}

void ChannelGrid::CutSelection() {
    const int channelNo = CurrentChannel();
    if (!ClipboardAllowed(data_) || channelNo == 0) return;
    const std::vector<int> channels = SelectedChannels();
    // For a single channel the system clipboard is filled before CutChannel, so it holds the
    // record as it was before the cut.
    if (channels.size() <= 1) {
        PutChannelsOnClipboard(data_, {channelNo}, ClipboardOwner());
        CutChannel(data_.channels, channelNo);
        clipboardFilled_ = true;
        ReportChange(Change::Cut, channelNo);
        return;
    }
    PutChannelsOnClipboard(data_, channels, ClipboardOwner());
    CopyChannel(data_.channels, channelNo);
    clipboardFilled_ = true;
    // Several channels are deleted as one batch. Changed rows are reported, and refused ones are
    // explained in a single message.
    const BatchResult result = DeleteChannels(data_, channels);
    if (!result.changed.empty()) ReportChanges(Change::Cut, result.changed);
    if (!result.refused.empty()) io_.prompter.message(S(RefusalMessage(result.refused, io_.texts)));
}

void ChannelGrid::PasteAtCurrent() {
    const int channelNo = CurrentChannel();
    if (!ClipboardAllowed(data_) || channelNo == 0) return;
    PasteFromSystemClipboard(channelNo);
}

bool ChannelGrid::WholeChannelsMove() const {
    return ClipboardAllowed(data_);
}

void ChannelGrid::CopySelectionAsText() {
    std::vector<int> channels = SelectedChannels();
    // Unlike copy and cut, the text copy is not limited by band set; it needs only a selection or
    // a current channel.
    if (channels.size() <= 1 && CurrentChannel() != 0) channels = {CurrentChannel()};
    if (!channels.empty()) PutChannelTextOnClipboard(data_, channels);
}

// The system clipboard decides what a paste takes: this program's channel
// records, or text read as the import reads a CSV file; anything
// else changes nothing and says so. An older copy held inside the program
// never stands in for it.
void ChannelGrid::PasteFromSystemClipboard(int channelNo) {
    // The owner key lets the grid recognise a copy it made itself.
    const ClipboardChannels taken = ChannelsOnClipboard(ClipboardOwner());
    if (taken.records) {
        const std::vector<FreData>& records = *taken.records;
        // This grid's own copy obeys the clipboard flag (new data clear it).
        if (taken.fromOwner && !clipboardFilled_) return;
        if (records.size() == 1) {
            // One channel keeps the single paste's rules (an empty one deletes).
            data_.channels.ChannelClipboard = records.front();
            clipboardFilled_ = true;
            PasteChannel(data_.channels, channelNo);
            ReportChange(Change::Paste, channelNo);
            return;
        }
        // A record format with no whole records falls through to the text path.
        if (!records.empty()) {
            const BatchResult result = PasteChannels(data_, channelNo, records);
            if (!result.changed.empty()) {
                ReShowRows(result.changed);
                ReportChanges(Change::Paste, result.changed);
            }
            if (!result.refused.empty()) io_.prompter.message(S(RefusalMessage(result.refused, io_.texts)));
            return;
        }
    }
    if (taken.textSize > kPasteTextLimit) {
        // Sizes are shown in KB, rounded up. For example, 1,500,000 bytes gives
        // (1500000+1023)/1024 = 1465, against the limit 1024.
        io_.prompter.message(S(LangQText(io_.texts, kTextPasteTooLarge)
                                   .arg((taken.textSize + 1023) / 1024)
                                   .arg(kPasteTextLimit / 1024)),
                             Icon::Warning);
        return;
    }
    // Empty text skips the parser and yields a default CsvPaste.
    const CsvPaste paste = taken.csv.empty() ? CsvPaste{} : PasteChannelCsv(data_, channelNo, taken.csv);
    if (!paste.recognised) {
        io_.prompter.message(S(LangQText(io_.texts, kTextNoChannels)));
        return;
    }
    if (!paste.changed.empty()) {
        ReShowRows(paste.changed);
        ReportChanges(Change::Paste, paste.changed);
    }
    if (!paste.refused.empty()) {
        // Grouped by reason past a few rows, so that the box fits the screen.
        QStringList lines{LangQText(io_.texts, kTextRowsNotPasted)};
        for (const std::string& line : RefusalLines(paste.refused, kRefusalsListed)) lines << Q(line);
        io_.prompter.message(S(lines.join(QLatin1Char('\n'))));
    }
}

QString ChannelGrid::ClipboardOwner() const {
    // The process id together with this grid's address tells apart grids in the same process and
    // copies of the program running side by side.
    return QStringLiteral("%1:%2")
        .arg(QCoreApplication::applicationPid())
        .arg(reinterpret_cast<quintptr>(this));
}

QItemSelectionModel::SelectionFlags ChannelGrid::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
    // A current row set by the program, not by the mouse or keys, stands alone.
    if (!event && selectionMode() == QAbstractItemView::ExtendedSelection)
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return QTableView::selectionCommand(index, event);
}

void ChannelGrid::ReShowRows(const std::vector<int>& channels) {
    // Rows are repainted one at a time, and each row also gets the per-row step in ReportRow.
    for (int n : channels) ReShowGrid(n);
}

void ChannelGrid::ReportChange(Change change, int channelNo) {
    // The row is repainted and the change recorded before channelsChanged is emitted, so listeners
    // can read lastChange_ and the changed channels.
    ReShowGrid(channelNo);
    lastChange_ = change;
    lastChangedChannel_ = channelNo;
    lastChangedChannels_ = {channelNo};
    emit channelsChanged();
}

void ChannelGrid::ReportChanges(Change change, const std::vector<int>& channels) {
    ReShowRows(channels);
    lastChange_ = change;
    // channels must not be empty, because front() is read; every caller checks this first.
    lastChangedChannel_ = channels.front();
    lastChangedChannels_ = channels;
    emit channelsChanged();
}

void ChannelGrid::keyPressEvent(QKeyEvent* event) {
    // Enter opens the editor for the current cell and Ctrl+C/X/V go to the clipboard; every other
    // key keeps the table's own navigation.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OpenChannelEditor();
        event->accept();
        return;
    }
    if (HandleClipboardKey(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool ChannelGrid::eventFilter(QObject* watched, QEvent* event) {
    auto* corner = qobject_cast<QAbstractButton*>(watched);
    // The corner is drawn as a single header section showing the label heading. Returning true
    // stops the button's own painting.
    if (corner && event->type() == QEvent::Paint) {
        QPainter painter(corner);
        QStyleOptionHeader option;
        option.initFrom(corner);
        option.rect = corner->rect();
        option.text = model_->LabelHeading();
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.state |= QStyle::State_Enabled;
        option.palette.setColor(QPalette::ButtonText, ChannelGridHeadingColor());
        corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

}  // namespace zephil
