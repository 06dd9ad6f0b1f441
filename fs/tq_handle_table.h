// Taking, checking and giving back entries of the handle table, and the
// transfer buffers they borrow from the block pools.
#pragma once

#include "fs/tq_handle.h"

#include <cstdint>

namespace riri {

struct FileSystem;

// The first free entry, cleared and stamped with the current generation;
// null when all are taken.
TqHandle* tq_alloc_handle(FileSystem& fs);

// Index of h in the table, or -1 when h is not exactly an entry.
int tq_handle_index(const FileSystem& fs, const TqHandle* h);

// A block of the pool that serves `buffer_size`; false when none was had.
bool take_transfer_buffer(FileSystem& fs, TqHandle& h, std::uint32_t buffer_size);
// Gives the block back and frees the entry.
void release_handle(TqHandle& h);

} // namespace riri
