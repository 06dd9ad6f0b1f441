// Which items of the edit field's context menu can be chosen, from the
// edit's state.
#pragma once

namespace kestrin {

struct EditMenuStates
{
    bool undo, cut, copy, paste, clear, select_all;
};

// The selection runs from `start` to `end` (exclusive) in a text of
// `length` characters.
EditMenuStates EditMenuStatesFor(int start, int end, int length, bool can_undo, bool clipboard_has_text);

} // namespace kestrin
