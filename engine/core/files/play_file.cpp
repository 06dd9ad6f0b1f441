/*
 * Routes file calls by kind. Kinds 2 (vehicle disk) and 4 (C library) go through a ByteStreamFiles
 * object; every other kind value uses the operating-system file functions. The stream kinds work
 * with 32-bit offsets and byte counts, so read, seek and size answer differently by kind, as the
 * header describes.
 */
#include "engine/core/files/play_file.h"

#include "engine/core/files/byte_stream_files.h"
#include "engine/core/files/system_files.h"
#include "engine/core/files/vehicle_disk_files.h"

namespace engine {
namespace {

// Null for every other value, including 0, 1, 3 and unknown kinds, which all fall back to system
// files.
ByteStreamFiles* StreamFilesOf(int kind)
{
    if (kind == kPlayFileVehicleDisk)
        return &VehicleDiskFiles();
    if (kind == kPlayFileStdio)
        return &StdioFiles();
    return nullptr;
}

} // namespace

PlayFileHandle PlayFileOpen(const char* path, int kind)
{
    if (path == nullptr)
        return nullptr;
    // Opens through VehicleDiskOpen, which may first bring the disk up, rather than through the
    // files object.
    if (kind == kPlayFileVehicleDisk)
        return VehicleDiskOpen(path);
    if (kind == kPlayFileStdio)
        return StdioFiles().Open(path);
    return SystemFileOpen(path);
}

int PlayFileClose(PlayFileHandle handle, int kind)
{
    // A null handle closes nothing, and every path answers 0.
    if (handle == nullptr)
        return 0;
    if (ByteStreamFiles* files = StreamFilesOf(kind))
        files->Close(handle);
    else
        SystemFileClose(handle);
    return 0;
}

int PlayFileRead(PlayFileHandle handle, void* buffer, std::uint32_t count, std::uint32_t* read, int kind)
{
    std::uint32_t got = 0;
    int result = 0;
    if (ByteStreamFiles* files = StreamFilesOf(kind)) {
        got = files->Read(handle, buffer, count);
        // 0 here means end of file or a failed read, without telling them apart.
        result = int(got);
    } else {
        result = SystemFileRead(handle, buffer, count, &got) ? 1 : 0;
    }
    if (read != nullptr)
        *read = got;
    return result;
}

std::int64_t PlayFileSeek(PlayFileHandle handle, std::uint32_t low, std::uint32_t high, int origin, int kind)
{
    if (ByteStreamFiles* files = StreamFilesOf(kind))
        return files->Seek(handle, std::int32_t(low), origin) == 0 ? 1 : -1;
    return SystemFileSeek(handle, std::int64_t((std::uint64_t(high) << 32) | low), origin);
}

std::uint32_t PlayFileSize(PlayFileHandle handle, int kind)
{
    if (ByteStreamFiles* files = StreamFilesOf(kind)) {
        // The position is restored afterwards. A failing Tell, as on a missing disk, gives -1,
        // which is reported as size 0.
        const std::int32_t here = files->Tell(handle);
        files->Seek(handle, 0, kSeekEnd);
        const std::int32_t size = files->Tell(handle);
        files->Seek(handle, here, kSeekBegin);
        return size < 0 ? 0 : std::uint32_t(size);
    }
    return std::uint32_t(SystemFileSize(handle));
}

int PlayFileKindOfPath(const char* path, int other_kind)
{
    // path must be non-null. "/rec/a.dat" gives 2 and "c:/x" gives 3; path[1] is checked before
    // path[2] is read, so a one-character path never reads past its end.
    if (path[0] == '/')
        return kPlayFileVehicleDisk;
    if (path[0] != '\0' && path[1] != '\0' && path[2] == '/')
        return kPlayFileSystemCard;
    return other_kind;
}

bool PlayFileSeekTo(PlayFileHandle handle, std::uint64_t position, int kind)
{
    // Refuses positions that would turn negative in the stream kinds' 32-bit signed seek.
    if (StreamFilesOf(kind) != nullptr && position > 0x7FFFFFFFu)
        return false;
    return PlayFileSeek(handle, std::uint32_t(position), std::uint32_t(position >> 32), kSeekBegin, kind) !=
           -1;
}

} // namespace engine
