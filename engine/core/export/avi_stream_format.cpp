/*
 * Builds the two AviStreamFormat records the writer adds to its files: a video record whose
 * 40-byte bitmap header names the codec, and a mono PCM record whose rate and scale are byte
 * counts.
 */
#include "engine/core/export/avi_stream_format.h"

#include "engine/base/le_write.h"

namespace engine {
namespace {

constexpr std::uint32_t kBitmapHeaderSize = 40;
constexpr std::uint32_t kWaveFormatSize = 18;
constexpr std::uint16_t kWavePcm = 1;
constexpr std::uint32_t kAudioHandlerPcm = 1;
constexpr std::int32_t kDefaultQuality = -1;
constexpr std::uint32_t kMpeg4EncodeType = 1;

} // namespace

std::uint32_t AviVideoHandler(std::uint32_t encode_type)
{
    // Any encode type other than 1, unknown ones included, gets the H.264 handler.
    return encode_type == kMpeg4EncodeType ? kAviHandlerMpeg4 : kAviHandlerH264;
}

AviStreamFormat AviVideoFormat(std::uint32_t handler, std::uint32_t width, std::uint32_t height,
                               std::uint32_t frame_rate)
{
    // Rate over scale gives frame_rate pictures per second, and a sample size of 0 makes each
    // Append one picture.
    AviStreamFormat stream{AviStreamKind::Video,
                           handler,
                           1,
                           frame_rate,
                           0,
                           kDefaultQuality,
                           std::vector<std::uint8_t>(kBitmapHeaderSize)};
    PutLe32(stream.format.data() + 0, kBitmapHeaderSize);
    PutLe32(stream.format.data() + 4, width);
    PutLe32(stream.format.data() + 8, height);
    PutLe16(stream.format.data() + 12, 1);  // planes
    PutLe16(stream.format.data() + 14, 24); // bits per pixel
    PutLe32(stream.format.data() + 16, handler);
    // Image size counts 3 bytes a pixel, e.g. 640 x 480 gives 921600; the product is taken in 64
    // bits, then cut to the field's 32.
    PutLe32(stream.format.data() + 20, std::uint32_t(std::uint64_t(width) * height * 3));
    return stream;
}

std::optional<AviStreamFormat> AviSoundFormat(std::uint32_t bits_per_sample, std::uint32_t samples_per_second)
{
    // Bits round down to whole bytes, so 12 bits gives a block align of 1 and 7 gives 0, which is
    // refused; the upper limit is the 16-bit field at offset 12.
    const std::uint32_t block_align = bits_per_sample / 8;
    if (block_align == 0 || block_align > 0xFFFF || samples_per_second == 0)
        return std::nullopt;
    const std::uint32_t bytes_per_second =
        std::uint32_t(std::uint64_t(bits_per_sample) * samples_per_second / 8);
    // With scale = block align and rate = bytes per second, e.g. 2 and 16000 for 16 bits at 8000
    // Hz, the stream still runs at 8000 samples a second.
    AviStreamFormat stream{AviStreamKind::Audio,
                           kAudioHandlerPcm,
                           block_align,
                           bytes_per_second,
                           block_align,
                           kDefaultQuality,
                           std::vector<std::uint8_t>(kWaveFormatSize)};
    PutLe16(stream.format.data() + 0, kWavePcm);
    PutLe16(stream.format.data() + 2, 1); // channels
    PutLe32(stream.format.data() + 4, samples_per_second);
    PutLe32(stream.format.data() + 8, bytes_per_second);
    PutLe16(stream.format.data() + 12, block_align);
    PutLe16(stream.format.data() + 14, bits_per_sample);
    PutLe16(stream.format.data() + 16, 0); // no extra bytes
    return stream;
}

} // namespace engine
