// Records of the MPEG-4 encoder calls into Ostrel (xvid_encore_dll), in the
// library's published layout: every field an int or a pointer.
#pragma once

#include <cstdint>

namespace engine {

enum Mpeg4EncoderOperation : int32_t {
    kMpeg4Encode = 0,
    kMpeg4EncoderCreate = 1,
    kMpeg4EncoderDestroy = 2,
};

constexpr int32_t kMpeg4EncoderColourI420 = 4;
// The engine's bitstream buffer; a picture that encodes larger is refused.
constexpr int32_t kMpeg4BitstreamCapacity = 262144;

struct Mpeg4EncoderSetup
{
    int32_t width;
    int32_t height;
    int32_t frameIncrement;
    int32_t frameBase;
    int32_t bitRate;
    int32_t reactionDelayFactor;
    int32_t averagingPeriod;
    int32_t buffer;
    int32_t maximumQuantiser;
    int32_t minimumQuantiser;
    int32_t maximumKeyInterval;
    void* handle; // written by the library
};

struct Mpeg4EncoderHints
{
    void* stream;
    int32_t length;
    int32_t raw;
};

struct Mpeg4EncoderFrame
{
    int32_t flags;
    int32_t motion;
    void* bitstream;
    int32_t length; // written by the library
    void* image;    // planar 4:2:0 of the set-up size
    int32_t colourSpace;
    uint8_t* intraMatrix;
    uint8_t* interMatrix;
    int32_t quantiser;
    int32_t intra; // -1 on entry: the library decides; 1 key frame, 0 not
    Mpeg4EncoderHints hints;
};

struct Mpeg4EncoderResult
{
    int32_t quantiser;
    int32_t headerLength;
    int32_t intraBlocks;
    int32_t interBlocks;
    int32_t skippedBlocks;
};

} // namespace engine
