/*
 * Serves disks from image files in the order they were opened. read and write check the run with
 * holds, then turn sectors into byte offsets of 512 each, so sector 3 starts at byte 1536.
 */
#include "platform/hullgate/file_disk_backend.h"

#include "platform/hullgate/os_error.h"

namespace hullgate {

void FileDiskBackend::add_disk(SectorFile file, std::uint64_t sectors)
{
    disks_.push_back(Disk{std::move(file), sectors});
}

std::uint64_t FileDiskBackend::disk_sectors(int disk) const
{
    // An unknown disk reports 0 sectors, which holds treats as having no room.
    return disk >= 0 && disk < disk_count() ? disks_[static_cast<std::size_t>(disk)].sectors : 0;
}

int FileDiskBackend::read(int disk, std::uint64_t sector, std::uint32_t count, void* buffer)
{
    // A run past the end, such as sector 100 with count 1 on a 100-sector disk, is refused before
    // the file is touched.
    if (!holds(disk, sector, count))
        return kBadRequest;
    const SectorFile& file = disks_[static_cast<std::size_t>(disk)].file;
    return file.read_at(sector * kSectorBytes, buffer, std::size_t{count} * kSectorBytes) ? kOk : kIoError;
}

int FileDiskBackend::write(int disk, std::uint64_t sector, std::uint32_t count, const void* data)
{
    if (!holds(disk, sector, count))
        return kBadRequest;
    SectorFile& file = disks_[static_cast<std::size_t>(disk)].file;
    return file.write_at(sector * kSectorBytes, data, std::size_t{count} * kSectorBytes) ? kOk : kIoError;
}

std::vector<std::string> split_image_list(const std::string& list)
{
    std::vector<std::string> paths;
    std::size_t begin = 0;
    // Looping while begin <= size takes the piece after the last ';', and empty pieces are
    // dropped. "a;;b;" gives a and b, and an empty list gives nothing.
    while (begin <= list.size()) {
        std::size_t end = list.find(';', begin);
        if (end == std::string::npos)
            end = list.size();
        if (end > begin)
            paths.push_back(list.substr(begin, end - begin));
        begin = end + 1;
    }
    return paths;
}

std::unique_ptr<FileDiskBackend> open_image_disks(const std::vector<std::string>& paths)
{
    auto backend = std::make_unique<FileDiskBackend>();
    for (const std::string& path : paths) {
        if (backend->disk_count() == kMaxDisks)
            break;
        SectorFile file;
        // A file that fails to open is skipped after its error is noted, so later images take
        // lower disk numbers.
        if (!file.open(path)) {
            backend->note_open_error(os_last_error());
            continue;
        }
        // Bytes past the last whole 512-byte sector are not part of the disk.
        const std::uint64_t sectors = file.size() / kSectorBytes;
        backend->add_disk(std::move(file), sectors);
    }
    return backend;
}

} // namespace hullgate
