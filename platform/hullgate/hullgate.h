/* Hullgate: raw 512-byte sector access to the attached disks. The disks are
   the recorder's ("RIRI" in sector 0) among the image files named in
   KESTRIN_DISK_IMAGES (';'-separated, in order) when that is set, otherwise
   among the PC's physical drives; the scan ends at the first that does not
   open (recorder_drives.h). */
#pragma once

#include <stdint.h>

#if defined(_WIN32)
#define HULLGATE_CALL __stdcall
#else
#define HULLGATE_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ide_disk_info
{
    uint32_t disk_count;
    uint32_t controller_count; /* two disk slots each */
    uint32_t occupied_slots;   /* bit k = slot k */
    uint32_t reserved;
    uint64_t disk_sectors[32];
} ide_disk_info;

/* (Re)opens the disks; negative on failure. */
int HULLGATE_CALL ide_init(void);
/* Fills the record; the number of disks, negative on failure. */
int HULLGATE_CALL ide_getinfo64(ide_disk_info* info);
/* 0 = success. */
int HULLGATE_CALL ide_read64(uint16_t disk, uint16_t count, uint32_t sector_low, uint32_t sector_high,
                             void* buffer);
int HULLGATE_CALL ide_write64(uint16_t disk, uint16_t count, uint32_t sector_low, uint32_t sector_high,
                              const void* data);
int HULLGATE_CALL ide_setstandby(uint16_t disk);
int HULLGATE_CALL ide_setstandby_multi(uint32_t disk_mask);
int HULLGATE_CALL ide_wakeup(uint16_t disk);

#ifdef __cplusplus
}
#endif
