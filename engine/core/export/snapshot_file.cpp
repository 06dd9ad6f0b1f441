/*
 * Writes a planar YUV 4:2:0 picture as a BMP file. It checks the arguments and the picture's
 * length, requires free space on the path's drive and creates the path's directories. It then
 * builds the whole file in memory and writes it in one call. The memory is a GuardedBuffer with an
 * inaccessible page behind it, and the conversion runs under run_processor_guarded. A false answer
 * from that guard leaves the file unwritten.
 */
#include "engine/core/export/snapshot_file.h"

#include "engine/core/export/bmp_writer.h"
#include "engine/base/processor_guard.h"
#include "engine/base/written_file.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace engine {
namespace {

constexpr std::uint64_t kPage = 4096;
// The drive must have room for more than this many bytes per pixel.
constexpr std::uint64_t kFreeBytesPerPixel = 5;

// The text up to and including the first ':', or empty.
std::string DrivePart(const std::string& path)
{
    // "C:\\shots\\a.bmp" gives "C:". A path without a colon gives an empty drive, which skips the
    // free-space check and makes directory creation start at offset 0.
    const std::size_t colon = path.find(':');
    return colon == std::string::npos ? std::string() : path.substr(0, colon + 1);
}

bool DriveHasRoom(const std::string& drive, std::uint32_t width, std::uint32_t height)
{
    if (drive.empty())
        return true;
    ULARGE_INTEGER free_to_caller = {};
    if (!GetDiskFreeSpaceExA(drive.c_str(), &free_to_caller, nullptr, nullptr))
        return false;
    // For 1920 x 1080 the caller must be allowed more than 10,368,000 free bytes; a failed query
    // counts as no room.
    return free_to_caller.QuadPart > std::uint64_t(width) * height * kFreeBytesPerPixel;
}

// Each directory on the path, shortest first; existing ones fail harmlessly.
void CreateDirectoriesOf(const std::string& path, std::size_t drive_length)
{
    // For "C:\\a\\b\\f.bmp" with a drive length of 2, the backslash at offset 2 is skipped, then
    // "C:\\a" and "C:\\a\\b" are created. Only backslashes split the path.
    for (std::size_t slash = path.find('\\', drive_length); slash != std::string::npos;
         slash = path.find('\\', slash + 1)) {
        if (slash > drive_length)
            CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
    }
}

// Committed pages for bytes, then one inaccessible page: a conversion that
// runs past the end faults at once.
class GuardedBuffer
{
  public:
    explicit GuardedBuffer(std::uint64_t bytes)
    {
        // Rounds up to whole pages: 5000 bytes become 8192 and the guard page starts at base +
        // 8192. Only an access past the rounded size reaches the guard page.
        const std::uint64_t pages = (bytes + kPage - 1) / kPage * kPage;
        // base_ stays null here and on any later failure, which the caller treats as no memory.
        if (pages + kPage > SIZE_MAX)
            return;
        base_ = static_cast<std::uint8_t*>(
            VirtualAlloc(nullptr, SIZE_T(pages + kPage), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        // If the guard page cannot be set, the whole reservation is released, so a buffer is
        // either guarded or null.
        if (base_ != nullptr && !VirtualProtect(base_ + pages, SIZE_T(kPage), PAGE_NOACCESS, &old)) {
            VirtualFree(base_, 0, MEM_RELEASE);
            base_ = nullptr;
        }
    }
    ~GuardedBuffer()
    {
        if (base_ != nullptr)
            VirtualFree(base_, 0, MEM_RELEASE);
    }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    std::uint8_t* data() const { return base_; }

  private:
    std::uint8_t* base_ = nullptr;
};

} // namespace

bool WriteBmpSnapshot(const std::uint8_t* picture, std::uint32_t size, std::uint32_t width,
                      std::uint32_t height, const char* path)
{
    if (picture == nullptr || path == nullptr || size == 0 || width == 0 || height == 0)
        return false;
    const std::uint64_t file_size = BmpFileSize(width, height);
    if (file_size == 0 || !PictureHoldsSize(size, width, height))
        return false;
    const std::string target(path);
    const std::string drive = DrivePart(target);
    if (!DriveHasRoom(drive, width, height))
        return false;
    CreateDirectoriesOf(target, drive.size());

    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    bool written = false;
    {
        // The buffer lives in this inner block, so it is freed before the file is closed.
        GuardedBuffer buffer(file_size);
        std::uint8_t* bytes = buffer.data();
        if (bytes != nullptr && run_processor_guarded([&] { FillBmpFile(bytes, picture, width, height); }))
            written = std::fwrite(bytes, 1, std::size_t(file_size), file) == file_size;
    }
    // The close result is checked even after a failed write, and a file that was opened stays on
    // the drive in every case.
    return CloseWrittenFile(file) == 0 && written;
}

bool CatchPicture(const std::uint8_t* picture, std::uint32_t width, std::uint32_t height, const char* path)
{
    // 720 x 576 gives 622,080 bytes. A size past 32 bits is refused, and a zero side gives 0,
    // which WriteBmpSnapshot rejects.
    const std::uint64_t size = std::uint64_t(width) * height * 3 / 2;
    if (picture == nullptr || size > 0xFFFFFFFFu)
        return false;
    return WriteBmpSnapshot(picture, std::uint32_t(size), width, height, path);
}

} // namespace engine
