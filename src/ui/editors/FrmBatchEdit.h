// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FrmBatchEdit: the channel editor's fields for several channels at once.
// Each row of the table has a "change" box; OK sets only the ticked rows'
// fields on every selected channel. A channel whose result breaks a rule of
// the channel editor is left as it was and named in a message.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "base/Texts.h"
#include "datafile/ChannelBatch.h"
#include "ui/editors/FrmCHEdit.h"

class QCheckBox;

namespace zephil {

class Binding;
struct RadioData;

// The refused channels, one line each ("12: the transmit frequency is outside
// the band") under a heading; "" when none was refused.
QString RefusalMessage(const std::vector<ChannelRefused>& refused, const Texts& texts);

class FrmBatchEdit : public QDialog {
    Q_OBJECT
public:
    // The fields show the record of the first channel of the list.
    FrmBatchEdit(RadioData& data, std::vector<int> channels, const UserIo& io, ChannelEditorSetup setup,
                 QWidget* parent = nullptr);
    ~FrmBatchEdit() override;

    // The "change" box of a row, by its key ("TxPower", "RxTone", "Shift" ...).
    QCheckBox* ChangeBox(const QString& row) const;
    QStringList RowKeys() const;
    const Binding& Table() const { return *binding_; }
    // The edit OK builds from the ticked rows.
    ChannelEdit Edit();
    // What OK did.
    const BatchResult& Result() const { return result_; }

    void accept() override;

private:
    struct Row;
    void BuildTable();
    void BuildLayout();
    void AddRow(const char* key, const QString& label, std::vector<QWidget*> controls,
                std::function<std::vector<std::string>()> fields);
    void ShowDependents();

    RadioData& data_;
    std::vector<int> channels_;
    UserIo io_;
    ChannelEditorSetup setup_;
    FreData values_;
    Binding* binding_ = nullptr;
    std::vector<Row> rows_;
    BatchResult result_;
};

}  // namespace zephil
