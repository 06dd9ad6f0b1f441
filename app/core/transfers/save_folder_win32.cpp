/*
 * Creates a save folder along with any missing parents, and reads a disk's free and total bytes
 * through the Win32 file and volume calls. CreateFolderPath recurses up to the nearest existing
 * folder, then creates each level on the way back down.
 */
#include "app/core/transfers/save_folder_win32.h"

namespace kestrin {

bool IsDirectory(const wchar_t* path)
{
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateFolderPath(const ui::WideString& path)
{
    ui::WideString folder = path;
    if (folder.GetLength() > 0 && folder[folder.GetLength() - 1] == L'\\')
        folder = folder.Left(folder.GetLength() - 1);
    // Once one trailing backslash is cut, a length of 1 to 3 is treated as a drive root such as
    // "C:", which can be tested but not made.
    if (folder.GetLength() >= 1 && folder.GetLength() <= 3)
        return IsDirectory(folder);
    if (folder.IsEmpty())
        return false;
    if (IsDirectory(folder))
        return true;
    // For "D:\a\b" the parent is "D:\a" and then "D:", which ends the recursion; a path with no
    // backslash has an empty parent and fails.
    const ui::WideString parent = folder.Left(folder.ReverseFind(L'\\') < 0 ? 0 : folder.ReverseFind(L'\\'));
    if (parent.IsEmpty() || !CreateFolderPath(parent))
        return false;
    return CreateDirectoryW(folder, nullptr) != 0;
}

BOOL GetDiskSpace(const wchar_t* root, std::uint64_t* free_bytes, std::uint64_t* total_bytes)
{
    ULARGE_INTEGER available{}, total{}, free_total{};
    if (GetDiskFreeSpaceExW(root, &available, &total, &free_total)) {
        *free_bytes = free_total.QuadPart;
        *total_bytes = total.QuadPart;
        return TRUE;
    }
    DWORD sectors = 0, bytes = 0, free_clusters = 0, clusters = 0;
    const BOOL ok = GetDiskFreeSpaceW(root, &sectors, &bytes, &free_clusters, &clusters);
    *free_bytes = static_cast<std::uint32_t>(sectors * bytes * free_clusters);
    *total_bytes = static_cast<std::uint32_t>(sectors * bytes * clusters);
    return ok;
}

} // namespace kestrin
