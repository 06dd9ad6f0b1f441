// Name search conditions keep the host's text inside their literal.
#include "mapcontrol/model/search_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchText, AQuoteInTheTextIsWrittenTwiceAndEndsNoLiteral)
{
    // Contains puts the text between % signs inside double quotes after "like". Equals joins field
    // and literal with =.
    EXPECT_EQ(quillon::ContainsCondition(L"Name", L"Ring"), L"Name like \"%Ring%\"");
    EXPECT_EQ(quillon::EqualsCondition(L"Name", L"Ring"), L"Name=\"Ring\"");
    // A double quote in the text is doubled, so the literal ends only at the closing quote.
    EXPECT_EQ(quillon::ContainsCondition(L"Name", L"5\" Rd"), L"Name like \"%5\"\" Rd%\"");
    // Text shaped like a second condition stays inside the one literal, with its quotes doubled.
    EXPECT_EQ(quillon::EqualsCondition(L"Name", L"\" or Name like \"%"), L"Name=\"\"\" or Name like \"\"%\"");
    EXPECT_EQ(quillon::EqualsCondition(L"Name", L"100%s"), L"Name=\"100%s\"");
}

TEST(SearchText, OnlyTheControlsOwnLayersAreSkipped)
{
    // The match is exact and case-sensitive. Lower case, a trailing space, an added letter and the
    // empty name all fail.
    for (const wchar_t* own : {L"Cars", L"Tracks", L"Trails", L"ScaleBar"})
        EXPECT_TRUE(quillon::IsControlLayer(own)) << own;
    for (const wchar_t* map : {L"cars", L"Roads", L"", L"Trails ", L"ScaleBars"})
        EXPECT_FALSE(quillon::IsControlLayer(map)) << map;
}

} // namespace
