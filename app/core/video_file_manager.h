// The main window's store of recordings and its search. The search runs on
// a thread of its own into a store of its own; the main window takes the
// result with AdoptSearchResult when WM_SEARCH_DONE arrives, so it never
// reads a list that is being written.
#pragma once

#include "app/core/clip_scan.h"
#include "app/core/record_store.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

struct LogListData;
struct SDiskFileInfo;

namespace kestrin {

// What the search needs of the system, the libraries and the main window.
class RecordSearchPlatform
{
  public:
    virtual ~RecordSearchPlatform() = default;
    // The language's text of "Vehicle HDD": the source that names the disk.
    virtual ui::WideString VehicleDiskText() = 0;
    // DC_Destory(1), PLAY_InitDisk and DC_SearchRecords(16, ...).
    virtual void ReleaseDiskRecords() = 0;
    virtual void InitEngineDisk() = 0;
    virtual long SearchDiskRecords(std::vector<SDiskFileInfo*>** records) = 0;
    // The files matching a pattern, in the system's order.
    virtual std::vector<ClipFile> FindFiles(const ui::WideString& pattern) = 0;
    virtual void Log(int level, const char* function, const char* text) = 0;
    virtual void ShowWaitCursor(bool wait) = 0;
    // Posts WM_SEARCH_DONE to the main window.
    virtual void SearchDone(long count, bool vehicle_disk) = 0;
};

class CVideoFileManager : public RecordStore
{
  public:
    CVideoFileManager(const ChannelLayout& layout, RecordSearchPlatform& platform);
    // Waits for a search that still runs.
    ~CVideoFileManager();
    CVideoFileManager(const CVideoFileManager&) = delete;
    CVideoFileManager& operator=(const CVideoFileManager&) = delete;

    // 0 while a search runs; else starts one over the source (the text of
    // "Vehicle HDD" or a folder) and returns 1.
    int StartSearch(const ui::WideString& source);
    bool IsSearching() const { return m_searching.load(); }
    // Takes the finished search's lists and section; false when there is none.
    bool AdoptSearchResult();

    ui::WideString m_searchSource;
    // The disk library's device log of the last read, its own until the
    // next DC_Destory(2).
    std::vector<LogListData*>* m_pLogList = nullptr;

  private:
    // On the search thread: the number posted with WM_SEARCH_DONE.
    long SearchVideo(RecordStore& found, const ui::WideString& source, bool* vehicle_disk);
    long SearchDisk(RecordStore& found);
    long SearchFolder(RecordStore& found, const ui::WideString& folder);

    RecordSearchPlatform& m_platform;
    std::atomic<bool> m_searching{false};
    std::thread m_searchThread;
    std::mutex m_resultLock;
    std::unique_ptr<RecordStore> m_searchResult;
};

} // namespace kestrin
