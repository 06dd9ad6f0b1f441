/*
 * Measures and deletes the index cache folder by listing it through a FileFinder over "folder\*".
 * GetDirectorySize sums the files at the top level. DeleteDirectory removes entries depth-first
 * before the folder itself. CapIndexCache joins the two.
 */
#include "app/core/application/index_cache.h"

#include "platform/ui/file_finder.h"
#include "platform/ui/wide_string.h"

namespace kestrin {

namespace {

bool IsReparsePoint(const wchar_t* path)
{
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

ui::WideString Pattern(const wchar_t* folder)
{
    return ui::WideString(folder) + L"\\*";
}

} // namespace

std::uint64_t GetDirectorySize(const wchar_t* folder)
{
    std::uint64_t total = 0;
    ui::FileFinder finder;
    for (bool found = finder.Start(Pattern(folder)); found; found = finder.Next()) {
        if (!finder.IsDirectory())
            total += finder.GetLength();
    }
    return total;
}

BOOL DeleteDirectory(const wchar_t* folder)
{
    ui::FileFinder finder;
    bool found = finder.Start(Pattern(folder));
    if (!found)
        return FALSE;
    BOOL all = TRUE;
    for (; found; found = finder.Next()) {
        // The "." and ".." entries are skipped; deleting them would reach the folder itself and
        // its parent.
        if (finder.IsDots())
            continue;
        const ui::WideString path = ui::WideString(folder) + L"\\" + finder.GetFileName();
        BOOL deleted;
        if (!finder.IsDirectory())
            deleted = DeleteFileW(path);
        else if (IsReparsePoint(path))
            deleted = RemoveDirectoryW(path); // the link only
        else
            deleted = DeleteDirectory(path);
        // A failure is remembered but does not stop the loop, so as much as possible is removed.
        all = all && deleted;
    }
    finder.Close();
    return RemoveDirectoryW(folder) && all;
}

bool CapIndexCache(const wchar_t* folder)
{
    if (IsReparsePoint(folder) || !IndexCacheTooLarge(GetDirectorySize(folder)))
        return false;
    DeleteDirectory(folder);
    return true;
}

} // namespace kestrin
