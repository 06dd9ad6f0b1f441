// The file finder visits every match of a pattern, the last one too.
#include "platform/ui/file_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// GetTempPathW's result ends in a backslash, and so does the folder returned. If the folder is
// left over from an earlier run, CreateDirectoryW fails and that is ignored.
std::wstring TempFolder(const wchar_t* name)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + name + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Writes size bytes of 'x'; CREATE_ALWAYS truncates a file left from an earlier run. The ASSERT_NE
// returns only from this helper, not from the test.
void WriteFile(const std::wstring& path, DWORD size)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    std::vector<char> bytes(size, 'x');
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), size, &written, nullptr);
    CloseHandle(file);
}

TEST(FileFinder, VisitsEveryMatchIncludingTheLast)
{
    const std::wstring folder = TempFolder(L"kestrin-finder");
    WriteFile(folder + L"ch1_a.tqv", 10);
    WriteFile(folder + L"ch2_b.tqv", 2000);
    WriteFile(folder + L"notes.txt", 1);
    // A directory whose name also matches *.tqv, so the loop has to skip it with IsDirectory.
    CreateDirectoryW((folder + L"sub.tqv").c_str(), nullptr);

    ui::FileFinder finder;
    std::vector<std::wstring> paths;
    std::uint64_t bytes = 0;
    for (bool found = finder.Start((folder + L"*.tqv").c_str()); found; found = finder.Next()) {
        if (finder.IsDirectory())
            continue;
        paths.push_back(finder.GetFilePath().str());
        // Only the two files count, 10 + 2000 = 2010; notes.txt does not match the pattern.
        bytes += finder.GetLength();
    }
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::wstring>{folder + L"ch1_a.tqv", folder + L"ch2_b.tqv"}));
    EXPECT_EQ(bytes, 2010u);

    // A do-while, because Start already stands on the first match. "*" also matches "." and "..",
    // which gives the 2 below.
    EXPECT_TRUE(finder.Start((folder + L"*").c_str()));
    int dots = 0;
    do
        dots += finder.IsDots() ? 1 : 0;
    while (finder.Next());
    EXPECT_EQ(dots, 2);

    // With no match, Start fails, and Next after a failed Start fails too.
    EXPECT_FALSE(finder.Start((folder + L"*.avi").c_str()));
    EXPECT_FALSE(finder.Next());

    for (const wchar_t* name : {L"ch1_a.tqv", L"ch2_b.tqv", L"notes.txt"})
        DeleteFileW((folder + name).c_str());
    RemoveDirectoryW((folder + L"sub.tqv").c_str());
    RemoveDirectoryW(folder.c_str());
}

} // namespace
