// The flat exports: each forwards to the library object that does the work,
// inside the boundary no exception crosses; an exception answers the
// export's failure value.
#include "diskaccess/dornick_api.h"

#include "diskaccess/disk_download.h"
#include "diskaccess/disk_file_system.h"
#include "diskaccess/disk_search.h"
#include "diskaccess/library_objects.h"
#include "engine/base/export_boundary.h"
#include "fs/tq_file.h"

using namespace dornick;
using engine::run_export;

long DORNICK_CALL DC_InitDisk()
{
    // Each export names itself, its failure value and the work; an exception during the rescan
    // answers 0, as when no disk is found.
    return run_export(__func__, 0L, [] { return LibraryDisk().InitDisk(); });
}

long DORNICK_CALL DC_SearchRecords(long channels, const wchar_t*, const wchar_t*, DiskFileList** out)
{
    // -1 on an exception reads the same as finding no partition.
    return run_export(__func__, -1L, [&] { return LibrarySearch().Search(channels, out); });
}

long DORNICK_CALL DC_QueryRecords(long disk, long channel, const wchar_t* begin, const wchar_t* end,
                                  long type, QueryList** out)
{
    return run_export(__func__, 0L,
                      [&] { return LibrarySearch().Query(disk, channel, begin, end, type, out); });
}

int DORNICK_CALL DC_LogInfo(LogList** out)
{
    return run_export(__func__, 0, [&] { return LibrarySearch().ReadDeviceLog(out); });
}

void DORNICK_CALL DC_Destory(int what)
{
    // A void export uses the overload that takes no failure value.
    run_export(__func__, [&] { LibrarySearch().DestroyResults(what); });
}

long DORNICK_CALL DC_DownloadByFile(long disk, long partition, const wchar_t* day, long channel,
                                    const wchar_t* file_name, const wchar_t* local_path)
{
    return run_export(__func__, -1L, [&] {
        return LibraryDownload().DownloadByFile(disk, partition, day, channel, file_name, local_path);
    });
}

long DORNICK_CALL DC_DownloadTqv(const wchar_t* base, const wchar_t* source, std::uint32_t total,
                                 DownloadProgressCallback callback, void* user)
{
    // -3 on an exception is also the answer for nothing readable, a short copy or a cancel.
    return run_export(__func__, -3L,
                      [&] { return LibraryDownload().DownloadTqv(base, source, total, callback, user); });
}

void DORNICK_CALL DC_CancelDownload()
{
    // Only sets the flag; a download running on another thread sees it between blocks and ends
    // with its cancel answer.
    run_export(__func__, [] { LibraryDownload().Cancel(); });
}

long DORNICK_CALL DC_GetDownloaded()
{
    return run_export(__func__, 0L, [] { return LibraryDownload().Downloaded(); });
}

std::uint32_t DORNICK_CALL DC_GetLastError()
{
    // Answers 0 with no work that could throw.
    return 0;
}

// Works only after a start of the file system; it starts nothing.
long DORNICK_CALL DC_Test(const char* path)
{
    return run_export(__func__, 0L, [path] {
        riri::FileSystem& fs = LibraryDisk().fs();
        // tq_fopen is called on fs() directly, not through DiskFileSystem::Open, so no lazy start
        // happens; a null path opens nothing and answers 0.
        riri::TqHandle* file = path ? riri::tq_fopen(fs, path, "rb") : nullptr;
        if (file == nullptr)
            return 0;
        char buffer[2048] = {};
        // Seeks 2000 bytes from the start, then reads 2, 1024 and 2 bytes, 1028 in all, inside the
        // 2048-byte buffer; the data and counts are dropped.
        riri::tq_fseek(fs, file, 2000, 0);
        riri::tq_fread(fs, buffer, 1, 2, file);
        riri::tq_fread(fs, buffer, 1, 1024, file);
        riri::tq_fread(fs, buffer, 1, 2, file);
        riri::tq_fclose(fs, file);
        return 0;
    });
}
