// The control's language texts: the first file is kept, empty values give
// the key, long values are cut as the system's buffer cuts them, and
// placeholders are filled as text.
#include "mapcontrol/model/language_text.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using quillon::FillPlaceholder;
using quillon::LanguageTexts;

// Stands in for the system's INI reader. A missing file or key reads as an empty string. The reads
// counter lets a test show that no file was consulted.
struct FakeFiles
{
    std::map<std::wstring, std::map<std::wstring, std::wstring>> files;
    int reads = 0;
    quillon::StringSectionReader Reader()
    {
        // The reader captures this, so it must not outlive the FakeFiles it came from.
        return [this](const std::wstring& file, const std::wstring& key) {
            ++reads;
            auto found = files.find(file);
            if (found == files.end() || !found->second.count(key))
                return std::wstring();
            return found->second.at(key);
        };
    }
};

TEST(LanguageTexts, BeforeAnyFileTheTextIsEmptyAndTheFirstFileStays)
{
    FakeFiles disk;
    disk.files[L"en.ini"] = {{L"Details", L"Info"}, {L"Tel:", L""}, {L"long", std::wstring(700, L'x')}};
    disk.files[L"cn.ini"] = {{L"Details", L"详细"}};
    LanguageTexts texts(disk.Reader());
    // The first call that names a file returns empty and reads nothing. The later lookups show it
    // fixed en.ini as the file.
    EXPECT_EQ(texts.Get(L"Details", L"en.ini"), L"");
    EXPECT_EQ(disk.reads, 0);
    EXPECT_EQ(texts.Get(L"", L"cn.ini"), L""); // a later file changes nothing
    EXPECT_EQ(texts.Get(L"Details", L""), L"Info");
    // An empty value gives back the key rather than an empty text.
    EXPECT_EQ(texts.Get(L"Tel:", L""), L"Tel:");
    EXPECT_EQ(texts.Get(L"missing", L""), L"missing");
    // The 700-character value comes back as 299 characters, as a buffer of 300 with its terminator
    // holds it.
    EXPECT_EQ(texts.Get(L"long", L""), std::wstring(299, L'x'));
}

TEST(LanguageTexts, ALookupBeforeAnyFileGivesTheKeyAndFixesNothing)
{
    FakeFiles disk;
    disk.files[L"cn.ini"] = {{L"Details", L"详细"}};
    LanguageTexts texts(disk.Reader());
    // With no file fixed yet, a lookup returns its key and reads nothing. It also leaves the file
    // open to be fixed by the next call that names one.
    EXPECT_EQ(texts.Get(L"Details", L""), L"Details");
    EXPECT_EQ(disk.reads, 0);
    EXPECT_EQ(texts.Get(L"", L"cn.ini"), L"");
    EXPECT_EQ(texts.Get(L"Details", L""), L"详细");
}

TEST(LanguageTexts, TheFileSitsInItsFolderInLowerCase)
{
    // The language name is lower-cased and given ".ini" under MapInfoLanguage. The base keeps its
    // own trailing backslash.
    EXPECT_EQ(quillon::LanguageFilePath(L"C:\\map\\", L"English"), L"C:\\map\\MapInfoLanguage\\english.ini");
}

TEST(LanguageTexts, OnlyTheFirstPlaceholderIsFilledAndOnlyAsText)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* value;
        const wchar_t* filled;
    };
    // Only the first placeholder takes the value, whether %s or %.1f, and the value's own %s and
    // %n stay literal. %% collapses to %, a later %d stays as written, and a lone trailing % is
    // kept.
    const Case cases[] = {
        {L"Position:  %s", L"Beijing %s %n", L"Position:  Beijing %s %n"},
        {L"总的距离为:%.1fm", L"12.5", L"总的距离为:12.5m"},
        {L"100%% of %s and %d", L"x", L"100% of x and %d"},
        {L"no placeholder", L"x", L"no placeholder"},
        {L"ends in %", L"x", L"ends in %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillPlaceholder(c.text, c.value), c.filled) << c.text;
    // 1234.56 rounds to one decimal as 1234.6.
    EXPECT_EQ(quillon::OneDecimal(1234.56), L"1234.6");
}

} // namespace
