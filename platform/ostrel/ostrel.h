// Ostrel.dll, the MPEG-4 Part 2 library the engine loads by name: its entry
// points and the records they exchange. The layout is fixed: on i686 every
// field is the 32-bit word the library expects; on x86_64 the pointers and
// the handle widen to pointer size.
#pragma once

#include <cstdint>

#ifndef OSTREL_API
#define OSTREL_API
#endif

extern "C" {
OSTREL_API int xvid_init_dll(int, int, int32_t* word, int);
OSTREL_API int xvid_decore_dll(void* handle, int32_t operation, void* first, void* second);
OSTREL_API int xvid_encore_dll(void* handle, int32_t operation, void* first, void* second);
}

enum Mpeg4Operation : int32_t {
    kMpeg4Decode = 0,
    kMpeg4Create = 1,
    kMpeg4Destroy = 2,
    kMpeg4UserData = 255,
};

constexpr int32_t kMpeg4OutputPlanar420 = 4;
constexpr int32_t kMpeg4PostProcessing = 6;
constexpr int32_t kMpeg4NewSize = -2;

struct Mpeg4CreateRecord
{
    int32_t width;
    int32_t height;
    void* instance;
    uint32_t reserved[3];
};

struct Mpeg4DecodeRecord
{
    uint32_t flags;
    const uint8_t* input;
    int32_t inputLength;
    uint8_t* output;
    int32_t outputFormat;
    int32_t postProcessing;
    uint32_t reserved;
    int32_t* width;
    int32_t* height;
};

struct Mpeg4UserDataRecord
{
    uint32_t value0;
    uint16_t value1;
    uint16_t value2;
    uint16_t value3;
    uint16_t unused;
    char* text; // kMpeg4UserDataTextSize bytes, zeroed by the caller
    uint32_t value4;
};

constexpr int kMpeg4UserDataTextSize = 128;

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(Mpeg4CreateRecord) == 24, "create record layout");
static_assert(sizeof(Mpeg4DecodeRecord) == 36, "decode record layout");
static_assert(sizeof(Mpeg4UserDataRecord) == 20, "user-data record layout");
#endif

// The encoder's records, in the library's published layout: every field an
// int or a pointer.
enum Mpeg4EncoderOperation : int32_t {
    kMpeg4Encode = 0,
    kMpeg4EncoderCreate = 1,
    kMpeg4EncoderDestroy = 2,
};

constexpr int32_t kMpeg4EncoderColourI420 = 4;
// The bitstream buffer the engine hands in; a picture that encodes larger is refused.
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
