// What the recording storage asks of the disk file system: its files, the
// partition table of a disk and the directory search. The file system's
// own instance answers through TqStorageDisk; tests put fakes behind it.
#pragma once

#include "engine/core/files/byte_stream_files.h"
#include "fs/partition_descriptor.h"
#include "fs/tq_find.h"

namespace storage {

class StorageDisk : public engine::ByteStreamFiles
{
  public:
    // Disks found at initialisation, numbered from 0.
    virtual int DiskCount() = 0;
    // The four entries of the disk's table; an entry not filled is empty.
    virtual void ReadPartitions(int disk, riri::TqPartitionEntry entries[4]) = 0;
    // A listing with its first entry, or null when there is none.
    virtual void* FindFirst(const char* pattern, riri::TqFindData* data) = 0;
    // False at the end of the listing.
    virtual bool FindNext(void* listing, riri::TqFindData* data) = 0;
    virtual void FindClose(void* listing) = 0;
};

} // namespace storage
