/*
 * Turns the device's sample-rate codes and encode types into a frame record's audio fields.
 * SetDeviceAudio sets both of them and always sets one channel.
 */
#include "engine/core/parse/audio_format.h"

namespace engine {

std::uint32_t SamplesPerSecondFromCode(std::uint32_t code)
{
    static const std::uint32_t kRates[] = {4000, 8000, 11025, 16000, 20000, 22050, 32000, 44100, 48000};
    // Codes count from 1, so code 3 gives 11025. Code 0, or any code past the table's nine
    // entries, falls back to 8000.
    if (code >= 1 && code <= sizeof(kRates) / sizeof(kRates[0]))
        return kRates[code - 1];
    return 8000;
}

std::uint32_t BitsPerSampleForEncodeType(std::uint32_t encode_type)
{
    return (encode_type == 7 || encode_type == 30) ? 8 : 16;
}

void SetDeviceAudio(TQ_FRAME_INFO& frame, std::uint32_t encode_type, std::uint32_t rate_code)
{
    frame.nEncodeType = encode_type;
    frame.nChannels = 1;
    frame.nSamplesPerSecond = SamplesPerSecondFromCode(rate_code);
    frame.nBitsPerSample = BitsPerSampleForEncodeType(encode_type);
}

} // namespace engine
