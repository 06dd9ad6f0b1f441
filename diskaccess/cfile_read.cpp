// The exported CFileRead: a thin owner of one reader.
#include "diskaccess/dornick_api.h"

#include "diskaccess/file_readers.h"
#include "diskaccess/library_objects.h"

CFileRead::CFileRead(int type) : reader_(GetFileReadObj(type))
{
    if (reader_ == nullptr)
        throw static_cast<const char*>("Get file read object failed");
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
    return reader_->Open(path, mode);
}

int CFileRead::Close()
{
    return reader_->Close();
}

unsigned CFileRead::Read(void* buffer, unsigned size, unsigned count)
{
    return reader_->Read(buffer, size, count);
}

unsigned CFileRead::Write(const void* buffer, unsigned size, unsigned count)
{
    return reader_->Write(buffer, size, count);
}

int CFileRead::Seek(long offset, int origin)
{
    return reader_->Seek(offset, origin);
}

long CFileRead::GetLength()
{
    return reader_->GetLength();
}

unsigned CFileRead::format_disk(unsigned disk)
{
    return reader_->format_disk(disk);
}
