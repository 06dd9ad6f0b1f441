/*
 * Writes two trace tables of the occupied driver slots: first each slot's layout parameters, then
 * its recording state. Both loops walk fs.drivers in slot order and skip free slots, so the rows
 * of the two tables line up slot for slot. Every line goes out through fs_trace, so nothing
 * appears when the host has installed no trace sink.
 */
#include "fs/driver_report.h"

#include "fs/driver.h"
#include "fs/file_system.h"

#include <cstdio>

namespace riri {
namespace {

// MM-DD HH:MM:SS
void format_time(PackedTime t, char (&text)[16])
{
    const PackedFields f = packed_time_fields(t);
    // The buffer fits the 14 characters of two-digit fields plus the terminator; snprintf
    // truncates a field wider than two digits rather than overrunning.
    std::snprintf(text, sizeof text, "%02u-%02u %02u:%02u:%02u", f.month, f.day, f.hour, f.minute, f.second);
}

void print_basic_row(FileSystem& fs, const Driver& d)
{
    fs_trace(
        fs, "%2u.%u -> %2d.%-2d type %2u total %10u tp %u index %u dir %u data %u rev %u spc %u close 0x%x\n",
        d.pdp.disk_number, d.pdp.partition_number, d.ring_next, d.ring_prev, d.pdp.type, d.pdp.total_clus,
        d.pdp.tpoffset, d.pdp.index_off, d.pdp.dir_off, d.pdp.data_off, d.pdp.rev_clus, d.pdp.sec_pre_clus,
        d.pdp.close_state);
}

void print_operation_row(FileSystem& fs, const Driver& d)
{
    char start1[16], end1[16], start2[16], end2[16];
    format_time(d.pdp.start_time1, start1);
    format_time(d.pdp.end_time1, end1);
    format_time(d.pdp.start_time2, start2);
    format_time(d.pdp.end_time2, end2);
    // 'X' marks a slot whose error_flag is non-zero and 'O' one whose flag is clear.
    fs_trace(fs, " %2u.%u F %3u %c e_clus %u current %u [%u %s .. %s] [%u-%u %s .. %s]\n", d.pdp.disk_number,
             d.pdp.partition_number, d.pdp.lap_counter, d.pdp.error_flag ? 'X' : 'O', d.pdp.e_clus,
             d.pdp.current_cluster, d.pdp.rev_clus, start1, end1, d.pdp.start_cluster2, d.pdp.end_cluster2,
             start2, end2);
}

} // namespace

void print_driver_tables(FileSystem& fs)
{
    fs_trace(fs, "driver basic parameter:\n");
    for (const Driver& d : fs.drivers)
        if (!driver_is_free(d))
            print_basic_row(fs, d);
    fs_trace(fs, "driver operation parameter:\n");
    for (const Driver& d : fs.drivers)
        if (!driver_is_free(d))
            print_operation_row(fs, d);
}

} // namespace riri
