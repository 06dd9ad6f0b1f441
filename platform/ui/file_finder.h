// Walks the files that match a pattern such as "C:\clips\*.tqv":
//   for (bool found = finder.Start(pattern); found; found = finder.Next()) ...
// visits every match, the last one included.
#pragma once

#include "platform/ui/wide_string.h"

#include <windows.h>

#include <cstdint>

namespace ui {

class FileFinder
{
  public:
    FileFinder() = default;
    ~FileFinder() { Close(); }
    FileFinder(const FileFinder&) = delete;
    FileFinder& operator=(const FileFinder&) = delete;

    // True when there is a first match; it becomes the current one.
    bool Start(const wchar_t* pattern);
    // True when there is another match; it becomes the current one.
    bool Next();
    void Close();

    WideString GetFileName() const { return WideString(data_.cFileName); }
    // The folder of the pattern joined with the file name.
    WideString GetFilePath() const { return folder_ + GetFileName(); }
    std::uint64_t GetLength() const
    {
        return static_cast<std::uint64_t>(data_.nFileSizeHigh) << 32 | data_.nFileSizeLow;
    }
    bool IsDirectory() const { return (data_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    // "." and "..".
    bool IsDots() const;

  private:
    HANDLE find_ = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data_{};
    WideString folder_;
};

} // namespace ui
