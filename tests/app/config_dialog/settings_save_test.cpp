// What OK writes of the Path and Other pages: the order of the writes, the
// questions asked, the maps told, the declined changes kept for later and
// the restart.
#include "app/dialogs/config/settings_save.h"
#include "table_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using config_test::TableConfig;
using kestrin::OtherChoice;

// Answers the questions from a list (true = the first button) and records
// them, and the map changes, in one sequence.
class ScriptedDialog : public kestrin::SaveDialogSide
{
  public:
    // Answers are used in order, one for each question.
    explicit ScriptedDialog(std::vector<bool> answers) : answers_(std::move(answers)) {}
    bool Confirm(const wchar_t* key) override
    {
        events.push_back(std::wstring(L"ask ") + key);
        // A question beyond the end of the list is answered false, so a test that expects no
        // question can pass an empty list.
        const bool answer = next_ < answers_.size() && answers_[next_];
        ++next_;
        return answer;
    }
    // The change is recorded as its integer value, for example "maps 3".
    void NotifyMaps(kestrin::MapChange change) override
    {
        events.push_back(L"maps " + std::to_wstring(change));
    }
    // Questions and map changes share this one list, so tests check their relative order.
    std::vector<std::wstring> events;

  private:
    std::vector<bool> answers_;
    std::size_t next_ = 0;
};

// The map file is always C:\maps\city.gst, so Vector() with its default path matches the stored
// file.
TableConfig Stored(const wchar_t* map_type, const wchar_t* track, const wchar_t* lang)
{
    return TableConfig{{L"Map/map_path", L"C:\\maps\\city.gst"},
                       {L"Map/map_type", map_type},
                       {L"Map/map_track", track},
                       {L"Language/lang", lang}};
}

// With Stored("0", "1", "0") this choice matches what is stored: the vector map, the same file,
// the track on and Chinese.
OtherChoice Vector(const wchar_t* path = L"C:\\maps\\city.gst")
{
    OtherChoice choice;
    choice.vector_map = true;
    choice.map_path = path;
    choice.track = true;
    choice.chinese = true;
    return choice;
}

using Lines = std::vector<std::wstring>;

// The last flag picks the key whose name is written as default_path: true writes avi_path and
// false writes video_path; the folders are written first, in the order picture, video, avi.
TEST(SavePaths, WritesTheThreeFoldersAndTheNameOfTheDefaultKey)
{
    TableConfig config{};
    kestrin::SavePaths(config, kestrin::PathChoice{L"C:\\pic", L"C:\\tqv", L"C:\\avi", true});
    EXPECT_EQ(config.writes, (Lines{L"Path/picture_path=C:\\pic", L"Path/video_path=C:\\tqv",
                                    L"Path/avi_path=C:\\avi", L"Path/default_path=avi_path"}));
    kestrin::SavePaths(config, kestrin::PathChoice{L"", L"", L"", false});
    EXPECT_EQ(config.writes.back(), L"Path/default_path=video_path");
}

// Every choice equals the stored value, so no write happens and no question is asked.
TEST(SaveMapAndLanguage, NothingChangedWritesNothingAndAsksNothing)
{
    TableConfig config = Stored(L"0", L"1", L"0");
    ScriptedDialog dialog({});
    const auto saved = kestrin::SaveMapAndLanguage(config, Vector(), dialog);
    EXPECT_TRUE(config.writes.empty());
    EXPECT_TRUE(dialog.events.empty());
    EXPECT_FALSE(saved.restart);
    EXPECT_TRUE(saved.pending_map_path.IsEmpty() && saved.pending_map_type.IsEmpty());
}

// A track change alone is written as 0 and reported as map change 3, with no question asked.
TEST(SaveMapAndLanguage, OnlyTheTrackOffWritesItAndTellsTheMapsWithoutAQuestion)
{
    TableConfig config = Stored(L"0", L"1", L"0");
    ScriptedDialog dialog({});
    OtherChoice choice = Vector();
    choice.track = false;
    const auto saved = kestrin::SaveMapAndLanguage(config, choice, dialog);
    EXPECT_EQ(config.writes, Lines{L"Map/map_track=0"});
    EXPECT_EQ(dialog.events, Lines{L"maps 3"});
    EXPECT_FALSE(saved.restart);
}

// A stored track of 2 matches neither on nor off, and neither choice writes it.
TEST(SaveMapAndLanguage, AStoredTrackOtherThanOneOrZeroIsLeft)
{
    TableConfig config = Stored(L"0", L"2", L"0");
    ScriptedDialog dialog({});
    kestrin::SaveMapAndLanguage(config, Vector(), dialog);
    OtherChoice off = Vector();
    off.track = false;
    kestrin::SaveMapAndLanguage(config, off, dialog);
    EXPECT_TRUE(config.writes.empty());
}

// The stored kind 1 is the web map; a new file together with the vector kind is covered by one
// question, then the path and kind are written in that order and the maps are told 1 and then 2.
TEST(SaveMapAndLanguage, AConfirmedFileAndKindChangeAsksOnceAndRestarts)
{
    TableConfig config = Stored(L"1", L"1", L"0");
    ScriptedDialog dialog({true});
    const auto saved = kestrin::SaveMapAndLanguage(config, Vector(L"D:\\other.gst"), dialog);
    EXPECT_EQ(config.writes, (Lines{L"Map/map_path=D:\\other.gst", L"Map/map_type=0"}));
    EXPECT_EQ(dialog.events, (Lines{L"ask MapPathTypeChangeTip", L"maps 1", L"maps 2"}));
    EXPECT_TRUE(saved.restart);
}

// On a refusal the new path is returned in pending_map_path while the config keeps the old file.
TEST(SaveMapAndLanguage, ADeclinedFileChangeIsKeptForLaterAndNothingIsTold)
{
    TableConfig config = Stored(L"0", L"1", L"0");
    ScriptedDialog dialog({false});
    const auto saved = kestrin::SaveMapAndLanguage(config, Vector(L"D:\\other.gst"), dialog);
    EXPECT_TRUE(config.writes.empty());
    EXPECT_EQ(dialog.events, Lines{L"ask MapPathTypeChangeTip"});
    EXPECT_EQ(saved.pending_map_path.str(), L"D:\\other.gst");
    EXPECT_TRUE(saved.pending_map_type.IsEmpty());
    EXPECT_FALSE(saved.restart);
}

// After the file is refused, the kind change from 1 to 0 gets its own question; confirming it
// writes only map_type while the path stays pending.
TEST(SaveMapAndLanguage, ADeclinedFileChangeAsksAgainForTheKind)
{
    TableConfig config = Stored(L"1", L"1", L"0");
    ScriptedDialog dialog({false, true});
    const auto saved = kestrin::SaveMapAndLanguage(config, Vector(L"D:\\other.gst"), dialog);
    EXPECT_EQ(config.writes, Lines{L"Map/map_type=0"});
    EXPECT_EQ(dialog.events, (Lines{L"ask MapPathTypeChangeTip", L"ask MapPathTypeChangeTip", L"maps 2"}));
    EXPECT_EQ(saved.pending_map_path.str(), L"D:\\other.gst");
    EXPECT_TRUE(saved.restart);
}

// The web radio ignores map_path; the refused kind change is kept as pending "1". Because that
// refusal wrote nothing, the second call sees the same stored 0 and writes 1 once it is confirmed.
TEST(SaveMapAndLanguage, TheWebMapIgnoresTheFileAndAsksForTheKind)
{
    TableConfig config = Stored(L"0", L"1", L"0");
    OtherChoice web = Vector(L"D:\\ignored.gst");
    web.vector_map = false;
    web.web_map = true;
    ScriptedDialog declined({false});
    const auto kept = kestrin::SaveMapAndLanguage(config, web, declined);
    EXPECT_TRUE(config.writes.empty());
    EXPECT_EQ(kept.pending_map_type.str(), L"1");
    EXPECT_TRUE(kept.pending_map_path.IsEmpty());
    EXPECT_FALSE(kept.restart);

    ScriptedDialog confirmed({true});
    EXPECT_TRUE(kestrin::SaveMapAndLanguage(config, web, confirmed).restart);
    EXPECT_EQ(config.writes, Lines{L"Map/map_type=1"});
    EXPECT_EQ(confirmed.events, (Lines{L"ask MapPathTypeChangeTip", L"maps 2"}));
}

// A stored kind of 2 with the vector radio chosen counts as no change, so nothing is written and
// nothing is asked.
TEST(SaveMapAndLanguage, OnlyAStoredOneCountsAsTheWebMapForTheVectorRadio)
{
    TableConfig config = Stored(L"2", L"1", L"0");
    ScriptedDialog dialog({});
    kestrin::SaveMapAndLanguage(config, Vector(), dialog);
    EXPECT_TRUE(config.writes.empty());
    EXPECT_TRUE(dialog.events.empty());
}

// The language is written before the restart question, so the restart flag follows only the
// answer; a stored 2 is rewritten as 1 even when English is chosen.
TEST(SaveMapAndLanguage, ALanguageChangeIsWrittenThenAsksForTheRestart)
{
    struct Case
    {
        const wchar_t* stored;
        bool english;
        bool answer;
        const wchar_t* written;
    };
    const Case cases[] = {
        {L"0", true, true, L"Language/lang=1"},
        {L"0", true, false, L"Language/lang=1"},
        {L"1", false, true, L"Language/lang=0"},
        {L"2", true, true, L"Language/lang=1"}, // a stored 2 shows English and is rewritten
    };
    for (const Case& c : cases) {
        TableConfig config = Stored(L"0", L"1", c.stored);
        OtherChoice choice = Vector();
        choice.chinese = !c.english;
        choice.english = c.english;
        ScriptedDialog dialog({c.answer});
        const auto saved = kestrin::SaveMapAndLanguage(config, choice, dialog);
        EXPECT_EQ(config.writes, Lines{c.written});
        EXPECT_EQ(dialog.events, Lines{L"ask RestartTip"});
        EXPECT_EQ(saved.restart, c.answer);
    }
}

// The confirmed map change already asks for a restart, so RestartTip is never asked, and the
// language write comes last.
TEST(SaveMapAndLanguage, AConfirmedMapChangeRestartsForTheLanguageWithoutAsking)
{
    TableConfig config = Stored(L"0", L"1", L"0");
    OtherChoice choice = Vector(L"D:\\other.gst");
    choice.chinese = false;
    choice.english = true;
    ScriptedDialog dialog({true});
    EXPECT_TRUE(kestrin::SaveMapAndLanguage(config, choice, dialog).restart);
    EXPECT_EQ(dialog.events, (Lines{L"ask MapPathTypeChangeTip", L"maps 1"}));
    EXPECT_EQ(config.writes.back(), L"Language/lang=1");
}

} // namespace
