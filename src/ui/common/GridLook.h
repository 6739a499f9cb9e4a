// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One look for every grid of the program: the same row height, from the
// grid's font, so a row of the channel grid and one of the 2-Tone, 5-Tone or
// contact grid stand alike.
class QTableView;
class QWidget;

namespace zephil {

// Rows as tall as a line of the widget's font and a little air.
int GridRowHeight(const QWidget* grid);
// Gives grid that row height for every row; rows keep it when the grid is resized.
void ApplyGridRowHeight(QTableView* grid);

}  // namespace zephil
