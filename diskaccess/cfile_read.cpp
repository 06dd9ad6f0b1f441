// The exported CFileRead: a thin owner of one reader. No exception leaves
// it: each module of the program links its own C++ runtime, and an i686
// unwinder cannot carry a throw through another module's frames. A type it
// does not know, or a reader it cannot make, leaves it without a reader,
// and then every operation answers its failure value.
#include "diskaccess/dornick_api.h"

#include "diskaccess/file_readers.h"
#include "diskaccess/library_objects.h"
#include "engine/base/export_boundary.h"

using engine::run_export;

namespace {

// What a reader with nothing open answers, and format_disk's "no disk". A
// read or write that an exception stopped moved nothing either: its caller
// takes the answer as a count.
constexpr int kNothingOpen = -1;
constexpr unsigned kNothingMoved = 0;
constexpr unsigned kNoDisk = 1;

// Without a reader the operation answers `closed`, as on a reader with
// nothing open.
template <typename Answer, typename Operation>
Answer ReaderCall(IFileRead* reader, const char* entry, Answer stopped, Answer closed, Operation operation)
{
    if (reader == nullptr)
        return closed;
    return run_export(entry, stopped, [&] { return operation(*reader); });
}

} // namespace

CFileRead::CFileRead(int type)
    : reader_(run_export("CFileRead::CFileRead", static_cast<IFileRead*>(nullptr),
                         [type] { return GetFileReadObj(type); }))
{
    if (reader_ == nullptr)
        engine::DebugText("CFileRead: Get file read object failed\n");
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
    return ReaderCall(reader_, "CFileRead::Open", 0, 0, [&](IFileRead& r) { return r.Open(path, mode); });
}

int CFileRead::Close()
{
    return ReaderCall(reader_, "CFileRead::Close", kNothingOpen, kNothingOpen,
                      [](IFileRead& r) { return r.Close(); });
}

unsigned CFileRead::Read(void* buffer, unsigned size, unsigned count)
{
    return ReaderCall(reader_, "CFileRead::Read", kNothingMoved, kNothingMoved,
                      [&](IFileRead& r) { return r.Read(buffer, size, count); });
}

unsigned CFileRead::Write(const void* buffer, unsigned size, unsigned count)
{
    return ReaderCall(reader_, "CFileRead::Write", kNothingMoved, kNothingMoved,
                      [&](IFileRead& r) { return r.Write(buffer, size, count); });
}

int CFileRead::Seek(long offset, int origin)
{
    return ReaderCall(reader_, "CFileRead::Seek", kNothingOpen, kNothingOpen,
                      [&](IFileRead& r) { return r.Seek(offset, origin); });
}

long CFileRead::GetLength()
{
    return ReaderCall(reader_, "CFileRead::GetLength", long{kNothingOpen}, long{kNothingOpen},
                      [](IFileRead& r) { return r.GetLength(); });
}

unsigned CFileRead::format_disk(unsigned disk)
{
    return ReaderCall(reader_, "CFileRead::format_disk", kNoDisk, kNoDisk,
                      [&](IFileRead& r) { return r.format_disk(disk); });
}
