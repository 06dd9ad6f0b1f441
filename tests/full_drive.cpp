#include "tests/full_drive.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace test_support {
namespace {

// A folder on a drive larger than this is on the build machine's own disk:
// the small drive was not mounted over it.
constexpr ULONGLONG kLargestSmallDrive = 1 << 20;

// The drive's blocks (tools/small-drive makes them; Wine reports its room
// only in 4 KiB units). A file of more blocks than kDirectBlocks takes one
// more for its block list, so the drive is filled with files no larger.
constexpr std::uint64_t kBlock = 1024;
constexpr int kDirectBlocks = 12;

// Where the files that take the drive's room go: not among the rows' own.
std::string FillFolder()
{
    return SmallDrive() + "\\fill";
}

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

// Writes the file block by block until it has kDirectBlocks of them or the
// drive is full; the blocks it holds.
int FillBlocks(const std::string& path)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    const std::vector<char> block(kBlock, 'f');
    int blocks = 0;
    DWORD written = 0;
    while (blocks < kDirectBlocks && WriteFile(file, block.data(), DWORD(kBlock), &written, nullptr) &&
           written == kBlock)
        ++blocks;
    CloseHandle(file);
    return blocks;
}

// Cuts the file to its first `blocks` blocks: the others go back to the drive.
bool CutTo(const std::string& path, int blocks)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER end = {};
    end.QuadPart = LONGLONG(blocks) * LONGLONG(kBlock);
    const bool cut = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    return CloseHandle(file) && cut;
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
    return "no small drive at " + SmallDrive() +
           ": tools/small-drive could not mount it (small_drive_mount says what the machine lacks)";
}

bool LeaveRoom(std::uint64_t room)
{
    for (const std::string& folder : {SmallDrive(), FillFolder()})
        for (const std::string& file : FilesIn(folder))
            DeleteFileA(file.c_str());
    if (!FilesIn(SmallDrive()).empty() || room % kBlock != 0)
        return false;
    CreateDirectoryA(FillFolder().c_str(), nullptr);
    // The drive filled to its last block, then exactly the room given back.
    std::vector<std::pair<std::string, int>> fill;
    do {
        const std::string path = FillFolder() + "\\" + std::to_string(fill.size());
        fill.emplace_back(path, FillBlocks(path));
    } while (fill.back().second == kDirectBlocks);
    auto left = int(room / kBlock);
    for (auto file = fill.rbegin(); file != fill.rend() && left > 0; ++file) {
        const int given = std::min(left, file->second);
        if (given > 0 && !CutTo(file->first, file->second - given))
            return false;
        left -= given;
    }
    return left == 0;
}

bool InFullDriveSuite()
{
    const std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    const std::string mark = "FullDrive";
    return suite.size() >= mark.size() && suite.compare(suite.size() - mark.size(), mark.size(), mark) == 0;
}

} // namespace test_support
