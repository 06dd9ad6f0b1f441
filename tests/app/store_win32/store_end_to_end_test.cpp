// The recording store's search over a disk image through the real
// Dornick.dll and Morvant.dll, as the main program links them: what comes
// back, in what order, cut into which sections, and the stepping.
#include "app/core/app_messages.h"
#include "app/core/language.h"
#include "app/core/search_platform.h"
#include "diskaccess/dornick_api.h"
#include "engine/core/api/play_api.h"
#include "platform/ui/window_class.h"
#include "tests/app/core/store_fixtures.h"
#include "tests/diskaccess/support/recorder_disk.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using kestrin::CVideoFileManager;

// The partition's size in sectors; SectionDisk puts it at sector 2048, so the whole image is 2048
// sectors longer than this.
constexpr std::uint64_t kPartitionSectors = 3800000;
constexpr std::uint32_t kFirstData = 1187; // rev_clus of that partition with 64-sector clusters

// One recording to lay on the disk. Its length in seconds is clusters times seconds_per_cluster: 2
// × 60 = 120 s for most entries, 1 × 2 = 2 s for the channel-4 one, which is shorter than the 3 s
// each kept record must span.
struct Planned
{
    unsigned channel; // 0-based
    int hour, minute, second;
    std::uint32_t clusters, seconds_per_cluster;
};

// Three sections (10:00 channels 1-3, 10:10 channels 1 and 3, 10:20 channel
// 2) and a recording of 2 s on channel 4 that the store drops.
const Planned kRecordings[] = {
    {0, 10, 0, 0, 2, 60},  {1, 10, 0, 1, 2, 60}, {2, 10, 0, 2, 2, 60}, {3, 10, 5, 0, 1, 2},
    {0, 10, 10, 0, 2, 60}, {2, 10, 10, 1, 2, 60}, {1, 10, 20, 0, 1, 60},
};
// The 0-based channels expected in each section, in the order NextSection reaches them; the
// 1-based channels named above are these plus one.
const std::vector<std::set<int>> kSections = {{0, 1, 2}, {0, 2}, {1}};

// Builds a single-partition disk whose recordings lie back to back in kRecordings order, then
// gives the partition the time range and current cluster those recordings imply.
mkdisk::DiskSpec SectionDisk()
{
    mkdisk::DiskSpec spec;
    // The sectors before the partition's start plus the partition itself.
    spec.sectors = 2048 + kPartitionSectors;
    mkdisk::PartitionSpec p;
    p.start = 2048;
    p.sectors = kPartitionSectors;
    spec.partitions.push_back(p);
    // Clusters are handed out in order from kFirstData; the twelve clusters of the seven
    // recordings run from 1187 to 1198.
    std::uint32_t cluster = kFirstData;
    for (const Planned& planned : kRecordings) {
        mkdisk::RecordingSpec r;
        r.first_cluster = cluster;
        r.clusters = planned.clusters;
        r.channel = planned.channel;
        // Every recording falls on the same day, which is why each path found must start with that
        // day's folder.
        r.start_time = mkdisk::packed(2013, 5, 17, planned.hour, planned.minute, planned.second);
        r.seconds_per_cluster = planned.seconds_per_cluster;
        r.end_length = 20;
        r.payload = true;
        r.image = 2; // a recording (.tqv), not a picture
        spec.recordings.push_back(r);
        cluster += r.clusters;
    }
    mkdisk::PartitionSpec& first = spec.partitions[0];
    const mkdisk::RecordingSpec& last = spec.recordings.back();
    first.start_time1 = spec.recordings.front().start_time;
    // The partition ends the last recording's length after its start; for the last entry that is 1
    // × 60 = 60 seconds after 10:20:00.
    first.end_time1 = mkdisk::packed_later(last.start_time, last.clusters * last.seconds_per_cluster);
    // The last cluster in use: 1198 + 1 - 1 = 1198; the index is marked as synced up to that same
    // cluster.
    first.current_cluster = last.first_cluster + last.clusters - 1;
    first.index_synced_cluster = first.current_cluster;
    return spec;
}

// Reports which channels the store's current section holds a path for, so a section can be
// compared with a set from kSections.
std::set<int> SectionChannels(const CVideoFileManager& store)
{
    std::set<int> channels;
    for (int c = 0; c < kestrin::kChannelCount; ++c)
        if (!store.m_sectionPaths[c].IsEmpty())
            channels.insert(c);
    return channels;
}

class StoreEndToEnd : public ::testing::Test
{
  protected:
    // Each test searches the image written here, in English, with a hidden popup window to receive
    // the search's messages.
    void SetUp() override
    {
        kestrin::SetCurrentLanguage(kestrin::kLanguageEnglish);
        dornick_test::WriteImage(image_.path(), SectionDisk());
        dornick_test::SetImageList(image_.path());
        // If the window cannot be made, the assertion ends SetUp with window_ still null.
        ASSERT_TRUE(window_ = CreateWindowExW(0, ui::RegisterPlainClass(0), L"main", WS_POPUP, 0, 0, 10, 10, nullptr,
                                               nullptr, nullptr, nullptr));
    }
    // Undoes SetUp in reverse: the window goes first, then the image list is emptied and both
    // libraries are called again to set up their disks afresh, and the language goes back to
    // Chinese.
    void TearDown() override
    {
        DestroyWindow(window_);
        DC_Destory(3);
        dornick_test::SetImageList("");
        DC_InitDisk();
        PLAY_InitDisk();
        kestrin::SetCurrentLanguage(kestrin::kLanguageChinese);
    }

    // The search's WM_SEARCH_DONE: its count and source flag.
    std::pair<long, LPARAM> WaitForSearchDone()
    {
        // A 60-second watchdog: if its WM_TIMER arrives before the search's message, the loop
        // breaks and the test fails.
        const UINT_PTR watchdog = SetTimer(window_, 1, 60000, nullptr);
        MSG msg;
        // GetMessageW returns 0 for WM_QUIT and -1 on error; both end the wait as a failure.
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            // The count travels in wParam and the source flag in lParam; the message is taken
            // before dispatch.
            if (msg.hwnd == window_ && msg.message == kestrin::WM_SEARCH_DONE) {
                KillTimer(window_, watchdog);
                return {static_cast<long>(msg.wParam), msg.lParam};
            }
            if (msg.hwnd == window_ && msg.message == WM_TIMER)
                break;
            // Every other message is dispatched, so work the search posts to the window goes on
            // while the test waits.
            DispatchMessageW(&msg);
        }
        ADD_FAILURE() << "no WM_SEARCH_DONE";
        return {0, 0};
    }

    dornick_test::TempPath image_{"-sections.img"};
    HWND window_ = nullptr;
    store_test::FixedLayout layout_;
};

TEST_F(StoreEndToEnd, SearchFindsTheSectionsAndStepsThroughThem)
{
    kestrin::CVideoSearchPlatform platform(window_);
    CVideoFileManager store(layout_, platform);
    // A return of 1 only means the search began; its result arrives later as WM_SEARCH_DONE.
    ASSERT_EQ(store.StartSearch(L"Vehicle HDD"), 1);
    const auto done = WaitForSearchDone();
    EXPECT_EQ(done.first, 7) << "the library's count, before the store drops the short one";
    // A disk search reports source 1; the folder search below reports 0.
    EXPECT_EQ(done.second, 1);
    ASSERT_TRUE(store.AdoptSearchResult());

    // Seven found less the 2-second recording on channel 4.
    ASSERT_EQ(store.m_records.size(), 6u);
    std::vector<int> channels;
    ui::DateTimeValue previous;
    for (const auto& r : store.m_records) {
        channels.push_back(r.channel);
        EXPECT_GE(kestrin::SecondsOf(r.end) - kestrin::SecondsOf(r.start), 3) << r.name.c_str();
        EXPECT_TRUE(r.path.Find(L"/mnt/idea0/2013-05-17/") == 0) << r.path.c_str();
        // The first record is compared with a default DateTimeValue; after that each start must be
        // no earlier than the one before.
        EXPECT_LE(previous, r.start);
        previous = r.start;
    }
    // Start-time order: 10:00:00 ch0, 10:00:01 ch1, 10:00:02 ch2, 10:10:00 ch0, 10:10:01 ch2,
    // 10:20:00 ch1.
    EXPECT_EQ(channels, (std::vector<int>{0, 1, 2, 0, 2, 1}));

    // Adopting the result makes the first section current.
    EXPECT_EQ(SectionChannels(store), kSections[0]);
    ASSERT_EQ(store.NextSection(), 1);
    EXPECT_EQ(SectionChannels(store), kSections[1]);
    ASSERT_EQ(store.NextSection(), 1);
    EXPECT_EQ(SectionChannels(store), kSections[2]);
    // At the last section NextSection returns 0; the first PreviousSection after it returns 1 yet
    // still shows that last section, and the next two reach sections 1 and 0.
    EXPECT_EQ(store.NextSection(), 0);
    ASSERT_EQ(store.PreviousSection(), 1);
    EXPECT_EQ(SectionChannels(store), kSections[2]);
    ASSERT_EQ(store.PreviousSection(), 1);
    EXPECT_EQ(SectionChannels(store), kSections[1]);
    ASSERT_EQ(store.PreviousSection(), 1);
    EXPECT_EQ(SectionChannels(store), kSections[0]);
    EXPECT_EQ(store.PreviousSection(), 0);
}

TEST_F(StoreEndToEnd, SearchWithoutDiskPostsTheFailure)
{
    // With no image listed, the search finds no disk.
    dornick_test::SetImageList("");
    kestrin::CVideoSearchPlatform platform(window_);
    CVideoFileManager store(layout_, platform);
    ASSERT_EQ(store.StartSearch(L"Vehicle HDD"), 1);
    const auto done = WaitForSearchDone();
    // A count of zero or less is how the failure comes back.
    EXPECT_LE(done.first, 0);
    // Adopting a failed search still succeeds and leaves the store with no records.
    ASSERT_TRUE(store.AdoptSearchResult());
    EXPECT_TRUE(store.m_records.empty());
}

// A folder of the PC with two clip files, an unnamed one and a file of
// another kind, searched with and without its final backslash.
TEST_F(StoreEndToEnd, FolderSearchReadsTheClipFiles)
{
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    // The process id keeps the folder apart from one made by another run.
    const std::wstring folder = std::wstring(temp) + L"kestrin-clips-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    // Two names carry a channel and a start and end time; the third is a .tqv without them and the
    // fourth is not a clip at all.
    const wchar_t* names[] = {L"cut_ch2_2013.03.28.10.00.00_2013.03.28.10.30.00_R.tqv",
                              L"cut_ch1_2013.03.28.10.00.01_2013.03.28.10.30.00_A.tqv", L"ch2_loose.tqv",
                              L"notes.txt"};
    for (const wchar_t* name : names) {
        HANDLE file = CreateFileW((folder + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        // Every file holds the same 4 bytes, which is the size the first record must report.
        WriteFile(file, "clip", 4, &written, nullptr);
        CloseHandle(file);
    }
    kestrin::CVideoSearchPlatform platform(window_);
    for (const std::wstring& source : {folder, folder + L"\\"}) {
        CVideoFileManager store(layout_, platform);
        ASSERT_EQ(store.StartSearch(source.c_str()), 1);
        const auto done = WaitForSearchDone();
        // The three .tqv files, notes.txt left out.
        EXPECT_EQ(done.first, 3);
        EXPECT_EQ(done.second, 0);
        ASSERT_TRUE(store.AdoptSearchResult());
        EXPECT_EQ(store.m_unnamedClips.size(), 1u);
        // The named clips are on ch2 and ch1, which are 0-based channels 1 and 0.
        EXPECT_EQ(SectionChannels(store), (std::set<int>{0, 1}));
        EXPECT_EQ(store.m_records.front().size, 4u);
    }
    for (const wchar_t* name : names)
        DeleteFileW((folder + L"\\" + name).c_str());
    RemoveDirectoryW(folder.c_str());
}

} // namespace
