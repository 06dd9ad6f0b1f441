// The store's search over a scripted platform: the calls it makes, what it
// posts, and that the found lists reach the store only when the main window
// takes them.
#include "app/core/video_file_manager.h"
#include "store_fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

using kestrin::CVideoFileManager;
using store_test::DiskRecords;
using store_test::FixedLayout;

class ScriptedPlatform : public kestrin::RecordSearchPlatform
{
  public:
    // disk and count are what the search hands back; with no disk it hands back a null list.
    explicit ScriptedPlatform(DiskRecords* disk = nullptr, long count = 0) : disk_(disk), count_(count) {}

    ui::WideString VehicleDiskText() override { return L"Vehicle HDD"; }
    void ReleaseDiskRecords() override { Note("DC_Destory(1)"); }
    void InitEngineDisk() override { Note("PLAY_InitDisk"); }
    // Blocks inside the call while the search is held, so tests can see the store mid-search.
    long SearchDiskRecords(std::vector<SDiskFileInfo*>** records) override
    {
        {
            std::unique_lock<std::mutex> hold(lock_);
            calls_.push_back("DC_SearchRecords");
            held_.wait(hold, [this] { return !hold_search_; });
        }
        *records = disk_ ? &disk_->list : nullptr;
        return count_;
    }
    std::vector<kestrin::ClipFile> FindFiles(const ui::WideString& pattern) override
    {
        Note("FindFiles " + std::string(pattern.str().begin(), pattern.str().end()));
        return files_;
    }
    void Log(int, const char*, const char* text) override { Note(std::string("log ") + text); }
    void ShowWaitCursor(bool) override {}
    // Each posted result is kept and any thread in WaitDone is woken.
    void SearchDone(long count, bool vehicle_disk) override
    {
        std::lock_guard<std::mutex> hold(lock_);
        done_.push_back({count, vehicle_disk});
        finished_.notify_all();
    }

    // Until Release, the disk search waits inside the library call.
    void HoldSearch() { hold_search_ = true; }
    void ReleaseSearch()
    {
        std::lock_guard<std::mutex> hold(lock_);
        hold_search_ = false;
        held_.notify_all();
    }
    // Spins under the lock until the search call is noted, meaning the search thread is inside
    // SearchDiskRecords.
    void WaitForSearchCall()
    {
        for (;;) {
            std::lock_guard<std::mutex> hold(lock_);
            for (const auto& c : calls_)
                if (c == "DC_SearchRecords")
                    return;
        }
    }
    // Waits for the n-th posted result, counting from 1, and returns its count and its
    // vehicle-disk flag.
    std::pair<long, bool> WaitDone(std::size_t n)
    {
        std::unique_lock<std::mutex> hold(lock_);
        finished_.wait(hold, [this, n] { return done_.size() >= n; });
        return done_[n - 1];
    }
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return calls_;
    }
    std::vector<kestrin::ClipFile> files_;

  private:
    void Note(std::string call)
    {
        std::lock_guard<std::mutex> hold(lock_);
        calls_.push_back(std::move(call));
    }
    DiskRecords* disk_;
    long count_;
    bool hold_search_ = false;
    std::mutex lock_;
    std::condition_variable held_, finished_;
    std::vector<std::string> calls_;
    std::vector<std::pair<long, bool>> done_;
};

TEST(VideoFileManager, DiskSearchCallsTheLibrariesInOrder)
{
    // The record of channel 2 lasts only 2 s and is dropped, so three are found but two are kept.
    DiskRecords disk({{1, 0, 60}, {2, 1, 2}, {3, 0, 60}});
    ScriptedPlatform platform(&disk, 3);
    const FixedLayout layout;
    CVideoFileManager store(layout, platform);
    ASSERT_EQ(store.StartSearch(L"Vehicle HDD"), 1);
    // The posted count is the library's 3, counted before the short record is dropped.
    EXPECT_EQ(platform.WaitDone(1), std::make_pair(3L, true)); // the library's count, before dropping
    ASSERT_TRUE(store.AdoptSearchResult());

    std::vector<std::string> calls;
    // Log lines are filtered out so that only the library calls are compared.
    for (const auto& c : platform.Calls())
        if (c.rfind("log ", 0) != 0)
            calls.push_back(c);
    EXPECT_EQ(calls, (std::vector<std::string>{"DC_Destory(1)", "PLAY_InitDisk", "DC_SearchRecords"}));
    EXPECT_EQ(store.m_records.size(), 2u);
    EXPECT_EQ(store.m_foundRecords.size(), 2u);
    // Channels 1 and 3 both start at 0 s and fill slots 0 and 2.
    EXPECT_FALSE(store.m_sectionPaths[0].IsEmpty());
    EXPECT_FALSE(store.m_sectionPaths[2].IsEmpty());
    EXPECT_FALSE(store.AdoptSearchResult()); // taken once
}

TEST(VideoFileManager, FailedDiskSearchPostsItsFailureAndKeepsTheSection)
{
    ScriptedPlatform platform(nullptr, -1);
    const FixedLayout layout;
    CVideoFileManager store(layout, platform);
    store.m_sectionPaths[4] = L"/mnt/idea0/old.tqv";
    ASSERT_EQ(store.StartSearch(L"Vehicle HDD"), 1);
    EXPECT_EQ(platform.WaitDone(1), std::make_pair(-1L, true));
    // A failed search still leaves a result to take, but it changes neither the records nor the
    // shown section.
    ASSERT_TRUE(store.AdoptSearchResult());
    EXPECT_TRUE(store.m_records.empty());
    EXPECT_EQ(store.m_sectionPaths[4], ui::WideString(L"/mnt/idea0/old.tqv"));
}

TEST(VideoFileManager, SecondSearchIsRefusedWhileOneRuns)
{
    DiskRecords disk({{1, 0, 60}});
    ScriptedPlatform platform(&disk, 1);
    platform.HoldSearch();
    const FixedLayout layout;
    CVideoFileManager store(layout, platform);
    ASSERT_EQ(store.StartSearch(L"Vehicle HDD"), 1);
    platform.WaitForSearchCall();
    EXPECT_TRUE(store.IsSearching());
    // A second start while one search runs returns 0.
    EXPECT_EQ(store.StartSearch(L"D:\\clips"), 0);
    EXPECT_FALSE(store.AdoptSearchResult()); // nothing to take while the search writes its lists
    EXPECT_TRUE(store.m_records.empty());
    platform.ReleaseSearch();
    EXPECT_EQ(platform.WaitDone(1).first, 1);
    ASSERT_TRUE(store.AdoptSearchResult());
    EXPECT_EQ(store.m_records.size(), 1u);
    // m_searchSource holds the source the search was started with.
    EXPECT_EQ(store.m_searchSource, ui::WideString(L"Vehicle HDD"));
}

TEST(VideoFileManager, FolderSearchScansTheClipFiles)
{
    ScriptedPlatform platform;
    platform.files_ = {{L"a_ch1_2013.03.28.10.00.00_2013.03.28.10.10.00_R.tqv", L"D:\\clips\\a.tqv", 10},
                       {L"loose.tqv", L"D:\\clips\\loose.tqv", 10}};
    const FixedLayout layout;
    CVideoFileManager store(layout, platform);
    ASSERT_EQ(store.StartSearch(L"D:\\clips"), 1);
    // The count is the number of files found, and false marks a folder rather than the vehicle
    // disk.
    EXPECT_EQ(platform.WaitDone(1), std::make_pair(2L, false));
    ASSERT_TRUE(store.AdoptSearchResult());
    EXPECT_EQ(store.m_searchFolder, ui::WideString(L"D:\\clips"));
    EXPECT_EQ(store.m_unnamedClips.size(), 1u);
    // The named clip fills channel 0's slot, and the loose one goes to m_unnamedClips.
    EXPECT_EQ(store.m_sectionPaths[0], ui::WideString(L"D:\\clips\\a.tqv"));
    // The pattern is the folder followed by \*.tqv.
    EXPECT_EQ(platform.Calls()[2], "FindFiles D:\\clips\\*.tqv");

    platform.files_.clear();
    // A trailing backslash is accepted, and a folder with no files posts 0.
    ASSERT_EQ(store.StartSearch(L"D:\\empty\\"), 1);
    EXPECT_EQ(platform.WaitDone(2), std::make_pair(0L, false));
}

TEST(VideoFileManager, DestroyingTheStoreWaitsForItsSearch)
{
    DiskRecords disk({{1, 0, 60}});
    ScriptedPlatform platform(&disk, 1);
    platform.HoldSearch();
    const FixedLayout layout;
    std::thread release;
    {
        CVideoFileManager store(layout, platform);
        ASSERT_EQ(store.StartSearch(L"Vehicle HDD"), 1);
        platform.WaitForSearchCall();
        // Most likely let go while the store is being destroyed: its search
        // would then write a freed store unless the destructor waits.
        release = std::thread([&platform] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            platform.ReleaseSearch();
        });
    }
    // Joining before the platform goes out of scope means ReleaseSearch never touches a destroyed
    // platform.
    release.join();
    EXPECT_EQ(platform.WaitDone(1).first, 1);
}

} // namespace
