// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FrmCHEdit: the modal dialog in which one channel slot is created, changed or
// deleted. It works on a copy of the channel's record; only OK writes the copy
// back into the channel list. It also derives the stored shift direction and
// offset from the receive and transmit frequencies the user types.
//
// Controls carry the names of the radio's design as object names, an index
// written after "_": "Text1_0" is the receive box, "Combo1_5" the receive tone
// type, "Check4_1" Talk Around.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Texts.h"
#include "image/Channel.h"
#include "ui/common/Binding.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;

namespace zephil {

class Binding;
struct RadioData;

struct ChannelEditorSetup {
    // Show2Tone of Setting.ini: the signalling list offers "2Tone".
    bool Show2Tone = false;
    // Numbers of the 2-Tone codes (0..31) and 5-Tone identities (0..99) in use.
    std::vector<int> TwoToneCodesInUse;
    std::vector<int> FiveToneIdsInUse;
    // Run after OK has stored or deleted the channel (the function settings
    // keep memory channel numbers that must still exist).
    std::function<void()> FixMemChannelRefs;
};

// The setup from the working data: the 2-Tone codes and 5-Tone identities in
// use (their "empty" field 0) and the function settings' memory channels kept
// valid after OK.
ChannelEditorSetup ChannelEditorSetupFor(RadioData& data, bool show2Tone);

// Controls the bulk edit shares with the editor: RxDCS / TxDCS as a list of
// the code and an invert box, and OptSignal by the signalling list's texts.
IntField ChannelDcsCode(std::int16_t& dcs);
IntField ChannelDcsInverted(std::int16_t& dcs);
Naming ChannelSignalNaming();

// The entry lists the editor and the bulk edit both offer, built once.
struct ChannelEntryLists {
    QStringList toneTypes;  // Off, CTCSS, DCS
    QStringList ctcss;      // the table and "Define" (the user CTCSS)
    QStringList dcs;
    QStringList pttIds;
    QStringList power;
    QStringList signalling;  // Off, DTMF, 2Tone (when shown), 5Tone
    QStringList memories;    // DTMF memories M1..M16
};
ChannelEntryLists ChannelEntryListsFor(const Texts& texts, bool show2Tone);

inline constexpr char kVfoNullMessage[] = "VFO can't be null!";
inline constexpr char kLastChannelMessage[] = "Leave at least one normal channel!";

class FrmCHEdit : public QDialog {
    Q_OBJECT
public:
    FrmCHEdit(RadioData& data, int channelNo, const UserIo& io, ChannelEditorSetup setup,
              QWidget* parent = nullptr);
    ~FrmCHEdit() override;

    int ChannelNo() const { return channelNo_; }
    // The working copy of the record.
    const FreData& CurrentRecord() const { return current_; }
    // The controls and the fields they show.
    const Binding& Table() const { return *binding_; }

    // OK: stores, deletes or refuses; closes only when done.
    void accept() override;
    // Stores the controls into the working copy.
    void ChannelData_Save();
    // What leaving the transmit box does: both frequencies checked, shift
    // direction and offset derived from them.
    void LeaveTransmitBox();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTable();
    void BuildLayout();
    void ReserveListColumns();

    // Fields that more than one control shows.
    QString TransmitShown() const;
    void StoreReceive(const QString& text);
    void StoreOffset(const QString& text);

    // Dependencies between the controls.
    void ShowDependents();
    void ShowToneLists(int side);
    void ShowCodeList();
    void EnableAll();
    void DisableAllButReceive();
    void OnToneTypeChosen(int side);
    void OnSignallingChosen();
    void OnPttIdChosen(bool dtmf);
    void OnReverseTalkAroundChanged(bool reverse);
    void RebuildSquelchList();

    void ModifyUFreData(int channel);
    void AddNewUFreData(int channel);
    bool OtherMemoryChannelExists() const;
    // The stored digits a typed transmit text falls back to (rx: the checked
    // receive text).
    QString TransmitFallbackDigits(bool typedIsNumber, const std::string& rx) const;
    // A channel without shift: the transmit box follows the receive frequency
    // as long as it shows what it shows now.
    void FollowIfWithoutShift();

    QLineEdit* Box(const char* name) const;
    QComboBox* List(const char* name) const;
    QCheckBox* Check(const char* name) const;

    RadioData& data_;
    int channelNo_;
    UserIo io_;
    ChannelEditorSetup setup_;
    FreData current_;
    Binding* binding_ = nullptr;
    // The name boxes as Store() gives them; together they make Name.
    std::array<QString, 6> nameBoxes_;
    bool leaving_ = false;
    std::optional<QString> followingTx_;
    QGridLayout* grid_ = nullptr;
};

}  // namespace zephil
