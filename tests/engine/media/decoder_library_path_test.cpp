/*
 * Tests media::place_library_beside_engine, which looks for the engine's file name in a module
 * path and writes another library name in its place. The parameterised cases cover several things.
 * The whole path is lower-cased whether or not a match is found, and the name is matched
 * regardless of case. The first occurrence wins, even inside a folder name. A separate test fixes
 * 1023 as the last start position at which the name is found.
 */
#include "engine/media/decoder_library_path.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One path, the library name to place, whether the engine name should be found, and the buffer
// text expected afterwards.
struct PathCase
{
    const char* modulePath;
    const char* libraryName;
    bool found;
    const char* result;
};

class PlaceLibraryName : public testing::TestWithParam<PathCase>
{
};

TEST_P(PlaceLibraryName, ReplacesTheEngineFileNameInTheLowerCasedPath)
{
    const PathCase& c = GetParam();
    char buffer[media::kLibraryPathBytes];
    // Filling with 0x5A first leaves nonzero bytes after the terminator, so the check below proves
    // the function zeroes them.
    std::memset(buffer, 0x5A, sizeof buffer);
    std::strcpy(buffer, c.modulePath);
    EXPECT_EQ(media::place_library_beside_engine(buffer, "morvant.dll", c.libraryName), c.found);
    EXPECT_EQ(std::string(buffer), c.result);
    // The cleared tail is checked only on a match; without one, only the text is compared.
    if (c.found) {
        const size_t end = std::strlen(buffer);
        for (size_t i = end; i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], 0) << "the rest of the buffer is cleared, byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PlaceLibraryName,
    testing::Values(PathCase{"C:\\Kestrin\\Morvant.dll", "kavrin.dll", true, "c:\\kestrin\\kavrin.dll"},
                    PathCase{"C:\\PROGRAM FILES\\KESTRIN\\MORVANT.DLL", "ostrel.dll", true,
                             "c:\\program files\\kestrin\\ostrel.dll"},
                    // The first occurrence wins, even inside a folder name.
                    PathCase{"D:\\morvant.dll.d\\Morvant.dll", "kavrin.dll", true, "d:\\kavrin.dll"},
                    PathCase{"C:\\Kestrin\\Engine.dll", "kavrin.dll", false, "c:\\kestrin\\engine.dll"},
                    PathCase{"C:\\Kestrin\\Morvant.exe", "kavrin.dll", false, "c:\\kestrin\\morvant.exe"}));

TEST(PlaceLibraryName, NameStartingAfterPosition1023IsNotFound)
{
    // Zero-initialised, so any byte not written below is zero.
    char buffer[media::kLibraryPathBytes] = {};
    std::memset(buffer, 'a', 1024);
    std::strcpy(buffer + 1024, "morvant.dll");
    EXPECT_FALSE(media::place_library_beside_engine(buffer, "morvant.dll", "kavrin.dll"));
    // The same buffer rewritten one byte earlier: a name starting at 1023 is still found and
    // replaced in place.
    std::memset(buffer, 'a', 1023);
    std::strcpy(buffer + 1023, "morvant.dll");
    EXPECT_TRUE(media::place_library_beside_engine(buffer, "morvant.dll", "kavrin.dll"));
    EXPECT_STREQ(buffer + 1023, "kavrin.dll");
}

} // namespace
