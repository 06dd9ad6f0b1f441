/*
 * Tests CHI_PLAY_AudioIn wave-in capture on a platform with a wave-in device: Open returns 1 or 0
 * and then delivers buffers to a callback until Close. Counts are atomic so the test thread can
 * poll them while callbacks arrive.
 */
#include "engine/media/audio_capture.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using media::CHI_PLAY_AudioIn;

struct Received
{
    std::atomic<int> buffers{0};
    std::atomic<uint32_t> last_length{0};
};

// A null pcm still counts as a buffer but leaves last_length unchanged.
void PLAY_CALLBACK Count(const uint8_t* pcm, uint32_t length, void* user)
{
    auto* received = static_cast<Received*>(user);
    if (pcm)
        received->last_length = length;
    ++received->buffers;
}

// Polls every 10 ms for at most 5000 ms.
bool WaitForBuffers(const Received& received, int count)
{
    for (int waited = 0; waited < 5000; waited += 10) {
        if (received.buffers >= count)
            return true;
        Sleep(10);
    }
    return false;
}

TEST(AudioCapture, DeliversBuffersToTheCallbackAndStopsAfterClose)
{
    ASSERT_GT(waveInGetNumDevs(), 0u) << "the harness's null source gives Wine a wave-in device";
    CHI_PLAY_AudioIn capture;
    Received received;
    ASSERT_EQ(capture.Open(Count, 16, 8000, 320, 0, &received), 1);
    EXPECT_TRUE(WaitForBuffers(received, 3));
    EXPECT_GT(received.last_length.load(), 0u);
    EXPECT_LE(received.last_length.load(), 320u);
    capture.Close();
    // With no new buffer in the 300 ms after Close, Close must have stopped delivery.
    const int after_close = received.buffers;
    Sleep(300);
    EXPECT_EQ(received.buffers, after_close);
    capture.Close(); // twice is harmless
}

TEST(AudioCapture, SecondOpenWhileCapturingFailsAndTheFirstCallbackGoesOn)
{
    ASSERT_GT(waveInGetNumDevs(), 0u);
    CHI_PLAY_AudioIn capture;
    Received first, second;
    ASSERT_EQ(capture.Open(Count, 16, 8000, 4096, 0, &first), 1);
    // The refused second Open must not replace the first callback's user data: second never
    // receives a buffer.
    EXPECT_EQ(capture.Open(Count, 16, 8000, 4096, 0, &second), 0);
    EXPECT_TRUE(WaitForBuffers(first, 1));
    capture.Close();
    EXPECT_EQ(second.buffers, 0);
}

TEST(AudioCapture, BufferLengthsOutside320To4096Become4096)
{
    ASSERT_GT(waveInGetNumDevs(), 0u);
    struct Case
    {
        uint32_t asked, used;
    };
    // 100 and 5000 fall outside 320..4096 and become 4096; the bounds themselves are kept.
    for (const Case c : {Case{100, 4096}, Case{5000, 4096}, Case{320, 320}, Case{4096, 4096}}) {
        CHI_PLAY_AudioIn capture;
        Received received;
        ASSERT_EQ(capture.Open(Count, 16, 8000, c.asked, 0, &received), 1) << c.asked;
        EXPECT_EQ(capture.buffer_length(), c.used) << c.asked;
        capture.Close();
    }
}

TEST(AudioCapture, RefusedFormatThenAcceptedFormat)
{
    ASSERT_GT(waveInGetNumDevs(), 0u);
    CHI_PLAY_AudioIn capture;
    Received received;
    // A 0 in place of 16 is refused, and the same object then opens with 16.
    EXPECT_EQ(capture.Open(Count, 0, 8000, 4096, 0, &received), 0);
    EXPECT_EQ(capture.Open(Count, 16, 8000, 4096, 0, &received), 1);
    capture.Close();
}

TEST(AudioCapture, CloseWithNothingOpenDoesNothing)
{
    CHI_PLAY_AudioIn capture;
    capture.Close();
    // With nothing open, buffer_length() is 0.
    EXPECT_EQ(capture.buffer_length(), 0u);
}

} // namespace
