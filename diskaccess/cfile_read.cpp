// The exported CFileRead: a thin owner of one reader. The text thrown by the
// constructor is the only exception that leaves it; the operations answer
// their failure value instead.
#include "diskaccess/dornick_api.h"

#include "diskaccess/file_readers.h"
#include "diskaccess/library_objects.h"
#include "engine/base/export_boundary.h"

using engine::run_export;

namespace {

const char kNoReader[] = "Get file read object failed";

} // namespace

CFileRead::CFileRead(int type)
    : reader_(run_export("CFileRead::CFileRead", static_cast<IFileRead*>(nullptr),
                         [type] { return GetFileReadObj(type); }))
{
    if (reader_ == nullptr)
        throw static_cast<const char*>(kNoReader);
}

CFileRead::~CFileRead()
{
    delete reader_;
}

IFileRead* CFileRead::GetFileReadObj(int type)
{
    if (type == 0)
        return new CFileReadC;
    if (type == 1)
        return new CFileReadTQ(dornick::LibraryDisk());
    return nullptr;
}

int CFileRead::Open(const char* path, const char* mode)
{
    return run_export("CFileRead::Open", 0, [&] { return reader_->Open(path, mode); });
}

int CFileRead::Close()
{
    return run_export("CFileRead::Close", -1, [&] { return reader_->Close(); });
}

unsigned CFileRead::Read(void* buffer, unsigned size, unsigned count)
{
    return run_export("CFileRead::Read", static_cast<unsigned>(-1),
                      [&] { return reader_->Read(buffer, size, count); });
}

unsigned CFileRead::Write(const void* buffer, unsigned size, unsigned count)
{
    return run_export("CFileRead::Write", static_cast<unsigned>(-1),
                      [&] { return reader_->Write(buffer, size, count); });
}

int CFileRead::Seek(long offset, int origin)
{
    return run_export("CFileRead::Seek", -1, [&] { return reader_->Seek(offset, origin); });
}

long CFileRead::GetLength()
{
    return run_export("CFileRead::GetLength", -1L, [&] { return reader_->GetLength(); });
}

unsigned CFileRead::format_disk(unsigned disk)
{
    return run_export("CFileRead::format_disk", 1u, [&] { return reader_->format_disk(disk); });
}
