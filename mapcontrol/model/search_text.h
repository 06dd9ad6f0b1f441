// Name searches in the loaded map's own layers: which layers are the
// control's, and the MapX conditions that find a name, with the host's text
// kept inside its string literal.
#pragma once

#include <string>
#include <string_view>

namespace quillon {

// The layers the control makes itself (Cars, Tracks, Trails, ScaleBar),
// which name searches skip; compared case-sensitively.
bool IsControlLayer(std::wstring_view name);
// field like "%text%": the key contains the text.
std::wstring ContainsCondition(std::wstring_view field, std::wstring_view text);
// field="text": the key is the text.
std::wstring EqualsCondition(std::wstring_view field, std::wstring_view text);

} // namespace quillon
