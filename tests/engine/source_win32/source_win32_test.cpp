/*
 * Tests CPortSource and the play-file functions on Windows. A drive path opens as the system kind.
 * A failed open keeps its error code. Seeks take a 64-bit position built from two parts. A
 * forward-slashed "C:/" path under a video and index tree opens as the card kind and takes its key
 * frames from the index file. The helpers write files with stdio and create folder chains, so each
 * test builds its own recordings in the temporary folder.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "engine/core/files/play_file.h"
#include "engine/core/source/port_source.h"
#include "engine/core/source/tq_std_file_operator.h"
#include "fs/packed_time.h"
#include "tests/scoped_time_zone.h"
#include "tools/mkstream/tqav_writer.h"

namespace engine {
namespace {

std::string TempFolder()
{
    char path[MAX_PATH];
    // GetTempPathA answers with a trailing backslash, so names are appended directly.
    GetTempPathA(MAX_PATH, path);
    return path;
}

void Write(const std::string& path, const mkstream::Bytes& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    // An ASSERT in a void helper returns only from Write; the calling test goes on.
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Forward slashes throughout: "C:/..." is the card kind (third character '/').
std::string Slashed(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

void MakeFolders(const std::string& path)
{
    // The search starts at index 3, which skips the "C:/" prefix. Each prefix ending at a slash is
    // created, but the file name is not; for example, "C:/a/b/f.tqv" creates C:/a and then C:/a/b.
    for (std::size_t at = path.find('/', 3); at != std::string::npos; at = path.find('/', at + 1))
        CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
}

TEST(SourceWin32Test, DrivePathOpensAsAWindowsFileAndIndexes)
{
    const std::string path = TempFolder() + "kestrin_source_drive.tqv";
    Write(path, mkstream::TqavSampleStream(8));
    CPortSource source;
    ASSERT_EQ(source.OpenFile(path.c_str()), CPortSource::kOpened);
    EXPECT_EQ(source.AccessKind(), kPlayFileSystem);
    EXPECT_EQ(source.Format(), kFormatTqav);
    source.Close();
    DeleteFileA(path.c_str());
}

TEST(SourceWin32Test, FailedOpenKeepsTheErrorOfTheOpen)
{
    CPortSource source;
    const std::string missing = TempFolder() + "kestrin_no_such_recording.tqv";
    // Cleared first, so the check sees the open's own error and shows that Close did not replace
    // it.
    SetLastError(0);
    EXPECT_EQ(source.OpenFile(missing.c_str()), 0);
    source.Close();
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(SourceWin32Test, WindowsSeekAnswersSixtyFourBitPositions)
{
    const std::string path = TempFolder() + "kestrin_seek.bin";
    Write(path, mkstream::Bytes(4096, 1));
    PlayFileHandle file = PlayFileOpen(path.c_str(), kPlayFileSystem);
    ASSERT_NE(file, nullptr);
    // Offset 5 with a high part of 1 gives 0x100000005, far past the end of the 4096-byte file.
    // The next check shows that the size is unchanged.
    EXPECT_EQ(PlayFileSeek(file, 5, 1, kSeekBegin, kPlayFileSystem), 0x100000005LL);
    EXPECT_EQ(PlayFileSize(file, kPlayFileSystem), 4096u);
    PlayFileClose(file, kPlayFileSystem);
    DeleteFileA(path.c_str());
}

TEST(SourceWin32Test, CardRecordingTakesItsIndexFromTheCardTree)
{
    test_support::ScopedTimeZone zone("UTC0");
    const std::string root = Slashed(TempFolder()) + "kestrin_card";
    const std::string name =
        "/003/2026-12-14/08/08.00.00-08.10.00_A---_0000BEEF_017.tqv"; // the frames' own times
    const std::string video = root + "/video" + name;
    // Same path under the index tree, with the "tqv" extension swapped for "idx".
    const std::string index = root + "/index" + name.substr(0, name.size() - 3) + "idx";
    MakeFolders(video);
    MakeFolders(index);
    std::vector<mkstream::TqiiKeyFrame> keys;
    Write(video, mkstream::TqavSampleStream(6, &keys));
    mkstream::Bytes card;
    // The text is padded to a 32-byte header. Each record is 17 bytes: offset, length, a 64-bit
    // millisecond value (2000 * i) and one flag byte.
    mkstream::PutText(card, "Data Format Version=2.00\n");
    card.resize(32, 0);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        mkstream::PutLe32(card, keys[i].offset);
        mkstream::PutLe32(card, keys[i].length);
        mkstream::PutLe64(card, 2000 * i);
        mkstream::PutU8(card, 0);
    }
    // Nine zero bytes, fewer than the 17 of a record.
    card.resize(card.size() + 9, 0); // an incomplete record at the end
    Write(index, card);

    // 9 is not a value the callback is expected to report, so it marks "not yet called". The loop
    // waits up to 500 * 10 ms = 5 s for the callback.
    std::atomic<std::uint32_t> ready{9};
    CPortSource source([&](std::uint32_t r) { ready = r; });
    ASSERT_EQ(source.OpenFile(video.c_str()), CPortSource::kOpened);
    EXPECT_EQ(source.AccessKind(), kPlayFileSystemCard);
    for (int wait = 0; wait < 500 && ready == 9; ++wait)
        Sleep(10);
    EXPECT_EQ(ready.load(), 1u);
    KeyFramePosition second{};
    // Asked for frame 60, the source answers with the key frame at or before it, which is the
    // second one: frame 50 at 2000 ms.
    ASSERT_EQ(source.GetKeyFramePos(60, kByFrameNumber, &second), 1);
    EXPECT_EQ(second.frame_number, 50u);
    EXPECT_EQ(second.offset, keys[1].offset);
    EXPECT_EQ(second.milliseconds, 2000u);
    source.Close();
}

TEST(SourceWin32Test, CardIndexEntriesAreTwoSecondsAndFiftyFramesApart)
{
    test_support::ScopedTimeZone zone("UTC0");
    const std::string root = Slashed(TempFolder()) + "kestrin_card2";
    const std::string name = "/001/2013-05-06/23/23.59.58-00.09.58_A---_00000001_001.tqv";
    const std::string video = root + "/video" + name;
    const std::string index = root + "/index" + name.substr(0, name.size() - 3) + "idx";
    MakeFolders(video);
    MakeFolders(index);
    std::vector<mkstream::TqiiKeyFrame> keys;
    const mkstream::Bytes recording = mkstream::TqavSampleStream(3, &keys);
    Write(video, recording);
    // A header of 32 zero bytes with no version text, and every record time is 0.
    mkstream::Bytes card(32, 0);
    for (const mkstream::TqiiKeyFrame& key : keys) {
        mkstream::PutLe32(card, key.offset);
        mkstream::PutLe32(card, key.length);
        mkstream::PutLe64(card, 0);
        mkstream::PutU8(card, 0);
    }
    Write(index, card);

    CPortSource source;
    ASSERT_EQ(source.OpenFile(video.c_str()), CPortSource::kOpened);
    source.Close();
    std::uint8_t blob[20 + 3 * 20] = {};
    std::uint32_t length = 0;
    EXPECT_EQ(source.GetRefValue(blob, &length), 0) << "the card kind hands out no blob";

    // The operator itself, for the entries.
    std::vector<PLAY_INDEX_ENTRY> list;
    std::uint32_t frames = 0, begin = 0, end = 0;
    // In/out value, starting at the recording's full size.
    std::uint64_t data_end = recording.size();
    TQSTDStreamFileOpr op;
    ASSERT_EQ(op.f_CreateIndex(video.c_str(), 0, list, &frames, &begin, &end, &data_end, kPlayFileSystemCard),
              kIndexBuilt);
    ASSERT_EQ(list.size(), 3u);
    const riri::PackedFields second = riri::packed_time_fields(list[1].time);
    EXPECT_EQ(list[1].frame_number, 50u);
    // The entry times follow from the name, two seconds apart: 2013-05-06 23:59:58 plus 2 s is
    // 2013-05-07 00:00:00.
    EXPECT_EQ(second.day, 7u) << "23:59:58 plus two seconds is the next day";
    EXPECT_EQ(second.hour, 0u);
    EXPECT_EQ(second.second, 0u);
    EXPECT_EQ(list[2].offset, keys[2].offset);
}

} // namespace
} // namespace engine
