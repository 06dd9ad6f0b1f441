// Files of the update tests: descriptions written as the server would
// write them, whole files read back, and an empty folder per test.
#pragma once

#include <string>

namespace update_test {

// A description of version offering appPath; sha256 empty: no element.
std::string Description(const std::string& version, const std::wstring& app_path,
                        const std::string& sha256 = "");
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
// Empty when the file does not exist.
std::string ReadFileBytes(const std::wstring& path);
bool FileExists(const std::wstring& path);
// A new empty folder beside the test program, with its final backslash.
std::wstring FreshFolder(const wchar_t* name);
// The SHA-256 of bytes in hexadecimal.
std::string Sha256Hex(const std::string& bytes);

} // namespace update_test
