// What the play-graph tests share: a sink that records what reaches it,
// TQAV recordings made of real H.264 access units, and a graph opened on a
// test port.
#pragma once

#include "engine/core/pacing/frame_sink.h"
#include "engine/core/graph/play_graph.h"
#include "tools/mkstream/byte_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace graph_test {

using mkstream::Bytes;

struct SinkCall
{
    std::uint32_t kind;
    std::uint32_t size;
    std::uint32_t a;
    std::uint32_t b;
    std::uint8_t check_failed;
    bool has_data;
};

// Pictures may arrive on a timer worker: every member is read under the lock.
class RecordingSink : public engine::FrameSink
{
  public:
    int OnFrame(std::uint32_t port, std::uint8_t* data, std::uint32_t size, std::uint32_t kind,
                std::uint32_t a, std::uint32_t b, std::uint8_t check_failed) override;

    std::vector<SinkCall> Calls() const;
    int Pictures() const;
    int EmptyPictures() const;
    Bytes LastPicture() const;
    Bytes LastSound() const;
    // Waits up to timeout_ms for count pictures; the count reached.
    int WaitForPictures(int count, int timeout_ms) const;

  private:
    mutable std::mutex lock_;
    std::vector<SinkCall> calls_;
    Bytes last_picture_;
    Bytes last_sound_;
};

// How the recording's frames are made.
struct RecordingOptions
{
    std::uint8_t codec = 2;          // 0x81 codec byte: 2 and 8 are H.264
    std::uint8_t frame_rate = 25;    // 0x81 frame rate
    std::uint8_t interlace_code = 0; // 0x80 interlace code
    std::uint32_t width = 352;
    std::uint32_t height = 288;
    int bad_crc_sequence = -1;        // this frame's check value is wrong
    int gps_after_sequence = -1;      // a GPS frame follows this frame
    int lost_sequence = -1;           // this frame is missing from the recording
    bool start_with_p_frames = false; // every unit goes in as a P-frame
    std::uint32_t first_sequence = 1;
};

// 2026-12-14 08:00:00 as a packed time.
constexpr std::uint32_t kStartPackedTime = (26u << 26) | (12u << 22) | (14u << 17) | (8u << 12);

// Video frames numbered from first_sequence in stream order; key frames where the
// encoder made IDR pictures; every frame carries a CRC-32 check value.
Bytes TqavRecording(const std::vector<Bytes>& units, const RecordingOptions& options);
// The GPS content a recording made with gps_after_sequence carries.
Bytes GpsContent();

std::vector<Bytes> StreamUnits(const std::string& name);

class GraphTest : public testing::Test
{
  protected:
    static constexpr std::uint32_t kPort = 120;

    static void SetUpTestSuite();
    void TearDown() override;

    engine::TqPlayGraph& OpenGraph(std::uint8_t no_render, std::uint32_t depth = 5);
    // Feeds the recording in chunks of the player's read size.
    int Play(const Bytes& recording);

    RecordingSink sink_;
    engine::TqPlayGraph* graph_ = nullptr;
};

} // namespace graph_test
