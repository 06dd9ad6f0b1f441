// The wide string's Format follows the Windows convention (%s wide, %S
// narrow) on every platform, and its cutting helpers clamp as they should.
#include "platform/ui/wide_string.h"

#include <gtest/gtest.h>

namespace {

using ui::WideString;

// Each result is built first and compared in a table, so one failing format does not hide the
// others.
TEST(WideString, FormatUsesTheWindowsConventionForText)
{
    struct Case
    {
        WideString got;
        const wchar_t* expected;
    };
    WideString name, narrow, mixed, number, literal, chars;
    name.Format(L"%s_ch%d_%d.%02d.%02d", L"xxx", 3, 2013, 5, 7);
    // %S and %hs both read a char string, while %s and %ls read wchar_t, as in the Windows wide
    // printf.
    narrow.Format(L"[%S|%hs]", "ab", "cd");
    mixed.Format(L"%-5s|%5ls|", L"ab", L"cd");
    number.Format(L"%5.2f %x %%", 3.14159, 255);
    // %c takes a wide character and %C a narrow one, the same swap as for strings.
    chars.Format(L"%c%C%c", L'x', 'y', L'\x6587');
    literal.Format(L"no directives");
    const Case cases[] = {
        {name, L"xxx_ch3_2013.05.07"}, {narrow, L"[ab|cd]"},      {mixed, L"ab   |   cd|"},
        {number, L" 3.14 ff %"},        {chars, L"xy\x6587"},      {literal, L"no directives"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got.str(), c.expected);
}

TEST(WideString, FormatGrowsPastAnyBuffer)
{
    const std::wstring long_text(5000, L'\x4e2d');
    WideString text;
    text.Format(L"<%s>", long_text.c_str());
    // 5000 wide characters plus the two angle brackets make 5002.
    EXPECT_EQ(text.GetLength(), 5002);
    text.AppendFormat(L"%d", 42);
    // AppendFormat adds at the end, so the last three characters are the closing bracket and "42".
    EXPECT_EQ(text.Right(3).str(), L">42");
}

TEST(WideString, CuttingClampsToTheText)
{
    const WideString text(L"ch1_2013");
    EXPECT_EQ(text.Left(3).str(), L"ch1");
    EXPECT_EQ(text.Left(99).str(), L"ch1_2013");
    EXPECT_EQ(text.Mid(4).str(), L"2013");
    EXPECT_EQ(text.Mid(4, 2).str(), L"20");
    EXPECT_EQ(text.Mid(20).str(), L"");
    // A negative start clamps to 0, and a negative Right count gives empty text.
    EXPECT_EQ(text.Mid(-3, 2).str(), L"ch");
    EXPECT_EQ(text.Right(4).str(), L"2013");
    EXPECT_EQ(text.Right(-1).str(), L"");
    EXPECT_EQ(text.Find(L'_'), 3);
    // The only "20" starts at index 4, so a search from 5 finds nothing.
    EXPECT_EQ(text.Find(L"20", 5), -1);
    EXPECT_EQ(text.Find(L"x"), -1);
    // The last '1' in "ch1_2013" is at index 6.
    EXPECT_EQ(text.ReverseFind(L'1'), 6);
}

TEST(WideString, ReplaceAndTrim)
{
    WideString menu(L"Copy\\tCtrl+C\\t");
    // The menu text holds literal backslash-t pairs. Replace turns each into a tab and returns how
    // many it replaced.
    EXPECT_EQ(menu.Replace(L"\\t", L"\t"), 2);
    EXPECT_EQ(menu.str(), L"Copy\tCtrl+C\t");
    WideString grow(L"aaa");
    // Inserted text is not searched again, so three a's become six instead of growing without end.
    EXPECT_EQ(grow.Replace(L"a", L"aa"), 3);
    EXPECT_EQ(grow.str(), L"aaaaaa");
    // An empty pattern replaces nothing and returns 0.
    EXPECT_EQ(grow.Replace(L"", L"x"), 0);
    WideString padded(L" \t path \r\n");
    // Trim strips spaces, tabs, carriage returns and line feeds from both ends.
    EXPECT_EQ(padded.Trim().str(), L"path");
    WideString blank(L"  ");
    EXPECT_TRUE(blank.Trim().IsEmpty());
}

} // namespace
