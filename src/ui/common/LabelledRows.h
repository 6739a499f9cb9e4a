// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Group frames of label-and-control rows, as the setting dialogs lay them out:
// each label right-aligned, ending 100 twips left of its control.
class QGroupBox;
class QLabel;
class QLayout;
class QString;
class QWidget;
template <typename T>
class QList;

namespace zephil {

// A frame (object name and title) whose layout takes rows of label and control.
QGroupBox* NewRowFrame(QWidget* parent, const QString& name, const QString& title);
// A right-aligned label.
QLabel* NewRowLabel(QWidget* parent, const QString& name, const QString& text);
// A row at the foot of the frame; a null label leaves the label column empty.
void AddRow(QGroupBox* frame, QLabel* label, QWidget* control);
void AddRow(QGroupBox* frame, QLabel* label, QLayout* controls);
// A control over the whole width of the frame.
void AddWideRow(QGroupBox* frame, QWidget* control);
// Frames stacked one above the other share one label column: their labels
// take the width of the widest, so every field starts at one left edge.
void ShareLabelColumn(const QList<QGroupBox*>& frames);

}  // namespace zephil
