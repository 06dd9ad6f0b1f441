// The general read and write paths of the file interface: recordings, their
// index parts and summary indexes, through a sector-aligned transfer buffer
// (the window) over the file layer.
#pragma once

#include <cstdint>

namespace riri {

struct FileSystem;
struct TqHandle;

// Bytes delivered; on a failure the bytes delivered so far, *failed set.
std::uint32_t read_through_window(FileSystem& fs, TqHandle& h, std::uint8_t* out, std::uint32_t n,
                                  bool* failed);
// Bytes taken, or 0 when the file layer failed.
std::uint32_t write_through_window(FileSystem& fs, TqHandle& h, const std::uint8_t* in, std::uint32_t n);
// Writes a dirty window of a handle open for writing and empties it.
void flush_window(FileSystem& fs, TqHandle& h);
// The file layer's length of the recording in bytes; false when it has none.
bool recording_length(FileSystem& fs, const TqHandle& h, std::uint32_t* bytes);
// Thread id for the traces, the host's when it tells one.
unsigned trace_thread_id(FileSystem& fs);

} // namespace riri
