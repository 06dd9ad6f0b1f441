// config.ini and the language files through the real profile functions of
// the system. The test program sits in a folder of its own with the shipped
// language files, so that its config.ini touches no other program's.
#include "app/core/language.h"
#include "app/core/settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace kestrin;

// Checks the configuration and language helpers against a real config.ini next to the test
// executable. SetUp deletes that file and selects English, so each test starts from the defaults;
// TearDown switches the language to Chinese afterwards. Write fails the test when
// WriteConfigString reports failure. An ASSERT inside a helper only leaves the helper, so the
// calling test still runs on.
class Settings : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        DeleteFileW((GetModuleFolder() + L"config.ini").c_str());
        SetCurrentLanguage(kLanguageEnglish);
    }
    void TearDown() override { SetCurrentLanguage(kLanguageChinese); }

    static void Write(const wchar_t* section, const wchar_t* key, const wchar_t* value)
    {
        ASSERT_TRUE(WriteConfigString(value, section, key));
    }
};

TEST_F(Settings, ModuleFolderIsTheExecutablesFolder)
{
    wchar_t path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    const ui::WideString folder = GetModuleFolder();
    // The folder ends in a backslash and is a prefix of the executable's path with no later
    // backslash, so it is exactly the executable's directory.
    EXPECT_EQ(folder[folder.GetLength() - 1], L'\\');
    EXPECT_EQ(ui::WideString(path).Left(folder.GetLength()), folder);
    EXPECT_EQ(ui::WideString(path).Find(L'\\', folder.GetLength()), -1);
}

TEST_F(Settings, ValueWrittenFirstIsReadBack)
{
    Write(L"Path", L"video_path", L"D:\\clips\\");
    // Section and key names match regardless of case, and a key never written gives back the
    // default.
    EXPECT_EQ(GetConfigString(L"path", L"VIDEO_PATH", L"none"), ui::WideString(L"D:\\clips\\"));
    EXPECT_EQ(GetConfigString(L"Path", L"avi_path", L"none"), ui::WideString(L"none"));
    Write(L"Map", L"map_type", L"1");
    EXPECT_EQ(GetConfigInt(L"Map", L"map_type", 0), 1);
    EXPECT_EQ(GetConfigInt(L"Map", L"map_track", 1), 1);
}

TEST_F(Settings, MissingFileGivesTheDefaults)
{
    EXPECT_EQ(GetConfigString(L"Path", L"video_path", L""), ui::WideString(L""));
    EXPECT_EQ(GetConfigInt(L"Language", L"lang", 0), 0);
    EXPECT_EQ(GetLayoutWindowCount(), 0);
    EXPECT_EQ(GetWindowChannel(0), -1);
    EXPECT_EQ(GetChannelWindow(0), -1);
}

TEST_F(Settings, LongValueIsCutTo259Characters)
{
    const std::wstring value(300, L'x');
    Write(L"Path", L"picture_path", value.c_str());
    // A 300-character value reads back cut to 259 characters.
    EXPECT_EQ(GetConfigString(L"Path", L"picture_path", L"").GetLength(), 259);
}

TEST_F(Settings, LayoutWithAGap)
{
    // DefaultChannel names the section holding the layout, and the window count comes from that
    // name: Channel4 gives 4. WinN = C maps window N - 1 to channel C - 1. So Win1=2 puts channel
    // 1 in window 0 and Win3=3 puts channel 2 in window 2, while window 1 and channel 2's window
    // stay -1.
    Write(L"DefaultChannel", L"DefaultChannel", L"Channel4");
    Write(L"Channel4", L"Win1", L"2");
    Write(L"Channel4", L"Win3", L"3");

    EXPECT_EQ(GetLayoutWindowCount(), 4);
    EXPECT_EQ(GetChannelWindow(1), 0);
    EXPECT_EQ(GetChannelWindow(2), -1);
    EXPECT_EQ(GetWindowChannel(2), 2);
    EXPECT_EQ(GetWindowChannel(1), -1);
}

TEST_F(Settings, LayoutMissing)
{
    // Without a DefaultChannel key the Channel16 section is never read, so every window and
    // channel stays unset.
    Write(L"Channel16", L"Win1", L"1");
    EXPECT_EQ(GetLayoutWindowCount(), 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(GetWindowChannel(i), -1);
        EXPECT_EQ(GetChannelWindow(i), -1);
    }
}

TEST_F(Settings, OversizedLayoutIsClamped)
{
    // A count of 99 from the section name is clamped to 16. Win1=99 leaves window 0 unset, while
    // Win2=7 maps window 1 to channel 6.
    Write(L"DefaultChannel", L"DefaultChannel", L"Channel99");
    Write(L"Channel99", L"Win1", L"99");
    Write(L"Channel99", L"Win2", L"7");
    EXPECT_EQ(GetLayoutWindowCount(), 16);
    EXPECT_EQ(GetWindowChannel(0), -1);
    EXPECT_EQ(GetWindowChannel(1), 6);
}

TEST_F(Settings, TextsOfEachLanguage)
{
    const struct
    {
        int language;
        const wchar_t* key;
        const wchar_t* text;
    } cases[] = {
        {kLanguageEnglish, L"Info", L"Information"},
        {kLanguageEnglish, L"cancel", L"Cancel"},
        {kLanguageChinese, L"Info", L"\u63d0\u793a"},
        {kLanguageChinese, L"Vehicle HDD", L"\u8f66\u8f7d\u786c\u76d8"},
        {kLanguageEnglish, L"No such key", L"No such key"},
        {2, L"Info", L"Info"},
    };
    for (const auto& c : cases) {
        SetCurrentLanguage(c.language);
        EXPECT_EQ(LoadText(c.key), ui::WideString(c.text)) << c.language << " " << c.key;
    }
}

TEST_F(Settings, LanguageLookupOfAnotherSectionGivesItsDefault)
{
    // An unknown section gives the default, and the section name matches regardless of case.
    // Language 7 gives the default even for a known section and key.
    EXPECT_EQ(GetLangString(L"NoSuchDLG", L"OK", L""), ui::WideString(L""));
    EXPECT_EQ(GetLangString(L"STRINGS", L"ok", L""), ui::WideString(L"OK"));
    SetCurrentLanguage(7);
    EXPECT_EQ(GetLangString(L"Strings", L"OK", L"fallback"), ui::WideString(L"fallback"));
}

} // namespace
