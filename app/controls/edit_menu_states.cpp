/*
 * Works out, from the edit's selection, text length, undo state and clipboard, which context-menu
 * items to enable.
 */
#include "app/controls/edit_menu_states.h"

namespace kestrin {

EditMenuStates EditMenuStatesFor(int start, int end, int length, bool can_undo, bool clipboard_has_text)
{
    const bool selected = start != end;
    // The selection covers everything from 0 to length. With length 5, a selection from 0 to 5
    // turns Select All off.
    const bool all_selected = start == 0 && end == length;
    // Cut, Copy and Clear need a selection. Select All needs some text that is not already wholly
    // selected, so empty text turns it off as well.
    return EditMenuStates{can_undo,           selected, selected,
                          clipboard_has_text, selected, length > 0 && !all_selected};
}

} // namespace kestrin
