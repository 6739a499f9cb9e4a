// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Compare with Radio": the differences between the working data and what
// the radio holds, field by field (field, value in the data, value in the
// radio), the same list as 'zephil diff FILE.dat --port P' prints; "No
// differences" when there are none. The table "GridDiff" only shows.
#include <QDialog>
#include <vector>

#include "base/Texts.h"
#include "exchange/DataDiff.h"

class QLabel;
class QTableWidget;

namespace zephil {

class FrmCompare : public QDialog {
    Q_OBJECT
public:
    FrmCompare(const std::vector<DataDifference>& differences, const Texts& texts, QWidget* parent = nullptr);

    QTableWidget* Grid() const { return grid_; }
    QLabel* Summary() const { return summary_; }

private:
    QTableWidget* grid_;
    QLabel* summary_;
};

}  // namespace zephil
