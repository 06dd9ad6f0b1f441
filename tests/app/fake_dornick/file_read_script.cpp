// The library's CFileRead over the C library, for both file types.
#include "dornick_script.h"
#include "scripted_call.h"

#include <cstdio>
#include <string>

// One reader's state: its file type, the DC_InitDisk generation it was opened under, and its C
// file, which the destructor closes.
class IFileRead
{
  public:
    IFileRead(int type, long generation) : type_(type), generation_(generation) {}
    ~IFileRead()
    {
        if (file_)
            std::fclose(file_);
    }
    int type_;
    long generation_;
    std::FILE* file_ = nullptr;
};

namespace {

// Only type 1 readers go stale, and only after a DC_InitDisk since they were opened. Type 0 files
// read across any number of re-scans.
bool Stale(const IFileRead* reader)
{
    return reader->type_ == 1 && reader->generation_ != FAKEDC_Generation();
}

} // namespace

CFileRead::CFileRead(int type) : reader_(GetFileReadObj(type))
{
}

CFileRead::~CFileRead()
{
    delete reader_;
}

IFileRead* CFileRead::GetFileReadObj(int type)
{
    // As the library: no reader for another type, and every call then fails.
    if (type != 0 && type != 1)
        return nullptr;
    // Stamped with the generation at creation; Open stamps it again.
    return new IFileRead(type, FAKEDC_Generation());
}

int CFileRead::Open(const char* path, const char* mode)
{
    if (!reader_)
        return 0;
    // An open file is closed first. The new stamp lets a reader opened again after a re-scan read.
    Close();
    reader_->generation_ = FAKEDC_Generation();
    reader_->file_ = std::fopen(path, mode);
    return reader_->file_ ? 1 : 0;
}

int CFileRead::Close()
{
    if (!reader_ || !reader_->file_)
        return -1;
    std::fclose(reader_->file_);
    reader_->file_ = nullptr;
    return 0;
}

unsigned CFileRead::Read(void* buffer, unsigned size, unsigned count)
{
    // A stale reader reads nothing, while Write, Seek and GetLength still work on its file.
    if (!reader_ || !reader_->file_ || Stale(reader_))
        return 0;
    return static_cast<unsigned>(std::fread(buffer, size, count, reader_->file_));
}

unsigned CFileRead::Write(const void* buffer, unsigned size, unsigned count)
{
    return reader_ && reader_->file_ ? static_cast<unsigned>(std::fwrite(buffer, size, count, reader_->file_)) : 0;
}

int CFileRead::Seek(long offset, int origin)
{
    return reader_ && reader_->file_ && std::fseek(reader_->file_, offset, origin) == 0 ? 0 : -1;
}

long CFileRead::GetLength()
{
    if (!reader_ || !reader_->file_)
        return -1;
    // Leaves the position at the start of the file, wherever it was before.
    std::fseek(reader_->file_, 0, SEEK_END);
    const long length = std::ftell(reader_->file_);
    std::fseek(reader_->file_, 0, SEEK_SET);
    return length;
}

unsigned CFileRead::format_disk(unsigned disk)
{
    // Recorded under the format_disk name; without a script the answer is 1.
    return static_cast<unsigned>(ScriptedCall("format_disk", std::to_string(disk), 1));
}
