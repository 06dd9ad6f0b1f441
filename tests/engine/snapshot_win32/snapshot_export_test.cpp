// PLAY_ConvertToBmpFile: the file it writes, the folders it makes and the
// pictures it refuses.
#include "engine/core/export/bmp_writer.h"
#include "engine/core/export/snapshot_file.h"
#include "tests/engine/win32/morvant_library.h"
#include "tests/full_drive.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using ConvertToBmpFile = std::uint32_t(__stdcall*)(const std::uint8_t*, std::uint32_t, std::uint32_t,
                                                   std::uint32_t, std::uint32_t, const char*);

// The test picture holds kWidth * kHeight * 3 / 2 bytes, which is 152064 for these sizes.
constexpr std::uint32_t kWidth = 352;
constexpr std::uint32_t kHeight = 288;

// A Windows path below the test's data folder, with backslashes.
std::string DataPath(const std::string& relative)
{
    // The data folder macro uses forward slashes; all of them are turned into backslashes.
    // DataPath("") yields the folder with a trailing backslash.
    std::string path = std::string(KESTRIN_SNAPSHOT_DATA) + "/" + relative;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file; a missing file yields an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool Exists(const std::string& path)
{
    // This is also true for a folder, not only for a file.
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

Bytes TestPicture()
{
    Bytes picture(kWidth * kHeight * 3 / 2);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = std::uint8_t(i * 13 + i / kWidth);
    return picture;
}

class SnapshotExport : public ::testing::Test
{
  protected:
    MorvantLibrary morvant;
    // Members are initialised in declaration order, so the library is loaded before the export is
    // looked up.
    ConvertToBmpFile convert = morvant.get<ConvertToBmpFile>("PLAY_ConvertToBmpFile");
    Bytes picture = TestPicture();

    void SetUp() override
    {
        // An assert failing in SetUp ends the test before convert is called.
        ASSERT_TRUE(morvant.loaded());
        // Makes sure the data folder exists; the call simply fails when it is already there.
        CreateDirectoryA(DataPath("").c_str(), nullptr);
    }
};

TEST_F(SnapshotExport, WritesTheConvertedPictureAndMakesItsFolders)
{
    const std::string path = DataPath("shots/day one/cam1.bmp");
    // Clears what an earlier run left behind, so the call must create both folders itself.
    // RemoveDirectoryA removes only empty folders, hence the order: file, inner folder, outer
    // folder.
    DeleteFileA(path.c_str());
    RemoveDirectoryA(DataPath("shots/day one").c_str());
    RemoveDirectoryA(DataPath("shots").c_str());

    // The call answers 1 on success.
    ASSERT_EQ(convert(picture.data(), std::uint32_t(picture.size()), kWidth, kHeight, 0, path.c_str()), 1u);
    Bytes expected(engine::BmpFileSize(kWidth, kHeight), 0);
    engine::FillBmpFile(expected.data(), picture.data(), kWidth, kHeight);
    const Bytes written = ReadFile(path);
    // A 54-byte header plus 4 bytes per pixel: 54 + 352 * 288 * 4 = 405558.
    ASSERT_EQ(written.size(), 54u + kWidth * kHeight * 4);
    EXPECT_TRUE(written == expected);
}

TEST_F(SnapshotExport, RefusesAPictureShorterThanItsSizeBeforeWriting)
{
    const std::string path = DataPath("short.bmp");
    DeleteFileA(path.c_str());
    // One byte short of the picture's size must be refused without creating the file.
    EXPECT_EQ(convert(picture.data(), std::uint32_t(picture.size() - 1), kWidth, kHeight, 0, path.c_str()),
              0u);
    EXPECT_FALSE(Exists(path));
}

TEST_F(SnapshotExport, RefusesMissingArguments)
{
    const std::string path = DataPath("refused.bmp");
    const auto size = std::uint32_t(picture.size());
    EXPECT_EQ(convert(nullptr, size, kWidth, kHeight, 0, path.c_str()), 0u);
    EXPECT_EQ(convert(picture.data(), size, kWidth, kHeight, 0, nullptr), 0u);
    EXPECT_EQ(convert(picture.data(), 0, kWidth, kHeight, 0, path.c_str()), 0u);
    EXPECT_EQ(convert(picture.data(), size, 0, kHeight, 0, path.c_str()), 0u);
    EXPECT_EQ(convert(picture.data(), size, kWidth, 0, 0, path.c_str()), 0u);
    EXPECT_EQ(convert(picture.data(), 0xFFFFFFFFu, 65536, 65536, 0, path.c_str()), 0u); // no BMP holds it
    EXPECT_FALSE(Exists(path));
}

TEST_F(SnapshotExport, AFileThatCannotBeCreatedGivesZero)
{
    const std::string blocker = DataPath("blocker");
    // A plain file named where a folder of the path must go, so no folder can be made there. The
    // stream closes at the end of the statement.
    std::ofstream(blocker) << "a file where a folder should be";
    EXPECT_EQ(convert(picture.data(), std::uint32_t(picture.size()), kWidth, kHeight, 0,
                      DataPath("blocker/shot.bmp").c_str()),
              0u);
}

TEST_F(SnapshotExport, CatchPictureTakesThePictureAtTheOutputSize)
{
    const std::string path = DataPath("caught.bmp");
    // The file must match what FillBmpFile produces for the same picture and size.
    ASSERT_TRUE(engine::CatchPicture(picture.data(), kWidth, kHeight, path.c_str()));
    Bytes expected(engine::BmpFileSize(kWidth, kHeight), 0);
    engine::FillBmpFile(expected.data(), picture.data(), kWidth, kHeight);
    EXPECT_TRUE(ReadFile(path) == expected);
    EXPECT_FALSE(engine::CatchPicture(nullptr, kWidth, kHeight, DataPath("none.bmp").c_str()));
    EXPECT_FALSE(Exists(DataPath("none.bmp")));
}

using SnapshotExportFullDrive = test_support::FullDriveRows<SnapshotExport>;

// A picture whose file is a little longer than the drive's room: the C
// runtime holds its last bytes until the close, which is where they find
// no room.
TEST_F(SnapshotExportFullDrive, APictureWhoseLastBytesFindNoRoomAtTheCloseFails)
{
    constexpr std::uint32_t kSmallWidth = 32, kSmallHeight = 94; // 9078 bytes
    // These bounds keep the file past 8192 bytes but short of 12288.
    ASSERT_GT(engine::BmpFileSize(kSmallWidth, kSmallHeight), 8192u);
    ASSERT_LT(engine::BmpFileSize(kSmallWidth, kSmallHeight), 8192u + 4096u);
    const std::string path = test_support::SmallDrive() + "\\shot.bmp";
    EXPECT_FALSE(engine::CatchPicture(picture.data(), kSmallWidth, kSmallHeight, path.c_str()));
    // Removes whatever part of the file the failed close left on the small drive.
    DeleteFileA(path.c_str());
}

} // namespace
