// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Add Repeaters Near": a place (locator, coordinates or a town of the
// directory), the filters, and the repeaters they choose, nearest first; the
// list follows every key typed. The choosing is the core's ChooseNearby, the
// same 'zephil nearby' prints. OK hands the chosen rows to the import
// preview; nothing of the working data changes here.
#include <QAbstractTableModel>
#include <QDialog>
#include <string>
#include <vector>

#include "base/Texts.h"
#include "directory/Nearby.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace zephil {

class FileChooser;

// The chosen rows as a thin model over the core's choice.
class NearbyModel : public QAbstractTableModel {
    Q_OBJECT
public:
    NearbyModel(const Texts& texts, QObject* parent);
    void Show(const Directory* dir, const NearbyChoice* choice, DistanceUnit unit);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const Texts& texts_;
    const Directory* dir_ = nullptr;
    const NearbyChoice* choice_ = nullptr;
    DistanceUnit unit_ = DistanceUnit::Km;
};

class FrmNearby : public QDialog {
    Q_OBJECT
public:
    // dataFolder holds the shipped directory; settingsFolder the remembered
    // place; channels and identity are those of the working data (for "already
    // there" and the bands).
    FrmNearby(const Texts& texts, const std::string& dataFolder, const std::string& settingsFolder,
              const ChannelList& channels, const RadioIdentity& identity, FileChooser& files,
              QWidget* parent = nullptr);

    const Directory& directory() const { return dir_; }
    const NearbyChoice& choice() const { return choice_; }
    const NearbyQuery& query() const { return query_; }
    bool withoutTone() const;
    QLineEdit* placeBox() const { return txtPlace_; }
    QTableView* rowsView() const { return grdRows_; }
    QString PlaceStatus() const;
    QString SummaryText() const;
    // Adds a directory file (as the Add File button does after its dialog).
    void AddDirectoryFile(const std::string& path);

    void accept() override;

private:
    void Reload();
    void Refresh();
    void FillTownCompleter();

    const Texts& texts_;
    std::string dataFolder_;
    std::string settingsFolder_;
    const ChannelList& channels_;
    BandLimitTable bands_;
    std::string bandText_;
    FileChooser& files_;
    std::vector<std::string> extraFiles_;
    Directory dir_;
    NearbyQuery query_;
    NearbyChoice choice_;
    DistanceUnit unit_;
    NearbyModel* model_;
    QLineEdit* txtPlace_;
    QLabel* lblPlace_;
    QSpinBox* spnRadius_;
    QSpinBox* spnLimit_;
    QCheckBox* chkOperational_;
    QCheckBox* chkOpen_;
    QCheckBox* chkExisting_;
    QCheckBox* chkWithoutTone_;
    QCheckBox* chkShipped_;
    QPushButton* cmdAddFile_;
    QLabel* lblSource_;
    QTableView* grdRows_;
    QLabel* lblSummary_;
    QPushButton* cmdOK_;
};

}  // namespace zephil
