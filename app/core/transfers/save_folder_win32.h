// The save folder of transfers: made when missing, and its disk's space.
#pragma once

#include "platform/ui/wide_string.h"

#include <windows.h>

#include <cstdint>

namespace kestrin {

bool IsDirectory(const wchar_t* path);
// Makes the folder and its missing parents; one trailing backslash is
// allowed. A drive root succeeds only when it exists.
bool CreateFolderPath(const ui::WideString& path);
// root: a drive letter, a colon and a backslash.
BOOL GetDiskSpace(const wchar_t* root, std::uint64_t* free_bytes, std::uint64_t* total_bytes);

} // namespace kestrin
