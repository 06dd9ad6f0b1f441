/*
 * Tests sound delivery and the demux callback of the play graph. KeyFrameAndSound builds a TQAV
 * recording of one H.264 key frame followed by G.711 A-law sound frames at 8000 Hz, and SoundCalls
 * counts the sink calls of the sound kind. The tests show that sound stays off until
 * SetAudioEnabled(1), and that each enabled sound frame reaches the sink as 16-bit PCM twice its
 * A-law size. They also show that a demux callback set on the port's callbacks before the graph
 * opens receives each frame's demux info with the key frame's size, rate and packed time.
 */
#include "tests/engine/graph_win32/graph_fixture.h"

#include "engine/core/port/library_objects.h"
#include "tools/mkstream/tqav_writer.h"

#include <algorithm>

namespace graph_test {
namespace {

constexpr std::uint8_t kAudioG711Alaw = 14;
constexpr std::uint8_t kRateCode8000 = 2;
// Each sound frame carries 160 A-law bytes, one byte per sample, so it decodes to 320 bytes of
// 16-bit PCM.
constexpr std::size_t kAlawBytes = 160;

// One key frame, then A-law sound frames of 0xD5 bytes, which G.711 expands
// to the 16-bit sample +8.
Bytes KeyFrameAndSound(int sounds)
{
    std::vector<Bytes> units = StreamUnits("cif_250");
    units.resize(1);
    // The sound frames are appended after the video recording, all with the same packed start
    // time.
    Bytes out = TqavRecording(units, RecordingOptions{});
    for (int i = 0; i < sounds; ++i) {
        mkstream::TqavFrameSpec sound;
        sound.type = mkstream::kTqavAudio;
        sound.packed_time = kStartPackedTime;
        sound.extensions = mkstream::TqavAudioItem(1, kAudioG711Alaw, kRateCode8000);
        sound.content = Bytes(kAlawBytes, 0xD5);
        mkstream::PutBytes(out, mkstream::TqavFrame(sound));
    }
    return out;
}

int SoundCalls(const RecordingSink& sink)
{
    const std::vector<SinkCall> calls = sink.Calls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const SinkCall& call) {
        return call.kind == engine::FRAME_KIND_SOUND;
    }));
}

TEST_F(GraphTest, SoundStartsDisabled)
{
    OpenGraph(1).start();
    // Sound is off by default: none of the three sound frames reaches the sink, while the picture
    // still does.
    Play(KeyFrameAndSound(3));
    EXPECT_EQ(sink_.Pictures(), 1);
    EXPECT_EQ(SoundCalls(sink_), 0);
}

TEST_F(GraphTest, EnabledSoundGoesToTheSinkDecoded)
{
    engine::TqPlayGraph& graph = OpenGraph(1);
    graph.start();
    graph.SetAudioEnabled(1);
    Play(KeyFrameAndSound(3));
    EXPECT_EQ(SoundCalls(sink_), 3);
    const SinkCall last = sink_.Calls().back();
    // The decoded size doubles the input: 160 x 2 = 320 bytes.
    EXPECT_EQ(last.size, kAlawBytes * 2);
    // For a sound call, a and b hold bits per sample and sample rate.
    EXPECT_EQ(last.a, 16u);
    EXPECT_EQ(last.b, 8000u);
    const Bytes pcm = sink_.LastSound();
    ASSERT_EQ(pcm.size(), kAlawBytes * 2);
    // +8 as a little-endian 16-bit sample is the byte 8 followed by 0.
    EXPECT_EQ(pcm[0], 8);
    EXPECT_EQ(pcm[1], 0);
}

struct DemuxCalls
{
    std::vector<PLAY_DEMUX_INFO> infos;
};

void PLAY_CALLBACK OnDemux(std::uint32_t, const std::uint8_t* frame, std::uint32_t,
                           const PLAY_DEMUX_INFO* info, std::uint32_t, void* user)
{
    // Only frames whose first byte is 'T' are recorded, so other calls to the callback leave infos
    // unchanged.
    if (frame[0] == 'T')
        static_cast<DemuxCalls*>(user)->infos.push_back(*info);
}

TEST_F(GraphTest, TheDemuxCallbackSeesEveryDecodedFrame)
{
    DemuxCalls demux;
    // The callback is set before OpenGraph and cleared after Play, so later use of kPort does not
    // reach this test's stack object.
    engine::port_manager().MakeCallbacks(kPort).SetDemux(OnDemux, &demux);
    OpenGraph(1).start();
    std::vector<Bytes> units = StreamUnits("cif_250");
    units.resize(3);
    Play(TqavRecording(units, RecordingOptions{}));
    engine::port_manager().MakeCallbacks(kPort).SetDemux(nullptr, nullptr);

    ASSERT_EQ(demux.infos.size(), 3u);
    const PLAY_DEMUX_INFO& key = demux.infos[0];
    EXPECT_EQ(key.nType, 1u);
    EXPECT_EQ(key.nSubType, 1u);
    EXPECT_EQ(key.nEncodeType, 2u);
    EXPECT_EQ(key.nKeyWidth, 352u);
    EXPECT_EQ(key.nKeyHeight, 288u);
    EXPECT_EQ(key.nKeyFrameRate, 25u);
    EXPECT_EQ(key.nYear, 2026u);
    EXPECT_EQ(key.nMonth, 12u);
    EXPECT_EQ(key.nDay, 14u);
    EXPECT_EQ(key.nHour, 8u);
    // The third frame is the second P-frame after the key frame; at 25 frames per second its
    // played time is 2 x 40 = 80 ms.
    EXPECT_EQ(demux.infos[2].nSubType, 2u);
    EXPECT_EQ(demux.infos[2].nPFrameCount, 2u);
    EXPECT_EQ(demux.infos[2].nPlayedMs, 80u);
}

} // namespace
} // namespace graph_test
