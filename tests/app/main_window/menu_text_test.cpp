/*
 * Checks how menu item text is prepared: a literal backslash-t becomes a tab, other escapes stay
 * as typed, and the text splits into a label before the first tab and an accelerator after the
 * last, so a middle part is dropped.
 */
#include "app/core/main_window/menu_text.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuText, BackslashTBecomesATab)
{
    EXPECT_EQ(kestrin::ExpandTabEscapes(L"&Close\\tAlt+F4").str(), L"&Close\tAlt+F4");
    EXPECT_EQ(kestrin::ExpandTabEscapes(L"a\\tb\\tc").str(), L"a\tb\tc");
    EXPECT_EQ(kestrin::ExpandTabEscapes(L"no tab \\n").str(), L"no tab \\n");
}

TEST(MenuText, TheLabelEndsAtTheFirstTabAndTheAcceleratorStartsAfterTheLast)
{
    struct Case
    {
        const wchar_t *text, *label, *accelerator;
    } cases[] = {
        {L"&Close\tAlt+F4", L"&Close", L"Alt+F4"},
        {L"Move", L"Move", L""},
        {L"a\tb\tc", L"a", L"c"},
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        const kestrin::MenuItemText t = kestrin::SplitMenuItemText(c.text);
        EXPECT_EQ(t.label.str(), c.label);
        EXPECT_EQ(t.accelerator.str(), c.accelerator);
    }
}

} // namespace
