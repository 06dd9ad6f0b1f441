#include "tests/full_drive.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace test_support {
namespace {

// A folder on a drive larger than this is on the build machine's own disk:
// the small drive was not mounted over it.
constexpr ULONGLONG kLargestSmallDrive = 1 << 20;

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(folder + "\\" + found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}

} // namespace

std::string SmallDrive()
{
    std::string path = KESTRIN_SMALL_DRIVE;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string WhyNoSmallDrive()
{
    ULARGE_INTEGER total = {};
    if (GetDiskFreeSpaceExA((SmallDrive() + "\\").c_str(), nullptr, &total, nullptr) &&
        total.QuadPart <= kLargestSmallDrive)
        return "";
    return "no small drive at " + SmallDrive() + ": tools/small-drive could not mount it (it needs root)";
}

bool EmptySmallDrive()
{
    for (const std::string& file : FilesIn(SmallDrive()))
        DeleteFileA(file.c_str());
    return FilesIn(SmallDrive()).empty();
}

bool InFullDriveSuite()
{
    const std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    const std::string mark = "FullDrive";
    return suite.size() >= mark.size() && suite.compare(suite.size() - mark.size(), mark.size(), mark) == 0;
}

} // namespace test_support
