#include "diskaccess/library_objects.h"

#include "diskaccess/disk_download.h"
#include "diskaccess/disk_file_system.h"
#include "diskaccess/disk_search.h"
#include "diskaccess/pc_files.h"
#include "diskaccess/recording_source.h"

namespace dornick {
namespace {

// One translation unit: made in this order, released in reverse. The
// search closes its listings at unload, so it goes before the file system.
DiskFileSystem g_disk;
CDiskSearch g_search(g_disk);
DiskRecordingSource g_source(g_disk);
CDiskDownload g_download(SystemFiles(), g_source);

} // namespace

DiskFileSystem& LibraryDisk()
{
    return g_disk;
}

CDiskSearch& LibrarySearch()
{
    return g_search;
}

CDiskDownload& LibraryDownload()
{
    return g_download;
}

} // namespace dornick
