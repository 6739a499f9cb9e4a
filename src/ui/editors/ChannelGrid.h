// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel grid MSFlexGrid1(0): one row per channel slot (1..200, VFO1, VFO2,
// TRF) and one column per main channel setting. The grid is a read-only view of
// the channel list: the model reads the list at every call, so it holds nothing
// of its own. Channels change in the channel editor (double click or Enter) and
// by whole-channel copy, cut and paste (Ctrl+C, Ctrl+X, Ctrl+V).
//
// The row labels are the vertical header, the headings the horizontal one, and
// the heading of the label column is drawn in the corner: so heading and label
// cells are not cells of the view and a double click on them opens nothing.
#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

#include "base/Texts.h"
#include "image/Channel.h"
#include "image/ChannelTexts.h"
#include "plans/Licence.h"
#include "qt/SettingsStore.h"
#include "ui/editors/FrmCHEdit.h"

namespace zephil {

struct RadioData;

// Model column c is grid column c + 1 (grid column 0 is the row labels);
// the columns are ChannelGridColumn of image/ChannelTexts.h.
// Model row r is grid row r + 1, that is channel r + 1.
constexpr int kChannelGridRows = kChannelTRF;

// Colours of the grid.
QColor ChannelGridHeadingColor();
QColor ChannelGridLabelColor();
QColor ChannelGridEvenRowColor();
// Rows of channels that would transmit outside the chosen licence.
QColor ChannelGridOutsideLicenceColor();

class ChannelGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ChannelGridModel(RadioData& data, const Texts& texts, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of a cell of channel n (1..203) as drawn; "" for an empty slot.
    QString CellText(int channelNo, int column) const;
    // Heading of grid column 0 (the label column).
    QString LabelHeading() const;
    static QString RowLabel(int channelNo);

    // Every cell drawn again, the headings too when their texts changed
    // (language, band set); true when they did.
    bool Refresh();
    // One row drawn again.
    void RefreshRow(int channelNo);

    // The licence the rows are held against (none: nothing is marked). A row
    // whose channel would transmit outside it is coloured, with the reason as
    // its tip.
    void SetLicence(std::optional<Licence> licence);
    const std::optional<Licence>& licence() const { return licence_; }
    // The tip of a channel outside the licence; "" when it keeps to it.
    QString LicenceTip(int channelNo) const;

private:
    // A redraw asks for the same few texts thousands of times; they are kept
    // until the next full refresh.
    CachedTexts texts_;
    // Repaints must not open message boxes: cell texts are made with a
    // prompter that shows nothing. The real one reports once, when the grid
    // is drawn.
    mutable SilentPrompter silent_;
    RadioData& data_;
    // The corner and column headings as last drawn.
    QStringList headings_;
    std::optional<Licence> licence_;
    // The tip of each channel outside the licence, by channel number (index
    // 0 unused), made when the rows are refreshed.
    std::vector<QString> licenceTips_;
    void UpdateLicenceTip(int channelNo);
};

class ChannelGrid : public QTableView {
    Q_OBJECT
public:
    // Opens the channel editor modally for a channel; true when it closed with OK.
    using EditorOpener = std::function<bool(int channelNo)>;
    // What the channel editor needs from the rest of the program at the time
    // it opens (the 2-Tone setting, the codes in use, FixMemChannelRefs).
    using EditorSetupSource = std::function<ChannelEditorSetup()>;

    ChannelGrid(RadioData& data, const UserIo& io, QWidget* parent = nullptr);

    ChannelGridModel* gridModel() const { return model_; }

    // The whole grid drawn again from the list (new, open, read, band change,
    // language change). The main window sets its title around it.
    void ShowListByData();
    // Row channelNo (1..203) drawn again from the list entry of that channel.
    void ReShowGrid(int channelNo);

    // Double click, Enter and the menu entry "Edit channel": the editor for
    // the current row. Nothing without a current channel cell.
    void OpenChannelEditor();
    // Channel number of the current row, 0 when there is none.
    int CurrentChannel() const;
    // Channel numbers of the selected rows, ascending; the current row when
    // none is selected.
    std::vector<int> SelectedChannels() const;
    // Selects the rows of these channels; the first becomes the current row.
    void SelectChannels(const std::vector<int>& channels);

    // Show2Tone of Setting.ini; without a setup source of its own the editor
    // takes its setup from the working data (ChannelEditorSetupFor).
    void SetShow2Tone(bool show2Tone) { show2Tone_ = show2Tone; }
    void SetEditorSetupSource(EditorSetupSource source) { setupSource_ = std::move(source); }
    // Replaces the modal channel editor (tests).
    void SetEditorOpener(EditorOpener opener) { opener_ = std::move(opener); }

    // Set by copy and cut; paste acts only when it is set. New data clears it.
    bool ClipboardFilled() const { return clipboardFilled_; }
    void ClearClipboardFlag() { clipboardFilled_ = false; }

    // Ctrl+C, Ctrl+X, Ctrl+V and the Edit menu's entries. Copy puts the
    // selected channels on the system clipboard, as channel records for
    // another copy of the program and as CSV text in the export layout for a
    // spreadsheet. Paste takes what the system clipboard holds: channels from
    // the current row on (one empty slot deletes the current one), or CSV
    // text by the import rules from the current row on; refused channels and
    // rows are listed; anything else changes nothing and says so. Nothing in
    // band sets 1 and 2 (the Edit menu does not offer them there).
    void CopySelection();
    void CutSelection();
    void PasteAtCurrent();
    // Cut, Copy and Paste act only in band set 0.
    bool WholeChannelsMove() const;
    // "Copy as Text": the selected channels as CSV text only, in every band set.
    void CopySelectionAsText();

    // The last channel cell double-clicked (row, column of the grid), 0 0 when none.
    int RememberedRow() const { return rememberedRow_; }
    int RememberedColumn() const { return rememberedColumn_; }

    // What the last channelsChanged signal was about, for naming the change.
    enum class Change { Edit, Cut, Paste };
    Change LastChange() const { return lastChange_; }
    int LastChangedChannel() const { return lastChangedChannel_; }
    // Every channel the last change touched (several for a cut or paste of many).
    const std::vector<int>& LastChangedChannels() const { return lastChangedChannels_; }

signals:
    // A channel was changed (editor OK, cut, paste): the data may be modified.
    void channelsChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenEditorAt(const QModelIndex& index);
    bool RunEditor(int channelNo);
    // Ctrl+C, Ctrl+X, Ctrl+V; true when the key was one of them.
    bool HandleClipboardKey(QKeyEvent* event);
    // Draws the texts of one record once with the real prompter, so that a
    // damaged frequency is reported when the grid is drawn rather than at
    // every repaint.
    void ReportRow(int channelNo);
    void ApplyColumnLayout();
    void ReportChange(Change change, int channelNo);
    void ReportChanges(Change change, const std::vector<int>& channels);
    void PasteFromSystemClipboard(int channelNo);
    void ReShowRows(const std::vector<int>& channels);
    QString ClipboardOwner() const;

    RadioData& data_;
    UserIo io_;
    Change lastChange_ = Change::Edit;
    int lastChangedChannel_ = 0;
    std::vector<int> lastChangedChannels_;
    ChannelGridModel* model_;
    EditorOpener opener_;
    EditorSetupSource setupSource_;
    bool show2Tone_ = false;
    bool clipboardFilled_ = false;
    int rememberedRow_ = 0;
    int rememberedColumn_ = 0;
};

}  // namespace zephil
