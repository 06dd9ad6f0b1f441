// Names the host gives for files the control writes.
#pragma once

#include <string_view>

namespace quillon {

// A name that stays in the folder it is put in: no separator, no drive or
// stream colon, no "..".
bool IsPlainFileName(std::wstring_view name);

} // namespace quillon
