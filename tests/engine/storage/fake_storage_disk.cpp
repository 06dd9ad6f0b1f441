/*
 * Provides an in-memory disk for storage tests. Files map a path to its bytes. Each open handle is
 * the address of an element in a list, stamped with the current generation. A handle from an older
 * generation reads 0 bytes and fails seek and tell, as if the disk had been restarted under it.
 * readable_bytes caps how much one handle may ever be given. Listings are looked up by their exact
 * pattern and walked entry by entry. InstalledVehicleDisk installs a file access as the engine's
 * vehicle disk for the lifetime of the object.
 */
#include "tests/engine/storage/fake_storage_disk.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace storage::testing {

int FakeStorageDisk::opens_of(const std::string& path) const
{
    const auto it = opens_.find(path);
    return it == opens_.end() ? 0 : it->second;
}

void* FakeStorageDisk::Open(const char* path)
{
    // Counts every open attempt, including attempts on paths that do not exist.
    ++opens_[path];
    void* file = nullptr;
    if (files.count(path) != 0) {
        // A new handle starts at position 0 with nothing delivered, in the current generation.
        open_.push_back(OpenFile{path, 0, 0, generation_});
        file = &open_.back();
    }
    // The hook runs after the outcome is known, whether or not the file opened.
    if (on_open)
        on_open();
    return file;
}

FakeStorageDisk::OpenFile* FakeStorageDisk::Valid(void* file)
{
    for (OpenFile& f : open_)
        if (&f == file)
            return f.generation == generation_ ? &f : nullptr;
    return nullptr;
}

void FakeStorageDisk::Close(void* file)
{
    open_.remove_if([file](const OpenFile& f) { return &f == file; });
}

std::uint32_t FakeStorageDisk::Read(void* file, void* buffer, std::uint32_t count)
{
    OpenFile* f = Valid(file);
    if (f == nullptr)
        return 0;
    const std::vector<std::uint8_t>& bytes = files[f->path];
    if (f->position >= bytes.size())
        return 0;
    std::uint64_t n = std::min<std::uint64_t>(count, bytes.size() - f->position);
    // The cap applies across the handle's whole life; for example, readable_bytes 100 with 96
    // delivered gives at most 4 bytes. The inner min keeps the subtraction from wrapping once
    // delivered reaches the cap.
    n = std::min<std::uint64_t>(n, readable_bytes - std::min(readable_bytes, f->delivered));
    std::memcpy(buffer, bytes.data() + f->position, std::size_t(n));
    f->position += std::uint32_t(n);
    f->delivered += n;
    return std::uint32_t(n);
}

int FakeStorageDisk::Seek(void* file, std::int32_t offset, int origin)
{
    OpenFile* f = Valid(file);
    if (f == nullptr)
        return -1;
    // Origin 0 counts from the start, 1 from the current position, and any other value from the
    // end.
    const std::int64_t base = origin == 0   ? 0
                              : origin == 1 ? f->position
                                            : std::int64_t(files[f->path].size());
    // Only negative positions are refused; a position past the end is kept, and Read then answers
    // 0.
    if (base + offset < 0)
        return -1;
    f->position = std::uint32_t(base + offset);
    return 0;
}

std::int32_t FakeStorageDisk::Tell(void* file)
{
    OpenFile* f = Valid(file);
    return f == nullptr ? -1 : std::int32_t(f->position);
}

void FakeStorageDisk::ReadPartitions(int disk, riri::TqPartitionEntry entries[4])
{
    // Copies every partition into an array of four, so partitions must not hold more than four.
    std::copy(partitions.begin(), partitions.end(), entries);
}

void* FakeStorageDisk::FindFirst(const char* pattern, riri::TqFindData* data)
{
    const auto it = listings.find(pattern);
    // An empty listing answers null, just like a pattern with no listing.
    if (it == listings.end() || it->second.empty())
        return nullptr;
    listings_open_.push_back(OpenListing{&it->second, 0});
    void* listing = &listings_open_.back();
    // Fills in the first entry, so the caller gets it together with the handle.
    FindNext(listing, data);
    return listing;
}

bool FakeStorageDisk::FindNext(void* listing, riri::TqFindData* data)
{
    OpenListing* l = static_cast<OpenListing*>(listing);
    if (l->next >= l->names->size())
        return false;
    *data = riri::TqFindData{};
    // Names longer than the buffer are cut off.
    std::snprintf(data->name, sizeof data->name, "%s", (*l->names)[l->next].c_str());
    data->attribute = std::uint32_t(l->next);
    // The attribute is the entry's index and the size is 1000 plus that index, so each entry can
    // be told apart.
    data->size = 1000 + l->next;
    ++l->next;
    return true;
}

void FakeStorageDisk::FindClose(void* listing)
{
    listings_open_.remove_if([listing](const OpenListing& l) { return &l == listing; });
}

InstalledVehicleDisk::InstalledVehicleDisk(engine::ByteStreamFiles& files) : files_(files)
{
    // Installed on construction and removed with nullptr on destruction, so only one such object
    // should be alive at a time.
    engine::InstallVehicleDiskSystem(this);
}

InstalledVehicleDisk::~InstalledVehicleDisk()
{
    engine::InstallVehicleDiskSystem(nullptr);
}

} // namespace storage::testing
