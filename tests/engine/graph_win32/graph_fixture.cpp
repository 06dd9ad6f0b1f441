/*
 * Supports the play-graph tests. RecordingSink records every frame the graph hands out under a
 * mutex, and test threads read or poll those records. TqavRecording wraps H.264 access units into
 * a TQAV byte stream, with options to mark key frames, corrupt a check value, drop a frame or add
 * a data frame. GraphTest takes a graph from the pool, opens it on a port with the sink, feeds a
 * recording to it in chunks, and returns the graph to the pool on teardown. OpenGraph must run
 * before Play.
 */
#include "tests/engine/graph_win32/graph_fixture.h"

#include "engine/core/port/library_objects.h"
#include "tests/engine/decoders_win32/access_units.h"
#include "tools/mkstream/crc32.h"
#include "tools/mkstream/tqav_writer.h"

#include <windows.h>

#include <algorithm>

namespace graph_test {
namespace {

// NAL unit type 5, compared after masking with 0x1F.
constexpr std::uint8_t kIdrSlice = 5;
// 262144 bytes go to each ParseAndDispatch call.
constexpr std::size_t kReadChunk = 262144;

// A unit is key if any start code in it carries an IDR slice.
bool HasIdrSlice(const Bytes& unit)
{
    for (std::size_t i = 0; i + 3 < unit.size(); ++i)
        if (unit[i] == 0 && unit[i + 1] == 0 && unit[i + 2] == 1 && (unit[i + 3] & 0x1F) == kIdrSlice)
            return true;
    return false;
}

} // namespace

int RecordingSink::OnFrame(std::uint32_t, std::uint8_t* data, std::uint32_t size, std::uint32_t kind,
                           std::uint32_t a, std::uint32_t b, std::uint8_t check_failed)
{
    std::lock_guard<std::mutex> guard(lock_);
    // Calls with null data are recorded too; has_data tells them apart.
    calls_.push_back(SinkCall{kind, size, a, b, check_failed, data != nullptr});
    // Only the most recent picture and sound are kept as copies.
    if (kind == engine::FRAME_KIND_PICTURE && data)
        last_picture_.assign(data, data + size);
    if (kind == engine::FRAME_KIND_SOUND && data)
        last_sound_.assign(data, data + size);
    return 0;
}

std::vector<SinkCall> RecordingSink::Calls() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return calls_;
}

int RecordingSink::Pictures() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [](const SinkCall& call) {
        return call.kind == engine::FRAME_KIND_PICTURE && call.has_data;
    }));
}

int RecordingSink::EmptyPictures() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [](const SinkCall& call) {
        return call.kind == engine::FRAME_KIND_PICTURE && !call.has_data;
    }));
}

Bytes RecordingSink::LastPicture() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return last_picture_;
}

Bytes RecordingSink::LastSound() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return last_sound_;
}

int RecordingSink::WaitForPictures(int count, int timeout_ms) const
{
    // Polls every 20 ms, so a 100 ms timeout allows up to 5 sleeps; on timeout the count may be
    // below the target.
    for (int waited = 0; Pictures() < count && waited < timeout_ms; waited += 20)
        Sleep(20);
    return Pictures();
}

Bytes GpsContent()
{
    return mkstream::Payload(48, 0x47);
}

Bytes TqavRecording(const std::vector<Bytes>& units, const RecordingOptions& options)
{
    Bytes out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t sequence = static_cast<std::uint32_t>(i) + options.first_sequence;
        // start_with_p_frames makes every frame a P frame, even when it holds an IDR slice.
        const bool key = !options.start_with_p_frames && HasIdrSlice(units[i]);
        mkstream::TqavFrameSpec frame;
        frame.type = key ? mkstream::kTqavKey : mkstream::kTqavP;
        frame.sequence = sequence;
        // The time steps once per 25 units: units 0 to 24 get the start time, units 25 to 49 the
        // next value.
        frame.packed_time = kStartPackedTime + static_cast<std::uint32_t>(i / 25);
        // Only key frames carry the picture and codec items.
        if (key) {
            // Sizes beyond the 8-pixel units of 0x80 take the 0x82 item.
            frame.extensions =
                options.width > 2040 || options.height > 2040
                    ? mkstream::TqavLargePictureItem(options.interlace_code, options.width, options.height)
                    : mkstream::TqavPictureItem(options.interlace_code, options.width, options.height);
            mkstream::PutBytes(frame.extensions, mkstream::TqavCodecItem(options.codec, options.frame_rate));
        }
        // The check value covers the unit's content; bad_crc_sequence flips bits for that one
        // frame only.
        std::uint32_t check = mkstream::Crc32(units[i].data(), units[i].size());
        if (static_cast<int>(sequence) == options.bad_crc_sequence)
            check ^= 0x5A5A5A5Au;
        mkstream::PutBytes(frame.extensions, mkstream::TqavCheckValueItem(check, mkstream::kCheckCrc32));
        frame.content = units[i];
        // A lost sequence leaves a gap in the numbering, but the data frame after it is still
        // written if gps_after_sequence names it.
        if (static_cast<int>(sequence) != options.lost_sequence)
            mkstream::PutBytes(out, mkstream::TqavFrame(frame));
        if (static_cast<int>(sequence) == options.gps_after_sequence)
            mkstream::PutBytes(out, mkstream::TqavDataFrame(10, frame.packed_time, GpsContent()));
    }
    return out;
}

std::vector<Bytes> StreamUnits(const std::string& name)
{
    return decoder_test::h264_access_units(
        decoder_test::read_file(std::string(KESTRIN_GRAPH_TEST_DATA) + "/" + name + ".h264"));
}

// The decoder libraries are found beside the engine library.
void GraphTest::SetUpTestSuite()
{
    ASSERT_NE(LoadLibraryA("Morvant.dll"), nullptr);
}

void GraphTest::TearDown()
{
    // With no graph open there is nothing to tear down.
    if (!graph_)
        return;
    graph_->stop();
    graph_->Close();
    engine::play_graph_pool().Return(graph_);
    // Clearing the pointer keeps the graph from being returned to the pool twice.
    graph_ = nullptr;
}

engine::TqPlayGraph& GraphTest::OpenGraph(std::uint8_t no_render, std::uint32_t depth)
{
    graph_ = engine::play_graph_pool().Get();
    engine::GraphOpenParams params;
    // The graph gets the context of kPort and sends its frames to sink_.
    params.context = &engine::port_manager().Context(kPort);
    params.sink = &sink_;
    params.display_buffer_depth = depth;
    params.stream_mode = engine::kGraphFile;
    params.no_render = no_render;
    graph_->Open(params);
    return *graph_;
}

int GraphTest::Play(const Bytes& recording)
{
    Bytes chunk(kReadChunk);
    int result = 0;
    // Play stops at the first nonzero result; for 600000 bytes the chunks are 262144, 262144 and
    // 75712.
    for (std::size_t at = 0; at < recording.size() && result == 0; at += kReadChunk) {
        const std::size_t n = std::min(kReadChunk, recording.size() - at);
        std::copy(recording.begin() + at, recording.begin() + at + n, chunk.begin());
        result = graph_->ParseAndDispatch(chunk.data(), static_cast<int>(n));
    }
    return result;
}

} // namespace graph_test
