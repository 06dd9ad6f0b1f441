/*
 * Serves the PcFiles interface with Win32 wide-character calls, passing each path through
 * unchanged, and converts text to the ANSI code page for NarrowText.
 */
#include "diskaccess/pc_files.h"

#include <windows.h>

#include <vector>

namespace dornick {
namespace {

class Win32Files : public PcFiles
{
  public:
    void* Create(const std::wstring& path) override
    {
        // Share mode 0 keeps other opens out while the handle is open; CREATE_ALWAYS replaces an
        // existing file.
        HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        return h == INVALID_HANDLE_VALUE ? nullptr : h;
    }
    bool Write(void* file, const void* data, std::uint32_t bytes) override
    {
        DWORD written = 0;
        // There is a single WriteFile call: a short count counts as failure, with no retry.
        return WriteFile(static_cast<HANDLE>(file), data, bytes, &written, nullptr) && written == bytes;
    }
    bool Close(void* file) override { return CloseHandle(static_cast<HANDLE>(file)) != 0; }
    void Delete(const std::wstring& path) override { DeleteFileW(path.c_str()); }
    bool IsDirectory(const std::wstring& path) override
    {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }
    bool MakeFolder(const std::wstring& path) override { return CreateDirectoryW(path.c_str(), nullptr) != 0; }
};

} // namespace

PcFiles& SystemFiles()
{
    static Win32Files files;
    return files;
}

bool NarrowText(const wchar_t* text, std::size_t capacity, std::string* narrow)
{
    if (text == nullptr)
        return false;
    BOOL replaced = FALSE;
    // With a null buffer and length -1 the call returns the size needed including the terminator,
    // so n <= capacity means the text is shorter than capacity; replaced reports any character
    // without an exact mapping.
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, nullptr, 0, nullptr, &replaced);
    if (n <= 0 || replaced || static_cast<std::size_t>(n) > capacity)
        return false;
    std::vector<char> bytes(static_cast<std::size_t>(n));
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, bytes.data(), n, nullptr, &replaced);
    if (replaced)
        return false;
    narrow->assign(bytes.data());
    return true;
}

} // namespace dornick
