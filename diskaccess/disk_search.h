// The library's search object: the search of every partition, day and
// channel, the device log, and the lists the library hands out and frees.
// No lock: the caller runs one of its operations at a time.
#pragma once

#include "diskaccess/dornick_api.h"
#include "diskaccess/record_query.h"

#include <string>
#include <vector>

namespace dornick {

class DiskFileSystem;
struct CalendarDay;

class CDiskSearch
{
  public:
    explicit CDiskSearch(DiskFileSystem& disk) : disk_(disk), query_(disk) {}
    ~CDiskSearch() = default;
    CDiskSearch(const CDiskSearch&) = delete;
    CDiskSearch& operator=(const CDiskSearch&) = delete;

    // DC_SearchRecords: starts the file system (with the frame verifier)
    // and lists every recording of channels 1..channels. A new list replaces
    // the current search list, which DC_Destory should have freed.
    long Search(long channels, DiskFileList** out);
    // DC_QueryRecords.
    long Query(long disk, long channel, const wchar_t* begin, const wchar_t* end, long type, QueryList** out)
    {
        return query_.Run(disk, channel, begin, end, type, out);
    }
    // DC_LogInfo: the device log into a new current log list.
    int ReadDeviceLog(LogList** out);
    // DC_Destory: 1 the search list, 2 the log list, 3 both.
    void DestroyResults(int what);

  private:
    // The partitions in use on every disk, after the search's start; the
    // number of disks.
    int ListPartitions();
    void SearchPartition(const std::string& path, long channels, DiskFileList* list);
    void AddFileInfo(const riri::TqFindData& found, const std::string& path, int channel,
                     const CalendarDay& listed, bool first_day, DiskFileList* list);

    DiskFileSystem& disk_;
    std::vector<std::string> partitions_;
    DiskFileList* search_list_ = nullptr;
    LogList* log_list_ = nullptr;
    RecordQuery query_;
};

} // namespace dornick
