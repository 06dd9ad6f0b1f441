// Fixed sector numbers and sizes of a RIRI disk and its partitions.
#pragma once

#include <cstdint>

namespace riri {

constexpr std::uint32_t kSectorSize = 512;
constexpr std::uint32_t kCheckFlag = 0x55aa55aa;
constexpr int kPartitionsPerDisk = 4;

// Disk-level sectors (absolute).
constexpr std::uint64_t kMagicSector = 0;
constexpr std::uint64_t kDescriptorSector = 30;
constexpr std::uint64_t kDescriptorMirrorSector = 62;
constexpr char kDiskMagic[8] = {'R', 'I', 'R', 'I', '4', '.', '1', '\0'};

// Partition-relative sectors.
constexpr std::uint32_t kPdpSector = 34; // tpoffset
constexpr std::uint32_t kPdpMirrorSector = 66;
constexpr std::uint32_t kTempSector = 38;
constexpr std::uint32_t kTempMirrorSector = 70;
constexpr std::uint32_t kFirstDirStartSector = 187; // FIRST_DIR_START_SEC

// Areas inside the reserved clusters, as offsets from data_off.
constexpr std::uint32_t kUdAreaSectors = 16384;
constexpr std::uint32_t kUdItemCount = 0x80000;
constexpr std::uint32_t kPlayerAreaOffset = 16384;
constexpr std::uint32_t kPlayerAreaSectors = 4096;
constexpr std::uint32_t kLogAreaOffset = 20480;
constexpr std::uint32_t kLogAreaSectors = 16384;
constexpr std::uint32_t kHddLogOffset = 36864;
constexpr std::uint32_t kHddLogSectors = 20480;
constexpr std::uint32_t kFreeUsedOffset = 57344;
constexpr std::uint32_t kFreeUsedSectors = 16384;

// Directory and index areas.
constexpr std::uint32_t kDirItemSize = 32;
constexpr std::uint32_t kDirItemsPerSector = kSectorSize / kDirItemSize;
constexpr std::uint32_t kIndexItemsPerSector = kSectorSize;

// Collision list of the temp sector.
constexpr std::uint32_t kMaxCollisions = 128;

} // namespace riri
