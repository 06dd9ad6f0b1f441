// The readers behind CFileRead: a PC file through the C runtime, or a file
// of the vehicle disk through the library's file-system instance.
#pragma once

#include <cstdio>

namespace riri {
struct TqHandle;
}

namespace dornick {
class DiskFileSystem;
}

// Slots in this order: destructor, Open, Close, Read, Write, Seek,
// GetLength, format_disk. Close, Seek and GetLength give -1 and Read and
// Write 0 when nothing is open.
class IFileRead
{
  public:
    virtual ~IFileRead() = default;
    virtual int Open(const char* path, const char* mode) = 0;
    virtual int Close() = 0;
    virtual unsigned Read(void* buffer, unsigned size, unsigned count) = 0;
    virtual unsigned Write(const void* buffer, unsigned size, unsigned count) = 0;
    virtual int Seek(long offset, int origin) = 0;
    virtual long GetLength() = 0;
    virtual unsigned format_disk(unsigned disk) = 0;
};

class CFileReadC : public IFileRead
{
  public:
    ~CFileReadC() override;
    int Open(const char* path, const char* mode) override;
    int Close() override;
    unsigned Read(void* buffer, unsigned size, unsigned count) override;
    unsigned Write(const void* buffer, unsigned size, unsigned count) override;
    int Seek(long offset, int origin) override;
    long GetLength() override;
    unsigned format_disk(unsigned disk) override;

  private:
    std::FILE* file_ = nullptr;
};

class CFileReadTQ : public IFileRead
{
  public:
    explicit CFileReadTQ(dornick::DiskFileSystem& disk) : disk_(disk) {}
    ~CFileReadTQ() override;
    int Open(const char* path, const char* mode) override;
    int Close() override;
    unsigned Read(void* buffer, unsigned size, unsigned count) override;
    unsigned Write(const void* buffer, unsigned size, unsigned count) override;
    int Seek(long offset, int origin) override;
    long GetLength() override;
    unsigned format_disk(unsigned disk) override;

  private:
    dornick::DiskFileSystem& disk_;
    riri::TqHandle* file_ = nullptr;
};
