// The main window's transfers against the journal engine and the scripted
// disk library: clips cut from a PC recording, downloads where the disk
// goes away, watermark checks, and what their lists show.
#include "app/core/app_messages.h"
#include "app/core/settings.h"
#include "app/core/video_file_manager.h"
#include "app/dialogs/detail_dlg.h"
#include "app/dialogs/download_dlg.h"
#include "app/dialogs/water_mark_dlg.h"
#include "main_window_fixture.h"
#include "player_fixture.h"
#include "transfer_watch.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace {

using namespace main_window_test;
using namespace transfers_test;
using player_test::Lines;
using player_test::TakeJournal;

constexpr wchar_t kRecordingName[] = L"abc_ch1_2012.05.01.10.00.00_2012.05.01.10.30.00_0.tqv";

std::vector<unsigned char> Pattern(std::size_t size)
{
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
    return bytes;
}

std::vector<unsigned char> ReadFile(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <typename Shown> BOOL CALLBACK FindShown(HWND hwnd, LPARAM found)
{
    if (dynamic_cast<Shown*>(ui::Window::FromHandle(hwnd)) && IsWindowVisible(hwnd))
        *reinterpret_cast<HWND*>(found) = hwnd;
    return TRUE;
}

// The shown dialog of a kind, or null.
template <typename Shown> HWND ShownDialog()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindShown<Shown>, reinterpret_cast<LPARAM>(&found));
    return found;
}

// This program's log: its path with ".log" in place of ".exe".
std::string LogText()
{
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring log = program;
    log.replace(log.rfind(L'.'), std::wstring::npos, L".log");
    const std::vector<unsigned char> bytes = ReadFile(log);
    return std::string(bytes.begin(), bytes.end());
}

// A click of a dialog's Cancel button, as the button reports it.
void PostCancel(HWND dialog)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
}

class Transfers : public MainWindowTest
{
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder = std::wstring(temp) + L"kestrin-transfers-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder.c_str(), nullptr);
        saveFolder = folder + L"\\saved";
        recording = folder + L"\\" + kRecordingName;
        source = Pattern(20000);
        std::ofstream(recording.c_str(), std::ios::binary)
            .write(reinterpret_cast<const char*>(source.data()), static_cast<std::streamsize>(source.size()));
        kestrin::WriteConfigString(L"video_path", L"Path", L"default_path");
        kestrin::WriteConfigString(saveFolder.c_str(), L"Path", L"video_path");
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        for (const wchar_t* name : {kRecordingName, L"saved\\a.tqv", L"saved\\b.tqv", L"saved\\c.tqv"})
            DeleteFileW((folder + L"\\" + name).c_str());
        WIN32_FIND_DATAW found;
        HANDLE find = FindFirstFileW((saveFolder + L"\\*").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do
                DeleteFileW((saveFolder + L"\\" + found.cFileName).c_str());
            while (FindNextFileW(find, &found));
            FindClose(find);
        }
        RemoveDirectoryW(saveFolder.c_str());
        RemoveDirectoryW(folder.c_str());
    }

    // The recording of the folder's search plays on channel 1 with its
    // index, 200 s long: key frames lie 100 bytes per second apart.
    void OpenRecording()
    {
        FAKE_SetResult("PLAY_GetFileTime", 200);
        Open();
        panels.calls.clear();
        dialog->StartSearch(folder.c_str());
        ASSERT_TRUE(PumpUntil([this] { return !panels.Calls("SetFileListData").empty(); }));
        dialog->PlayRecording(recording.c_str());
        FAKE_FireFileRef(101, 1);
        Pump(50);
    }

    // One checked recording to download.
    void CheckOneRecording() { panels.checked.push_back({L"1", L"a.tqv", recording}); }
    // Presses Cancel on the shown list (pressed count times, the later ones
    // while the first is being handled) and waits until the list is gone.
    void CancelShownList(int count)
    {
        HWND list = nullptr;
        ASSERT_TRUE(PumpUntil([&list] { return (list = ShownDialog<kestrin::CDownLoadDlg>()) != nullptr; }));
        for (int press = 0; press < count; ++press)
            PostCancel(list);
        EXPECT_TRUE(PumpUntil([] { return ShownDialog<kestrin::CDownLoadDlg>() == nullptr; }));
        Pump(100);
    }
    long BoxesSaying(const wchar_t* key)
    {
        return static_cast<long>(std::count(boxes.texts.begin(), boxes.texts.end(), Text(key)));
    }
    static std::size_t Count(const std::string& journal, const std::string& call)
    {
        std::size_t count = 0;
        for (std::size_t at = journal.find(call); at != std::string::npos; at = journal.find(call, at + 1))
            ++count;
        return count;
    }

    // One checked recording whose download waits inside the library: until
    // it is cancelled (hold 1) or released (hold 2).
    void StartHeldDownload(long hold)
    {
        FAKEDC_HoldDownloads(hold);
        panels.checked = {{L"1", L"a.tqv", recording}};
        dialog->DownloadSelected();
        ASSERT_TRUE(PumpUntil([] { return FAKEDC_DownloadsWaiting() == 1; }));
    }
    bool TransferDone(int kind) const { return watch.TransferDone(kind); }
    // The worker may still be leaving its last run: a start it refuses
    // (its box says `busy`) is tried again.
    bool StartNextRun(const std::function<void()>& start, const wchar_t* busy)
    {
        return PumpUntil([&] {
            boxes.texts.clear();
            start();
            return BoxesSaying(busy) == 0;
        });
    }
    // The names of the files in the save folder.
    std::vector<std::wstring> SavedFiles() const
    {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        HANDLE find = FindFirstFileW((saveFolder + L"\\*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        do
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(found.cFileName);
        while (FindNextFileW(find, &found));
        FindClose(find);
        return names;
    }
    std::vector<int> ColumnValues(int row, int column, HWND* list_window = nullptr) const
    {
        return watch.ColumnValues(row, column, list_window);
    }

    std::wstring folder, saveFolder, recording;
    std::vector<unsigned char> source;
    PostedWatch watch;
};

TEST_F(Transfers, AClipOfAMarkedRangeIsTheRangesBytes)
{
    OpenRecording();
    // 10 s to 60 s: bytes 1000 to 6000.
    dialog->CutSelected(50, 300, FALSE);
    ASSERT_TRUE(PumpUntil([this] { return TransferDone(1); }));
    const std::wstring clip = saveFolder + L"\\abc_ch1_2012.05.01.10.00.10_2012.05.01.10.01.00_0.tqv";
    EXPECT_EQ(ReadFile(clip), std::vector<unsigned char>(source.begin() + 1000, source.begin() + 6000));
    EXPECT_EQ(ColumnValues(0, 1).back(), 100);
    Pump(100);
    EXPECT_EQ(boxes.texts.back(), Text(L"CutDone"));
}

TEST_F(Transfers, ACutToTheEndEndsAtTheFileLength)
{
    // No key frame follows the end.
    FAKE_SetResult("PLAY_GetNextKeyFramePos", 0);
    OpenRecording();
    dialog->CutSelected(500, 1000, FALSE);
    ASSERT_TRUE(PumpUntil([this] { return TransferDone(1); }));
    const std::wstring clip = saveFolder + L"\\abc_ch1_2012.05.01.10.01.40_2012.05.01.10.03.20_0.tqv";
    EXPECT_EQ(ReadFile(clip), std::vector<unsigned char>(source.begin() + 10000, source.end()));
}

// A channel counted as indexed while the engine has no index (a side index
// it refused, rebuilt meanwhile): the range's start is not found, and the
// clip fails where it held the recording from the file's start.
TEST_F(Transfers, AClipWhoseStartIsNotFoundFailsAndLeavesNoFile)
{
    FAKE_SetResult("PLAY_GetKeyFramePos", 0);
    OpenRecording();
    dialog->CutSelected(50, 300, FALSE);
    ASSERT_TRUE(PumpUntil([this] { return TransferDone(1); }));
    EXPECT_EQ(ColumnValues(0, 1).back(), -1);
    EXPECT_TRUE(SavedFiles().empty());
    Pump(100);
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(boxes.texts.back(), Text(L"Download Failed"));
}

TEST_F(Transfers, ASaveFolderThatCannotBeMadeStartsNothing)
{
    kestrin::WriteConfigString(L"", L"Path", L"video_path");
    OpenRecording();
    dialog->CutSelected(0, 1000, FALSE);
    Pump(200);
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(boxes.texts.back(), Text(L"No save path"));
    EXPECT_TRUE(ColumnValues(0, 1).empty());
}

TEST_F(Transfers, ALostDiskIsReleasedAndFoundAgainAndTheOtherItemsComplete)
{
    Open();
    for (const wchar_t* name : {L"a", L"b", L"c"})
        panels.checked.push_back({L"1", std::wstring(name) + L".tqv", recording});
    FAKEDC_QueueResult("DC_DownloadTqv", 1, 0);
    FAKEDC_QueueResult("DC_DownloadTqv", -3, 55);
    FAKEDC_QueueResult("DC_DownloadTqv", 1, 0);
    const std::uint32_t percents[] = {0, 1, 2, 3, 5};
    FAKEDC_SetDownloadPercents(percents, 5);
    dialog->DownloadSelected();
    ASSERT_TRUE(PumpUntil([this] { return TransferDone(0); }));

    std::vector<WPARAM> states;
    for (const Posted& p : watch.posted)
        if (p.message == kestrin::WM_DEVICE_STATE)
            states.push_back(p.wp);
    EXPECT_EQ(states, (std::vector<WPARAM>{2, 3}));
    HWND list_dialog = nullptr;
    EXPECT_EQ(ColumnValues(0, 1, &list_dialog), (std::vector<int>{2, 5, 100}));
    EXPECT_EQ(ColumnValues(1, 1), (std::vector<int>{2, 5, -1}));
    EXPECT_EQ(ColumnValues(2, 1), (std::vector<int>{2, 5, 100}));
    ASSERT_NE(list_dialog, nullptr);
    Pump(100);
    const HWND list = GetDlgItem(list_dialog, 1129);
    EXPECT_EQ(ItemText(list, 1, 1), Text(L"Download Failed"));
    EXPECT_EQ(ItemText(list, 2, 1), L"100%");
    EXPECT_EQ(boxes.texts.back(), Text(L"DownloadDone"));
    // A failed item leaves the list open over the box.
    EXPECT_TRUE(IsWindowVisible(list_dialog));
    const std::string journal = Journal();
    EXPECT_NE(journal.find("DC_InitDisk"), std::string::npos);
}

// The transfer list of a mode, or null.
kestrin::CDownLoadDlg* g_foundList = nullptr;
int g_listMode = 0;

BOOL CALLBACK FindList(HWND hwnd, LPARAM)
{
    auto* list = dynamic_cast<kestrin::CDownLoadDlg*>(ui::Window::FromHandle(hwnd));
    if (list && list->m_nMode == g_listMode)
        g_foundList = list;
    return TRUE;
}

kestrin::CDownLoadDlg* TransferList(int mode)
{
    g_foundList = nullptr;
    g_listMode = mode;
    EnumThreadWindows(GetCurrentThreadId(), &FindList, 0);
    return g_foundList;
}

TEST_F(Transfers, AStoppedDownloadIsNeverReportedDone)
{
    const struct
    {
        const char* how;
        const wchar_t* last_box;
        std::function<void()> stop;
    } stops[] = {
        {"the list's Cancel", L"DownloadAbort",
         [] {
             TransferList(kestrin::CDownLoadDlg::kModeDownload)
                 ->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
         }},
        {"a new search", L"No Video",
         [this] {
             dialog->StartSearch(kestrin::LoadText(L"Vehicle HDD"));
             PumpUntil([this] { return !dialog->Store()->IsSearching(); });
         }},
        {"the format", L"FormatSuc",
         [this] {
             FAKEDC_SetResult("format_disk", 0, 0);
             dialog->FormatVehicleDisk();
         }},
    };
    // A .tqv copy, and an AVI held after its last block, where the library
    // answers 1 to a cancel with the file cut short.
    for (const bool avi : {false, true})
        for (const auto& stop : stops) {
            const std::string how = std::string(stop.how) + (avi ? ", AVI" : ", .tqv");
            kestrin::WriteConfigString(avi ? L"avi_path" : L"video_path", L"Path", L"default_path");
            kestrin::WriteConfigString(saveFolder.c_str(), L"Path", L"avi_path");
            const std::uint32_t last_block = 100;
            FAKEDC_SetDownloadPercents(&last_block, avi ? 1 : 0);
            Open();
            StartHeldDownload(1);
            boxes.texts.clear();
            stop.stop();
            Pump(300); // the worker's last report
            EXPECT_EQ(std::count(boxes.texts.begin(), boxes.texts.end(), Text(L"DownloadDone")), 0) << how;
            EXPECT_FALSE(TransferDone(kestrin::kTransferDownload)) << how;
            EXPECT_EQ(ColumnValues(0, 1), std::vector<int>{-1}) << how;
            EXPECT_TRUE(SavedFiles().empty()) << how;
            ASSERT_FALSE(boxes.texts.empty()) << how;
            EXPECT_EQ(boxes.texts.back(), Text(stop.last_box)) << how;
            Close();
            watch.posted.clear();
        }
    kestrin::WriteConfigString(L"", L"Path", L"avi_path");
}

// Serves this thread's messages but a run's last ones, which it takes off
// the queue unhandled: what the run posts to its list's cells, and the
// messages that end it (the list's, and the main window's where the run
// has one) until `ends` of them came. Empty when they did not.
std::vector<MSG> HoldRunEnd(HWND main, HWND list, std::size_t ends = 2)
{
    std::vector<MSG> held;
    std::size_t ended = 0;
    PumpUntil([&] {
        MSG msg;
        while (ended < ends && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            const bool end =
                (msg.hwnd == main && msg.message == kestrin::WM_TRANSFER_DONE) ||
                (msg.hwnd == list && msg.message == kestrin::CTransferListDlg::kTransferEndedMessage);
            if (end || (msg.hwnd == list && msg.message == kestrin::WM_LIST_SET_PROGRESS)) {
                held.push_back(msg);
                ended += end ? 1 : 0;
            } else {
                ui::Window::DispatchWithPreTranslate(&msg);
            }
        }
        return ended == ends;
    });
    return ended == ends ? held : std::vector<MSG>();
}

// A run's end arrives after the next run of its kind began (the user
// started it while the end was still queued): it neither hides the new
// run's list nor says that it is done.
TEST_F(Transfers, AnOlderRunsEndLeavesTheNewRunAlone)
{
    const struct
    {
        const char* what;
        int kind, mode;
        const wchar_t *busy, *done;
        std::function<void()> start, hold_next, release;
    } rows[] = {
        {"a download", kestrin::kTransferDownload, kestrin::CDownLoadDlg::kModeDownload, L"DownLoading",
         L"DownloadDone",
         [this] {
             panels.checked = {{L"1", L"a.tqv", recording}};
             dialog->DownloadSelected();
         },
         [] { FAKEDC_HoldDownloads(1); }, [] { FAKEDC_HoldDownloads(0); }},
        {"an AVI clip", kestrin::kTransferCut, kestrin::CDownLoadDlg::kModeCut, L"Cuting", L"CutDone",
         [this] {
             kestrin::WriteConfigString(L"avi_path", L"Path", L"default_path");
             kestrin::WriteConfigString(saveFolder.c_str(), L"Path", L"avi_path");
             dialog->CutSelected(50, 300, FALSE);
         },
         // The port never drains: the clip runs until stopped.
         [] { FAKE_SetResult("PLAY_GetSourceBufferRemain", 1); },
         [] { FAKE_SetResult("PLAY_GetSourceBufferRemain", 0); }},
    };
    for (const auto& row : rows) {
        OpenRecording();
        row.start();
        const std::vector<MSG> end = HoldRunEnd(dialog->Handle(), TransferList(row.mode)->Handle());
        ASSERT_FALSE(end.empty()) << row.what;
        row.hold_next();
        ASSERT_TRUE(StartNextRun(row.start, row.busy)) << row.what;
        watch.posted.clear();
        for (const MSG& msg : end)
            PostMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        ASSERT_TRUE(PumpUntil([&] { return watch.TransferDone(row.kind); })) << row.what;
        Pump(100);
        EXPECT_TRUE(TransferList(row.mode)->IsWindowVisible()) << row.what;
        EXPECT_EQ(BoxesSaying(row.done), 0) << row.what;
        Close();
        row.release();
        watch.posted.clear();
        boxes.texts.clear();
    }
    kestrin::WriteConfigString(L"", L"Path", L"avi_path");
}

// A run's last reports arrive after the next run of its list began: its
// percents and verdicts do not show on the new run's rows, which show only
// what the new run (held before it reports) posted.
TEST_F(Transfers, AnOlderRunsReportsLeaveTheNewRunsRowsAlone)
{
    const std::wstring detail = kestrin::GetLangString(L"WaterMarkDLG", L"Detail", L"").str();
    const struct
    {
        const char* what;
        const wchar_t* busy;
        std::size_t ends;
        std::vector<std::wstring> new_row; // columns 1...
        std::function<void()> start, hold_next, release;
        std::function<HWND()> list;
        int cells;
    } rows[] = {
        {"a download",
         L"DownLoading",
         2,
         {L""},
         [this] {
             panels.checked = {{L"1", L"a.tqv", recording}};
             dialog->DownloadSelected();
         },
         [] { FAKEDC_HoldDownloads(1); },
         [] { FAKEDC_HoldDownloads(0); },
         [] { return TransferList(kestrin::CDownLoadDlg::kModeDownload)->Handle(); },
         kestrin::CDownLoadDlg::IDC_LIST},
        {"an AVI clip",
         L"Cuting",
         2,
         {L""},
         [this] {
             kestrin::WriteConfigString(L"avi_path", L"Path", L"default_path");
             kestrin::WriteConfigString(saveFolder.c_str(), L"Path", L"avi_path");
             dialog->CutSelected(50, 300, FALSE);
         },
         // The stream port's buffer stays full.
         [] { FAKE_SetResult("PLAY_InputData", 0); },
         [] { FAKE_SetResult("PLAY_InputData", 1); },
         [] { return TransferList(kestrin::CDownLoadDlg::kModeCut)->Handle(); },
         kestrin::CDownLoadDlg::IDC_LIST},
        {"a watermark check",
         L"WaterMarking",
         1,
         {L"", L"", detail},
         [this] { dialog->StartWaterMarkCheck(recording.c_str()); },
         [] { FAKE_SetResult("PLAY_InputData", 0); },
         [] { FAKE_SetResult("PLAY_InputData", 1); },
         [] { return WindowOfType<kestrin::CWaterMarkDlg>(true); },
         kestrin::CWaterMarkDlg::IDC_LIST},
    };
    for (const auto& row : rows) {
        OpenRecording();
        row.start();
        const std::vector<MSG> last = HoldRunEnd(dialog->Handle(), row.list(), row.ends);
        ASSERT_FALSE(last.empty()) << row.what;
        row.hold_next();
        ASSERT_TRUE(StartNextRun(row.start, row.busy)) << row.what;
        for (const MSG& msg : last)
            PostMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        Pump(200);
        const HWND cells = GetDlgItem(row.list(), row.cells);
        for (std::size_t column = 1; column <= row.new_row.size(); ++column)
            EXPECT_EQ(ItemText(cells, 0, static_cast<int>(column)), row.new_row[column - 1])
                << row.what << ", column " << column;
        Close();
        row.release();
        watch.posted.clear();
        boxes.texts.clear();
    }
    kestrin::WriteConfigString(L"", L"Path", L"avi_path");
}

TEST_F(Transfers, ARunWhoseItemsAllFailedReportsTheFailureOverItsOpenList)
{
    OpenRecording();
    boxes.texts.clear();
    FAKEDC_SetResult("DC_DownloadTqv", -1, 0);
    panels.checked = {{L"1", L"a.tqv", recording}, {L"1", L"b.tqv", recording}};
    dialog->DownloadSelected();
    ASSERT_TRUE(PumpUntil([this] { return TransferDone(kestrin::kTransferDownload); }));
    // The cut's source is gone.
    DeleteFileW(recording.c_str());
    dialog->CutSelected(0, 1000, FALSE);
    ASSERT_TRUE(PumpUntil([this] { return TransferDone(kestrin::kTransferCut); }));
    Pump(100);
    EXPECT_EQ(boxes.texts, (std::vector<std::wstring>{Text(L"Download Failed"), Text(L"Download Failed")}));
    EXPECT_TRUE(TransferList(kestrin::CDownLoadDlg::kModeDownload)->IsWindowVisible());
    EXPECT_TRUE(TransferList(kestrin::CDownLoadDlg::kModeCut)->IsWindowVisible());
}

TEST_F(Transfers, ASearchClosesBothTransferLists)
{
    // An AVI clip whose stream port never drains: the cut runs until stopped.
    kestrin::WriteConfigString(L"avi_path", L"Path", L"default_path");
    kestrin::WriteConfigString(saveFolder.c_str(), L"Path", L"avi_path");
    FAKE_SetResult("PLAY_GetSourceBufferRemain", 1);
    OpenRecording();
    dialog->CutSelected(0, 1000, FALSE);
    StartHeldDownload(1);
    ASSERT_TRUE(TransferList(kestrin::CDownLoadDlg::kModeCut)->IsWindowVisible());
    ASSERT_TRUE(TransferList(kestrin::CDownLoadDlg::kModeDownload)->IsWindowVisible());
    dialog->StartSearch(folder.c_str());
    EXPECT_FALSE(TransferList(kestrin::CDownLoadDlg::kModeCut)->IsWindowVisible());
    EXPECT_FALSE(TransferList(kestrin::CDownLoadDlg::kModeDownload)->IsWindowVisible());
    EXPECT_EQ(FAKEDC_DownloadsWaiting(), 0);
    kestrin::WriteConfigString(L"", L"Path", L"avi_path");
}

// A download that the library does not let go of within the stop's bound.
TEST_F(Transfers, ASearchDoesNotStartOverATransferThatDoesNotStopAndSaysWhy)
{
    Open();
    StartHeldDownload(2);
    boxes.texts.clear();
    Journal();
    dialog->StartSearch(kestrin::LoadText(L"Vehicle HDD"));
    // It has cancelled the download all the same.
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"DownloadAbort")});
    EXPECT_EQ(Journal().find("DC_SearchRecords"), std::string::npos);
    EXPECT_TRUE(TransferList(kestrin::CDownLoadDlg::kModeDownload)->IsWindowVisible());
    FAKEDC_HoldDownloads(0);
    EXPECT_TRUE(PumpUntil([] { return FAKEDC_DownloadsWaiting() == 0; }));
}

TEST_F(Transfers, TheDeviceLostBoxWaitsWhileADownloadRuns)
{
    Open();
    StartHeldDownload(1);
    boxes.texts.clear();
    dialog->SendMessage(kestrin::WM_DEVICE_STATE, 1);
    Pump(100);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(FAKEDC_DownloadsWaiting(), 1) << "the download runs on";
}

TEST_F(Transfers, WatermarkFailuresShowTheirVerdictAndTheirDetail)
{
    Open();
    const std::uint32_t results[] = {1, 2, 3};
    // 2012-05-01 10:00:00 and 10:00:01 UTC.
    const std::uint32_t times[] = {1335866400, 1335866400, 1335866401};
    FAKE_SetWaterMarkResults(results, times, 3);
    dialog->StartWaterMarkCheck(recording.c_str());
    HWND check_dialog = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return !ColumnValues(0, 2, &check_dialog).empty(); }));
    EXPECT_EQ(ColumnValues(0, 2), (std::vector<int>{1}));
    Pump(100);
    const HWND list = GetDlgItem(check_dialog, 1114);
    EXPECT_EQ(ItemText(list, 0, 0), std::wstring(kRecordingName));
    EXPECT_EQ(ItemText(list, 0, 1), L"100%");
    EXPECT_EQ(ItemText(list, 0, 2), kestrin::GetLangString(L"WaterMarkDLG", L"Juggled", L"").str());
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(check_dialog, IDOK)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(check_dialog, IDCANCEL)));

    // The Detail cell opens the failures.
    const std::vector<std::wstring> detail = ReadDetailRows(list, 0);
    std::wstring first, second;
    kestrin::FormatFrameTime(1335866400, &first);
    kestrin::FormatFrameTime(1335866401, &second);
    EXPECT_EQ(detail,
              (std::vector<std::wstring>{
                  kestrin::GetLangString(L"WaterMarkDLG", L"WaterMarkError", L"").str() + L"|" + first,
                  kestrin::GetLangString(L"WaterMarkDLG", L"FrameError", L"").str() + L"|" + second}));
}

// Cancel while a download runs stops it and says so, once also when
// pressed twice; after the download ended it only closes the list.
TEST_F(Transfers, TheDownloadListsCancelStopsARunningDownloadOnce)
{
    Open();
    CheckOneRecording();
    const std::uint32_t percent = 2;
    FAKEDC_SetDownloadPercents(&percent, 1);
    FAKEDC_HoldDownloads(1);
    dialog->DownloadSelected();
    ASSERT_TRUE(PumpUntil([this] { return !ColumnValues(0, 1).empty(); })); // held after its first block
    Journal();
    CancelShownList(2);
    EXPECT_EQ(Count(Journal(), "DC_CancelDownload"), 1u);
    EXPECT_EQ(BoxesSaying(L"DownloadAbort"), 1);

    FAKEDC_HoldDownloads(0);
    FAKEDC_QueueResult("DC_DownloadTqv", -2, 0); // a failed item leaves the list open
    boxes.texts.clear();
    watch.posted.clear();
    dialog->DownloadSelected();
    ASSERT_TRUE(PumpUntil([this] { return TransferDone(0); }));
    Journal();
    CancelShownList(1);
    EXPECT_EQ(Count(Journal(), "DC_CancelDownload"), 0u);
    EXPECT_EQ(BoxesSaying(L"DownloadAbort"), 0);
}

TEST_F(Transfers, TheCutListsCancelStopsARunningCut)
{
    kestrin::WriteConfigString(L"avi_path", L"Path", L"default_path");
    kestrin::WriteConfigString(saveFolder.c_str(), L"Path", L"avi_path");
    OpenRecording();
    FAKE_SetResult("PLAY_InputData", 0); // the stream port's buffer stays full
    dialog->CutSelected(50, 300, FALSE);
    ASSERT_EQ(player_test::WaitForLines("PLAY_StartAVIConvert", 1).size(), 1u); // feeding now
    CancelShownList(1);
    kestrin::WriteConfigString(L"", L"Path", L"avi_path");
    EXPECT_EQ(BoxesSaying(L"CutAbort"), 1);
    const std::string journal = TakeJournal();
    EXPECT_EQ(Lines(journal, "PLAY_CloseStream"), std::vector<std::string>{"PLAY_CloseStream(150)"}) << journal;
}

TEST_F(Transfers, TheWatermarkDialogsCancelStopsTheCheckSaysSoAndCloses)
{
    Open();
    FAKE_SetResult("PLAY_GetBufferValue", 1); // the check waits for its decoder until stopped
    dialog->StartWaterMarkCheck(recording.c_str());
    ASSERT_EQ(player_test::WaitForLines("PLAY_SetWaterMarkCallBackEx", 1).size(), 1u); // checking now
    HWND check = nullptr;
    ASSERT_TRUE(PumpUntil([&check] { return (check = ShownDialog<kestrin::CWaterMarkDlg>()) != nullptr; }));
    boxes.texts.clear();
    SendMessageW(check, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(check, IDCANCEL)));
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"CheckAbort")});
    EXPECT_FALSE(IsWindowVisible(check));
    EXPECT_EQ(Lines(TakeJournal(), "PLAY_CloseStream"), std::vector<std::string>{"PLAY_CloseStream(151)"});
}

// The opens and closes of a stream port in the journal, in order.
std::vector<std::string> OpensAndCloses(const std::string& journal, std::uint32_t port)
{
    const std::string open = "PLAY_OpenStream(" + std::to_string(port) + ",";
    const std::string close = "PLAY_CloseStream(" + std::to_string(port) + ")";
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < journal.size()) {
        const std::size_t end = std::min(journal.find('\n', at), journal.size());
        const std::string line = journal.substr(at, end - at);
        if (line.compare(0, open.size(), open) == 0 || line == close)
            lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// A close that answers 0 after a stop that did not end in time (an AVI
// write held on a slow drive) leaves the port open: the next clip or check
// on that port closes it before opening it again, and goes through.
TEST_F(Transfers, AStreamPortWhoseCloseFailedIsClosedBeforeItOpensAgain)
{
    kestrin::WriteConfigString(L"avi_path", L"Path", L"default_path");
    kestrin::WriteConfigString(saveFolder.c_str(), L"Path", L"avi_path");
    const struct
    {
        const char* what;
        std::uint32_t port;
        std::function<void()> start;
        std::function<bool()> ended;
    } rows[] = {
        {"an AVI clip", kestrin::CCutFile::kAviPort, [this] { dialog->CutSelected(50, 300, FALSE); },
         [this] { return TransferDone(kestrin::kTransferCut); }},
        {"a watermark check", kestrin::CWaterMarkCheck::kCheckPort,
         [this] { dialog->StartWaterMarkCheck(recording.c_str()); },
         [this] { return !ColumnValues(0, 2).empty(); }},
    };
    for (const auto& row : rows) {
        OpenRecording();
        FAKE_SetPortResult("PLAY_CloseStream", row.port, 0);
        row.start();
        ASSERT_TRUE(PumpUntil(row.ended)) << row.what;
        FAKE_SetPortResult("PLAY_CloseStream", row.port, 1);
        watch.posted.clear();
        TakeJournal();
        row.start();
        ASSERT_TRUE(PumpUntil(row.ended)) << row.what;
        const std::string port = std::to_string(row.port);
        EXPECT_EQ(OpensAndCloses(TakeJournal(), row.port),
                  (std::vector<std::string>{"PLAY_CloseStream(" + port + ")",
                                            "PLAY_OpenStream(" + port + ",0,0,102400)",
                                            "PLAY_CloseStream(" + port + ")"}))
            << row.what;
        Close();
        watch.posted.clear();
    }
    kestrin::WriteConfigString(L"", L"Path", L"avi_path");
}

// A transfer that failed in the field can be followed in the log: each
// worker writes its start and its end, the downloader each item it finished.
TEST_F(Transfers, TheWorkersWriteTheirRunsToTheLog)
{
    const std::size_t before = LogText().size();
    OpenRecording();
    dialog->CutSelected(50, 300, FALSE);
    ASSERT_TRUE(PumpUntil([this] { return TransferDone(1); }));
    CheckOneRecording();
    dialog->DownloadSelected();
    ASSERT_TRUE(PumpUntil([this] { return TransferDone(0); }));
    dialog->StartWaterMarkCheck(recording.c_str());
    const std::string last = "WatermarkCheckProc: 水印检测线程结束！";
    EXPECT_TRUE(PumpUntil([&] { return LogText().find(last, before) != std::string::npos; }));
    const std::string written = LogText().substr(before);
    std::size_t at = 0;
    for (const std::string& line : {std::string("CutFileProc: CutFileProc线程开始！"),
                                    std::string("CutFileProc: CutFileProc线程结束！"),
                                    std::string("DownLoadProc: DownLoadProc线程开始！"),
                                    std::string("CDownLoadFile::DownLoadThread: Total: 20000, DownLoaded: 1"),
                                    std::string("DownLoadProc: DownLoadProc线程结束！"),
                                    std::string("WatermarkCheckProc: 水印检测线程开始！"), last}) {
        at = written.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << written;
    }
}

} // namespace
