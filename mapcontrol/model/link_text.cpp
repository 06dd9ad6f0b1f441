/*
 * Splits pop-up texts at "\r\n". A shared helper walks only the lines that are ended, which
 * SplitLinks collects up to a limit and CountDetailLines counts.
 */
#include "mapcontrol/model/link_text.h"

namespace quillon {
namespace {

constexpr std::wstring_view kLineEnd = L"\r\n";

// Calls take(part) for each part that ends in a line break.
template <class Take> void EachEndedLine(std::wstring_view text, Take take)
{
    // Text after the last "\r\n" is never passed to take.
    for (std::size_t end = text.find(kLineEnd); end != std::wstring_view::npos; end = text.find(kLineEnd)) {
        // take returning false stops the walk early.
        if (!take(text.substr(0, end)))
            return;
        text.remove_prefix(end + kLineEnd.size());
    }
}

} // namespace

std::vector<std::wstring> SplitLinks(std::wstring_view content, std::size_t max_links)
{
    std::vector<std::wstring> links;
    EachEndedLine(content, [&](std::wstring_view part) {
        // Example: "a\r\nb\r\nc" with no limit reached gives "a" and "b".
        if (links.size() == max_links)
            return false;
        links.emplace_back(part);
        return true;
    });
    return links;
}

std::vector<std::wstring> ChannelLinks(int channels)
{
    std::vector<std::wstring> links;
    // 6 channels gives "1" to "4". A count of 0 or below gives none.
    for (int channel = 1; channel <= channels && channel <= kMaxChannelLinks; ++channel)
        links.push_back(std::to_wstring(channel));
    return links;
}

int CountDetailLines(std::wstring_view details)
{
    int lines = 0;
    EachEndedLine(details, [&](std::wstring_view part) {
        // Example: "x\r\n\r\ny\r\n" counts 2.
        lines += part.empty() ? 0 : 1;
        return true;
    });
    return lines;
}

} // namespace quillon
