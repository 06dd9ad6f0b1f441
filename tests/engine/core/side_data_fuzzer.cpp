// Side data that comes from the user's disk and is trusted by nothing: the
// index blob of a ".tqi" file, a TQII header, a "TQITS" trailer, the first
// bytes that choose the stream form, and card paths.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/source/index_blob.h"
#include "engine/core/source/key_frame_lookup.h"
#include "engine/core/source/source_detection.h"
#include "engine/core/source/tqii_index.h"
#include "engine/core/source/tqits_trailer.h"
#include "fs/media_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Exact-size copies so that a read past the end is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);

    engine::PLAY_INDEX index;
    if (engine::ReadIndexBlob(bytes.data(), std::int64_t(size), index) == engine::BlobResult::kOk) {
        std::vector<std::uint8_t> again(engine::IndexBlobLength(index.entries.size()));
        engine::WriteIndexBlob(index, again.data());
        engine::KeyFramePosition position;
        engine::KeyFrameAt(index, index.total_frames / 2, engine::kByFrameNumber, true, &position);
        engine::TimeOfFrame(index, 100, index.total_frames / 2);
    }
    if (size >= engine::kTqiiHeaderSize) {
        const engine::TqiiHeader header = engine::ReadTqiiHeader(bytes.data());
        engine::TqiiUsableRecords(header, std::uint32_t(size));
    }
    if (size >= engine::kTqitsTrailerSize) {
        std::uint32_t length = 0;
        engine::ReadTqitsTrailer(bytes.data() + size - engine::kTqitsTrailerSize, &length);
    }
    if (size >= 132)
        engine::HasHeadedNewStream(bytes.data());
    engine::DetectSourceFormat(bytes.data(), std::uint32_t(size));

    const std::string path(bytes.begin(), bytes.end());
    riri::MediaPathInfo info;
    riri::ParseMediaPath(info, path.c_str());
    char side[64];
    riri::MakeMediaSidePath(side, sizeof side, riri::kMediaFrameIndex, path.c_str(), 0);
    return 0;
}
