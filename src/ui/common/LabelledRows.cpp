// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/LabelledRows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <algorithm>

#include "base/Twips.h"

namespace zephil {

namespace {

// The horizontal spacing of every frame grid made here. A right-aligned label therefore ends this
// far left of its control. Being constexpr, the pixel count is fixed when the program is built.
constexpr int kLabelGapPixels = TwipsToPixels(100);

// The cast is unchecked. So every frame given to the row functions must come from NewRowFrame, or
// at least carry a QGridLayout.
QGridLayout* Grid(QGroupBox* frame) {
    return static_cast<QGridLayout*>(frame->layout());
}

}  // namespace

// Column 0 takes the labels and column 1 the controls. Only column 1 stretches, so any extra width
// goes to the controls and the labels keep their hinted width.
QGroupBox* NewRowFrame(QWidget* parent, const QString& name, const QString& title) {
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(name);
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(kLabelGapPixels);
    grid->setColumnStretch(1, 1);
    return frame;
}

QLabel* NewRowLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The new row goes below the rows already counted by the grid. Setting the buddy lets the label's
// mnemonic move the focus to the control.
void AddRow(QGroupBox* frame, QLabel* label, QWidget* control) {
    QGridLayout* grid = Grid(frame);
    const int row = grid->rowCount();
    if (label) {
        grid->addWidget(label, row, 0);
        // The label names the control for a screen reader and takes its Alt key.
        label->setBuddy(control);
    }
    grid->addWidget(control, row, 1);
}

// Same placement as the widget form. No buddy is set, because a layout cannot take the focus.
void AddRow(QGroupBox* frame, QLabel* label, QLayout* controls) {
    QGridLayout* grid = Grid(frame);
    const int row = grid->rowCount();
    if (label) grid->addWidget(label, row, 0);
    grid->addLayout(controls, row, 1);
}

// The control starts in the label column and spans both columns. So it is not pushed right by the
// labels.
void AddWideRow(QGroupBox* frame, QWidget* control) {
    QGridLayout* grid = Grid(frame);
    grid->addWidget(control, grid->rowCount(), 0, 1, 2);
}

// A row counts only when column 0 holds a widget and column 1 holds something. For example, labels
// 80 and 120 pixels wide in two frames give both frames a label column at least 120 wide. An empty
// list changes nothing, and frames without labels get a minimum of 0.
void ShareLabelColumn(const QList<QGroupBox*>& frames) {
    int width = 0;
    for (QGroupBox* frame : frames)
        for (int row = 0; row < Grid(frame)->rowCount(); ++row)
            if (QLayoutItem* item = Grid(frame)->itemAtPosition(row, 0);
                item && item->widget() && Grid(frame)->itemAtPosition(row, 1))
                width = std::max(width, item->widget()->sizeHint().width());
    // The second pass starts only after every frame has been measured, so each frame gets the same
    // final width.
    for (QGroupBox* frame : frames) Grid(frame)->setColumnMinimumWidth(0, width);
}

}  // namespace zephil
