/*
 * Decodes one AMR-NB storage-format frame at a time through an AvcodecAudio codec opened for
 * "amrnb", mono, 8000 Hz. amr_frame_bytes reads the frame's length from its first byte. decode
 * sends that many bytes to the codec that open set up, drains the frames it returns, and converts
 * their float samples to 16-bit into the caller's 160-sample buffer.
 */
#include "platform/sorrel/amr_frame_decoder.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
}

int32_t amr_frame_bytes(uint8_t table_of_contents)
{
    // Speech bytes of the eight modes (4.75 to 12.2 kbit/s) and of comfort noise.
    constexpr int32_t kSpeechBytes[9] = {12, 13, 15, 17, 19, 20, 26, 31, 5};
    // Bits 3-6 of the first byte: 0x3C gives frame type 7 (12.2 kbit/s), so the frame is 1 + 31 =
    // 32 bytes; types 9 to 15 give 0.
    const unsigned frame_type = (table_of_contents >> 3) & 0x0F;
    return frame_type < 9 ? 1 + kSpeechBytes[frame_type] : 0;
}

bool AmrFrameDecoder::open()
{
    return codec_.open("amrnb", 1, 8000, 0);
}

bool AmrFrameDecoder::decode(const uint8_t* frame, int16_t* out)
{
    // Silence first, so a failed frame, or one that yields fewer than 160 samples, leaves zeros in
    // the rest.
    std::fill(out, out + kSamples, int16_t{0});
    const int32_t length = amr_frame_bytes(frame[0]);
    if (length == 0 || !codec_.send(frame, length))
        return false;
    const AVFrame* decoded = nullptr;
    bool any = false;
    while (codec_.receive(&decoded) > 0) {
        // Mono: the first plane holds the samples in either float layout.
        if (decoded->format != AV_SAMPLE_FMT_FLT && decoded->format != AV_SAMPLE_FMT_FLTP)
            continue;
        const auto* samples = reinterpret_cast<const float*>(decoded->data[0]);
        // Each decoded frame is written from the start of out, and its count is capped at kSamples
        // so out is never overrun.
        const int count = std::min(decoded->nb_samples, kSamples);
        std::transform(samples, samples + count, out, float_to_pcm16);
        any = true;
    }
    return any;
}
