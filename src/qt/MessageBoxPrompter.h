// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Questions and messages of the core shown as modal message boxes.
#include <QPointer>
#include <QWidget>

#include "base/Prompter.h"

namespace zephil {

class MessageBoxPrompter : public Prompter {
public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : parent_(parent) {}

    // The window the boxes are centred on and modal to (nullptr: none).
    void setParentWidget(QWidget* parent) { parent_ = parent; }
    QWidget* parentWidget() const { return parent_; }

    // An empty title gives the application name. The first button is the
    // default one; closing the box counts as Cancel (or No, or Ok).
    Answer ask(const std::string& text, Buttons buttons, Icon icon, const std::string& title = {}) override;
    // The next question has Cancel as its default button: for one whose OK
    // does what cannot be undone, so that Enter does not do it.
    void CancelIsDefaultNext() { cancelDefaultNext_ = true; }

private:
    QPointer<QWidget> parent_;
    bool cancelDefaultNext_ = false;
};

}  // namespace zephil
