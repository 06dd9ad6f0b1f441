// What a test sets around the MapX stand-in and the map's error box: the
// member the stand-in fails (KESTRIN_MAPX_FAIL) and the file the error box
// writes to instead of showing itself (KESTRIN_MAP_ERROR_LOG).
#pragma once

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

namespace quillon_test {

// KESTRIN_MAPX_FAIL for the life of the object: "Map 7 get" fails that
// member, "... throw" makes it throw, "Point new" makes points throw.
class FailSwitch
{
  public:
    explicit FailSwitch(const wchar_t* chosen) { SetEnvironmentVariableW(L"KESTRIN_MAPX_FAIL", chosen); }
    ~FailSwitch() { SetEnvironmentVariableW(L"KESTRIN_MAPX_FAIL", nullptr); }
    FailSwitch(const FailSwitch&) = delete;
    FailSwitch& operator=(const FailSwitch&) = delete;
};

// The error box's lines (UTF-8) while the object lives.
class ErrorBoxLog
{
  public:
    ErrorBoxLog()
    {
        wchar_t folder[MAX_PATH], path[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        GetTempFileNameW(folder, L"meb", 0, path);
        file_ = path;
        SetEnvironmentVariableW(L"KESTRIN_MAP_ERROR_LOG", file_.c_str());
    }
    ~ErrorBoxLog() { Take(); }
    ErrorBoxLog(const ErrorBoxLog&) = delete;
    ErrorBoxLog& operator=(const ErrorBoxLog&) = delete;
    // Stops logging; what was logged.
    std::string Take()
    {
        SetEnvironmentVariableW(L"KESTRIN_MAP_ERROR_LOG", nullptr);
        std::string text;
        {
            std::ifstream file(file_.c_str(), std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        DeleteFileW(file_.c_str());
        return text;
    }

  private:
    std::wstring file_;
};

} // namespace quillon_test
