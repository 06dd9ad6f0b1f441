// Records exchanged with the MPEG-4 library Ostrel. Their layout is fixed:
// on i686 every field is the 32-bit word the library expects; on x86_64 the
// pointers and the handle widen to pointer size.
#pragma once

#include <cstdint>

namespace engine {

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

} // namespace engine
