// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/GridLook.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace zephil {

int GridRowHeight(const QWidget* grid) {
    // E.g. a font 16 pixels high gives rows of 22.
    return QFontMetrics(grid->font()).height() + 6;
}

void ApplyGridRowHeight(QTableView* grid) {
    QHeaderView* side = grid->verticalHeader();
    // Lets the row height go below the style's own minimum section size.
    side->setMinimumSectionSize(1);
    side->setDefaultSectionSize(GridRowHeight(grid));
    side->setSectionResizeMode(QHeaderView::Fixed);
}

}  // namespace zephil
