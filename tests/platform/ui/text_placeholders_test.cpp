// Texts from files get their values as text: no directive of theirs reaches
// printf, and a text with more placeholders than values keeps the rest.
#include "platform/ui/text_placeholders.h"

#include <gtest/gtest.h>

namespace {

TEST(TextPlaceholders, ValuesFillPlaceholdersInOrderAsText)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* filled;
    };
    const Case cases[] = {
        {L"Version %s is available:%s", L"Version 2.1 is available:\n  1. %n%s"},
        {L"%s %s %s", L"2.1 \n  1. %n%s %s"},
        {L"%-8.3ls|%d", L"2.1|\n  1. %n%s"},
        {L"100%% done", L"100% done"},
        {L"no placeholder", L"no placeholder"},
        {L"trailing %", L"trailing %"},
        {L"trailing %5", L"trailing %5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::FillPlaceholders(c.text, {L"2.1", L"\n  1. %n%s"}), c.filled) << c.text;
}

} // namespace
