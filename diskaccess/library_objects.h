// The library's process-wide objects, made at load in this order and
// released at unload in reverse: the file-system instance (with its raw-disk
// layer, start-up section and mutex), the search object, the download part.
#pragma once

namespace dornick {

class DiskFileSystem;
class CDiskSearch;
class CDiskDownload;

DiskFileSystem& LibraryDisk();
CDiskSearch& LibrarySearch();
CDiskDownload& LibraryDownload();

} // namespace dornick
