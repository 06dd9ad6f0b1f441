// The control's list texts: items that each end with a comma (text after the
// last comma is not read), and the point list `ptstring` whose items are
// "longitude-latitude," as the host writes them with "%06f-%06f,".
#pragma once

#include "mapcontrol/model/lng_lat.h"

#include <string_view>
#include <vector>

namespace quillon {

// Where an item's separating minus sign is searched. Lines search from the
// second character so that a longitude may be negative; everything else
// searches from the first and reads a negative longitude as 0.
enum class MinusSearch {
    FromFirstCharacter,
    FromSecondCharacter,
};

std::vector<std::wstring_view> CommaItems(std::wstring_view text);
// The leading decimal number of a text (after blanks); 0 when there is none.
double ReadDecimal(std::wstring_view text);
std::vector<LngLat> ParsePointList(std::wstring_view text, MinusSearch search);

} // namespace quillon
