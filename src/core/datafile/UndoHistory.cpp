// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/UndoHistory.h"

#include <utility>

#include "datafile/DataFile.h"

namespace zephil {

// A limit of 0 becomes 1, so the trimming in Record always keeps at least the newest step.
UndoHistory::UndoHistory(std::size_t limit) : limit_(limit > 0 ? limit : 1) {}

Bytes UndoHistory::Encode(const RadioData& data) {
    // A fresh buffer each time, so that equal data give equal bytes.
    Bytes buffer = EmptyDataFileBuffer();
    TakeSnapshot(data, buffer);
    return buffer;
}

void UndoHistory::Reset(const RadioData& data) {
    undo_.clear();
    redo_.clear();
    current_ = Encode(data);
}

bool UndoHistory::Record(const RadioData& data, std::string name) {
    Bytes now = Encode(data);
    // Byte comparison of two fresh encodings: equal data give no step.
    if (now == current_) return false;
    // The old current_ moves into before; now is copied into after and then moved into current_.
    undo_.push_back({std::move(name), std::move(current_), now});
    current_ = std::move(now);
    redo_.clear();
    while (undo_.size() > limit_) undo_.pop_front();
    return true;
}

std::string UndoHistory::UndoName() const {
    return undo_.empty() ? std::string() : undo_.back().name;
}

std::string UndoHistory::RedoName() const {
    return redo_.empty() ? std::string() : redo_.back().name;
}

bool UndoHistory::Undo(RadioData& data) {
    return Move(undo_, redo_, &Step::before, data);
}

bool UndoHistory::Redo(RadioData& data) {
    return Move(redo_, undo_, &Step::after, data);
}

bool UndoHistory::Move(std::deque<Step>& from, std::deque<Step>& to, Bytes Step::*state, RadioData& data) {
    // When ApplySnapshot refuses the state, data and both stacks stay untouched.
    if (from.empty() || !ApplySnapshot(from.back().*state, data)) return false;
    // current_ follows the restored state, so a Record with unchanged data right after an Undo or
    // Redo returns false.
    current_ = from.back().*state;
    to.push_back(std::move(from.back()));
    from.pop_back();
    return true;
}

}  // namespace zephil
