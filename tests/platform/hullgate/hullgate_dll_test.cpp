// The delivered Hullgate.dll: plain export names, stdcall, and the images
// of KESTRIN_DISK_IMAGES reached from Windows code.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Laid out to match the structure ide_getinfo64 fills; disk_sectors[0] is the first image's size
// in 512-byte sectors.
struct DiskInfo
{
    std::uint32_t disk_count;
    std::uint32_t controller_count;
    std::uint32_t occupied_slots;
    std::uint32_t reserved;
    std::uint64_t disk_sectors[32];
};

using InitFn = int(__stdcall*)();
using GetInfoFn = int(__stdcall*)(DiskInfo*);
using ReadFn = int(__stdcall*)(std::uint16_t, std::uint16_t, std::uint32_t, std::uint32_t, void*);

// GetProcAddress gives a generic function pointer; the export's own type is known here.
template <typename Fn> Fn entry(HMODULE dll, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(dll, name)));
}

TEST(HullgateDll, ReadsAnImageNamedInTheEnvironment)
{
    // The clock tick count makes the image name unique, so repeated runs do not share a file.
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("hullgate-dll-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
          ".img"))
            .string();
    {
        std::ofstream image(path, std::ios::binary);
        // Four sectors make the expected sector count 4, and the 'R' at the start of sector 3
        // identifies that sector when it is read back.
        std::vector<char> sectors(4 * 512, 0);
        std::copy_n("RIRI4.1", 7, sectors.begin());
        sectors[3 * 512] = 'R';
        image.write(sectors.data(), static_cast<std::streamsize>(sectors.size()));
    }
    ASSERT_TRUE(SetEnvironmentVariableA("KESTRIN_DISK_IMAGES", path.c_str()));
    // Sets both the Win32 environment block and the C runtime's copy, so the path is seen through
    // GetEnvironmentVariable as well as getenv.
    _putenv_s("KESTRIN_DISK_IMAGES", path.c_str());

    HMODULE dll = LoadLibraryA("Hullgate.dll");
    ASSERT_NE(dll, nullptr);
    // Checks that every export is found under its plain name.
    for (const char* name : {"ide_init", "ide_getinfo64", "ide_read64", "ide_write64", "ide_setstandby",
                             "ide_setstandby_multi", "ide_wakeup"})
        EXPECT_NE(GetProcAddress(dll, name), nullptr) << name;
    auto init = entry<InitFn>(dll, "ide_init");
    auto getinfo = entry<GetInfoFn>(dll, "ide_getinfo64");
    auto read = entry<ReadFn>(dll, "ide_read64");
    // ide_init returns a negative value on failure, as the missing-image test expects.
    ASSERT_GE(init(), 0);
    DiskInfo info{};
    ASSERT_EQ(getinfo(&info), 1);
    EXPECT_EQ(info.disk_sectors[0], 4u);
    std::vector<char> sector(512);
    // Reads sector 3 into the buffer; a return of 0 is success.
    ASSERT_EQ(read(0, 1, 3, 0, sector.data()), 0);
    EXPECT_EQ(sector[0], 'R');
    FreeLibrary(dll);
    std::remove(path.c_str());
}

TEST(HullgateDll, AMissingImageFailsTheInitWithErrorFileNotFound)
{
    // A fixed name that is never created, so the image cannot be found.
    const std::string path = (std::filesystem::temp_directory_path() / "no-such-hullgate-image.img").string();
    ASSERT_TRUE(SetEnvironmentVariableA("KESTRIN_DISK_IMAGES", path.c_str()));
    _putenv_s("KESTRIN_DISK_IMAGES", path.c_str());
    HMODULE dll = LoadLibraryA("Hullgate.dll");
    ASSERT_NE(dll, nullptr);
    // Clears the error first, so the code checked afterwards must have been set during ide_init.
    SetLastError(0);
    EXPECT_LT(entry<InitFn>(dll, "ide_init")(), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    FreeLibrary(dll);
}

} // namespace
