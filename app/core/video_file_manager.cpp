/*
 * Searches for recordings on a worker thread. StartSearch copies the current section into a new
 * RecordStore and moves it into the thread, which fills it through SearchVideo from the vehicle
 * disk or a folder, stores it in m_searchResult under m_resultLock and calls SearchDone;
 * AdoptSearchResult then moves it into this object on the caller's thread. m_searching allows one
 * search at a time, and the thread is joined before the next search and in the destructor.
 */
#include "app/core/video_file_manager.h"

#include "diskaccess/dornick_api.h"

#include <cstdio>
#include <system_error>

namespace kestrin {

namespace {
constexpr int kLogInfo = 0;
} // namespace

CVideoFileManager::CVideoFileManager(const ChannelLayout& layout, RecordSearchPlatform& platform)
    : RecordStore(layout), m_platform(platform)
{
}

CVideoFileManager::~CVideoFileManager()
{
    if (m_searchThread.joinable())
        m_searchThread.join();
}

int CVideoFileManager::StartSearch(const ui::WideString& source)
{
    // A call while a search runs is refused with 0.
    if (m_searching.load())
        return 0;
    // A finished std::thread must still be joined, because assigning a new thread to a joinable
    // one terminates the program.
    if (m_searchThread.joinable())
        m_searchThread.join(); // the last search has ended; its thread is about to
    m_searchSource = source;

    // The search starts from the current section, which it keeps when it finds nothing.
    auto found = std::make_unique<RecordStore>(*m_layout);
    for (int c = 0; c < kChannelCount; ++c)
        found->m_sectionPaths[c] = m_sectionPaths[c];
    found->m_sectionStart = m_sectionStart;
    found->m_sectionEnd = m_sectionEnd;
    found->m_unnamedIndex = m_unnamedIndex;
    found->m_searchFolder = m_searchFolder;

    // Set before the thread starts, so a second StartSearch cannot begin a search meanwhile.
    m_searching = true;
    try {
        // The store is moved into the lambda, which is mutable so it can move it out again into
        // m_searchResult.
        m_searchThread = std::thread([this, source, store = std::move(found)]() mutable {
            m_platform.Log(kLogInfo, "SearchProc", "SearchProc start");
            bool vehicle_disk = false;
            const long count = SearchVideo(*store, source, &vehicle_disk);
            {
                std::lock_guard<std::mutex> hold(m_resultLock);
                m_searchResult = std::move(store);
            }
            m_platform.Log(kLogInfo, "SearchProc", "SearchProc end");
            // Free before the main window hears of the end, so that it may search again at once.
            m_searching = false;
            m_platform.SearchDone(count, vehicle_disk);
        });
    } catch (const std::system_error&) {
        // Thread creation failed; the flag is cleared so a later search can start.
        m_searching = false;
        return 0;
    }
    return 1;
}

bool CVideoFileManager::AdoptSearchResult()
{
    std::unique_ptr<RecordStore> result;
    {
        std::lock_guard<std::mutex> hold(m_resultLock);
        // Taken out once: a second call returns false until another search ends.
        result = std::move(m_searchResult);
    }
    if (!result)
        return false;
    // Only the RecordStore part is replaced; m_platform, the thread and the locks stay as they
    // are.
    static_cast<RecordStore&>(*this) = std::move(*result);
    return true;
}

long CVideoFileManager::SearchVideo(RecordStore& found, const ui::WideString& source, bool* vehicle_disk)
{
    const char* where = "CVideoFileManager::SearchVideo";
    m_platform.Log(kLogInfo, where, "SearchVideo()");
    found.ClearAll();
    m_platform.ShowWaitCursor(true);
    long count = 0;
    *vehicle_disk = source == m_platform.VehicleDiskText();
    if (*vehicle_disk) {
        m_platform.ReleaseDiskRecords();
        count = SearchDisk(found);
        // Sections are built only when something was found; a disk error of -1 and 0 skip it.
        if (count > 0)
            found.BuildSections();
    } else {
        count = SearchFolder(found, source);
        // A folder search needs both a positive count and records before sections are built.
        if (count >= 1 && !found.m_records.empty())
            found.BuildSections();
    }
    char text[32];
    // 32 bytes hold "Find video:" and the digits of any long.
    std::snprintf(text, sizeof text, "Find video:%ld", count);
    m_platform.Log(kLogInfo, where, text);
    m_platform.ShowWaitCursor(false);
    return count;
}

long CVideoFileManager::SearchDisk(RecordStore& found)
{
    const char* where = "CVideoFileManager::SearchDisk";
    m_platform.Log(kLogInfo, where, "PLAY_InitDisk() b");
    m_platform.InitEngineDisk();
    m_platform.Log(kLogInfo, where, "PLAY_InitDisk() a");
    DiskFileList* records = nullptr;
    const long count = m_platform.SearchDiskRecords(&records);
    // On -1 the search fails without keeping a list.
    if (count == -1)
        return count;
    if (records)
        found.KeepDiskRecords(*records);
    return count;
}

long CVideoFileManager::SearchFolder(RecordStore& found, const ui::WideString& folder)
{
    // The counter restarts for each folder search.
    found.m_unnamedIndex = 0;
    found.m_searchFolder = folder;
    const std::vector<ClipFile> files = m_platform.FindFiles(ClipFilePattern(folder));
    if (ScanLocalClips(files, ui::DateTimeValue::Now(), &found.m_unnamedClips, &found.m_foundRecords,
                       &found.m_records) != 0)
        return 0;
    // The count is of found records, not of m_records.
    return static_cast<long>(found.m_foundRecords.size());
}

} // namespace kestrin
