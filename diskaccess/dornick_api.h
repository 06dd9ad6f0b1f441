// The disk-access library's exported interface: stdcall functions with the
// prefix DC_ and the class CFileRead. The library owns the lists it hands
// out; the caller reads them in place and gives them back with DC_Destory.
#pragma once

#include "fs/tq_find.h"

#include <cstdint>
#include <vector>

#if defined(_WIN32)
#define DORNICK_CALL __stdcall
#else
#define DORNICK_CALL
#endif

// One recording of the search.
struct SDiskFileInfo
{
    int startYear, startMonth, startDay, startHour, startMinute, startSecond;
    int endYear, endMonth, endDay, endHour, endMinute, endSecond;
    int channelNo;   // from 1
    int partitionNo; // 0..3 (0 in search records)
    int diskNo;      // from 0 (0 in search records)
    riri::TqFindData findRecord;
    char filePath[512]; // "/mnt/ide%c%d/%4d-%02d-%02d/%03d/%s"
};

// One recording of the query.
struct SMyListData
{
    SDiskFileInfo info;
    int reserved; // 0
};

// One item of the device log; texts hold at most 127 characters.
struct LogListData
{
    std::int64_t logTime; // seconds since 1970, the item's local date and time
    char logEvent[128];
    char logType[128];
    char logUser[128];
    char logDetail[128];
};

using DiskFileList = std::vector<SDiskFileInfo*>;
using QueryList = std::vector<SMyListData*>;
using LogList = std::vector<LogListData*>;

// After every block: handle of the destination file (0 for an AVI), the
// bytes to copy, the bytes copied so far, the caller's value.
using DownloadProgressCallback = void(DORNICK_CALL*)(std::intptr_t handle, std::uint32_t total,
                                                     std::uint32_t done, void* user);

extern "C" {

// Scans the drives again and restarts the file system: the number of disks.
long DORNICK_CALL DC_InitDisk();
// Every recording of channels 1..channels on every partition, or -1 when
// no partition was found. The two texts are not used.
long DORNICK_CALL DC_SearchRecords(long channels, const wchar_t* unused1, const wchar_t* unused2,
                                   DiskFileList** out);
// The recordings of one disk and channel (0: channels 1..32) whose start or
// end lies in [begin, end] ("YYYY-MM-DD hh:mm:ss", empty for the widest
// window), type 0 any, 1 'R', 2 'C', 3 'A', 4 'M'. 0 when none or on failure.
long DORNICK_CALL DC_QueryRecords(long disk, long channel, const wchar_t* begin, const wchar_t* end, long type,
                                  QueryList** out);
// The recorder's device log: 1 read, 0 not.
int DORNICK_CALL DC_LogInfo(LogList** out);
// Frees the search list (1), the log list (2) or both (3).
void DORNICK_CALL DC_Destory(int what);
// Copies a recording named by disk, partition, day ("YYYY-MM-DD hh:mm:ss"),
// channel and file name to a PC file in 1 MiB blocks: the bytes counted per
// block, or -1 local file not made or written, -2 source not opened, -3 day
// text invalid, -4 cancelled (what was copied stays), -5 the source ended
// before its end (no file stays; the system's error tells why).
long DORNICK_CALL DC_DownloadByFile(long disk, long partition, const wchar_t* day, long channel,
                                   const wchar_t* file_name, const wchar_t* local_path);
// base.tqv and base.idx: 1, or -1 .tqv not created, -2 source not opened,
// -3 nothing readable, short copy or cancelled, -4 .idx not created, -5
// side file not opened.
long DORNICK_CALL DC_DownloadTqv(const wchar_t* base, const wchar_t* source, std::uint32_t total,
                                 DownloadProgressCallback callback, void* user);
// base.avi through the engine's stream port 90: 1, or -1 port not opened,
// -2 not started, -3 conversion not started, -4 source not opened, -5
// device or file gone, -6 fewer bytes fed than the recording holds, or a
// file not whole (deleted): the drive did not take it all, or the picture
// size or frame rate changed.
long DORNICK_CALL DC_DownloadAvi(const wchar_t* base, const wchar_t* source, std::uint32_t total,
                                 DownloadProgressCallback callback, void* user);
void DORNICK_CALL DC_CancelDownload();
// Low 32 bits of the bytes counted by DC_DownloadByFile.
long DORNICK_CALL DC_GetDownloaded();
std::uint32_t DORNICK_CALL DC_GetLastError();
// Reads a little of a vehicle-disk file; always 0.
long DORNICK_CALL DC_Test(const char* path);

} // extern "C"

class IFileRead;

// Reads and writes a PC file (type 0) or a vehicle-disk file (type 1).
class CFileRead
{
  public:
    // Any other type, or a reader that cannot be made, leaves it without a
    // reader ("Get file read object failed" goes to the debugger's output):
    // every operation then answers as on a reader with nothing open, and
    // format_disk 1. Nothing is thrown: the caller is another module.
    explicit CFileRead(int type);
    virtual ~CFileRead();
    CFileRead(const CFileRead&) = delete;
    CFileRead& operator=(const CFileRead&) = delete;

    // 1 opened, 0 not.
    int Open(const char* path, const char* mode);
    // 0 done; -1 when nothing is open.
    int Close();
    // Whole items; 0 when nothing is open.
    unsigned Read(void* buffer, unsigned size, unsigned count);
    unsigned Write(const void* buffer, unsigned size, unsigned count);
    // origin 0 start, 1 current, 2 end: 0 done; -1 when nothing is open.
    int Seek(long offset, int origin);
    // The file's length, leaving the position at 0; -1 when nothing is open.
    long GetLength();
    // Vehicle disk: 1 when the last scan found no disk, else the format's
    // result (0 formatted). PC file: 0.
    unsigned format_disk(unsigned disk);

  private:
    static IFileRead* GetFileReadObj(int type);
    IFileRead* reader_;
};
