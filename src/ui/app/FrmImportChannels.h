// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Import Channels": every candidate of a source (the rows of a CSV file, a
// repeater directory's choice) with what the placement does with it (added,
// replaces channel N and the columns that change, unchanged, already there,
// or refused and why), the source's name and frequency beside what the
// channel will hold, rows with a warning marked; above it the options. The
// fates come from the placement itself, the same the command line reports;
// changing an option shows them again. When another band set takes rows this
// one refuses as out of band, the dialog says so and can switch to it (OK
// then switches the data's band set with the import). OK is offered when the
// placement can go through.
#include <QDialog>
#include <QStringList>
#include <string>
#include <vector>

#include "base/Texts.h"
#include "exchange/ChannelCsv.h"
#include "radio/RadioData.h"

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
    // The rows of a CSV file into target.
    FrmImportChannels(const std::string& csv, const RadioData& target, const Texts& texts,
                      QWidget* parent = nullptr);
    // Candidates of another reader; columnHeadings name the candidates' own
    // cells (distance, bearing...), shown after the frequency. choices: offer
    // "Add to scan" and "Listen only".
    FrmImportChannels(std::vector<ChannelCandidate> candidates, QStringList columnHeadings,
                      const RadioData& target, const Texts& texts, bool choices, QWidget* parent = nullptr);

    CsvImportOptions Options() const;
    const CsvImport& Result() const { return result_; }
    // The working data with the candidates placed (and the band set chosen).
    const RadioData& Placed() const { return placed_; }
    // The band set the placement is shown for (another one after a switch).
    int BandSet() const { return bandSet_; }
    QTableWidget* rowsTable() const { return grdRows_; }
    QString SummaryText() const;
    QString HintText() const;
    QString BandHintText() const;
    // The text of a row's Result column.
    QString FateText(const CsvRowFate& row) const;
    // The columns of the table.
    enum Column { kColLine, kColLocation, kColName, kColStoredName, kColFrequency, kColStoredFrequency };
    int ResultColumn() const { return kColStoredFrequency + 1 + static_cast<int>(extraHeadings_.size()); }

private:
    void Build(bool choices);
    void Refresh();

    std::vector<ChannelCandidate> candidates_;
    QStringList extraHeadings_;
    CsvCandidates read_;
    RadioData target_;
    RadioData placed_;
    int bandSet_ = 0;
    const Texts& texts_;
    CsvImport result_;
    QRadioButton* optMerge_ = nullptr;
    QRadioButton* optReplace_ = nullptr;
    QCheckBox* chkRenumber_ = nullptr;
    QSpinBox* spnStart_ = nullptr;
    QCheckBox* chkSkip_ = nullptr;
    QCheckBox* chkScan_ = nullptr;
    QCheckBox* chkListenOnly_ = nullptr;
    QLabel* lblHint_ = nullptr;
    QPushButton* cmdRenumber_ = nullptr;
    QLabel* lblBand_ = nullptr;
    QPushButton* cmdBand_ = nullptr;
    int suggestedBand_ = -1;
    QTableWidget* grdRows_ = nullptr;
    QLabel* lblSummary_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
};

}  // namespace zephil
