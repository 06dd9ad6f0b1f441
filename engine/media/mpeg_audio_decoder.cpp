#include "engine/media/mpeg_audio_decoder.h"

#include <algorithm>
#include <cstring>

namespace media {

int16_t mad_sample_to_pcm16(mad_fixed_t sample)
{
    sample += 1 << (MAD_F_FRACBITS - 16);
    sample = std::clamp<mad_fixed_t>(sample, -MAD_F_ONE, MAD_F_ONE - 1);
    return static_cast<int16_t>(sample >> (MAD_F_FRACBITS + 1 - 16));
}

MpegAudioDecoder::MpegAudioDecoder()
{
    mad_stream_init(&stream_);
    mad_synth_init(&synth_);
    mad_frame_init(&frame_);
}

MpegAudioDecoder::~MpegAudioDecoder()
{
    mad_frame_finish(&frame_);
    mad_stream_finish(&stream_);
}

bool MpegAudioDecoder::append_samples(int32_t& output_bytes)
{
    // Checked before synthesis: the filter bank runs on, so a frame synthesised
    // and then decoded again with the next input would be heard wrongly.
    const int32_t bytes = 32 * MAD_NSBSAMPLES(&frame_.header) * MAD_NCHANNELS(&frame_.header) * 2;
    if (output_bytes + bytes > kOutputBytes)
        return false;
    mad_synth_frame(&synth_, &frame_);
    const mad_pcm& pcm = synth_.pcm;
    uint8_t* out = output_ + output_bytes;
    for (unsigned slot = 0; slot < pcm.length; ++slot) {
        for (unsigned channel = 0; channel < pcm.channels; ++channel) {
            const auto value = static_cast<uint16_t>(mad_sample_to_pcm16(pcm.samples[channel][slot]));
            *out++ = static_cast<uint8_t>(value);
            *out++ = static_cast<uint8_t>(value >> 8);
        }
    }
    output_bytes += bytes;
    return true;
}

int32_t MpegAudioDecoder::decode(const uint8_t* data, int32_t length, const uint8_t** pcm)
{
    *pcm = output_;
    if (length < 0 || length > kInputBytes)
        return 0;
    // A remainder left by an output area that filled up could crowd out the new
    // input; it is dropped rather than written past the input area.
    if (remainder_ + length > kInputBytes)
        remainder_ = 0;
    if (remainder_ != 0)
        std::memmove(input_, input_ + previous_length_ - remainder_, remainder_);
    std::memcpy(input_ + remainder_, data, length);
    previous_length_ = remainder_ + length;
    remainder_ = 0;

    mad_stream_buffer(&stream_, input_, previous_length_);
    int32_t output_bytes = 0;
    while (mad_frame_decode(&frame_, &stream_) == 0) {
        if (!append_samples(output_bytes)) {
            // The output area is full: this frame is decoded again with the next input.
            remainder_ = static_cast<int32_t>(input_ + previous_length_ - stream_.this_frame);
            return output_bytes;
        }
        remainder_ = static_cast<int32_t>(input_ + previous_length_ - stream_.next_frame);
        if (remainder_ < kMinimumFrameBytes)
            return output_bytes;
    }
    return 0;
}

} // namespace media
