/*
 * Helpers for the update tests. They build description XML with an optional sha256 element, write
 * and read whole files in binary, test whether a path exists, recreate an empty folder beside the
 * test program, and hash bytes to hex with the application's Sha256. Folder paths end with a
 * backslash, and DeleteTree and callers append names directly after it.
 */
#include "update_files.h"

#include "app/core/settings.h"
#include "app/core/update/sha256.h"

#include <windows.h>

#include <fstream>
#include <sstream>

namespace update_test {

namespace {

// Converts each wide character to char one at a time, so only ASCII text comes through unchanged.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Expects the folder to end with a backslash. It skips "." and "..", recurses into subfolders and
// deletes files. Removing the folder itself also runs when the search found nothing.
void DeleteTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteTree(folder + name + L"\\");
            else
                DeleteFileW((folder + name).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

} // namespace

std::string Description(const std::string& version, const std::wstring& app_path, const std::string& sha256)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<app><version>" + version +
                      "</version><date>2026-12-01</date><appPath>" + Narrow(app_path) + "</appPath>";
    if (!sha256.empty())
        xml += "<sha256>" + sha256 + "</sha256>";
    return xml + "<updateInfo><Chinese><updateItem Text=\"one\"/></Chinese>"
                 "<English><updateItem Text=\"Faster search\"/><updateItem Text=\"Fixes\"/></English>"
                 "</updateInfo></app>\n";
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, which writes the bytes out.
    std::ofstream(path.c_str(), std::ios::binary) << bytes;
}

std::string ReadFileBytes(const std::wstring& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring FreshFolder(const wchar_t* name)
{
    const std::wstring folder = kestrin::GetModuleFolder().str() + name + L"\\";
    // Deleting first keeps files from an earlier run out of the test. Then CreateDirectoryW makes
    // the folder anew and empty.
    DeleteTree(folder);
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::string Sha256Hex(const std::string& bytes)
{
    kestrin::Sha256 sha;
    sha.Update(bytes.data(), bytes.size());
    return kestrin::HexDigest(sha.Final());
}

} // namespace update_test
