// Stand-ins for Aubrill.dll and Sorrel.dll whose decoding calls raise an access
// violation: the engine must contain it.
#include <stdint.h>

#define FAULTY_EXPORT extern "C" __declspec(dllexport)

namespace {

// Address 16 lies in the lowest page, which Windows leaves unmapped, so the store raises an access
// violation. The volatile keeps the compiler from dropping the write.
void touch_unmapped_memory()
{
    *reinterpret_cast<volatile int32_t*>(uintptr_t{16}) = 1;
}

} // namespace

// Setup succeeds with a handle of 1, so the fault comes only from decoding.
FAULTY_EXPORT int32_t AMR_Decode_Init(uintptr_t* handle)
{
    *handle = 1;
    return 0;
}

FAULTY_EXPORT int32_t AMR_Decode_Exit(uintptr_t* handle)
{
    *handle = 0;
    return 0;
}

FAULTY_EXPORT int32_t AMR_Decode_Frame(uintptr_t, const uint8_t*, int16_t* out, int32_t)
{
    // Seven is written first so the test can see that output written before the fault remains.
    out[0] = 7;
    touch_unmapped_memory();
    return 0;
}

FAULTY_EXPORT int32_t AAC_DEC_Init(void)
{
    return 0;
}

FAULTY_EXPORT int32_t AAC_DEC_Open(uintptr_t* handle)
{
    *handle = 1;
    return 0;
}

FAULTY_EXPORT int32_t AAC_DEC_Decode(uintptr_t, const uint8_t*, uint8_t*, int32_t, int32_t*,
                                     int32_t* output_bytes, int32_t)
{
    *output_bytes = 100;
    // The output count is set before the fault, and the engine must not report it.
    touch_unmapped_memory();
    return 0;
}

FAULTY_EXPORT int32_t AAC_DEC_Close(uintptr_t)
{
    return 0;
}

FAULTY_EXPORT int32_t AAC_DEC_DeInit(void)
{
    return 0;
}
