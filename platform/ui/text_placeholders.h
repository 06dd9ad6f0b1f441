// Fills the placeholders of a text that comes from a file (a language file,
// a server's description) without ever handing it to printf: such a text
// may carry any number or kind of "%" directives.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace ui {

// The text with its printf-style placeholders replaced, in order, by the
// values as they stand; "%%" stands for one percent sign. Placeholders
// beyond the values stay as written.
std::wstring FillPlaceholders(std::wstring_view text, std::initializer_list<std::wstring_view> values);

} // namespace ui
