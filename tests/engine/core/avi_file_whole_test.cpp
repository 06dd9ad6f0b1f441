// A finished AVI file judged by what it says of itself, over bytes laid out
// as RIFF and AVI define them and as AVIFile places them: the header list
// padded with a JUNK chunk so that the 'movi' list starts at 2036, the
// chunks padded to even ends, then 'idx1' with one 16-byte entry per chunk,
// and 20 bytes after the RIFF list. An AVIFile that also indexes its lists
// writes more entries than chunks. Cut anywhere in its last 2 KB, the file
// is not whole.
#include "engine/core/export/avi_file_whole.h"
#include "tools/mkstream/byte_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace engine {
namespace {

using mkstream::Bytes;
using mkstream::PutLe32;
using mkstream::PutText;

void Set32(Bytes& bytes, std::size_t at, std::size_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = std::uint8_t(value >> 8 * i);
}

void PutChunk(Bytes& bytes, const char* fourcc, std::uint32_t size)
{
    PutText(bytes, fourcc);
    PutLe32(bytes, size);
    bytes.insert(bytes.end(), size + (size & 1), 0x5a);
}

struct LaidOut
{
    Bytes bytes;
    std::size_t index = 0; // where 'idx1' starts
    std::size_t riffEnd = 0;
};

constexpr std::size_t kMoviList = 2036;
constexpr std::uint32_t kChunkSizes[] = {1001, 640, 500, 640}; // picture, sound, picture, sound
constexpr std::uint64_t kChunks = 4;

// Sizes are filled in once the parts they cover are laid out; the index
// ends with listEntries entries of lists.
LaidOut FourChunkAvi(std::uint32_t listEntries = 0)
{
    LaidOut avi;
    Bytes& b = avi.bytes;
    PutText(b, "RIFF");
    PutLe32(b, 0);
    PutText(b, "AVI ");
    PutText(b, "LIST");
    PutLe32(b, 4 + 8 + 56);
    PutText(b, "hdrl");
    PutChunk(b, "avih", 56);
    PutChunk(b, "JUNK", std::uint32_t(kMoviList - b.size() - 8));

    PutText(b, "LIST");
    PutLe32(b, 0);
    PutText(b, "movi");
    std::vector<std::uint32_t> offsets;
    for (std::size_t i = 0; i < kChunks; ++i) {
        offsets.push_back(std::uint32_t(b.size() - (kMoviList + 8)));
        PutChunk(b, i % 2 == 0 ? "00dc" : "01wb", kChunkSizes[i]);
    }
    Set32(b, kMoviList + 4, b.size() - (kMoviList + 8));

    avi.index = b.size();
    PutText(b, "idx1");
    PutLe32(b, std::uint32_t(16 * (kChunks + listEntries)));
    for (std::size_t i = 0; i < kChunks; ++i) {
        PutText(b, i % 2 == 0 ? "00dc" : "01wb");
        PutLe32(b, i == 0 ? 0x10 : 0);
        PutLe32(b, offsets[i]);
        PutLe32(b, kChunkSizes[i]);
    }
    for (std::uint32_t i = 0; i < listEntries; ++i) {
        PutText(b, "LIST");
        PutLe32(b, 0x01); // AVIIF_LIST
        PutLe32(b, 0);    // the 'movi' list's own offset
        PutLe32(b, 4);
    }
    avi.riffEnd = b.size();
    Set32(b, 4, avi.riffEnd - 8);
    b.insert(b.end(), 20, 0);
    return avi;
}

bool IsWhole(const Bytes& file, std::uint64_t chunks = kChunks)
{
    const AviFileReader read = [&file](std::uint64_t offset, void* out, std::size_t size) {
        if (offset > file.size() || size > file.size() - offset)
            return false;
        std::memcpy(out, file.data() + offset, size);
        return true;
    };
    return AviFileIsWhole(read, file.size(), chunks);
}

TEST(AviFileWhole, AWholeFileIsWholeWithOrWithoutTheBytesAfterItsRiffList)
{
    const LaidOut avi = FourChunkAvi();
    ASSERT_EQ(avi.riffEnd, 2048u + 1010 + 648 + 508 + 648 + 8 + 16 * 4)
        << "'movi' at 2036, its chunks, 'idx1'";
    EXPECT_TRUE(IsWhole(avi.bytes));
    EXPECT_TRUE(IsWhole(Bytes(avi.bytes.begin(), avi.bytes.begin() + avi.riffEnd)));
}

TEST(AviFileWhole, AnIndexThatAlsoListsItsListsIsWhole)
{
    EXPECT_TRUE(IsWhole(FourChunkAvi(2).bytes));
    EXPECT_FALSE(IsWhole(FourChunkAvi(2).bytes, kChunks + 3)) << "fewer entries than chunks written";
}

TEST(AviFileWhole, AFileCutInItsLastTwoKilobytesIsNotWhole)
{
    for (const std::uint32_t listEntries : {0u, 2u}) {
        const LaidOut avi = FourChunkAvi(listEntries);
        const struct
        {
            const char* where;
            std::size_t size;
        } cuts[] = {
            {"the last byte of the index", avi.riffEnd - 1},
            {"the last index entry", avi.riffEnd - 16},
            {"every index entry, the index's header left", avi.index + 8},
            {"the whole index", avi.index},
            {"the end of the last chunk", avi.index - 100},
            {"2 KB", avi.riffEnd - 2048},
        };
        for (const auto& cut : cuts) {
            ASSERT_GT(cut.size, avi.riffEnd - 2048 - 1) << cut.where;
            EXPECT_FALSE(IsWhole(Bytes(avi.bytes.begin(), avi.bytes.begin() + cut.size)))
                << cut.where << ", " << listEntries << " list entries";
        }
    }
}

TEST(AviFileWhole, AFileWhoseIndexOrHeaderDoesNotMatchItsChunksIsNotWhole)
{
    const LaidOut avi = FourChunkAvi();
    EXPECT_FALSE(IsWhole(avi.bytes, kChunks + 1)) << "an entry fewer than the chunks written";
    Bytes noHeader = avi.bytes;
    std::fill(noHeader.begin(), noHeader.begin() + 12, 0);
    EXPECT_FALSE(IsWhole(noHeader)) << "the headers written at the release lost";
    Bytes noIndex = avi.bytes;
    std::memcpy(&noIndex[avi.index], "JUNK", 4);
    EXPECT_FALSE(IsWhole(noIndex)) << "no index";
}

} // namespace
} // namespace engine
