// How the info pop-up cuts its texts: the links of a drawn point, the
// channel links of a vehicle, and the height of its details box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

constexpr std::size_t kMaxPointLinks = 10;
constexpr int kMaxChannelLinks = 4;

// The parts before each "\r\n", at most max_links; a last part without
// "\r\n" is no link.
std::vector<std::wstring> SplitLinks(std::wstring_view content, std::size_t max_links = kMaxPointLinks);
// "1" up to the channel count, at most four.
std::vector<std::wstring> ChannelLinks(int channels);
// The non-empty lines that end in "\r\n".
int CountDetailLines(std::wstring_view details);

} // namespace quillon
