// The SSE2 scaling passes against the plain ones, byte for byte, over random
// samples (extremes included) with the weights of enlarging, shrinking (more
// taps than one SSE2 block) and identity filters, and counts that leave a
// remainder of the SSE2 steps.
#include "engine/media/scale_filter.h"
#include "engine/media/scale_passes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// One row of PlanScaleFilter's arguments, in field order.
struct Scale
{
    int32_t begin, end, unit, outputs, samples;
};

// By outputs against samples the rows shrink (176, 173, 3 and 5 outputs), enlarge (704, 611, 13)
// or keep the count (144 from 144, 7 from 7); two rows begin past 0 and two use unit 2.
const Scale kScales[] = {
    {0, 352, 1, 176, 352}, {0, 352, 1, 704, 352}, {0, 704, 1, 173, 704},
    {3, 101, 1, 3, 120},   {0, 288, 2, 144, 144}, {5, 300, 2, 611, 176},
    {0, 7, 1, 7, 7},       {0, 2, 1, 13, 2},      {0, 1920, 1, 5, 1920},
};

std::vector<uint8_t> RandomBytes(std::mt19937& random, size_t count)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = i % 5 == 0 ? 255 : static_cast<uint8_t>(byte(random));
    return bytes;
}

TEST(ScalePassesSse2, BlendLinesWritesTheSameWordsAsThePlainPass)
{
    std::mt19937 random(5);
    for (const Scale& scale : kScales) {
        const media::ScaleFilter filter =
            media::PlanScaleFilter(scale.begin, scale.end, scale.unit, scale.outputs, scale.samples);
        for (const int32_t count : {1, 7, 8, 9, 31, 352}) {
            std::vector<std::vector<uint8_t>> lines;
            std::vector<const uint8_t*> pointers;
            for (int32_t t = 0; t < filter.taps; ++t)
                lines.push_back(RandomBytes(random, count));
            for (const auto& line : lines)
                pointers.push_back(line.data());
            // Steps by 1 + outputs / 7, about seven weight rows per scale; 176 outputs give step
            // 26 and rows 0, 26 up to 156.
            for (int32_t i = 0; i < scale.outputs; i += 1 + scale.outputs / 7) {
                // Different fills, −1 and −2, make any word one pass leaves unwritten show as a
                // mismatch.
                std::vector<int16_t> plain(count, -1), sse2(count, -2);
                const int16_t* weights = &filter.weights[i * filter.stride];
                media::BlendLinesPortable(pointers.data(), weights, filter.taps, count, plain.data());
                media::BlendLinesSse2(pointers.data(), weights, filter.taps, count, sse2.data());
                ASSERT_EQ(plain, sse2) << scale.outputs << " from " << scale.samples << ", count " << count;
            }
        }
    }
}

TEST(ScalePassesSse2, BlendAlongLineWritesTheSameBytesAsThePlainPass)
{
    std::mt19937 random(6);
    std::uniform_int_distribution<int> word(0, 255 * 128);
    for (const Scale& scale : kScales) {
        const media::ScaleFilter filter =
            media::PlanScaleFilter(scale.begin, scale.end, scale.unit, scale.outputs, scale.samples);
        // The line holds the filter's read range plus stride trailing words, which stay 0; only
        // the range is filled.
        std::vector<int16_t> line(filter.read_end - filter.read_begin + filter.stride, 0);
        for (size_t k = 0; k < line.size() - filter.stride; ++k)
            line[k] = k % 3 == 0 ? 255 * 128 : static_cast<int16_t>(word(random));
        std::vector<uint8_t> plain(scale.outputs, 1), sse2(scale.outputs, 2);
        media::BlendAlongLinePortable(line.data(), filter.read_begin, filter.first.data(),
                                      filter.weights.data(), filter.stride, scale.outputs, plain.data());
        media::BlendAlongLineSse2(line.data(), filter.read_begin, filter.first.data(), filter.weights.data(),
                                  filter.stride, scale.outputs, sse2.data());
        EXPECT_EQ(plain, sse2) << scale.outputs << " from " << scale.samples;
    }
}

} // namespace
