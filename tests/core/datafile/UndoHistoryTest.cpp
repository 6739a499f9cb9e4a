// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of changes to the working data through whole data-file copies.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "datafile/DataFile.h"
#include "datafile/DefaultData.h"
#include "datafile/UndoHistory.h"
#include "datafile/Workspace.h"
#include "image/Channel.h"

namespace zephil {
namespace {

// Pairs the name a step is recorded under with the edit that makes it.
struct Change {
    const char* name;
    std::function<void(RadioData&)> apply;
};

// The starting data: default records plus the default channels, as new data without templates.
RadioData DefaultData() {
    RadioData data;
    SetDefaultRecords(data);
    AddDefaultChannels(data);
    return data;
}

TEST(UndoHistoryTest, EachStepUndoesToTheDataBeforeAndRedoesToTheDataAfter) {
    const std::vector<Change> changes = {
        {"channel edited", [](RadioData& d) { d.channels.UFreData[0].Name = "HOME"; }},
        {"channel added", [](RadioData& d) { AddChannel(d.channels, NewChannelRecord(40, "438.5")); }},
        {"channel cut", [](RadioData& d) { CutChannel(d.channels, 40); }},
        {"channel pasted", [](RadioData& d) { PasteChannel(d.channels, 12); }},
        {"channel deleted", [](RadioData& d) { DeleteChannel(d.channels, 2); }},
        {"function settings", [](RadioData& d) { d.signalling.Option.TOT = 9; }},
        {"DTMF", [](RadioData& d) { d.signalling.DTMF.Codes[3].Code = "123"; }},
        {"book", [](RadioData& d) { StoreBookNumber(d.book[5], "555"); }},
        {"band set", [](RadioData& d) { SelectBandSet(d.identity, 1); }},
    };
    RadioData data = DefaultData();
    UndoHistory history;
    // Reset sets the baseline; states[0] is the encoding before any change, and states[i + 1] the
    // encoding after change i.
    history.Reset(data);
    std::vector<Bytes> states = {UndoHistory::Encode(data)};
    for (const Change& c : changes) {
        c.apply(data);
        // Record returns true only when the data differs from the last recorded state; each change
        // here is a real difference.
        ASSERT_TRUE(history.Record(data, c.name)) << c.name;
        states.push_back(UndoHistory::Encode(data));
    }
    ASSERT_EQ(history.UndoCount(), changes.size());

    // Counts i down from size − 1 to 0; testing before decrementing keeps the unsigned index from
    // wrapping.
    for (std::size_t i = changes.size(); i-- > 0;) {
        SCOPED_TRACE(changes[i].name);
        EXPECT_EQ(history.UndoName(), changes[i].name);
        ASSERT_TRUE(history.Undo(data));
        // Undoing change i must give back exactly the state before it, and that change then
        // becomes the next redo.
        EXPECT_EQ(UndoHistory::Encode(data), states[i]);
        EXPECT_EQ(history.RedoName(), changes[i].name);
    }
    // With every step undone, Undo returns false and leaves the data at the baseline.
    EXPECT_FALSE(history.Undo(data));
    EXPECT_EQ(UndoHistory::Encode(data), states[0]);

    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(changes[i].name);
        ASSERT_TRUE(history.Redo(data));
        EXPECT_EQ(UndoHistory::Encode(data), states[i + 1]);
    }
    EXPECT_FALSE(history.Redo(data));
}

TEST(UndoHistoryTest, NoStepWithoutChangeAndANewChangeDropsTheRedoSteps) {
    RadioData data = DefaultData();
    UndoHistory history;
    history.Reset(data);
    // Recording unchanged data returns false and adds no step.
    EXPECT_FALSE(history.Record(data, "nothing"));
    EXPECT_FALSE(history.CanUndo());

    data.signalling.Option.TOT = 3;
    history.Record(data, "first");
    history.Undo(data);
    ASSERT_TRUE(history.CanRedo());
    data.signalling.Option.TOT = 4;
    // A new change recorded after an undo drops the redo step; the new change is now the one to
    // undo.
    history.Record(data, "second");
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.UndoName(), "second");

    // Reset clears both the undo and the redo steps.
    history.Reset(data);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

TEST(UndoHistoryTest, KeepsTheLastHundredSteps) {
    RadioData data = DefaultData();
    UndoHistory history;
    history.Reset(data);
    Bytes afterFifth;
    // With 105 changes recorded, TOT goes from 1 to 105 and only the last 100 steps are kept;
    // steps 1 to 5 are dropped, so undoing to the end leaves TOT at 5, the state after the fifth
    // change.
    for (int i = 1; i <= 105; ++i) {
        data.signalling.Option.TOT = static_cast<std::int16_t>(i);
        history.Record(data, std::to_string(i));
        if (i == 5) afterFifth = UndoHistory::Encode(data);
    }
    EXPECT_EQ(history.UndoCount(), 100u);
    while (history.Undo(data)) {
    }
    // The oldest step kept is the sixth change: undone, it leaves the fifth.
    EXPECT_EQ(UndoHistory::Encode(data), afterFifth);
}

TEST(UndoHistoryTest, UndoingBackToTheSavedStateMakesTheDataUnmodified) {
    test::TempFolder folder;
    Workspace ws(folder.str());
    UndoHistory history;
    history.Reset(ws.data);
    ws.data.signalling.Option.TOT = 5;
    history.Record(ws.data, "before saving");
    // The snapshot marks the data after "before saving" as the saved state.
    ws.TakeSnapshot();  // what a save does
    ws.data.channels.UFreData[0].Name = "X";
    history.Record(ws.data, "after saving");
    ASSERT_TRUE(ws.IsModified());

    // The first undo returns to the saved state, so the data is unmodified; the second undo goes
    // before it, so modified. The redos go back the same way.
    const std::vector<std::pair<bool, bool>> steps = {
        // undo?, modified afterwards
        {true, false},
        {true, true},
        {false, false},
        {false, true},
    };
    for (const auto& [undo, modified] : steps) {
        ASSERT_TRUE(undo ? history.Undo(ws.data) : history.Redo(ws.data));
        EXPECT_EQ(ws.IsModified(), modified);
    }
}

}  // namespace
}  // namespace zephil
