// Names that come from outside (the update server's appPath) become file
// names in a folder of ours; only a plain name may, so none leaves it.
#pragma once

#include "platform/ui/wide_string.h"

namespace kestrin {

// Not empty, no '\', '/' or ':' and no "..".
bool IsPlainName(const ui::WideString& name);

// The part of an address after its last '/' (the whole text without one).
ui::WideString LastPathPart(const ui::WideString& address);

} // namespace kestrin
