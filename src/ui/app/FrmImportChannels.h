// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Import Channels": every row of a CSV file with what the import does with
// it (added, replaces channel N and the columns that change, unchanged, or
// refused and why), above it the import's options. The fates come from the
// import itself, the same the command line reports; changing an option shows
// them again. OK is offered when the import can go through.
#include <QDialog>
#include <string>

#include "base/Texts.h"
#include "datafile/DataFileRecords.h"
#include "exchange/ChannelCsv.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace zephil {

class FrmImportChannels : public QDialog {
    Q_OBJECT
public:
    FrmImportChannels(std::string csv, DataFileRecords target, const Texts& texts, QWidget* parent = nullptr);

    CsvImportOptions Options() const;
    const CsvImport& Result() const { return result_; }
    QTableWidget* rowsTable() const { return grdRows_; }
    QString SummaryText() const;
    QString HintText() const;
    // The text of a row's Result column.
    QString FateText(const CsvRowFate& row) const;

private:
    void Refresh();

    std::string csv_;
    DataFileRecords target_;
    const Texts& texts_;
    CsvImport result_;
    QRadioButton* optMerge_;
    QRadioButton* optReplace_;
    QCheckBox* chkRenumber_;
    QSpinBox* spnStart_;
    QCheckBox* chkSkip_;
    QLabel* lblHint_;
    QPushButton* cmdRenumber_;
    QTableWidget* grdRows_;
    QLabel* lblSummary_;
    QPushButton* cmdOK_;
};

}  // namespace zephil
