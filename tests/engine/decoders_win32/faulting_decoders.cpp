// Scripted stand-ins for Kavrin and Ostrel (one DLL built under both names):
// they fault, report sizes and hand out field pictures on request, so the
// decoders' guards and rules can be seen without a real codec.
#include "platform/ostrel/ostrel.h"

#include <cstdint>
#include <cstring>

#define FAKE_EXPORT extern "C" __declspec(dllexport)

namespace {

enum H264Script : int32_t {
    kAccessViolation = 0,
    kDivideByZero = 1,
    kFieldPicture = 2, // copies one width x height/2 field from the input
    kNewSize = 3,      // 64 x 48
    kNoPicture = 4,
};

int32_t g_user_data_calls = 0;
int32_t g_post_processing = -1;

int fault(int32_t script)
{
    if (script == kDivideByZero) {
        volatile int numerator = 1, zero = 0;
        return numerator / zero;
    }
    *static_cast<volatile int*>(nullptr) = 1;
    return -1;
}

} // namespace

FAKE_EXPORT int32_t fake_user_data_calls()
{
    return g_user_data_calls;
}
FAKE_EXPORT int32_t fake_post_processing()
{
    return g_post_processing;
}

FAKE_EXPORT int h264_decode_init_all()
{
    return 0;
}
FAKE_EXPORT void* h264_decode_init()
{
    return &g_user_data_calls;
}
FAKE_EXPORT int h264_decode_end(void*)
{
    return 0;
}

FAKE_EXPORT int h264_decode_frame(void*, const uint8_t* input, int length, uint8_t* output, int32_t* width,
                                  int32_t* height, int32_t*, int32_t mode)
{
    switch (mode) {
    case kFieldPicture: {
        *height /= 2;
        const int size = *width * *height * 3 / 2;
        if (size > length)
            return -1;
        std::memcpy(output, input, size);
        return size;
    }
    case kNewSize:
        *width = 64;
        *height = 48;
        return -2;
    case kNoPicture:
        return 0;
    default:
        return fault(mode);
    }
}

FAKE_EXPORT int xvid_init_dll(int, int, int32_t*, int)
{
    return 0;
}

// Decoding input that starts with 0 faults; anything else succeeds and keeps
// the post-processing flags. User-data sub-operation 2 faults.
FAKE_EXPORT int xvid_decore_dll(void*, int32_t operation, void* first, void*)
{
    switch (operation) {
    case kMpeg4Create:
        static_cast<Mpeg4CreateRecord*>(first)->instance = &g_post_processing;
        return 0;
    case kMpeg4Decode: {
        auto* record = static_cast<Mpeg4DecodeRecord*>(first);
        if (record->input[0] == 0)
            return fault(kAccessViolation);
        g_post_processing = record->postProcessing;
        return 0;
    }
    case kMpeg4UserData:
        ++g_user_data_calls;
        return *static_cast<int32_t*>(first) == 2 ? fault(kAccessViolation) : 0;
    default:
        return 0;
    }
}
