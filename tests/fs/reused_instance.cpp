/*
 * Provides the disk and file-system storage that fuzz targets reuse across inputs. Reads return
 * the image overlaid by sectors written since the last revert. start() builds a FileSystem in
 * place in zeroed storage, and finish() destroys it and drops the writes.
 */
#include "tests/fs/reused_instance.h"

#include "fs/file_sys_init.h"
#include "platform/hullgate/system_disks.h"

#include <cstring>
#include <memory>
#include <new>

namespace riri::testing {

namespace {

void copy_held(const SectorImage& from, std::uint64_t sector, std::uint32_t count, std::uint8_t* out)
{
    // Keys are at least sector, so the unsigned difference is the offset within the range. The
    // loop stops at the first held sector past count.
    for (auto it = from.lower_bound(sector); it != from.end() && it->first - sector < count; ++it)
        std::memcpy(out + (it->first - sector) * hullgate::kSectorBytes, it->second.data(),
                    hullgate::kSectorBytes);
}

} // namespace

// A range at a time: the mount reads long, mostly empty ranges.
int OverlayDisk::read(int disk, std::uint64_t sector, std::uint32_t count, void* buffer)
{
    if (!holds(disk, sector, count))
        return hullgate::kBadRequest;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::memset(out, 0, std::size_t(count) * hullgate::kSectorBytes);
    // The image is copied first and written sectors second, so a written sector hides the image's
    // copy. Sectors held by neither stay zero.
    copy_held(*image_, sector, count, out);
    copy_held(written_, sector, count, out);
    return hullgate::kOk;
}

int OverlayDisk::write(int disk, std::uint64_t sector, std::uint32_t count, const void* data)
{
    if (!holds(disk, sector, count))
        return hullgate::kBadRequest;
    const auto* in = static_cast<const std::uint8_t*>(data);
    for (std::uint32_t i = 0; i < count; ++i, in += hullgate::kSectorBytes)
        std::memcpy(written_[sector + i].data(), in, hullgate::kSectorBytes);
    return hullgate::kOk;
}

ReusedInstance::ReusedInstance(std::uint64_t sectors, SectorImage image) : image_(std::move(image))
{
    auto disk = std::make_unique<OverlayDisk>(sectors, &image_);
    // The backend takes ownership, and disk_ stays a plain pointer to the same disk for revert.
    disk_ = disk.get();
    hullgate::use_backend(std::move(disk));
}

ReusedInstance::~ReusedInstance()
{
    end();
    hullgate::use_backend(nullptr);
}

OverlayDisk& ReusedInstance::fresh_disk()
{
    finish();
    return *disk_;
}

void ReusedInstance::finish()
{
    end();
    disk_->revert();
}

FileSystem& ReusedInstance::start()
{
    end();
    // Every instance starts from the same bytes, so that a run never depends on the one before.
    std::memset(storage_, 0, sizeof storage_);
    // This is placement new, so end() must run the destructor explicitly before the storage is
    // reused.
    fs_ = new (storage_) FileSystem(hullgate_fs_host(&host_));
    fs_->host.trace = nullptr;
    std::uint32_t usable = 0;
    PackedTime shutdown = 0;
    tq_file_sys_init(*fs_, &usable, &shutdown);
    return *fs_;
}

void ReusedInstance::end()
{
    if (fs_)
        fs_->~FileSystem();
    // Nulling fs_ makes a second end(), as in the destructor after finish(), destroy nothing.
    fs_ = nullptr;
}

} // namespace riri::testing
