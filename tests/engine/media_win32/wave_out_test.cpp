#include "engine/media/pcm_render.h"
#include "engine/media/render_manager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using media::CPcmRender;
using media::TqRenderManager;

bool HaveWaveOut()
{
    return waveOutGetNumDevs() > 0;
}

TEST(PcmRender, WriteQueuesTheDataInBlocksOf32768)
{
    ASSERT_TRUE(HaveWaveOut()) << "the harness's null sink gives Wine a wave-out device";
    CPcmRender output;
    EXPECT_EQ(output.Write(nullptr, 10), -1); // not open
    // 48 kHz 16-bit stereo: a buffer plays in 0.17 s, well inside the wait.
    ASSERT_EQ(output.Open(2, 48000, 16, 0), 0);
    const std::vector<uint8_t> sound(100000, 0x10);
    EXPECT_EQ(output.Write(sound.data(), static_cast<int32_t>(sound.size())), 0);
    EXPECT_EQ(output.QueuedLength(0), 32768u);
    EXPECT_EQ(output.QueuedLength(1), 32768u);
    EXPECT_EQ(output.QueuedLength(2), 32768u);
    EXPECT_EQ(output.QueuedLength(3), 1696u);
    // The next write waits for the first buffer to come back and reuses it.
    EXPECT_EQ(output.Write(sound.data(), 1000), 0);
    EXPECT_EQ(output.QueuedLength(0), 1000u);
    EXPECT_EQ(output.Write(nullptr, 1000), 0); // nothing to queue
    EXPECT_EQ(output.QueuedLength(1), 32768u);
    EXPECT_EQ(output.Close(), 0);
    EXPECT_EQ(output.Close(), -2);
}

TEST(PcmRender, RefusedFormatGivesMinusOne)
{
    CPcmRender output;
    EXPECT_EQ(output.Open(1, 8000, 0, 0), -1);
    EXPECT_FALSE(output.IsOpen());
}

TEST(RenderManagerAudio, PlayAudioWritesDirectlyOrReopensForANewFormat)
{
    ASSERT_TRUE(HaveWaveOut());
    TqRenderManager manager;
    const std::vector<uint8_t> sound(3200, 0);
    EXPECT_EQ(manager.PlayAudio(sound.data(), 3200, 1, 16, 8000), -1); // no output yet
    ASSERT_EQ(manager.OpenAudio(1, 8000, 16), 0);
    EXPECT_EQ(manager.OpenAudio(2, 44100, 16), 0); // kept, not reopened
    EXPECT_EQ(manager.PlayAudio(sound.data(), 3200, 0, 16, 8000), 0);
    EXPECT_EQ(manager.PlayAudio(sound.data(), 3200, 1, 16, 16000), 0);
    EXPECT_EQ(manager.PlayAudio(sound.data(), 3200, 1, 0, 16000), -1); // refused format
    EXPECT_EQ(manager.Close(), 0);
    EXPECT_EQ(manager.PlayAudio(sound.data(), 3200, 1, 16, 8000), -1);
}

TEST(RenderManagerAudio, WithoutAnOutputPlayAudioFailsAtOnce)
{
    TqRenderManager manager;
    EXPECT_EQ(manager.OpenAudio(1, 8000, 0), -1);
    const std::vector<uint8_t> sound(3200, 0);
    const DWORD started = GetTickCount();
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(manager.PlayAudio(sound.data(), 3200, 1, 16, 8000), -1);
    EXPECT_LT(GetTickCount() - started, 1000u);
}

// The balance rule itself is checked on the host; here the probe device.
TEST(WaveVolume, TheProbeDeviceTakesTheVolume)
{
    ASSERT_TRUE(HaveWaveOut());
    EXPECT_TRUE(TqRenderManager::SetWaveVolume(0x8000));
    EXPECT_TRUE(TqRenderManager::SetWaveVolume(0xFFFF));
}

} // namespace
