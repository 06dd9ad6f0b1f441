/*
 * Connects the path and length rules of index_side_file to the file system. The reader checks the
 * file's length before allocating anything. The writer writes a ".part" file first and then moves
 * it over the side file.
 */
#include "app/core/index_side_io.h"

#include "app/core/index_side_file.h"
#include "app/core/settings.h"

#include <windows.h>

namespace kestrin {

ui::WideString IndexSideFileOf(const ui::WideString& recording, bool from_vehicle_disk)
{
    // The folder passed ends in a backslash, as IndexSidePath requires.
    return IndexSidePath(recording, from_vehicle_disk, GetModuleFolder() + L"Index\\");
}

bool ReadIndexBlob(const ui::WideString& path, std::vector<std::uint8_t>* blob)
{
    // An empty path is what IndexSidePath returns for a recording that has no side file.
    if (path.IsEmpty())
        return false;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    DWORD read = 0;
    // The length is checked before the resize, so an oversized file allocates nothing. The largest
    // length accepted is 20 × 720001 = 14400020 bytes, which also fits the DWORD cast below.
    bool ok = GetFileSizeEx(file, &size) && IsIndexBlobLength(static_cast<std::uint64_t>(size.QuadPart));
    if (ok) {
        blob->resize(static_cast<std::size_t>(size.QuadPart));
        // A short read fails. On false the blob may still hold the resized or partly read bytes.
        ok = ReadFile(file, blob->data(), static_cast<DWORD>(blob->size()), &read, nullptr) &&
             read == blob->size();
    }
    CloseHandle(file);
    return ok;
}

void StoreIndexBlob(const ui::WideString& path, const std::vector<std::uint8_t>& blob)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Only the size is compared, not the content. A file of 4 GiB or more has a non-zero high word
    // and is rewritten.
    if (GetFileAttributesExW(path, GetFileExInfoStandard, &data) && data.nFileSizeHigh == 0 &&
        data.nFileSizeLow == blob.size())
        return;
    const ui::WideString part = path + L".part";
    HANDLE file = CreateFileW(part, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return; // no Index folder, or a folder we may not write
    DWORD written = 0;
    const bool ok = WriteFile(file, blob.data(), static_cast<DWORD>(blob.size()), &written, nullptr) &&
                    written == blob.size();
    CloseHandle(file);
    // If the write or the replacing move fails, the ".part" file is deleted and any existing side
    // file is left as it was.
    if (!ok || !MoveFileExW(part, path, MOVEFILE_REPLACE_EXISTING))
        DeleteFileW(part);
}

} // namespace kestrin
