// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts an open question or window of an exchange for as long as it lives:
// events that arrive meanwhile through its nested event loop must not drive
// the conversation.
namespace zephil {

class BusyScope {
public:
    explicit BusyScope(int& busy) : busy_(busy) { ++busy_; }
    ~BusyScope() { --busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& busy_;
};

}  // namespace zephil
