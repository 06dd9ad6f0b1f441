// File access by kind: one set of functions for recordings on the vehicle
// disk, through the C library and as operating-system files. The caller
// passes the kind with every call; a handle is only valid with its kind.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

enum PlayFileKind : int {
    kPlayFileSystem = 0,      // operating-system file
    kPlayFileStream = 1,      // not a file: the port's ring buffer
    kPlayFileVehicleDisk = 2, // the disk file system, path begins with '/'
    kPlayFileSystemCard = 3,  // operating-system file, third character '/'
    kPlayFileStdio = 4,       // C library
};

using PlayFileHandle = void*;

enum PlayFileOrigin : int {
    kSeekBegin = 0,
    kSeekCurrent = 1,
    kSeekEnd = 2,
};

// Null when the file cannot be opened.
PlayFileHandle PlayFileOpen(const char* path, int kind);
int PlayFileClose(PlayFileHandle handle, int kind);
// Kinds 2 and 4: the byte count; other kinds: nonzero when the read call
// succeeded. `read` receives the byte count in every case.
int PlayFileRead(PlayFileHandle handle, void* buffer, std::uint32_t count, std::uint32_t* read, int kind);
// Kinds 2 and 4 seek by the low word only and answer 1 or -1; other kinds
// answer the new 64-bit position, or -1.
std::int64_t PlayFileSeek(PlayFileHandle handle, std::uint32_t low, std::uint32_t high, int origin, int kind);
// Low 32 bits of the size; the position is left where it was.
std::uint32_t PlayFileSize(PlayFileHandle handle, int kind);

// Closes a file when its owner goes, an exception's way out too.
struct PlayFileCloser
{
    int kind;
    void operator()(PlayFileHandle file) const { PlayFileClose(file, kind); }
};
using OwnedPlayFile = std::unique_ptr<void, PlayFileCloser>;

// Empty when the file cannot be opened.
inline OwnedPlayFile PlayFileOpenOwned(const char* path, int kind)
{
    return OwnedPlayFile(PlayFileOpen(path, kind), PlayFileCloser{kind});
}

// The kind a path asks for: 2 when it begins with '/', 3 when its third
// character is '/', else `other_kind` (callers differ on that one).
int PlayFileKindOfPath(const char* path, int other_kind);

// Seeks to an absolute 64-bit position; true on success for every kind.
bool PlayFileSeekTo(PlayFileHandle handle, std::uint64_t position, int kind);

} // namespace engine
