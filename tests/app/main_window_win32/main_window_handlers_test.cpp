// The main window's search, playback and notification handlers against the
// journal engine and the scripted disk library.
#include "app/core/app_messages.h"
#include "app/core/gps_preread.h"
#include "app/core/gps_record.h"
#include "app/core/info_dlg.h"
#include "app/core/main_window/picture_time.h"
#include "app/core/player.h"
#include "app/core/posted_block.h"
#include "app/core/registered_messages.h"
#include "app/core/settings.h"
#include "app/core/slice_up.h"
#include "app/core/video_file_manager.h"
#include "app/dialogs/map_track/gps_pair.h"
#include "app/dialogs/video_group_dlg.h"
#include "main_window_fixture.h"
#include "player_fixture.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <set>

// Blocks whose release a test watches for.
namespace {
std::set<void*>* g_watched = nullptr;
std::set<void*>* g_freed = nullptr;

void NoteAndFree(void* p)
{
    if (p && g_watched && g_watched->count(p))
        g_freed->insert(p);
    std::free(p);
}
} // namespace

void* operator new(std::size_t size)
{
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    NoteAndFree(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    NoteAndFree(p);
}

namespace {

using namespace main_window_test;
using player_test::Lines;
using player_test::TakeJournal;

class MainWindowHandlers : public MainWindowTest
{
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        g_watched = &watched;
        g_freed = &freed;
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        g_watched = nullptr;
        g_freed = nullptr;
    }
    template <typename T> T* Watch(T* block)
    {
        watched.insert(block);
        return block;
    }
    // Posts a watched block as the program posts one.
    template <typename T> T* Post(UINT message, WPARAM wp, T* block, HWND window = nullptr)
    {
        Watch(block);
        EXPECT_TRUE(kestrin::PostHeapBlock(window ? window : dialog->Handle(), message, wp,
                                           std::unique_ptr<T>(block)));
        return block;
    }
    bool Freed(void* block) const { return freed.count(block) != 0; }
    // The run of the file the port plays, as its reports carry it: one
    // report is taken off the queue before the window sees it.
    unsigned RunOf(std::uint32_t port)
    {
        FAKE_FireVideoInfo(port);
        MSG msg;
        if (!PeekMessageW(&msg, dialog->Handle(), kestrin::WM_VIDEO_TIME, kestrin::WM_VIDEO_TIME, PM_REMOVE))
            return 0;
        const auto report =
            kestrin::AdoptPostedBlock<kestrin::VideoTimeBlock>(msg.hwnd, msg.message, msg.lParam);
        return report ? report->run : 0;
    }
    // Two sections on the disk: channels 1 and 3 at 10:00, channel 1 at 11:00.
    void AddTwoSections()
    {
        for (const SDiskFileInfo& r :
             {DiskRecord(1, 10, 0, 10), DiskRecord(3, 10, 0, 10), DiskRecord(1, 11, 0, 10)})
            FAKEDC_AddRecord(&r);
    }

    std::set<void*> watched, freed;
};

TEST_F(MainWindowHandlers, ASearchOfAMissingDiskShowsOnlyNoDisk)
{
    FAKEDC_SetResult("DC_SearchRecords", -1, ERROR_FILE_NOT_FOUND);
    Open();
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"No disk!")});
    const std::string journal = Journal();
    EXPECT_NE(journal.find("DC_Destory(1)\nDC_SearchRecords(16)\n"), std::string::npos) << journal;
    EXPECT_TRUE(Lines(TakeJournal(), "PLAY_OpenFile").empty());
}

TEST_F(MainWindowHandlers, ASearchOfADiskWithoutRecordingsShowsNoVideo)
{
    Open();
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"No Video")});
}

// The box of an empty result may see a new search start: its result is the
// one to show, behind its wait box, once it ends.
TEST_F(MainWindowHandlers, ASearchStartedInsideTheBoxOfAnEmptyResultShowsItsOwnResult)
{
    const struct
    {
        const char* what;
        const wchar_t* box;
        std::function<void()> empty;
    } rows[] = {
        {"a missing disk", L"No disk!", [] { FAKEDC_QueueResult("DC_SearchRecords", -1, ERROR_FILE_NOT_FOUND); }},
        {"a disk without recordings", L"No Video", [] {}},
    };
    for (const auto& row : rows) {
        const char* what = row.what;
        Open(); // nothing on the disk
        row.empty();
        std::size_t shown = 0;
        boxes.steps[Text(row.box)] = [this, &shown](HWND box) {
            AddTwoSections();
            boxes.steps[Text(L"SerchWaiting")] = [](HWND) {}; // left open
            FAKEDC_HoldSearch(1);
            dialog->StartSearch(kestrin::LoadText(L"Vehicle HDD"));
            shown = panels.Calls("SetFileListData").size();
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        };
        dialog->StartSearch(kestrin::LoadText(L"Vehicle HDD"));
        ASSERT_TRUE(PumpUntil([] { return FAKEDC_SearchesWaiting() == 1; })) << what;
        Pump(100);
        EXPECT_EQ(panels.Calls("SetFileListData").size(), shown) << what;
        EXPECT_TRUE(WindowOfType<kestrin::CInfoDlg>()) << what << ": the wait box stays";
        FAKEDC_HoldSearch(0);
        ASSERT_TRUE(PumpUntil([&] { return panels.Calls("SetFileListData").size() > shown; })) << what;
        Pump(100);
        EXPECT_EQ(Lines(TakeJournal(), "PLAY_OpenFile").size(), 2u) << what;
        EXPECT_FALSE(WindowOfType<kestrin::CInfoDlg>()) << what;
        Close();
        boxes.steps.clear();
        FAKE_Reset();
        FAKEDC_Reset();
    }
}

TEST_F(MainWindowHandlers, RecordsCloseTheSplashAndTheirChannelsPlayOnTheirPorts)
{
    AddTwoSections();
    Open(); // returns only once the splash closed
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(panels.Calls("SetFileListData"), std::vector<std::string>{"SetFileListData(3)"});
    const std::string journal = TakeJournal();
    const std::vector<std::string> opened = Lines(journal, "PLAY_OpenFile");
    ASSERT_EQ(opened.size(), 2u) << journal;
    EXPECT_EQ(opened[0].rfind("PLAY_OpenFile(101,", 0), 0u) << opened[0];
    EXPECT_EQ(opened[1].rfind("PLAY_OpenFile(103,", 0), 0u) << opened[1];
    const std::vector<std::string> played = Lines(journal, "PLAY_Play");
    ASSERT_EQ(played.size(), 2u) << journal;
    EXPECT_EQ(played[0].rfind("PLAY_Play(101,", 0), 0u);
    EXPECT_EQ(played[1].rfind("PLAY_Play(103,", 0), 0u);
    EXPECT_EQ(panels.Calls("SetPlayState"), std::vector<std::string>{"SetPlayState(1)"});
}

TEST_F(MainWindowHandlers, OneChannelEndingEarlyIdlesOnlyItsPaneAndTheLastOneStartsTheNextSection)
{
    AddTwoSections();
    Open();
    TakeJournal();
    FAKE_FireFileEnd(101);
    Pump(100);
    std::string journal = TakeJournal();
    EXPECT_EQ(Lines(journal, "PLAY_CloseFile"), std::vector<std::string>{"PLAY_CloseFile(101)"}) << journal;
    EXPECT_TRUE(Lines(journal, "PLAY_OpenFile").empty()) << journal;
    EXPECT_EQ(dialog->Player()->IdleCount(), 15);

    FAKE_FireFileEnd(103);
    Pump(100);
    journal = TakeJournal();
    const std::vector<std::string> opened = Lines(journal, "PLAY_OpenFile");
    ASSERT_EQ(opened.size(), 1u) << journal;
    EXPECT_NE(opened[0].find("ch1_1100.tqv"), std::string::npos) << opened[0];
    EXPECT_EQ(Lines(journal, "PLAY_Play").size(), 1u) << journal;
}

// Channels 1 and 3 at 10:00 and at 11:00: when both end in the last section
// nothing is left to play; no recording of it starts again, and the section
// stays whole for the play bar's Play.
TEST_F(MainWindowHandlers, TheEndOfTheLastSectionStopsPlayback)
{
    for (const SDiskFileInfo& r : {DiskRecord(1, 10, 0, 10), DiskRecord(3, 10, 0, 10), DiskRecord(1, 11, 0, 10),
                                   DiskRecord(3, 11, 0, 10)})
        FAKEDC_AddRecord(&r);
    Open();
    TakeJournal();
    FAKE_FireFileEnd(101);
    FAKE_FireFileEnd(103);
    Pump(100);
    ASSERT_EQ(Lines(TakeJournal(), "PLAY_OpenFile").size(), 2u); // the 11:00 section
    panels.calls.clear();

    FAKE_FireFileEnd(101);
    FAKE_FireFileEnd(103);
    Pump(100);
    const std::string journal = TakeJournal();
    EXPECT_TRUE(Lines(journal, "PLAY_OpenFile").empty()) << journal;
    EXPECT_FALSE(dialog->Player()->IsRunning());
    EXPECT_EQ(panels.Calls("MarkPlayingFile"),
              (std::vector<std::string>{"MarkPlayingFile(ch1_1100.tqv,0)", "MarkPlayingFile(ch3_1100.tqv,0)"}));
    EXPECT_EQ(panels.Calls("SetPlayState"), std::vector<std::string>{"SetPlayState(0)"});
    const ui::WideString* section = dialog->Store()->m_sectionPaths;
    EXPECT_NE(section[0].Find(L"ch1_1100.tqv"), -1);
    EXPECT_NE(section[2].Find(L"ch3_1100.tqv"), -1);
}

// The engine's reports about a file that has gone since, still queued when
// the user starts another playback: an end must not close the new one's
// channels nor step past its section, an index must not let seeks through.
TEST_F(MainWindowHandlers, ReportsOfAnEarlierPlaybackDoNothingToTheNextOne)
{
    AddTwoSections();
    Open();
    const ui::WideString first = dialog->Store()->m_sectionPaths[0];
    FAKE_FireFileEnd(101);
    FAKE_FireFileEnd(103);
    FAKE_FireFileRef(101, 1);
    FAKE_FireFileRef(103, 1);
    dialog->PlayRecording(first); // before the reports are handled
    TakeJournal();
    Pump(100);
    const std::string journal = TakeJournal();
    EXPECT_TRUE(Lines(journal, "PLAY_Stop").empty()) << journal;
    EXPECT_TRUE(Lines(journal, "PLAY_OpenFile").empty()) << journal;
    EXPECT_EQ(dialog->Player()->IdleCount(), 14);
    EXPECT_FALSE(dialog->Player()->AllIndexesReady());
    dialog->SeekToPosition(500);
    EXPECT_TRUE(Lines(TakeJournal(), "PLAY_SetPlayedTimeEx").empty());

    // The new playback's own reports still count.
    FAKE_FireFileRef(101, 1);
    FAKE_FireFileRef(103, 1);
    Pump(100);
    EXPECT_TRUE(dialog->Player()->AllIndexesReady());
    FAKE_FireFileEnd(101);
    FAKE_FireFileEnd(103);
    Pump(100);
    const std::vector<std::string> opened = Lines(TakeJournal(), "PLAY_OpenFile");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("ch1_1100.tqv"), std::string::npos) << opened[0];
}

// After a section has ended, one that does not open is skipped once; when
// the next one fails too, or the disk has gone, playback stops on the
// section that ended and the bar says so. A lost disk is reported once.
TEST_F(MainWindowHandlers, SectionsThatDoNotOpenStopPlaybackOnTheSectionThatEnded)
{
    // Channel 1 and 3 at 10:00, channel 2 alone at 11:00 and 12:00, then
    // channel 1 at 13:00.
    for (const SDiskFileInfo& r :
         {DiskRecord(1, 10, 0, 10), DiskRecord(3, 10, 0, 10), DiskRecord(2, 11, 0, 10),
          DiskRecord(2, 12, 0, 10), DiskRecord(1, 13, 0, 10)})
        FAKEDC_AddRecord(&r);
    const struct
    {
        const char* what;
        DWORD error;
        std::size_t opens;
        std::size_t boxes;
    } rows[] = {
        {"two sections fail", ERROR_FILE_NOT_FOUND, 2, 0},
        {"the disk is gone", ERROR_DEV_NOT_EXIST, 1, 1},
    };
    for (const auto& row : rows) {
        Open();
        FAKE_SetPortResult("PLAY_OpenFile", 102, 0);
        FAKE_SetPortResult("PLAY_OpenFile:LastError", 102, row.error);
        boxes.texts.clear();
        boxes.cancel = true;
        panels.calls.clear();
        TakeJournal();
        FAKE_FireFileEnd(101);
        FAKE_FireFileEnd(103);
        Pump(300);
        const std::vector<std::string> opened = Lines(TakeJournal(), "PLAY_OpenFile");
        EXPECT_EQ(opened.size(), row.opens) << row.what;
        EXPECT_EQ(boxes.texts.size(), row.boxes) << row.what;
        EXPECT_FALSE(dialog->Player()->IsRunning()) << row.what;
        ASSERT_FALSE(panels.Calls("SetPlayState").empty()) << row.what;
        EXPECT_EQ(panels.Calls("SetPlayState").back(), "SetPlayState(0)") << row.what;
        EXPECT_NE(dialog->Store()->m_sectionPaths[0].Find(L"ch1_1000.tqv"), -1) << row.what;
        boxes.cancel = false;
        Close();
        FAKE_Reset();
    }
}

// A picture time and a fix of a file that has gone since, still queued when
// the user starts another playback: the channel keeps no time of it, and
// the new track begins with its own first fix, which clears the old one.
TEST_F(MainWindowHandlers, PictureTimesAndFixesOfAnEarlierPlaybackDoNothingToTheNextOne)
{
    AddTwoSections();
    Open();
    const auto report = [] {
        FAKE_FireVideoInfo(101);
        std::vector<unsigned char> payload(64, 0);
        const std::uint32_t longitude = 410400000u, latitude = 81000000u;
        std::memcpy(payload.data() + 4, &longitude, 4);
        std::memcpy(payload.data() + 8, &latitude, 4);
        FAKE_FireGps(101, payload.data(), static_cast<std::uint32_t>(payload.size()));
    };
    report();
    dialog->PlayRecording(L"/mnt/idea0/2026-02-05/001/ch1_1100.tqv"); // before the reports are handled
    panels.calls.clear();
    Pump(100);
    EXPECT_EQ(dialog->ChannelTime(0), 0);
    for (const char* call : {"SetTimeLineCurrentTime", "ClearGpsPoints", "AddGpsPoint"})
        EXPECT_EQ(panels.Calls(call), std::vector<std::string>{}) << call;

    // The new playback's own reports count.
    report();
    Pump(100);
    EXPECT_NE(dialog->ChannelTime(0), 0);
    EXPECT_EQ(panels.Calls("SetTimeLineCurrentTime").size(), 1u);
    EXPECT_EQ(panels.Calls("ClearGpsPoints"), std::vector<std::string>{"ClearGpsPoints(0)"});
    EXPECT_EQ(panels.Calls("AddGpsPoint"), std::vector<std::string>{"AddGpsPoint(0,114.0000000,22.5000000)"});
}

TEST_F(MainWindowHandlers, APictureTimeWithMonthZeroKeepsTheTimeAndIsStillFreed)
{
    AddTwoSections();
    Open();
    const unsigned run = RunOf(103);
    ASSERT_NE(run, 0u);
    auto* good = Post(kestrin::WM_VIDEO_TIME, 103,
                      new kestrin::VideoTimeBlock{{704, 576, 25, 2026, 2, 5, 10, 30, 15, 0}, run});
    Pump(50);
    const std::int64_t kept = dialog->ChannelTime(2);
    EXPECT_NE(kept, 0);
    EXPECT_TRUE(Freed(good));

    for (PLAY_VIDEO_INFO bad : {PLAY_VIDEO_INFO{704, 576, 25, 2026, 0, 5, 11, 0, 0, 0},
                                PLAY_VIDEO_INFO{704, 576, 25, 2026, 2, 5, 11, 0, 60, 0}}) {
        auto* block = Post(kestrin::WM_VIDEO_TIME, 103, new kestrin::VideoTimeBlock{bad, run});
        Pump(50);
        EXPECT_EQ(dialog->ChannelTime(2), kept);
        EXPECT_TRUE(Freed(block));
    }
    // A port that no channel plays is freed too.
    auto* stray = Post(kestrin::WM_VIDEO_TIME, 500,
                       new kestrin::VideoTimeBlock{{704, 576, 25, 2026, 2, 5, 10, 30, 15, 0}, run});
    Pump(50);
    EXPECT_TRUE(Freed(stray));
}

TEST_F(MainWindowHandlers, AGpsLatitudeWordJustPast90ShowsMinus89Point9999997)
{
    AddTwoSections();
    Open();
    const unsigned run = RunOf(101); // the channel that delivers GPS data
    ASSERT_NE(run, 0u);
    panels.calls.clear();
    auto* fix = new kestrin::GpsFix{{}, 101, run};
    const std::uint32_t longitude = 410400000u, latitude = 324000001u;
    std::memcpy(fix->record.bytes + 4, &longitude, 4);
    std::memcpy(fix->record.bytes + 8, &latitude, 4);
    Post(kestrin::WM_GPSDATACALLBACK, 0, fix);
    Pump(50);
    EXPECT_EQ(panels.Calls("AddGpsPoint"),
              std::vector<std::string>{"AddGpsPoint(0,114.0000000,-89.9999997)"});
    EXPECT_TRUE(Freed(fix));

    // Backward play adds no point but frees the record.
    panels.mode = 1048;
    auto* backward = Post(kestrin::WM_GPSDATACALLBACK, 0, new kestrin::GpsFix{{}, 101, run});
    Pump(50);
    EXPECT_EQ(panels.Calls("AddGpsPoint").size(), 1u);
    EXPECT_TRUE(Freed(backward));
}

// The start-position preview: a record without a latitude or a longitude
// word is no fix; the first whole one ends the pre-read and shows on the
// preview map.
TEST_F(MainWindowHandlers, ThePreReadsFirstWholeFixShowsOnThePreviewMap)
{
    Open();
    panels.calls.clear();
    boxes.texts.clear();
    dialog->StartPreview(L"C:\\clips\\ch1_a.tqv");
    TakeJournal();
    const auto fire = [](std::uint32_t longitude, std::uint32_t latitude) {
        std::vector<unsigned char> payload(64, 0);
        std::memcpy(payload.data() + 4, &longitude, 4);
        std::memcpy(payload.data() + 8, &latitude, 4);
        FAKE_FireGps(kestrin::PORT_GPS_PREVIEW, payload.data(), static_cast<std::uint32_t>(payload.size()));
    };
    fire(410400000u, 0); // 114 degrees east, no latitude
    fire(0, 81000000u);  // no longitude, 22.5 degrees north
    Pump(50);
    EXPECT_TRUE(panels.Calls("AddGpsPoint").empty());
    EXPECT_TRUE(Lines(TakeJournal(), "PLAY_Stop").empty());

    fire(410400000u, 81000000u);
    Pump(50);
    EXPECT_EQ(panels.Calls("ShowPreviewMap").size(), 1u);
    EXPECT_EQ(panels.Calls("AddGpsPoint"), std::vector<std::string>{"AddGpsPoint(1,114.0000000,22.5000000)"});
    const std::string journal = TakeJournal();
    EXPECT_EQ(Lines(journal, "PLAY_Stop"), std::vector<std::string>{"PLAY_Stop(153)"});
    EXPECT_EQ(Lines(journal, "PLAY_CloseFile"), std::vector<std::string>{"PLAY_CloseFile(153)"});
    Pump(600); // the pre-read's time-out finds the fix: no box
    EXPECT_TRUE(boxes.texts.empty());
    // Nor a second close of the port that the fix closed.
    EXPECT_EQ(TakeJournal(), "");
}

// A pre-read whose close the engine refuses (its stop ran out of time)
// leaves port 153 open: the next start closes it first and reads, where
// every later start showed "Set GPS FLASE".
TEST_F(MainWindowHandlers, APreReadPortWhoseCloseWasRefusedIsClosedBeforeTheNextStart)
{
    const struct
    {
        const char* end;
        bool fix;
    } rows[] = {
        {"the time-out", false},
        {"the first fix, then the time-out", true},
    };
    std::vector<unsigned char> whole(64, 0);
    const std::uint32_t longitude = 410400000u, latitude = 81000000u;
    std::memcpy(whole.data() + 4, &longitude, 4);
    std::memcpy(whole.data() + 8, &latitude, 4);
    Open();
    for (const auto& row : rows) {
        dialog->StartPreview(L"C:\\clips\\ch1_a.tqv");
        FAKE_SetPortResult("PLAY_CloseFile", kestrin::PORT_GPS_PREVIEW, 0);
        if (row.fix)
            FAKE_FireGps(kestrin::PORT_GPS_PREVIEW, whole.data(), static_cast<std::uint32_t>(whole.size()));
        Pump(600);
        FAKE_SetPortResult("PLAY_CloseFile", kestrin::PORT_GPS_PREVIEW, 1);
        boxes.texts.clear();
        TakeJournal();
        dialog->StartPreview(L"C:\\clips\\ch1_a.tqv");
        const std::string journal = TakeJournal();
        EXPECT_LT(journal.find("PLAY_CloseFile(153)\n"), journal.find("PLAY_OpenFile(153,"))
            << row.end << "\n"
            << journal;
        EXPECT_EQ(Lines(journal, "PLAY_Play"), std::vector<std::string>{"PLAY_Play(153,0)"}) << row.end;
        Pump(600); // the second pre-read's time-out closes the port
        EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"No GPS")}) << row.end;
    }
    EXPECT_EQ(FAKE_StateRefusals(), 0u);
}

// One block of each kind that the windows take off their posted messages.
struct PostedKinds
{
    PostedKinds()
    {
        const std::int32_t longitude = 410040000, latitude = 81000000; // 113.9, 22.5 degrees
        for (kestrin::GpsRecord* record : {preview.get(), &fix->record}) {
            std::memcpy(record->bytes + 4, &longitude, 4);
            std::memcpy(record->bytes + 8, &latitude, 4);
        }
    }
    std::unique_ptr<kestrin::GpsRecord> preview{new kestrin::GpsRecord{}};
    std::unique_ptr<kestrin::PlayingFileBlock> playing{new kestrin::PlayingFileBlock{L"ch1_1000.tqv", 1}};
    std::unique_ptr<kestrin::VideoTimeBlock> time{
        new kestrin::VideoTimeBlock{{704, 576, 25, 2026, 2, 5, 10, 30, 15, 0}, 1}};
    std::unique_ptr<kestrin::GpsFix> fix{new kestrin::GpsFix{{}, 101, 1}};
    std::unique_ptr<kestrin::GPSPAIR> point{new kestrin::GPSPAIR{0, 22.5, 113.9}};
};

// Any process can post these messages, and register "GPSDATACALLBACK", with
// any values: a block the program never posted is neither used nor freed.
TEST_F(MainWindowHandlers, BlocksThatTheProgramNeverPostedAreIgnored)
{
    Open();
    HWND main = dialog->Handle(), live_map = dialog->PanelWindow(kestrin::CKestrinDlg::Panel::kLiveMap);
    PostedKinds foreign;
    const struct
    {
        const char* what;
        HWND window;
        UINT message;
        void* block;
    } posts[] = {
        {"preview fix", main, kestrin::WM_PREVIEW_GPS_DATA, Watch(foreign.preview.get())},
        {"playing file", main, kestrin::WM_PLAYING_FILE, Watch(foreign.playing.get())},
        {"picture time", main, kestrin::WM_VIDEO_TIME, Watch(foreign.time.get())},
        {"fix", main, kestrin::WM_GPSDATACALLBACK, Watch(foreign.fix.get())},
        {"map point", live_map, kestrin::WM_MAP_ADD_POINT, Watch(foreign.point.get())},
    };
    const std::int64_t time = dialog->ChannelTime(1);
    panels.calls.clear();
    TakeJournal();
    for (const auto& post : posts)
        PostMessageW(post.window, post.message, 102, reinterpret_cast<LPARAM>(post.block));
    Pump(50);
    for (const auto& post : posts)
        EXPECT_FALSE(Freed(post.block)) << post.what;
    EXPECT_EQ(panels.calls, std::vector<std::string>{});
    EXPECT_EQ(dialog->ChannelTime(1), time);
    EXPECT_EQ(TakeJournal(), "");
}

// Blocks whose messages are still queued when the windows are destroyed go
// with them.
TEST_F(MainWindowHandlers, BlocksStillQueuedWhenTheWindowsGoAreFreed)
{
    Open();
    HWND live_map = dialog->PanelWindow(kestrin::CKestrinDlg::Panel::kLiveMap);
    dialog->SendMessage(WM_CLOSE); // the workers stop; the windows stay until destroyed
    PostedKinds queued;
    void* blocks[] = {
        Post(kestrin::WM_PREVIEW_GPS_DATA, 0, queued.preview.release()),
        Post(kestrin::WM_PLAYING_FILE, 0, queued.playing.release()),
        Post(kestrin::WM_VIDEO_TIME, 102, queued.time.release()),
        Post(kestrin::WM_GPSDATACALLBACK, 0, queued.fix.release()),
        Post(kestrin::WM_MAP_ADD_POINT, 0, queued.point.release(), live_map),
    };
    dialog->DestroyWindow();
    for (void* block : blocks)
        EXPECT_TRUE(Freed(block));
}

TEST_F(MainWindowHandlers, TheDeviceLostBoxSearchesAgainOnlyOnOk)
{
    Open();
    boxes.texts.clear();
    Journal();
    boxes.cancel = true;
    dialog->SendMessage(kestrin::WM_DEVICE_STATE, 1);
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"Failed to connect to the device")});
    EXPECT_TRUE(dialog->Store() && !dialog->Store()->IsSearching());
    EXPECT_EQ(Journal().find("DC_SearchRecords"), std::string::npos);

    boxes.cancel = false;
    dialog->SendMessage(kestrin::WM_DEVICE_STATE, 1);
    EXPECT_TRUE(PumpUntil([this] { return Journal().find("DC_SearchRecords") != std::string::npos; }));
}

TEST_F(MainWindowHandlers, ACutMarkIsItsShareOfTheRecordingFromItsStart)
{
    FAKE_SetResult("PLAY_GetFileTime", 600);
    Open();
    dialog->StartSlicePreview(L"C:\\clips\\ch1_a.tqv", 0);
    panels.calls.clear();
    dialog->SetCutStart(500);
    // The journal engine's first picture is 2026-03-04 05:06:07 local time.
    const std::vector<std::string> marks = panels.Calls("SetTimeLineCutStart");
    ASSERT_EQ(marks.size(), 1u);
    std::int64_t start = 0;
    ASSERT_TRUE(kestrin::PictureTimeToTimeT({2026, 3, 4, 5, 6, 7}, &start));
    EXPECT_EQ(marks[0], "SetTimeLineCutStart(" + std::to_string(start + 300) + ")");
}

TEST_F(MainWindowHandlers, ThePaneCountStaysDuringASlicePreview)
{
    FAKE_SetResult("PLAY_GetFileTime", 600);
    AddTwoSections();
    Open();
    const ui::WideString first = dialog->Store()->m_sectionPaths[0];
    dialog->StartSlicePreview(first, 0); // opens the section's channels 1 and 3
    TakeJournal();
    dialog->ApplyWindowCount(4);
    EXPECT_TRUE(Lines(TakeJournal(), "PLAY_Play").empty());
    EXPECT_EQ(dialog->PaneCount(), 16);

    dialog->PlayRecording(first); // leaves the preview
    TakeJournal();
    dialog->ApplyWindowCount(4);
    // The open channels play in the panes of the saved layout (16 in config.ini).
    EXPECT_EQ(Lines(TakeJournal(), "PLAY_Play").size(), 2u);
    EXPECT_EQ(dialog->PaneCount(), 4);
}

// A channel whose close the engine refused again at the next playback still
// holds its old file: a new pane count plays only the channels that are
// open, where it played that old recording again in its pane.
TEST_F(MainWindowHandlers, ANewPaneCountPlaysOnlyTheOpenChannels)
{
    AddTwoSections();
    Open(); // channels 1 and 3 of 10:00 play on ports 101 and 103
    FAKE_SetPortResult("PLAY_CloseFile", 103, 0);
    dialog->PlayRecording(dialog->Store()->m_sectionPaths[0]);
    ASSERT_TRUE(dialog->Player()->IsOpened(0));
    ASSERT_FALSE(dialog->Player()->IsOpened(2));
    TakeJournal();
    dialog->ApplyWindowCount(4);
    const std::vector<std::string> played = Lines(TakeJournal(), "PLAY_Play");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].rfind("PLAY_Play(101,", 0), 0u) << played[0];
}

// The engine hands the strip its pictures before its stop returns; their
// messages and the strip's "decoding" wait in the queue and must start
// nothing: no output, no redraw thread, no time-out.
TEST_F(MainWindowHandlers, MessagesOfAStoppedStripStartNothing)
{
    FAKE_SetResult("PLAY_GetFileTime", 600);
    const std::vector<unsigned char> blob = player_test::IndexBlob(0x30);
    FAKE_SetRefBlob(blob.data(), static_cast<std::uint32_t>(blob.size()));
    Open();
    for (std::uint32_t pictures : {16u, 0u}) {
        dialog->StartSlicePreview(L"C:\\clips\\ch1_a.tqv", 0);
        TakeJournal();
        dialog->ShowCutThumbnails(0, 100);
        ASSERT_EQ(player_test::WaitForLines("PLAY_OpenFile", 1).size(), 1u);
        ASSERT_EQ(FAKE_FireFileRef(kestrin::PORT_THUMBNAIL, 1), 1u);
        ASSERT_EQ(player_test::WaitForLines("PLAY_PlayAllTime", 1).size(), 1u);
        ASSERT_EQ(FAKE_FireDecode(pictures, 16, 16), pictures);

        dialog->PlayRecording(L"C:\\clips\\ch1_a.tqv"); // stops the strip
        Pump(200);
        const std::string journal = TakeJournal();
        EXPECT_TRUE(Lines(journal, "PLAY_OpenRenderAllWindow").empty()) << pictures << journal;
        EXPECT_TRUE(Lines(journal, "PLAY_RenderAllWindow").empty()) << pictures << journal;
        EXPECT_FALSE(KillTimer(dialog->Handle(), kestrin::IDT_SLICEUP_TIMEOUT)) << pictures;
    }
}

// A strip stopped by a playback posts its last status after the playback
// has put up its own: the stopped strip's leaves the line alone.
TEST_F(MainWindowHandlers, AStoppedStripLeavesTheStatusLineToThePlaybackThatReplacedIt)
{
    FAKE_SetResult("PLAY_GetFileTime", 600);
    AddTwoSections();
    Open();
    const ui::WideString first = dialog->Store()->m_sectionPaths[0];
    dialog->StartSlicePreview(first, 1);
    TakeJournal();
    dialog->ShowCutThumbnails(0, 100);
    ASSERT_EQ(player_test::WaitForLines("PLAY_OpenFile", 1).size(), 1u); // waiting for its index
    // The playback stops the strip, whose last status comes after.
    dialog->PlayRecording(first);
    Pump(200);
    wchar_t status[128] = {};
    GetDlgItemTextW(dialog->VideoGroup()->Handle(), kestrin::IDC_VIDEO_STATUS, status, 128);
    EXPECT_EQ(std::wstring(status), Text(L"DefCreating"));
}

TEST_F(MainWindowHandlers, PictureColoursReplaceOnlyTheNamedValue)
{
    Open();
    TakeJournal();
    dialog->SetVideoColor(2, 99); // hue of the selected pane's channel
    EXPECT_EQ(Lines(TakeJournal(), "PLAY_SetColor"),
              std::vector<std::string>{"PLAY_SetColor(101,0,64,65,66,99)"});
    dialog->SetVideoColor(7, 99);
    EXPECT_TRUE(Lines(TakeJournal(), "PLAY_SetColor").empty());
}

} // namespace
