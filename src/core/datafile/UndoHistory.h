// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Undo and redo of changes to the working data. A step keeps the whole data
// in their data-file form before and after the change: the data are small,
// and restoring a copy is exact where a hand-written inverse per command
// could drift.
#include <cstddef>
#include <deque>
#include <string>

#include "base/Bytes.h"
#include "radio/RadioData.h"

namespace zephil {

class UndoHistory {
public:
    static constexpr std::size_t kDefaultLimit = 100;

    explicit UndoHistory(std::size_t limit = kDefaultLimit);

    // Forgets every step; data are the state later changes start from
    // (start-up, New, Open).
    void Reset(const RadioData& data);
    // A step named name when data differ from the state the last step (or
    // Reset) left; the redo steps are dropped then. False when nothing changed.
    bool Record(const RadioData& data, std::string name);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    std::size_t UndoCount() const { return undo_.size(); }
    std::size_t RedoCount() const { return redo_.size(); }
    // Name of the step Undo / Redo would take back / do again; "" when none.
    std::string UndoName() const;
    std::string RedoName() const;

    // Puts the data of before / after the step into data. False, and data as
    // they were, when there is no step.
    bool Undo(RadioData& data);
    bool Redo(RadioData& data);

    // The data-file form a step stores.
    static Bytes Encode(const RadioData& data);

private:
    struct Step {
        std::string name;
        Bytes before;
        Bytes after;
    };

    // The last step of from into data (its state), then onto to.
    bool Move(std::deque<Step>& from, std::deque<Step>& to, Bytes Step::*state, RadioData& data);

    std::size_t limit_;
    std::deque<Step> undo_;
    std::deque<Step> redo_;
    Bytes current_;
};

}  // namespace zephil
