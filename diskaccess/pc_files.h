// The PC's files and folders as the downloads write them, behind a narrow
// interface: Win32 in the library, POSIX for host tests, fakes that fail.
#pragma once

#include <cstdint>
#include <string>

namespace dornick {

class PcFiles
{
  public:
    virtual ~PcFiles() = default;
    // Creates or replaces the file, open for reading and writing and not
    // shared; null when it cannot be made. The pointer is the file's handle.
    virtual void* Create(const std::wstring& path) = 0;
    // All the bytes, or false.
    virtual bool Write(void* file, const void* data, std::uint32_t bytes) = 0;
    // False when the close failed: what was written may not all be on the
    // drive.
    virtual bool Close(void* file) = 0;
    virtual void Delete(const std::wstring& path) = 0;
    virtual bool IsDirectory(const std::wstring& path) = 0;
    // Creates one folder (its parent exists); false when it was not made.
    virtual bool MakeFolder(const std::wstring& path) = 0;
};

// The operating system's files.
PcFiles& SystemFiles();

// A wide text in the system code page, exactly (no character replaced) and
// shorter than `capacity` bytes; false otherwise.
bool NarrowText(const wchar_t* text, std::size_t capacity, std::string* narrow);

// Creates a folder and its missing parents ('\\' separated): true when it
// exists afterwards. A drive ("C:") is only looked at, never made.
bool MakeDirectoryPath(PcFiles& files, std::wstring path);

} // namespace dornick
