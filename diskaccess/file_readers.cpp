/*
 * Two readers stand behind CFileRead: CFileReadC over C stdio for PC files, and CFileReadTQ over
 * the library's DiskFileSystem for vehicle-disk files. Both keep one handle in file_, answer -1
 * from Close, Seek and GetLength and 0 from Read and Write while nothing is open, close any open
 * file when destroyed, and pass lengths through LengthOrFailure.
 */
#include "diskaccess/file_readers.h"

#include "diskaccess/disk_file_system.h"
#include "engine/base/written_file.h"
#include "fs/format.h"
#include "fs/tq_file.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kNothingOpen = -1;
constexpr std::uint32_t kLongestLength = 0x7FFFFFFF;

// A 32-bit length cannot tell 2 GiB or more: such a file answers the failure value.
long LengthOrFailure(std::uint64_t position)
{
    // 0x7FFFFFFF itself is returned; 0x80000000 and above answer -1.
    return position > kLongestLength ? -1 : static_cast<long>(position);
}

} // namespace

CFileReadC::~CFileReadC()
{
    Close();
}

int CFileReadC::Open(const char* path, const char* mode)
{
    // Null arguments answer 0 and leave a file already open as it is, unlike CFileReadTQ::Open,
    // which closes first.
    if (path == nullptr || mode == nullptr)
        return 0;
    Close();
    file_ = std::fopen(path, mode);
    return file_ != nullptr ? 1 : 0;
}

int CFileReadC::Close()
{
    if (file_ == nullptr)
        return kNothingOpen;
    const int result = engine::CloseWrittenFile(file_);
    // Cleared whatever the close answered, so a second Close answers -1.
    file_ = nullptr;
    return result;
}

unsigned CFileReadC::Read(void* buffer, unsigned size, unsigned count)
{
    return file_ ? static_cast<unsigned>(std::fread(buffer, size, count, file_)) : 0;
}

unsigned CFileReadC::Write(const void* buffer, unsigned size, unsigned count)
{
    return file_ ? static_cast<unsigned>(std::fwrite(buffer, size, count, file_)) : 0;
}

int CFileReadC::Seek(long offset, int origin)
{
    return file_ ? std::fseek(file_, offset, origin) : kNothingOpen;
}

long CFileReadC::GetLength()
{
    if (file_ == nullptr || std::fseek(file_, 0, SEEK_END) != 0)
        return kNothingOpen;
    const long end = std::ftell(file_);
    std::fseek(file_, 0, SEEK_SET);
    return end < 0 ? -1 : LengthOrFailure(static_cast<std::uint64_t>(end));
}

unsigned CFileReadC::format_disk(unsigned)
{
    return 0;
}

CFileReadTQ::~CFileReadTQ()
{
    Close();
}

int CFileReadTQ::Open(const char* path, const char* mode)
{
    Close();
    file_ = disk_.Open(path, mode);
    return file_ != nullptr ? 1 : 0;
}

int CFileReadTQ::Close()
{
    if (file_ == nullptr)
        return kNothingOpen;
    const int result = riri::tq_fclose(disk_.fs(), file_);
    file_ = nullptr;
    return result;
}

unsigned CFileReadTQ::Read(void* buffer, unsigned size, unsigned count)
{
    return file_ ? riri::tq_fread(disk_.fs(), buffer, size, count, file_) : 0;
}

unsigned CFileReadTQ::Write(const void* buffer, unsigned size, unsigned count)
{
    return file_ ? riri::tq_fwrite(disk_.fs(), buffer, size, count, file_) : 0;
}

int CFileReadTQ::Seek(long offset, int origin)
{
    // The offset is narrowed to 32 bits for tq_fseek.
    return file_ ? riri::tq_fseek(disk_.fs(), file_, static_cast<std::int32_t>(offset), origin) : kNothingOpen;
}

long CFileReadTQ::GetLength()
{
    if (file_ == nullptr || riri::tq_fseek(disk_.fs(), file_, 0, 2) != 0)
        return kNothingOpen;
    // tq_ftell gives an unsigned 32-bit position, so lengths from 2 GiB up to 4 GiB reach
    // LengthOrFailure and answer -1.
    const std::uint32_t end = riri::tq_ftell(disk_.fs(), file_);
    riri::tq_fseek(disk_.fs(), file_, 0, 0);
    return LengthOrFailure(end);
}

// Formats the disk of the last scan, whichever start made it; it starts
// nothing itself.
unsigned CFileReadTQ::format_disk(unsigned disk)
{
    // The mutex is held across the count check and the format, so a rescan cannot change the disks
    // between them.
    auto hold = disk_.Hold();
    if (disk_.ScannedDiskCount() == 0)
        return 1;
    // Numbers above 65535 are clamped, so 70000 formats disk 65535.
    const auto number = static_cast<std::uint16_t>(std::min<unsigned>(disk, 0xFFFF));
    return static_cast<unsigned>(riri::tq_format_disk(disk_.fs(), number));
}
