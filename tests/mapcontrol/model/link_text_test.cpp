// The pop-up's texts: point links, channel links and details lines.
#include "mapcontrol/model/link_text.h"

#include <gtest/gtest.h>

namespace {

using quillon::ChannelLinks;
using quillon::CountDetailLines;
using quillon::SplitLinks;

TEST(LinkText, OnlyPartsEndedByALineBreakAreLinksAndAtMostTen)
{
    using Links = std::vector<std::wstring>;
    // The trailing "b" has no CRLF after it, so it is dropped. The %s inside a link is kept as
    // plain text.
    EXPECT_EQ(SplitLinks(L"a\r\nb\r\n"), (Links{L"a", L"b"}));
    EXPECT_EQ(SplitLinks(L"a\r\nb"), (Links{L"a"}));
    EXPECT_EQ(SplitLinks(L"100%s\r\n"), (Links{L"100%s"}));
    EXPECT_TRUE(SplitLinks(L"").empty());
    // Twelve ended lines, "0" to "11", give only the first ten, so the last link is "9".
    std::wstring twelve;
    for (int i = 0; i < 12; ++i)
        twelve += std::to_wstring(i) + L"\r\n";
    const Links links = SplitLinks(twelve);
    ASSERT_EQ(links.size(), 10u);
    EXPECT_EQ(links.back(), L"9");
}

TEST(LinkText, ChannelLinksStopAtFour)
{
    // Links are "1" to n, capped at four. Zero or a negative count gives none.
    EXPECT_EQ(ChannelLinks(6), (std::vector<std::wstring>{L"1", L"2", L"3", L"4"}));
    EXPECT_EQ(ChannelLinks(2), (std::vector<std::wstring>{L"1", L"2"}));
    EXPECT_TRUE(ChannelLinks(0).empty());
    EXPECT_TRUE(ChannelLinks(-3).empty());
}

TEST(LinkText, DetailLinesCountOnlyNonEmptyEndedLines)
{
    // "two" has no line ending and is not counted. In the second case the blank line is skipped
    // too, leaving "one" and "two".
    EXPECT_EQ(CountDetailLines(L"one\r\ntwo"), 1);
    EXPECT_EQ(CountDetailLines(L"one\r\n\r\ntwo\r\n"), 2);
    EXPECT_EQ(CountDetailLines(L""), 0);
}

} // namespace
