// The synchronised player against the journal engine: which ports a section
// opens, its index side files, closing panes, GPS fixes and snapshots.
#include "app/core/app_messages.h"
#include "app/core/language.h"
#include "app/core/posted_block.h"
#include "app/core/settings.h"
#include "engine_journal.h"
#include "player_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace player_test;
using kestrin::CPlayer;

class Player : public ::testing::Test, public PlayerBench
{
  protected:
    void SetUp() override
    {
        FAKE_Reset();
        TakeJournal();
        kestrin::SetCurrentLanguage(kestrin::kLanguageEnglish);
        player.InstallFileCallbacks();
    }
    void TearDown() override
    {
        player.CloseVideo(control);
        main.Take();
        FAKE_Reset();
        kestrin::SetCurrentLanguage(kestrin::kLanguageChinese);
    }
    std::wstring SideFile(int channel) const
    {
        return scratch.File((L"ch" + std::to_wstring(channel + 1) + L"_drive.tqi").c_str());
    }
};

TEST_F(Player, ASectionOpensItsChannelsPortsAndCountsTheOthersReady)
{
    ASSERT_EQ(player.OpenFile(paths), 1);
    const std::string opened = TakeJournal();
    const std::vector<std::string> opens = Lines(opened, "PLAY_OpenFile");
    ASSERT_EQ(opens.size(), 3u);
    EXPECT_EQ(opens[0].substr(0, 18), "PLAY_OpenFile(102,");
    EXPECT_EQ(opens[1].substr(0, 18), "PLAY_OpenFile(105,");
    EXPECT_EQ(opens[2].substr(0, 18), "PLAY_OpenFile(108,");
    EXPECT_TRUE(Lines(opened, "PLAY_SetRefValue").empty()); // no side files yet

    player.SetPlayMode(1041); // not applied before the start, and keeps the thread off
    player.Play(control, 1);
    const std::vector<std::string> plays = Lines(TakeJournal(), "PLAY_Play");
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0], "PLAY_Play(102,1001)"); // into pane 1's video window
    EXPECT_EQ(player.IdleCount(), 13);

    // The 13 empty channels count as ready: the status clears with the third.
    IndexBuilt(102);
    IndexBuilt(105);
    EXPECT_NE(grid.status.back(), L"");
    IndexBuilt(108);
    EXPECT_EQ(grid.status.back(), L"");
}

// An opening while a section plays stops and closes it first: the engine
// opens no port that is open and closes none that plays.
TEST_F(Player, AnOpeningStopsAndClosesWhatStillPlays)
{
    ASSERT_EQ(player.OpenFile(paths), 1);
    player.Play(control, 1);
    main.Take();
    TakeJournal();
    ASSERT_EQ(player.OpenFile(paths), 1);
    const std::string journal = TakeJournal();
    for (const std::string port : {"102", "105", "108"}) {
        const std::size_t stop = journal.find("PLAY_Stop(" + port + ")\n"),
                          close = journal.find("PLAY_CloseFile(" + port + ")\n"),
                          open = journal.find("PLAY_OpenFile(" + port + ",");
        EXPECT_LT(stop, close) << port << "\n" << journal;
        EXPECT_LT(close, open) << port << "\n" << journal;
    }
    EXPECT_EQ(FAKE_StateRefusals(), 0u) << journal;
    for (int channel : {1, 4, 7})
        EXPECT_TRUE(player.IsOpened(channel)) << channel;
    EXPECT_EQ(main.Take().size(), 3u) << "the three recordings stopped";
}

// A close that the engine refuses (the channel's stop ran out of time)
// leaves the port open: the channel's next opening closes it first, so its
// recording opens, and no refused open reads a system error that an earlier
// call left as a lost vehicle disk.
TEST_F(Player, AChannelWhoseCloseWasRefusedIsClosedBeforeItOpensAgain)
{
    const struct
    {
        const char* how;
        std::function<void()> close;
    } rows[] = {
        {"closed with the playback", [this] { player.CloseVideo(control); }},
        {"closed with its pane", [this] { player.ClosePane(1); }},
    };
    FAKE_SetPortResult("PLAY_OpenFile:LastError", 102, ERROR_INVALID_HANDLE);
    for (const auto& row : rows) {
        ASSERT_EQ(player.OpenFile(paths), 1) << row.how;
        player.Play(control, 1);
        FAKE_SetPortResult("PLAY_CloseFile", 102, 0);
        row.close();
        FAKE_SetPortResult("PLAY_CloseFile", 102, 1);
        main.Take();
        TakeJournal();
        ASSERT_EQ(player.OpenFile(paths), 1) << row.how;
        const std::string journal = TakeJournal();
        EXPECT_LT(journal.find("PLAY_CloseFile(102)\n"), journal.find("PLAY_OpenFile(102,"))
            << row.how << "\n"
            << journal;
        EXPECT_TRUE(player.IsOpened(1)) << row.how;
        EXPECT_FALSE(player.LostDevice()) << row.how;
        for (const MSG& msg : main.Take())
            EXPECT_NE(msg.message, static_cast<UINT>(kestrin::WM_DEVICE_STATE)) << row.how;
    }
    EXPECT_EQ(FAKE_StateRefusals(), 0u);
}

// The retried close of a refused channel comes before its side index, which
// a close would destroy with the old file. A retry that is refused again
// (the stop still runs on) skips that channel: no index, no open, and no
// stale system error read as a lost disk; the other channels open.
TEST_F(Player, ARetriedCloseComesBeforeTheIndexAndARefusedOneSkipsOnlyItsChannel)
{
    const struct
    {
        const char* retry;
        std::uint32_t answer;
        bool opens;
    } rows[] = {
        {"retry taken", 1, true},
        {"retry refused", 0, false},
    };
    WriteFileBytes(SideFile(1), IndexBlob(0x40));
    FAKE_SetPortResult("PLAY_OpenFile:LastError", 102, ERROR_INVALID_HANDLE);
    for (const auto& row : rows) {
        ASSERT_EQ(player.OpenFile(paths), 1) << row.retry;
        player.Play(control, 1);
        FAKE_SetPortResult("PLAY_CloseFile", 102, 0);
        player.CloseVideo(control);
        FAKE_SetPortResult("PLAY_CloseFile", 102, row.answer);
        main.Take();
        TakeJournal();
        EXPECT_EQ(player.OpenFile(paths), 1) << row.retry;
        const std::string journal = TakeJournal();
        const std::size_t close = journal.find("PLAY_CloseFile(102)\n"),
                          index = journal.find("PLAY_SetRefValue(102,"),
                          open = journal.find("PLAY_OpenFile(102,");
        if (row.opens) {
            EXPECT_LT(close, index) << row.retry << "\n" << journal;
            EXPECT_LT(index, open) << row.retry << "\n" << journal;
        } else {
            EXPECT_NE(close, std::string::npos) << row.retry << "\n" << journal;
            EXPECT_EQ(index, std::string::npos) << row.retry << "\n" << journal;
            EXPECT_EQ(open, std::string::npos) << row.retry << "\n" << journal;
        }
        EXPECT_EQ(player.IsOpened(1), row.opens) << row.retry;
        for (int channel : {4, 7})
            EXPECT_TRUE(player.IsOpened(channel)) << row.retry << " " << channel;
        EXPECT_FALSE(player.LostDevice()) << row.retry;
        for (const MSG& msg : main.Take())
            EXPECT_NE(msg.message, static_cast<UINT>(kestrin::WM_DEVICE_STATE)) << row.retry;
    }
    EXPECT_EQ(FAKE_StateRefusals(), 0u);
}

// The old file's index build may end while the retried close waits for it:
// its report, made inside the close, is of the old file and does not count
// the new one as indexed (a cut would then find no key frame).
TEST_F(Player, AnIndexReportInsideTheRetriedCloseIsOfTheOldFile)
{
    ASSERT_EQ(player.OpenFile(paths), 1);
    player.Play(control, 1);
    FAKE_SetPortResult("PLAY_CloseFile", 102, 0);
    player.CloseVideo(control);
    FAKE_SetPortResult("PLAY_CloseFile", 102, 1);
    FAKE_SetPortResult("PLAY_CloseFile:FileRef", 102, 1);
    main.Take();
    ASSERT_EQ(player.OpenFile(paths), 1);
    player.Play(control, 1);
    Deliver(main.Take());
    IndexBuilt(105);
    IndexBuilt(108);
    EXPECT_FALSE(player.AllIndexesReady());
    IndexBuilt(102);
    EXPECT_TRUE(player.AllIndexesReady());
}

TEST_F(Player, TheIndexGoesToASideFileAndComesBackBeforeTheNextOpening)
{
    const std::vector<unsigned char> blob = IndexBlob(0x40);
    FAKE_SetRefBlob(blob.data(), static_cast<std::uint32_t>(blob.size()));
    ASSERT_EQ(player.OpenFile(paths), 1);
    player.Play(control, 1);
    IndexBuilt(102);
    EXPECT_EQ(ReadFileBytes(SideFile(1)), blob);

    player.CloseVideo(control);
    TakeJournal();
    ASSERT_EQ(player.OpenFile(paths), 1);
    const std::string journal = TakeJournal();
    const std::string set = "PLAY_SetRefValue(102,40," + Hex(blob) + ")";
    const std::size_t set_at = journal.find(set);
    ASSERT_NE(set_at, std::string::npos) << journal;
    EXPECT_LT(set_at, journal.find("PLAY_OpenFile(102,"));
    EXPECT_EQ(Lines(journal, "PLAY_SetRefValue").size(), 1u);
}

TEST_F(Player, ASideFileThatIsNoIndexIsIgnoredAndRewritten)
{
    WriteFileBytes(SideFile(4), std::vector<unsigned char>(30, 0x11));
    WriteFileBytes(SideFile(7), std::vector<unsigned char>(20, 0x22)); // a header without entries
    ASSERT_EQ(player.OpenFile(paths), 1);
    EXPECT_TRUE(Lines(TakeJournal(), "PLAY_SetRefValue").empty());

    const std::vector<unsigned char> blob = IndexBlob(0x10);
    FAKE_SetRefBlob(blob.data(), static_cast<std::uint32_t>(blob.size()));
    player.Play(control, 1);
    IndexBuilt(105);
    EXPECT_EQ(ReadFileBytes(SideFile(4)), blob);
}

// A recording runs two hours at most, at up to 100 frames a second: its
// index holds at most one entry a frame. A bigger side file is damaged or
// planted and counts as missing.
TEST_F(Player, ASideFileBiggerThanAnyIndexCountsAsMissing)
{
    constexpr std::uint64_t kLargestIndex = 20 + 20ull * 2 * 3600 * 100;
    const auto sized = [](const std::wstring& path, std::uint64_t size) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        LARGE_INTEGER end{};
        end.QuadPart = static_cast<LONGLONG>(size);
        SetFilePointerEx(file, end, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
        CloseHandle(file);
    };
    sized(SideFile(1), kLargestIndex);
    sized(SideFile(4), kLargestIndex + 20);
    ASSERT_EQ(player.OpenFile(paths), 1);
    const std::vector<std::string> set = Lines(TakeJournal(), "PLAY_SetRefValue");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].rfind("PLAY_SetRefValue(102,14400020,", 0), 0u) << set[0];
}

TEST_F(Player, AVehicleDiskNameThatLeavesTheIndexFolderGetsNoSideFile)
{
    player.SetFromVehicleDisk(true);
    ui::WideString disk[16];
    disk[0] = L"/mnt/idea0/2026-03-04/001/..\\..\\..\\evil.tqv";
    const std::vector<unsigned char> blob = IndexBlob(0x20);
    FAKE_SetRefBlob(blob.data(), static_cast<std::uint32_t>(blob.size()));
    ASSERT_EQ(player.OpenFile(disk), 1);
    player.Play(control, 1);
    IndexBuilt(101);
    EXPECT_TRUE(Lines(TakeJournal(), "PLAY_GetRefValue").empty());
}

TEST_F(Player, APaneBecomesIdleOnlyOnceAndOnlyWhenItPlayed)
{
    ASSERT_EQ(player.OpenFile(paths), 1);
    player.Play(control, 1);
    ASSERT_EQ(player.IdleCount(), 13);
    player.ClosePane(1);
    player.ClosePane(1); // a second file end of the same channel
    player.ClosePane(0); // never played
    player.ClosePane(16);
    EXPECT_EQ(player.IdleCount(), 14);
    player.ClosePane(4);
    player.ClosePane(7);
    EXPECT_EQ(player.IdleCount(), 16); // the next section may start
}

TEST_F(Player, AFileEndReachesTheListener)
{
    ASSERT_EQ(FAKE_FireFileEnd(105), 1u);
    ASSERT_EQ(listener.ends.size(), 1u);
    EXPECT_EQ(listener.ends[0], 105u);
}

// A file end and an index report carry the run of the file they are about;
// once the port has another file, or none, they are stale.
TEST_F(Player, TheEnginesReportsAreOfTheFileThePortHadThen)
{
    ASSERT_EQ(player.OpenFile(paths), 1);
    player.Play(control, 1);
    ASSERT_EQ(FAKE_FireFileEnd(102), 1u);
    ASSERT_EQ(listener.end_runs.size(), 1u);
    const unsigned first_run = listener.end_runs[0];
    EXPECT_TRUE(player.IsCurrentRun(102, first_run));
    for (std::uint32_t port : {102u, 105u, 108u})
        ASSERT_EQ(FAKE_FireFileRef(port, 1), 1u);
    const std::vector<MSG> first_indexes = main.Take();

    player.CloseVideo(control);
    EXPECT_FALSE(player.IsCurrentRun(102, first_run)) << "closed";
    ASSERT_EQ(player.OpenFile(paths), 1);
    player.Play(control, 1);
    EXPECT_FALSE(player.IsCurrentRun(102, first_run)) << "opened again";
    Deliver(first_indexes);
    EXPECT_FALSE(player.AllIndexesReady());

    ASSERT_EQ(FAKE_FireFileEnd(102), 1u);
    EXPECT_TRUE(player.IsCurrentRun(102, listener.end_runs.back()));
    for (std::uint32_t port : {102u, 105u, 108u})
        IndexBuilt(port);
    EXPECT_TRUE(player.AllIndexesReady());
}

// The engine calls a file end on a thread of its own, which a busy machine
// may start once the next playback has begun: the end is still of the file
// that ended, and does not close the channel's new file.
TEST_F(Player, ALateFileEndIsOfTheFileThatEnded)
{
    ASSERT_EQ(player.OpenFile(paths), 1);
    player.Play(control, 1);
    ASSERT_EQ(FAKE_DecideFileEnd(102), 1u);
    player.CloseVideo(control);
    ASSERT_EQ(player.OpenFile(paths), 1);
    player.Play(control, 1);

    ASSERT_EQ(FAKE_CallDecidedFileEnd(102), 1u);
    for (unsigned run : listener.end_runs)
        EXPECT_FALSE(player.IsCurrentRun(102, run)) << "the new file would be closed";
    ASSERT_EQ(FAKE_FireFileEnd(102), 1u);
    ASSERT_FALSE(listener.end_runs.empty());
    EXPECT_TRUE(player.IsCurrentRun(102, listener.end_runs.back())) << "the new file's own end";
}

// The engine may call from its threads after the player has gone: the
// calls reach neither the listener nor the main window.
TEST_F(Player, NothingTheEngineCallsAfterThePlayerHasGoneReachesIt)
{
    auto gone = std::make_unique<CPlayer>(&listener, main.Handle());
    gone->InstallFileCallbacks();
    ASSERT_EQ(gone->OpenFile(paths), 1);
    gone->Play(control, 1);
    gone->CloseVideo(control);
    main.Take();
    gone.reset();
    std::vector<unsigned char> payload(64, 0x5A);
    EXPECT_EQ(FAKE_FireFileEnd(102), 1u);
    EXPECT_EQ(FAKE_FireFileRef(102, 1), 1u);
    EXPECT_EQ(FAKE_FireGps(102, payload.data(), 64), 1u);
    EXPECT_EQ(FAKE_FireVideoInfo(102), 1u);
    EXPECT_TRUE(listener.ends.empty());
    EXPECT_TRUE(listener.fixes.empty());
    EXPECT_TRUE(main.Take().empty());
}

TEST_F(Player, OnlyTheFirstChannelDeliversGpsFixesAndShortPayloadsAreZeroFilled)
{
    FAKE_SetPortResult("PLAY_SetGPSCallBack", 102, 0);
    ASSERT_EQ(player.OpenFile(paths), 1);
    player.Play(control, 1);
    const std::vector<std::string> sets = Lines(TakeJournal(), "PLAY_SetGPSCallBack");
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[1], "PLAY_SetGPSCallBack(105)");

    std::vector<unsigned char> payload(200, 0x5A);
    ASSERT_EQ(FAKE_FireGps(105, payload.data(), 12), 1u);
    ASSERT_EQ(listener.fixes.size(), 1u);
    EXPECT_EQ(listener.fixes[0].record.bytes[11], 0x5A);
    EXPECT_EQ(listener.fixes[0].record.bytes[12], 0);
    EXPECT_EQ(listener.fixes[0].record.bytes[127], 0);
    // The fix names the channel that delivers it, with its file's run.
    EXPECT_EQ(listener.fixes[0].port, 105u);
    EXPECT_TRUE(player.IsCurrentRun(105, listener.fixes[0].run));

    payload[8] = payload[9] = payload[10] = payload[11] = 0; // no latitude
    FAKE_FireGps(105, payload.data(), static_cast<std::uint32_t>(payload.size()));
    EXPECT_EQ(listener.fixes.size(), 1u);
}

// A channel that delivered GPS for an earlier playback may go on sending
// fixes, its close refused: they are not of the playback now, nor of one
// that has stopped.
TEST_F(Player, OnlyTheChannelThatDeliversGpsNowReportsFixes)
{
    std::vector<unsigned char> payload(64, 0x5A);
    ASSERT_EQ(player.OpenFile(paths), 1);
    player.Play(control, 1);
    ASSERT_EQ(FAKE_FireGps(102, payload.data(), 64), 1u);
    ASSERT_EQ(listener.fixes.size(), 1u);
    ui::WideString later[16];
    later[4] = paths[4];
    ASSERT_EQ(player.OpenFile(later), 1);
    player.Play(control, 1);
    ASSERT_EQ(FAKE_FireGps(102, payload.data(), 64), 1u);
    EXPECT_EQ(listener.fixes.size(), 1u) << "a fix of the channel that delivered GPS before";
    ASSERT_EQ(FAKE_FireGps(105, payload.data(), 64), 1u);
    ASSERT_EQ(listener.fixes.size(), 2u);
    EXPECT_EQ(listener.fixes[1].port, 105u);
    EXPECT_TRUE(player.IsCurrentRun(105, listener.fixes[1].run));
    player.CloseVideo(control);
    ASSERT_EQ(FAKE_FireGps(105, payload.data(), 64), 1u);
    EXPECT_EQ(listener.fixes.size(), 2u) << "a fix after the playback stopped";
}

TEST_F(Player, PicturesOfShownFramesArePostedAsCopies)
{
    ASSERT_EQ(player.OpenFile(paths), 1);
    player.Play(control, 1);
    main.Take();
    ASSERT_EQ(FAKE_FireVideoInfo(108), 1u);
    const std::vector<MSG> posted = main.Take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, unsigned(kestrin::WM_VIDEO_TIME));
    EXPECT_EQ(posted[0].wParam, 108u);

    // The copy carries the run of the channel's file.
    ASSERT_EQ(FAKE_FireVideoInfo(108), 1u);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, main.Handle(), kestrin::WM_VIDEO_TIME, kestrin::WM_VIDEO_TIME, PM_REMOVE));
    const auto picture =
        kestrin::AdoptPostedBlock<kestrin::VideoTimeBlock>(msg.hwnd, msg.message, msg.lParam);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->info.nYear, 2026u);
    EXPECT_TRUE(player.IsCurrentRun(108, picture->run));
}

TEST_F(Player, SnapshotsNameTheChannelAndRecording)
{
    ASSERT_TRUE(kestrin::WriteConfigString(scratch.Path().c_str(), L"Path", L"picture_path"));
    ASSERT_EQ(player.OpenFile(paths), 1);
    TakeJournal();
    player.CatchPicture(-1);
    kestrin::WriteConfigString(L"", L"Path", L"picture_path");
    const std::vector<std::string> shots = Lines(TakeJournal(), "PLAY_CatchPic");
    ASSERT_EQ(shots.size(), 3u);
    std::string folder(scratch.Path().begin(), scratch.Path().end());
    const std::string prefix = "PLAY_CatchPic(105," + folder + "\\CHN5_ch5_drive_";
    EXPECT_EQ(shots[1].compare(0, prefix.size(), prefix), 0) << shots[1];
    EXPECT_EQ(shots[1].substr(shots[1].size() - 5), ".BMP)");
    EXPECT_EQ(shots[1].size(), prefix.size() + 14 + 5);
}

// Closes the first box titled "Information" that shows.
void CALLBACK CloseInfoBox(HWND, UINT, UINT_PTR, DWORD)
{
    if (HWND box = FindWindowW(L"#32770", L"Information"))
        PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(Player, ASnapshotWithoutAPictureFolderIsRefused)
{
    kestrin::WriteConfigString(L"", L"Path", L"picture_path");
    ASSERT_EQ(player.OpenFile(paths), 1);
    TakeJournal();
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &CloseInfoBox);
    player.CatchPicture(4);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(Lines(TakeJournal(), "PLAY_CatchPic").empty());
}

TEST_F(Player, ALostVehicleDiskStopsTheOpening)
{
    FAKE_SetPortResult("PLAY_OpenFile", 102, 0);
    FAKE_SetPortResult("PLAY_OpenFile:LastError", 102, ERROR_FILE_NOT_FOUND); // skipped
    FAKE_SetPortResult("PLAY_OpenFile", 105, 0);
    FAKE_SetPortResult("PLAY_OpenFile:LastError", 105, ERROR_DEV_NOT_EXIST);
    ASSERT_EQ(player.OpenFile(paths), 0);
    const std::string journal = TakeJournal();
    EXPECT_EQ(Lines(journal, "PLAY_OpenFile").size(), 2u); // 108 is left untouched
    EXPECT_EQ(Lines(journal, "PLAY_CloseFile").size(), 2u);
    int device_state = 0;
    for (const MSG& msg : main.Take())
        if (msg.message == kestrin::WM_DEVICE_STATE && msg.wParam == 1)
            ++device_state;
    EXPECT_EQ(device_state, 1);
}

} // namespace
