// The stand-in libraries as their callers reach them (loaded by name, plain
// entry points) while memory runs out inside the library: each call answers
// its failure value, as the caller in another module cannot catch what the
// library throws, and the library goes on working.
#include "platform/hullgate/hullgate.h"
#include "platform/kavrin/kavrin.h"
#include "platform/ostrel/ostrel.h"
#include "platform/scrivel/log_line.h"
#include "platform/scrivel/scrivel.h"
#include "platform/weftline/weftline.h"
#include "tests/engine/win32/refused_allocation.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Looks up an exported entry point by name and casts it to the type Fn, going through void(*)()
// first. A name the library does not export yields a null Fn.
template <typename Fn> Fn entry(HMODULE dll, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(dll, name)));
}

// Bytes that are no picture: the decoders take them in before they look.
std::vector<std::uint8_t> g_unit(64, 0x11);
// Room for a 16 by 16 picture at one and a half bytes per pixel: 16*16*3/2 = 384 bytes, as planar
// 4:2:0 output needs.
std::vector<std::uint8_t> g_picture(16 * 16 * 3 / 2);

// Decoder instance shared by the prepare, call and after functions, which receive only the module
// handle.
void* g_h264 = nullptr;

void OpenH264(HMODULE dll)
{
    g_h264 = entry<decltype(&h264_decode_init)>(dll, "h264_decode_init")();
    ASSERT_NE(g_h264, nullptr);
}

long DecodeH264(HMODULE dll)
{
    // status starts at -1, so a call that never sets it cannot pass as the corrupt status.
    int width = 16, height = 16, status = -1;
    const int used = entry<decltype(&h264_decode_frame)>(dll, "h264_decode_frame")(
        g_h264, g_unit.data(), static_cast<int>(g_unit.size()), g_picture.data(), &width, &height, &status,
        0);
    // Any status other than corrupt gives 99. That matches no row's failure value, so the check
    // fails.
    return status == 2 ? used : 99; // 2: corrupt
}

void CloseH264(HMODULE dll)
{
    EXPECT_EQ(entry<decltype(&h264_decode_end)>(dll, "h264_decode_end")(g_h264), 0);
}

void* g_mpeg4 = nullptr;

void OpenMpeg4(HMODULE dll)
{
    // The create record carries the size in, and the call fills instance, which is kept for the
    // decode and destroy calls.
    Mpeg4CreateRecord create{16, 16, nullptr, {}};
    ASSERT_EQ(
        entry<decltype(&xvid_decore_dll)>(dll, "xvid_decore_dll")(nullptr, kMpeg4Create, &create, nullptr),
        0);
    g_mpeg4 = create.instance;
}

long DecodeMpeg4(HMODULE dll)
{
    int32_t width = 16, height = 16;
    Mpeg4DecodeRecord decode{0,
                             g_unit.data(),
                             static_cast<int32_t>(g_unit.size()),
                             g_picture.data(),
                             kMpeg4OutputPlanar420,
                             0,
                             0,
                             &width,
                             &height};
    // The decoder's own return value is the answer compared with this row's -1.
    return entry<decltype(&xvid_decore_dll)>(dll, "xvid_decore_dll")(g_mpeg4, kMpeg4Decode, &decode, nullptr);
}

void CloseMpeg4(HMODULE dll)
{
    EXPECT_EQ(
        entry<decltype(&xvid_decore_dll)>(dll, "xvid_decore_dll")(g_mpeg4, kMpeg4Destroy, nullptr, nullptr),
        0);
}

// Disk image in the system temp folder. OpenDisks writes it and ReadTheDisksKept removes it.
const std::string g_image = (std::filesystem::temp_directory_path() / "standin-memory-disk.img").string();

// One recorder disk of four sectors; its last begins with 'R'.
void OpenDisks(HMODULE dll)
{
    {
        std::ofstream image(g_image, std::ios::binary);
        std::vector<char> sectors(4 * 512, 0);
        // copy_n takes the first 7 characters of the literal, leaving out its terminating zero, at
        // the start of sector 0. The rest of the image stays zero.
        std::copy_n("RIRI4.1", 7, sectors.begin());
        // Marks the start of the last sector (index 3), so a later read can show that the disk
        // opened before the refusal is still the one in use.
        sectors[3 * 512] = 'R';
        image.write(sectors.data(), static_cast<std::streamsize>(sectors.size()));
    }
    // Sets both the Win32 environment and the C runtime's own copy, so the two agree whichever one
    // the library reads.
    ASSERT_TRUE(SetEnvironmentVariableA("KESTRIN_DISK_IMAGES", g_image.c_str()));
    _putenv_s("KESTRIN_DISK_IMAGES", g_image.c_str());
    ASSERT_EQ(entry<decltype(&ide_init)>(dll, "ide_init")(), 0);
}

// The system's error says why.
long ReopenDisks(HMODULE dll)
{
    // Clearing the error first means ERROR_NOT_ENOUGH_MEMORY afterwards can only come from this
    // call. Anything else yields 99 and fails the check.
    SetLastError(0);
    const int result = entry<decltype(&ide_init)>(dll, "ide_init")();
    return GetLastError() == ERROR_NOT_ENOUGH_MEMORY ? result : 99;
}

// A refused reopen keeps the disks that were open.
void ReadTheDisksKept(HMODULE dll)
{
    ide_disk_info info{};
    // Disk 0 must report 4 sectors, the image's 4 * 512 bytes.
    EXPECT_EQ(entry<decltype(&ide_getinfo64)>(dll, "ide_getinfo64")(&info), 1);
    EXPECT_EQ(info.disk_sectors[0], 4u);
    std::vector<char> sector(512);
    EXPECT_EQ(entry<decltype(&ide_read64)>(dll, "ide_read64")(0, 1, 3, 0, sector.data()), 0);
    EXPECT_EQ(sector[0], 'R');
    // Clears the variable in both places and calls ide_init once more, its result unchecked,
    // before removing the image file.
    _putenv_s("KESTRIN_DISK_IMAGES", "");
    SetEnvironmentVariableA("KESTRIN_DISK_IMAGES", nullptr);
    entry<decltype(&ide_init)>(dll, "ide_init")();
    std::remove(g_image.c_str());
}

std::string LogPath()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return scrivel::LogPathBeside(path);
}

using WriteLogFn = void (*)(int, const char*, const char*, const char*, ...);

// Takes the module only to fit the prepare slot. It removes the log so the after step counts lines
// from none.
void ClearLog(HMODULE)
{
    std::remove(LogPath().c_str());
}

long WriteLog(HMODULE dll)
{
    // WriteLogA returns nothing, so the answer is fixed at 0, this row's failure value. The real
    // check of the refused write is in WriteTheNextLine.
    entry<WriteLogFn>(dll, "WriteLogA")(2, "", "Refused", "%s", "no memory");
    return 0;
}

// The line that could not be made is left out; the next one is written.
void WriteTheNextLine(HMODULE dll)
{
    entry<WriteLogFn>(dll, "WriteLogA")(0, "", "After", "%s", "written");
    std::ifstream in(LogPath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Exactly one line: the refused call left nothing behind, not even part of a line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(" [0] After: written"), std::string::npos) << lines[0];
    in.close();
    ClearLog(dll);
}

long MakeDeinterlacer(HMODULE dll)
{
    // The handle starts non-null, pointing at an unrelated global. Only a library that sets it to
    // null gives the result; otherwise the answer is 99.
    HI_DEINTERLACE_HANDLE handle = &g_h264;
    const int32_t result = entry<decltype(&HI_InitDeinterlace)>(dll, "HI_InitDeinterlace")(
        &handle, HI_DEINTERLACE_SIZE_S{16, 8, 16, 8, 16, 8});
    return handle == nullptr ? result : 99;
}

// One row per library: the library to load, the entry name used as the trace label, an optional
// setup, the call made while allocation is refused, the value it must answer and an optional check
// afterwards.
struct MemoryCase
{
    const char* library;
    const char* entry;
    void (*prepare)(HMODULE);
    long (*call)(HMODULE);
    long failure;
    void (*after)(HMODULE);
};

TEST(StandInLibraries, AnAllocationRefusedInsideALibraryAnswersTheCallsFailure)
{
    const MemoryCase cases[] = {
        {"Kavrin.dll", "h264_decode_frame", &OpenH264, &DecodeH264, -1, &CloseH264},
        {"Ostrel.dll", "xvid_decore_dll", &OpenMpeg4, &DecodeMpeg4, -1, &CloseMpeg4},
        {"Hullgate.dll", "ide_init", &OpenDisks, &ReopenDisks, -1, &ReadTheDisksKept},
        {"Scrivel.dll", "WriteLogA", &ClearLog, &WriteLog, 0, &WriteTheNextLine},
        {"Weftline.dll", "HI_InitDeinterlace", nullptr, &MakeDeinterlacer, -1, nullptr},
    };
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.entry);
        // Loaded by name as its callers load it, then freed after the row's checks.
        HMODULE dll = LoadLibraryA(c.library);
        ASSERT_NE(dll, nullptr);
        if (c.prepare)
            c.prepare(dll);
        long answer = 0;
        // Runs the call with allocation refused. The record says whether the refusal was
        // installed, whether an allocation was actually refused and whether an exception came out.
        const RefusedCall call = CallRefusingAllocation(c.library, [&] { answer = c.call(dll); });
        ASSERT_TRUE(call.installed);
        EXPECT_TRUE(call.refused) << "allocates";
        EXPECT_FALSE(call.threw) << "an exception left the library";
        // Compared only after a normal return, since after a throw the answer keeps its initial 0.
        if (!call.threw) {
            EXPECT_EQ(answer, c.failure);
        }
        // The after step also checks that the library still works once allocation succeeds again.
        if (c.after)
            c.after(dll);
        FreeLibrary(dll);
    }
}

} // namespace
