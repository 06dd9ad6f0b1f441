/*
 * WriteIndexBlob writes a PLAY_INDEX field by field, and ReadIndexBlob reads the fields back in
 * the same order, so the two orders must stay in step.
 */
#include "engine/core/source/index_blob.h"

#include "engine/base/byte_order.h"

namespace engine {
namespace {

void PutLe32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

} // namespace

// out must have room for IndexBlobLength(index.entries.size()) bytes.
void WriteIndexBlob(const PLAY_INDEX& index, std::uint8_t* out)
{
    const std::uint32_t header[] = {index.begin_time, index.end_time, index.total_frames, index.data_start,
                                    index.format};
    for (std::uint32_t word : header) {
        PutLe32(out, word);
        out += 4;
    }
    for (const PLAY_INDEX_ENTRY& e : index.entries) {
        for (std::uint32_t word : {e.offset, e.length, e.frame_number, e.frame_rate, e.time}) {
            PutLe32(out, word);
            out += 4;
        }
    }
}

BlobResult ReadIndexBlob(const std::uint8_t* blob, std::int64_t length, PLAY_INDEX& out)
{
    // A header with no whole entry behind it counts as no entries, and out is left untouched.
    if (blob == nullptr || length < std::int64_t(kIndexBlobHeaderSize + kIndexBlobEntrySize))
        return BlobResult::kNoEntries;
    // Example: length 65 gives (65 - 20) / 20 = 2 entries; the last 5 bytes are dropped.
    const std::size_t count = std::size_t((length - kIndexBlobHeaderSize) / kIndexBlobEntrySize);
    std::vector<PLAY_INDEX_ENTRY> entries(count);
    const std::uint8_t* p = blob + kIndexBlobHeaderSize;
    for (std::size_t i = 0; i < count; ++i, p += kIndexBlobEntrySize)
        entries[i] = {ReadLe32(p), ReadLe32(p + 4), ReadLe32(p + 8), ReadLe32(p + 12), ReadLe32(p + 16)};
    out.begin_time = ReadLe32(blob);
    out.end_time = ReadLe32(blob + 4);
    out.total_frames = ReadLe32(blob + 8);
    out.data_start = ReadLe32(blob + 12);
    out.format = ReadLe32(blob + 16);
    // out changes only once all entries are parsed; swap takes the new list without copying.
    out.entries.swap(entries);
    return BlobResult::kOk;
}

} // namespace engine
