// The main window's transfers with the real Dornick.dll and Morvant.dll over
// a disk image of two recordings of the same minute, each with a side index:
// the downloads copy them whole, an AVI clip of the playing recording is a
// file ffprobe reads (the host checks it after this test), cuts onto a full
// drive fail and leave no file, and a watermark check finds the one frame
// whose check value is wrong. The time line seeks
// the same playing recordings.
#include "app/core/main_window/kestrin_dlg.h"
#include "app/core/record_store.h"
#include "app/core/settings.h"
#include "app/core/transfers/cut_file.h"
#include "app/core/transfers/download_file.h"
#include "app/core/transfers/transfer_names.h"
#include "app/core/transfers/transfer_platform_win32.h"
#include "app/core/transfers/water_mark_check.h"
#include "app/dialogs/time_line_dlg.h"
#include "engine/core/api/play_api.h"
#include "main_window_open.h"
#include "main_window_support.h"
#include "plain_panel_calls.h"
#include "platform/ui/control_host.h"
#include "tests/diskaccess/support/recorder_disk.h"
#include "tests/engine/decoders_win32/access_units.h"
#include "tests/full_drive.h"
#include "tools/mkdisk/demo_disk.h"
#include "transfer_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace main_window_test;
using namespace transfers_test;

constexpr int kBadCrcFrame = 17;
constexpr std::uint32_t kFrameRate = 25;
constexpr std::uint64_t kPartitionStart = 2048;
constexpr std::uint64_t kPartitionSectors = 3800000;
constexpr std::uint32_t kFirstData = 1187; // the first data cluster of this partition
constexpr std::uint16_t kIndexSectors = 8;
// The directory's times cover the stream, and the few seconds a listed
// recording needs at least.
constexpr std::uint32_t kSecondsPerCluster = 10;
const std::uint32_t kStart = mkdisk::packed(2013, 5, 17, 10, 0, 0);

// Channel 1 records the stream as it is; channel 2 with a CRC-32 check value
// on every frame, wrong on one.
constexpr std::size_t kCleanRecording = 0;
constexpr std::size_t kCheckedRecording = 1;

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text)
        narrow += static_cast<char>(c);
    return narrow;
}

std::wstring Backslashed(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// The names of the files in a folder, which are then deleted.
std::vector<std::wstring> TakeFiles(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    for (const std::wstring& name : names)
        DeleteFileW((folder + L"\\" + name).c_str());
    return names;
}

// The recordings as the file list would offer them, all checked.
class ListedPanels : public kestrin::PlainPanelCalls
{
  public:
    void SetFileListData(const kestrin::RecordStore& store) override
    {
        listed.clear();
        for (const kestrin::_REC_CORE_INFO& record : store.m_records)
            listed.push_back({std::to_wstring(record.size / 1024).c_str(), record.name, record.path});
    }
    std::vector<kestrin::CheckedRecording> CheckedRecordings() override { return listed; }
    std::vector<kestrin::CheckedRecording> listed;
};

mkdisk::RecordingSpec Recording(std::uint32_t first_cluster, unsigned channel, std::size_t content_bytes,
                                std::uint32_t sec_pre_clus)
{
    mkdisk::RecordingSpec r;
    r.first_cluster = first_cluster;
    r.channel = channel;
    r.start_time = kStart;
    r.image = 2;
    r.index_sectors = kIndexSectors;
    auto sectors = static_cast<std::uint32_t>(kIndexSectors + (content_bytes + 511) / 512);
    // Whole kilobytes, as recorders write them: the file layer reads a
    // recording's length in KB.
    sectors += sectors % 2;
    r.clusters = (sectors + sec_pre_clus - 1) / sec_pre_clus;
    r.end_length = static_cast<std::uint16_t>(sectors - (r.clusters - 1) * sec_pre_clus);
    r.seconds_per_cluster = kSecondsPerCluster;
    return r;
}

// The program's files; a stop reaches the downloader as it opens its item.
class StoppingFiles : public kestrin::FileReadFiles
{
  public:
    std::unique_ptr<kestrin::TransferFile> Open(int type, const std::string& path, const char* mode) override
    {
        if (on_open)
            on_open();
        return FileReadFiles::Open(type, path, mode);
    }
    std::function<void()> on_open;
};

// The library itself; a stop reaches the downloader at the block of its
// copy that stop_at chooses.
class StoppingLibrary : public kestrin::DornickDownloads, private kestrin::DownloadProgressSink
{
  public:
    StoppingLibrary() : DornickDownloads(nullptr) {}
    long DownloadTqv(const std::wstring& base, const std::wstring& source, std::uint32_t total,
                     kestrin::DownloadProgressSink* sink) override
    {
        m_sink = sink;
        return DornickDownloads::DownloadTqv(base, source, total, this);
    }
    std::function<bool(std::uint32_t total, std::uint32_t done)> stop_at;
    std::function<void()> stop;

  private:
    void OnDownloadBlock(std::uint32_t total, std::uint32_t done) override
    {
        if (stop_at && stop_at(total, done)) {
            stop_at = nullptr;
            stop();
        }
        m_sink->OnDownloadBlock(total, done);
    }
    kestrin::DownloadProgressSink* m_sink = nullptr;
};

void TRANSFER_CALL KeepLastDone(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t done, void* last)
{
    *static_cast<std::uint32_t*>(last) = done;
}

class TransfersEndToEnd : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const std::vector<decoder_test::Bytes> pictures =
            decoder_test::h264_access_units(decoder_test::read_file(KESTRIN_TRANSFERS_STREAM));
        ASSERT_GT(pictures.size(), static_cast<std::size_t>(kBadCrcFrame));
        const mkstream::Bytes streams[] = {mkdisk::h264_tqav_recording(pictures, kStart),
                                           mkdisk::h264_tqav_recording(pictures, kStart, -1, kBadCrcFrame)};

        mkdisk::PartitionSpec partition;
        partition.start = kPartitionStart;
        partition.sectors = kPartitionSectors;
        spec.sectors = kPartitionStart + kPartitionSectors;
        std::uint32_t next = kFirstData;
        for (unsigned channel = 0; channel < 2; ++channel) {
            spec.recordings.push_back(
                Recording(next, channel, streams[channel].size(), partition.sec_pre_clus));
            next += spec.recordings.back().clusters;
        }
        partition.start_time1 = kStart;
        partition.end_time1 =
            mkdisk::packed_later(kStart, spec.recordings.back().clusters * kSecondsPerCluster);
        partition.current_cluster = next - 1;
        partition.index_synced_cluster = partition.current_cluster;
        spec.partitions.push_back(partition);
        dornick_test::WriteImage(image.path(), spec);
        for (std::size_t r = 0; r < spec.recordings.size(); ++r)
            dornick_test::WriteContent(image.path(), spec, r, streams[r]);
        dornick_test::SetImageList(image.path());

        folder = Backslashed(Wide(KESTRIN_TRANSFERS_DATA));
        CreateDirectoryW(folder.c_str(), nullptr);
        kestrin::WriteConfigString(L"video_path", L"Path", L"default_path");
        kestrin::WriteConfigString(folder.c_str(), L"Path", L"video_path");
        kestrin::WriteConfigString(folder.c_str(), L"Path", L"avi_path");

        ASSERT_TRUE(SUCCEEDED(ui::InitControlHosting()));
        dialog = OpenMainWindow(&panels);
        ASSERT_TRUE(dialog);
        // The first search finds the image's section and plays it.
        ASSERT_TRUE(PumpUntil([this] { return panels.listed.size() == 2; }));
    }

    void TearDown() override
    {
        CloseMainWindow(dialog);
        ui::EndControlHosting();
        kestrin::WriteConfigString(L"", L"Path", L"video_path");
        kestrin::WriteConfigString(L"", L"Path", L"avi_path");
        dornick_test::SetImageList("");
    }

    // The listed recording of a 0-based channel.
    kestrin::CheckedRecording Listed(std::size_t channel) const
    {
        const std::wstring mark = L"_ch" + std::to_wstring(channel + 1) + L"_";
        for (const kestrin::CheckedRecording& recording : panels.listed)
            if (recording.path.str().find(mark) != std::wstring::npos)
                return recording;
        ADD_FAILURE() << "no recording of channel " << channel + 1;
        return {};
    }

    std::wstring Saved(const kestrin::CheckedRecording& recording, const wchar_t* extension) const
    {
        return folder + L"\\" + kestrin::MakeDownloadName(recording.path, true).str() + extension;
    }

    // The whole recording of the selected pane, channel 1, once the player
    // has indexed it and an earlier cut's thread has ended; the cut's end is
    // posted.
    void CutTheSelectedRecording()
    {
        const std::wstring indexing = kestrin::LoadText(L"DefCreating").str();
        const std::wstring cutting = kestrin::LoadText(L"Cuting").str();
        ASSERT_TRUE(PumpUntil([&] {
            boxes.texts.clear();
            dialog->CutSelected(0, 1000, FALSE);
            const bool refused =
                !boxes.texts.empty() && (boxes.texts.back() == indexing || boxes.texts.back() == cutting);
            if (refused)
                Pump(200);
            return !refused;
        }));
        ASSERT_TRUE(PumpUntil([this] { return watch.TransferDone(1); }));
    }

    // One clip by a cutter of its own on the program's platform: it is
    // reported failed and leaves no file.
    void CutFailsAndLeavesNoFile(const kestrin::CutTask& task, int source_type, bool avi)
    {
        kestrin::FileReadFiles files;
        kestrin::EngineStreamPorts ports;
        kestrin::CCutFile cutter(files, ports);
        cutter.m_sourceType = source_type;
        cutter.m_bAvi = avi;
        cutter.AddTask(task);
        std::uint32_t last_done = 0;
        ASSERT_TRUE(cutter.Start(&KeepLastDone, &last_done));
        ASSERT_TRUE(PumpUntil([&cutter] { return cutter.HasEnded(); }));
        cutter.Join();
        EXPECT_EQ(last_done, kestrin::kItemFailed);
        EXPECT_EQ(GetFileAttributesW(task.targetPath.c_str()), INVALID_FILE_ATTRIBUTES);
        DeleteFileW(task.targetPath.c_str());
    }

    // The cut into the save folder on the drive fails, says so, and leaves
    // no file there.
    void CutFailsAndLeavesNoFileOn(const std::wstring& drive)
    {
        watch.posted.clear();
        ASSERT_NO_FATAL_FAILURE(CutTheSelectedRecording());
        EXPECT_EQ(watch.ColumnValues(0, 1).back(), -1);
        const std::wstring failed = kestrin::LoadText(L"Download Failed").str();
        EXPECT_TRUE(PumpUntil([&] { return !boxes.texts.empty() && boxes.texts.back() == failed; }));
        EXPECT_EQ(TakeFiles(drive), std::vector<std::wstring>());
    }

    Watchdog watchdog{90000};
    BoxAnswerer boxes;
    PostedWatch watch;
    ListedPanels panels;
    dornick_test::TempPath image{"-transfers.img"};
    mkdisk::DiskSpec spec;
    std::wstring folder;
    std::unique_ptr<kestrin::CKestrinDlg> dialog;
};

TEST_F(TransfersEndToEnd, DownloadsCopyEachRecordingAndItsSideIndex)
{
    dialog->DownloadSelected();
    ASSERT_TRUE(PumpUntil([this] { return watch.TransferDone(0); }));
    EXPECT_EQ(watch.ColumnValues(0, 1).back(), 100);
    EXPECT_EQ(watch.ColumnValues(1, 1).back(), 100);
    for (std::size_t channel = 0; channel < 2; ++channel) {
        const dornick_test::RecordingBytes bytes =
            dornick_test::ReadRecordingBytes(image.path(), spec, channel);
        ASSERT_EQ(bytes.index.size(), kIndexSectors * 512u);
        const std::wstring tqv = Saved(Listed(channel), L".tqv");
        const std::wstring idx = Saved(Listed(channel), L".idx");
        const std::vector<std::uint8_t> copy = dornick_test::ReadFile(Narrow(tqv));
        EXPECT_EQ(copy.size(), bytes.data.size()) << channel;
        EXPECT_TRUE(copy == bytes.data) << channel;
        EXPECT_TRUE(dornick_test::ReadFile(Narrow(idx)) == bytes.index) << channel;
        DeleteFileW(tqv.c_str());
        DeleteFileW(idx.c_str());
    }
}

TEST_F(TransfersEndToEnd, AnAviClipOfThePlayingRecordingIsWritten)
{
    kestrin::WriteConfigString(L"avi_path", L"Path", L"default_path");
    ASSERT_NO_FATAL_FAILURE(CutTheSelectedRecording());
    EXPECT_EQ(watch.ColumnValues(0, 1).back(), 100);
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*_ch1_*.avi").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    // Under a fixed name for the host's ffprobe.
    const std::wstring probed = folder + L"\\transfers_clip.avi";
    DeleteFileW(probed.c_str());
    ASSERT_TRUE(MoveFileW((folder + L"\\" + found.cFileName).c_str(), probed.c_str()));
}

using TransfersEndToEndFullDrive = test_support::FullDriveRows<TransfersEndToEnd>;

// Both save folders on a drive with room for 8 KiB: the whole recording cut
// as AVI (whose every write AVIFile answers as done) or as .tqv fails, and
// the drive keeps no file.
TEST_F(TransfersEndToEndFullDrive, ACutOntoADriveWithoutRoomFailsAndLeavesNoFile)
{
    const std::wstring drive = Wide(test_support::SmallDrive());
    kestrin::WriteConfigString(drive.c_str(), L"Path", L"video_path");
    kestrin::WriteConfigString(drive.c_str(), L"Path", L"avi_path");
    for (const wchar_t* kind : {L"avi_path", L"video_path"}) {
        SCOPED_TRACE(Narrow(kind));
        kestrin::WriteConfigString(kind, L"Path", L"default_path");
        ASSERT_NO_FATAL_FAILURE(CutFailsAndLeavesNoFileOn(drive));
    }
}

// The AVI clip onto a drive of 1 KiB blocks with one block fewer than it
// takes (its data and the block list of a file of more than 12): its index,
// which AVIFile writes at the release, finds no room.
TEST_F(TransfersEndToEndFullDrive, AnAviClipWhoseIndexFindsNoRoomFailsAndLeavesNoFile)
{
    // The whole clip's size, from a cut into the test's own folder.
    kestrin::WriteConfigString(L"avi_path", L"Path", L"default_path");
    ASSERT_NO_FATAL_FAILURE(CutTheSelectedRecording());
    ASSERT_EQ(watch.ColumnValues(0, 1).back(), 100);
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW((folder + L"\\*_ch1_*.avi").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    ASSERT_GT(found.nFileSizeLow, 12 * 1024u);

    const std::wstring drive = Wide(test_support::SmallDrive());
    kestrin::WriteConfigString(drive.c_str(), L"Path", L"avi_path");
    ASSERT_TRUE(test_support::LeaveRoom((found.nFileSizeLow + 1023) / 1024 * 1024));
    CutFailsAndLeavesNoFileOn(drive);
}

// A .tqv clip a little longer than the drive's room: the C runtime holds
// its last bytes until the close, which is where they find no room.
TEST_F(TransfersEndToEndFullDrive, AClipWhoseLastBytesFindNoRoomAtTheCloseFails)
{
    const std::wstring clip = Wide(test_support::SmallDrive()) + L"\\long.tqv";
    CutFailsAndLeavesNoFile(kestrin::CutTask{Listed(0).path.str(), clip, 0, 8192 + 1000, false}, 1, false);
}

TEST_F(TransfersEndToEnd, AWatermarkCheckShowsTheFrameWithAWrongCheckValue)
{
    dialog->StartWaterMarkCheck(Listed(kCheckedRecording).path);
    HWND check_dialog = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return !watch.ColumnValues(0, 2, &check_dialog).empty(); }));
    EXPECT_EQ(watch.ColumnValues(0, 2), (std::vector<int>{1}));
    Pump(100);
    const HWND list = GetDlgItem(check_dialog, 1114);
    EXPECT_EQ(ItemText(list, 0, 1), L"100%");

    std::wstring time;
    const std::uint32_t second = kBadCrcFrame / kFrameRate;
    const std::uint32_t t = mkdisk::packed_later(kStart, second);
    std::tm local{};
    local.tm_year = static_cast<int>(2000 + (t >> 26)) - 1900;
    local.tm_mon = static_cast<int>(t >> 22 & 0xF) - 1;
    local.tm_mday = static_cast<int>(t >> 17 & 0x1F);
    local.tm_hour = static_cast<int>(t >> 12 & 0x1F);
    local.tm_min = static_cast<int>(t >> 6 & 0x3F);
    local.tm_sec = static_cast<int>(t & 0x3F);
    local.tm_isdst = -1;
    ASSERT_TRUE(kestrin::FormatFrameTime(std::mktime(&local), &time));
    EXPECT_EQ(ReadDetailRows(list, 0),
              (std::vector<std::wstring>{kestrin::GetLangString(L"WaterMarkDLG", L"FrameError", L"").str() +
                                         L"|" + time}));
}

// The time line through the main window's own seek: a click in the middle of
// its track takes every playing port to half the recording.
TEST_F(TransfersEndToEnd, ATimeLineClickInTheMiddleSeeksEveryPortToHalfTheRecording)
{
    kestrin::CPlayer& player = *dialog->Player();
    player.Pause(1);
    ASSERT_TRUE(PumpUntil([&] { return player.AllIndexesReady(); }));
    kestrin::CTimeLineDlg& line = dialog->TimeLine();
    // As the program's panels set it after each layout.
    line.SetRange(1000);
    line.SetPos(0);
    RECT client{};
    GetClientRect(line.Handle(), &client);
    constexpr int kLeftMargin = 20, kRightMargin = 80, kTrackY = 30;
    const LPARAM middle = MAKELPARAM((kLeftMargin + client.right - kRightMargin) / 2, kTrackY);
    line.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, middle);
    line.SendMessage(WM_LBUTTONUP, 0, middle);
    Pump(300);
    for (std::uint32_t port = 101; port <= 102; ++port) {
        const std::uint32_t half_ms = PLAY_GetFileTime(port) * 1000 / 2;
        ASSERT_GT(half_ms, 0u) << port;
        // Whole seconds once indexed; paused at the start, the ports read 0.
        EXPECT_NEAR(static_cast<double>(PLAY_GetPlayedTimeEx(port)), half_ms, 500.0) << port;
    }
}

// A stop as the downloader opens its item, during the copy, or once the
// copy is whole and the side index follows: the item fails and leaves no file.
TEST_F(TransfersEndToEnd, ADownloadStoppedAnywhereInItsItemLeavesNoFile)
{
    enum class StopPoint
    {
        kOpening,
        kCopying,
        kSideIndex,
    };
    for (StopPoint point : {StopPoint::kOpening, StopPoint::kCopying, StopPoint::kSideIndex}) {
        const int at = static_cast<int>(point);
        StoppingFiles files;
        StoppingLibrary library;
        kestrin::CDownLoadFile downloader(files, library);
        const std::wstring base = folder + L"\\stopped";
        downloader.AddItem(Listed(0).path.str(), base);
        const auto stop = [&downloader] { downloader.RequestStop(); };
        if (point == StopPoint::kOpening)
            files.on_open = stop;
        else if (point == StopPoint::kCopying)
            library.stop_at = [](std::uint32_t, std::uint32_t) { return true; };
        else
            library.stop_at = [](std::uint32_t total, std::uint32_t done) { return done >= total; };
        library.stop = stop;
        std::uint32_t last_done = 0;
        ASSERT_TRUE(downloader.Start(&KeepLastDone, &last_done));
        ASSERT_TRUE(PumpUntil([&downloader] { return downloader.HasEnded(); })) << at;
        downloader.Join();
        EXPECT_EQ(last_done, kestrin::kItemFailed) << at;
        for (const wchar_t* extension : {L".tqv", L".idx"}) {
            const std::wstring file = base + extension;
            EXPECT_EQ(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES) << at;
            DeleteFileW(file.c_str());
        }
    }
}

// A recording whose key frames say 352 x 288 from its third second on: the
// AVI writer ends its file at the change, so the clip of the whole
// recording is not whole; it fails and leaves no file.
TEST_F(TransfersEndToEnd, AnAviClipAcrossAPictureSizeChangeFailsAndLeavesNoFile)
{
    const std::vector<decoder_test::Bytes> pictures =
        decoder_test::h264_access_units(decoder_test::read_file(KESTRIN_TRANSFERS_STREAM));
    const auto change = pictures.begin() + 2 * kFrameRate;
    mkstream::Bytes recording = mkdisk::h264_tqav_recording({pictures.begin(), change}, kStart);
    mkstream::PutBytes(recording,
                       mkdisk::h264_tqav_recording({change, pictures.end()}, mkdisk::packed_later(kStart, 2),
                                                   -1, -1, 352, 288));
    const dornick_test::TempPath source("-size-change.tqv");
    std::ofstream(source.path(), std::ios::binary)
        .write(reinterpret_cast<const char*>(recording.data()),
               static_cast<std::streamsize>(recording.size()));
    CutFailsAndLeavesNoFile(kestrin::CutTask{Wide(source.path()), folder + L"\\size-change.avi", 0, 0, true},
                            0, true);
}

} // namespace
