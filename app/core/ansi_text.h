// Text in the system's ANSI code page, where the program meets narrow names
// (the disk-access library's records, the C library's scanning).
#pragma once

#include "platform/ui/wide_string.h"

#include <cstddef>
#include <string>

namespace kestrin {

// `length` bytes of `text`, which need not end in a zero.
ui::WideString AnsiToWide(const char* text, std::size_t length);
// Characters the code page lacks become '?'.
std::string WideToAnsi(const wchar_t* text);

} // namespace kestrin
