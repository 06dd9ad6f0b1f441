// The recording ring: per driver type a circular list of its usable
// partitions, whose head (the work driver) receives new recordings, and the
// advance and wrap of a partition's write position.
#pragma once

#include <cstdint>

namespace riri {

struct FileSystem;
struct Driver;

// 0; 7 when the type has no usable driver.
int build_type_ring(FileSystem& fs, std::uint32_t type);
// Rings of every type; a full work driver wraps. Invalidates open handles.
void prepare_work_drivers(FileSystem& fs);
// The writer placed a new cluster n on d.
void advance_ring(FileSystem& fs, Driver& d, std::uint32_t n);
// Section 2 starts 256 clusters ahead of the write position, or ends when
// the write position comes that close to its end.
void keep_section2_ahead(FileSystem& fs, Driver& d);
// Starts a new lap on d at once; the result of the disk-log append.
int ChangePart(FileSystem& fs, Driver& d, int reason);

bool is_work_driver(const FileSystem& fs, const Driver& d);
// Sort key of a driver in its type's ring.
std::uint32_t ring_ordering_key(const Driver& d);

// The twelve words of the driver state report.
struct DriverState
{
    std::uint32_t type;
    std::uint32_t is_work_driver;
    std::uint32_t section_count;
    std::uint32_t section1_start;
    std::uint32_t section1_end;
    std::uint32_t has_section2;
    std::uint32_t section2_start;
    std::uint32_t section2_end;
    std::uint32_t capacity_mb;
    std::uint32_t free_mb;
    std::uint32_t error_flag;
    std::uint32_t disk_slot;
};
static_assert(sizeof(DriverState) == 48, "twelve u32");

// 0; 1 when the driver does not exist.
int get_driver_state(FileSystem& fs, std::uint16_t disk, std::uint32_t partition, DriverState* out);

} // namespace riri
