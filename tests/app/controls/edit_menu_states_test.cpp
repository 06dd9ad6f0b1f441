// Which items of the edit's context menu can be chosen.
#include "app/controls/edit_menu_states.h"

#include <gtest/gtest.h>

namespace {

TEST(EditMenuStates, ByTextSelectionUndoAndClipboard)
{
    // Each case gives a selection (start, end) in a text of a given length, plus whether undo is
    // possible and whether the clipboard holds text.
    const struct
    {
        const char* what;
        int start, end, length;
        bool can_undo, clipboard;
        kestrin::EditMenuStates expected; // undo, cut, copy, paste, clear, select all
    } cases[] = {
        {"empty, text on the clipboard", 0, 0, 0, false, true, {false, false, false, true, false, false}},
        {"empty, clipboard empty", 0, 0, 0, false, false, {false, false, false, false, false, false}},
        {"caret in a text", 2, 2, 5, false, false, {false, false, false, false, false, true}},
        {"part selected", 1, 3, 5, true, true, {true, true, true, true, true, true}},
        {"all selected", 0, 5, 5, false, true, {false, true, true, true, true, false}},
        {"selection from the start", 0, 4, 5, false, false, {false, true, true, false, true, true}},
    };
    for (const auto& c : cases) {
        const kestrin::EditMenuStates s =
            kestrin::EditMenuStatesFor(c.start, c.end, c.length, c.can_undo, c.clipboard);
        // Each flag is checked on its own, labelled by the case, so one failure names both the
        // case and the item.
        EXPECT_EQ(s.undo, c.expected.undo) << c.what;
        EXPECT_EQ(s.cut, c.expected.cut) << c.what;
        EXPECT_EQ(s.copy, c.expected.copy) << c.what;
        EXPECT_EQ(s.paste, c.expected.paste) << c.what;
        EXPECT_EQ(s.clear, c.expected.clear) << c.what;
        EXPECT_EQ(s.select_all, c.expected.select_all) << c.what;
    }
}

} // namespace
