// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/link/FrmCompare.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/common/GridLook.h"
#include "ui/common/Language.h"
#include "ui/common/QtText.h"

namespace zephil {

// One row per difference with columns field, data value and radio value. The summary is text 7445
// when the list is empty; otherwise it is text 7447 with "%1" replaced by the count, e.g. 4
// differences give "4".
FrmCompare::FrmCompare(const std::vector<DataDifference>& differences, const Texts& texts, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FrmCompare"));
    setWindowTitle(LangQText(texts, 7441));
    // Placeholder shown on the side that holds no value.
    const QString none = LangQText(texts, 7446);
    summary_ = new QLabel(
        differences.empty()
            ? LangQText(texts, 7445)
            : LangQText(texts, 7447).replace(QLatin1String("%1"), QString::number(differences.size())),
        this);
    summary_->setObjectName(QStringLiteral("LabelSummary"));

    // The row count is fixed up front, and the loop fills the rows in list order.
    grid_ = new QTableWidget(static_cast<int>(differences.size()), 3, this);
    grid_->setObjectName(QStringLiteral("GridDiff"));
    grid_->setAccessibleName(LangQText(texts, 7441));
    grid_->setHorizontalHeaderLabels(
        {LangQText(texts, 7442), LangQText(texts, 7443), LangQText(texts, 7444)});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->hide();
    ApplyGridRowHeight(grid_);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->horizontalHeader()->setStretchLastSection(true);
    int row = 0;
    for (const DataDifference& d : differences) {
        QString a = Q(d.a);
        QString b = Q(d.b);
        // A channel only one side holds: the other side has none.
        if (d.kind == DataDifference::Kind::Added) a = none;
        // Any other kind shows both values as given.
        if (d.kind == DataDifference::Kind::Removed) b = none;
        const QString cells[3] = {Q(d.field), a, b};
        for (int c = 0; c < 3; ++c) grid_->setItem(row, c, new QTableWidgetItem(cells[c]));
        ++row;
    }
    // Columns start at their content width, can be dragged, and the last one takes the spare
    // width.
    grid_->resizeColumnsToContents();
    // With no differences only the summary shows.
    grid_->setVisible(!differences.empty());

    auto* close = new QPushButton(LangQText(texts, 7409), this);
    close->setObjectName(QStringLiteral("CommandClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addWidget(summary_);
    top->addWidget(grid_, 1);
    top->addLayout(buttons);
    // A smaller window when there is only the summary line to show.
    resize(differences.empty() ? 360 : 640, differences.empty() ? 120 : 420);
}

}  // namespace zephil
