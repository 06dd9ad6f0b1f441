// The narrow file interface of the kinds that work like C streams (the disk
// file system's tq_* calls and the C library): 32-bit offsets, 0 for a
// successful seek.
#pragma once

#include <cstdint>

namespace engine {

class ByteStreamFiles
{
  public:
    virtual ~ByteStreamFiles() = default;
    virtual void* Open(const char* path) = 0;
    virtual void Close(void* file) = 0;
    virtual std::uint32_t Read(void* file, void* buffer, std::uint32_t count) = 0;
    virtual int Seek(void* file, std::int32_t offset, int origin) = 0;
    virtual std::int32_t Tell(void* file) = 0;
};

ByteStreamFiles& StdioFiles();

} // namespace engine
