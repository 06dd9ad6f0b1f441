// The voice kit's entry points as callers reach them: through Morvant.dll.
#include "platform/hi_voice/hi_voice.h"
#include "tests/engine/win32/morvant_library.h"

#include <cstdint>
#include <vector>

namespace {

using ResetFn = std::int32_t(__stdcall*)(HiVoiceState*, std::int16_t);
using EncodeFn = std::int32_t(__stdcall*)(HiVoiceState*, const std::int16_t*, std::int16_t*, std::int16_t);
using DecodeFn = std::int32_t(__stdcall*)(HiVoiceState*, const std::int16_t*, std::int16_t*, std::int16_t*);

TEST(MorvantVoiceKit, ALawFrameRoundTripsThroughTheExports)
{
    MorvantLibrary lib;
    ASSERT_TRUE(lib.loaded());
    auto enc_reset = lib.get<ResetFn>("HI_VOICE_EncReset");
    auto dec_reset = lib.get<ResetFn>("HI_VOICE_DecReset");
    auto encode = lib.get<EncodeFn>("HI_VOICE_EncodeFrame");
    auto decode = lib.get<DecodeFn>("HI_VOICE_DecodeFrame");

    HiVoiceState enc{}, dec{};
    ASSERT_EQ(enc_reset(&enc, HI_VOICE_G711A), HI_VOICE_OK);
    ASSERT_EQ(dec_reset(&dec, HI_VOICE_G711A), HI_VOICE_OK);
    std::vector<std::int16_t> pcm(160);
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>((i % 2 ? 1 : -1) * 1024);
    std::vector<std::int16_t> frame(2 + 80);
    ASSERT_EQ(encode(&enc, pcm.data(), frame.data(), 160), HI_VOICE_OK);
    EXPECT_EQ(frame[1], 80); // payload length in 16-bit words

    std::vector<std::int16_t> out(HI_VOICE_MAX_SAMPLES);
    std::int16_t count = 0;
    ASSERT_EQ(decode(&dec, frame.data(), out.data(), &count), HI_VOICE_OK);
    ASSERT_EQ(count, 160);
    // A-law gives back the middle of the step: 1024 lies in [1024, 1088), and
    // -1024 codes as the magnitude 1023, in [992, 1024).
    for (int i = 0; i < 160; ++i)
        ASSERT_EQ(out[i], i % 2 ? 1056 : -1008) << i;
}

} // namespace
