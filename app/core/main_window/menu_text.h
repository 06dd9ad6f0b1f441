// Texts of the drawn system menu: a language file writes a tab as the two
// characters backslash and "t"; an item's label ends at its first tab and
// its accelerator starts after its last.
#pragma once

#include "platform/ui/wide_string.h"

namespace kestrin {

ui::WideString ExpandTabEscapes(const ui::WideString& text);

struct MenuItemText
{
    ui::WideString label, accelerator;
};

MenuItemText SplitMenuItemText(const ui::WideString& text);

} // namespace kestrin
