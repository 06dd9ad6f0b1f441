/*
 * Checks the IMA ADPCM decoder on whole blocks: a block's 4-byte header seeds the predictor and
 * step index but is not output, each code byte then gives two samples, low nibble first, and input
 * is split into 1024-byte blocks that each start from their own header.
 */
#include "engine/media/ima_adpcm_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace media {
namespace {

// Predictor 0, step index 0, then codes 4 4 C 0 0 0 0 0: by the IMA step and
// index tables 7, 17, 5, 6, 7, 8, 9, 10.
const std::vector<uint8_t> kBlock = {0x00, 0x00, 0x00, 0x00, 0x44, 0x0C, 0x00, 0x00};
const std::vector<int16_t> kBlockSamples = {7, 17, 5, 6, 7, 8, 9, 10};

// Only as many 16-bit samples are read back as the returned byte count covers; the rest of the
// 16384-byte area is scratch.
std::vector<int16_t> decode(ImaAdpcmDecoder& decoder, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> out(16384);
    const int32_t bytes = decoder.decode(data.data(), static_cast<int32_t>(data.size()), out.data());
    const auto* pcm = reinterpret_cast<const int16_t*>(out.data());
    return {pcm, pcm + bytes / 2};
}

TEST(ImaAdpcmDecoder, BlockGivesTwoSamplesPerCodeByteWithoutTheHeaderPredictor)
{
    ImaAdpcmDecoder decoder;
    ASSERT_TRUE(decoder.is_open());
    EXPECT_EQ(decode(decoder, kBlock), kBlockSamples);
}

TEST(ImaAdpcmDecoder, InputIsCutInto1024ByteBlocks)
{
    ImaAdpcmDecoder decoder;
    std::vector<uint8_t> data(1024, 0);
    data.insert(data.end(), kBlock.begin(), kBlock.end());
    const std::vector<int16_t> samples = decode(decoder, data);
    // The zero block gives (1024 − 4) × 2 = 2040 samples, and the trailing 8-byte block restarts
    // from its own header, so the output ends with kBlockSamples.
    ASSERT_EQ(samples.size(), 2040u + 8u);
    EXPECT_EQ(std::vector<int16_t>(samples.end() - 8, samples.end()), kBlockSamples);
}

TEST(ImaAdpcmDecoder, ShortOrEmptyInputGivesNothing)
{
    ImaAdpcmDecoder decoder;
    EXPECT_TRUE(decode(decoder, {}).empty());
    // Two bytes do not even fill the 4-byte header.
    EXPECT_TRUE(decode(decoder, {0x00, 0x00}).empty());
}

} // namespace
} // namespace media
