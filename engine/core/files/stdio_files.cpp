/*
 * Implements ByteStreamFiles over the C library. Files open read-only in binary mode, and each
 * call passes straight to fopen, fclose, fread, fseek or ftell. StdioFiles returns one object
 * shared by the whole process.
 */
#include "engine/core/files/byte_stream_files.h"

#include <cstdio>

namespace engine {
namespace {

class CLibraryFiles : public ByteStreamFiles
{
  public:
    void* Open(const char* path) override { return std::fopen(path, "rb"); }
    void Close(void* file) override { std::fclose(static_cast<FILE*>(file)); }
    std::uint32_t Read(void* file, void* buffer, std::uint32_t count) override
    {
        // A count below the one asked for means end of file or an error, and the two are not told
        // apart here.
        return std::uint32_t(std::fread(buffer, 1, count, static_cast<FILE*>(file)));
    }
    int Seek(void* file, std::int32_t offset, int origin) override
    {
        return std::fseek(static_cast<FILE*>(file), offset, origin);
    }
    std::int32_t Tell(void* file) override { return std::int32_t(std::ftell(static_cast<FILE*>(file))); }
};

} // namespace

ByteStreamFiles& StdioFiles()
{
    static CLibraryFiles files;
    return files;
}

} // namespace engine
