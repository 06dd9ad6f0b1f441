// The pane-layout readers over a table of settings, and the language files'
// names.
#include "app/core/language.h"
#include "app/core/pane_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

using kestrin::ChannelWindow;
using kestrin::LayoutWindowCount;
using kestrin::WindowChannel;

// Section and key compare without case, as in the INI file.
class TableSettings : public kestrin::SettingsSource
{
  public:
    // Section and key are stored in lower case, so "channel4" and "Channel4" name the same entry.
    void Set(std::wstring section, std::wstring key, std::wstring value)
    {
        values_[{Lower(section), Lower(key)}] = std::move(value);
    }
    // The default is returned when no entry exists.
    ui::WideString GetString(const wchar_t* section, const wchar_t* key, const wchar_t* def) const override
    {
        const auto it = values_.find({Lower(section), Lower(key)});
        return it == values_.end() ? ui::WideString(def) : ui::WideString(it->second);
    }
    // std::stoi reads the stored text and throws if it does not start with a number; every test
    // stores digits only.
    int GetInt(const wchar_t* section, const wchar_t* key, int def) const override
    {
        const auto it = values_.find({Lower(section), Lower(key)});
        return it == values_.end() ? def : std::stoi(it->second);
    }

  private:
    static std::wstring Lower(std::wstring text)
    {
        for (wchar_t& c : text)
            c = static_cast<wchar_t>(towlower(c));
        return text;
    }
    // The map is keyed by the lower-cased section and key pair.
    std::map<std::pair<std::wstring, std::wstring>, std::wstring> values_;
};

// DefaultChannel names the section that holds the layout, and "Channel4" gives 4 panes. WinN
// values count channels from 1, while the readers return panes and channels counting from 0. Win2
// is missing, so pane 1 shows nothing. Channel 2 sits in pane 2 (Win3), yet ChannelWindow does not
// find it, because the gap at pane 1 hides the panes after it.
TEST(PaneLayout, GapHidesThePanesAfterIt)
{
    TableSettings config;
    config.Set(L"DefaultChannel", L"DefaultChannel", L"Channel4");
    config.Set(L"channel4", L"Win1", L"2");
    config.Set(L"Channel4", L"win3", L"3");

    EXPECT_EQ(LayoutWindowCount(config), 4);
    EXPECT_EQ(ChannelWindow(config, 1), 0);
    EXPECT_EQ(ChannelWindow(config, 2), -1);
    EXPECT_EQ(WindowChannel(config, 0), 1);
    EXPECT_EQ(WindowChannel(config, 1), -1);
    EXPECT_EQ(WindowChannel(config, 2), 2);
}

// Without a DefaultChannel entry the count is 0 and every lookup gives -1, even though a Channel16
// section exists.
TEST(PaneLayout, MissingLayoutShowsNothing)
{
    TableSettings config;
    config.Set(L"Channel16", L"Win1", L"1");

    EXPECT_EQ(LayoutWindowCount(config), 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(WindowChannel(config, i), -1) << i;
        EXPECT_EQ(ChannelWindow(config, i), -1) << i;
    }
}

// The count is read from the name's number, and the text in front of it is not checked:
// "Layout_12" gives 12. The count is held to 16, even for a number too large for an int; no digits
// or a minus sign give 0.
TEST(PaneLayout, CountComesFromTheNameAndStaysWithinSixteen)
{
    const struct
    {
        const wchar_t* name;
        int count;
    } cases[] = {
        {L"Channel1", 1},   {L"Channel9", 9},   {L"Channel16", 16}, {L"Channel99", 16},
        {L"Channel", 0},    {L"Channelx", 0},   {L"Channel-3", 0},  {L"Layout_12", 12},
        {L"Channel99999999999999999999", 16},
    };
    for (const auto& c : cases) {
        TableSettings config;
        config.Set(L"DefaultChannel", L"DefaultChannel", c.name);
        EXPECT_EQ(LayoutWindowCount(config), c.count) << c.name;
    }
}

// Win values outside 1..16 give no channel; 16 maps to channel 15 in pane 2.
TEST(PaneLayout, ChannelSettingOutsideTheSixteenIsNoChannel)
{
    TableSettings config;
    config.Set(L"DefaultChannel", L"DefaultChannel", L"Channel99");
    config.Set(L"Channel99", L"Win1", L"99");
    config.Set(L"Channel99", L"Win2", L"-4");
    config.Set(L"Channel99", L"Win3", L"16");

    EXPECT_EQ(WindowChannel(config, 0), -1);
    EXPECT_EQ(WindowChannel(config, 1), -1);
    EXPECT_EQ(WindowChannel(config, 2), 15);
    EXPECT_EQ(ChannelWindow(config, 15), 2);
}

// Win1..Win16 hold channels 16 down to 1, and Win17 holds 5. Channel 4 is never searched up to
// Win17, but WindowChannel(16) still reads that key.
TEST(PaneLayout, SixteenPanesAreSearchedAndNoMore)
{
    TableSettings config;
    config.Set(L"DefaultChannel", L"DefaultChannel", L"Channel16");
    for (int n = 1; n <= 17; ++n)
        config.Set(L"Channel16", L"Win" + std::to_wstring(n), std::to_wstring(n == 17 ? 5 : 17 - n));

    EXPECT_EQ(ChannelWindow(config, 15), 0);
    EXPECT_EQ(ChannelWindow(config, 0), 15);
    EXPECT_EQ(WindowChannel(config, 16), 4); // a pane beyond the layout still reads its key
}

TEST(Language, FileOfEachLanguage)
{
    EXPECT_STREQ(kestrin::LanguageFileName(kestrin::kLanguageChinese), L"Lang_CN.ini");
    EXPECT_STREQ(kestrin::LanguageFileName(kestrin::kLanguageEnglish), L"Lang_EN.ini");
    // Only the two named languages have a file; 2 and -1 give nullptr.
    EXPECT_EQ(kestrin::LanguageFileName(2), nullptr);
    EXPECT_EQ(kestrin::LanguageFileName(-1), nullptr);
}

// The language setting is shared by the whole process, so the test puts Chinese back at the end.
// The first check depends on no earlier test having left it changed.
TEST(Language, CurrentLanguageIsChineseUntilSet)
{
    EXPECT_EQ(kestrin::CurrentLanguage(), kestrin::kLanguageChinese);
    kestrin::SetCurrentLanguage(kestrin::kLanguageEnglish);
    EXPECT_EQ(kestrin::CurrentLanguage(), kestrin::kLanguageEnglish);
    kestrin::SetCurrentLanguage(kestrin::kLanguageChinese);
}

} // namespace
