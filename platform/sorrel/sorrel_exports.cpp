// The exported AMR entry points; a handle is the address of its decoder.
#include "platform/sorrel/sorrel.h"

#include <new>

#include "platform/sorrel/amr_frame_decoder.h"

#define SORREL_EXPORT extern "C" __declspec(dllexport)

SORREL_EXPORT int32_t AMR_Decode_Init(AmrDecoderHandle* handle)
{
    if (handle == nullptr)
        return -1;
    *handle = 0;
    // With nothrow new, lack of memory gives -1 rather than an exception across the exported C
    // boundary; a decoder whose codec will not open is deleted here.
    auto* decoder = new (std::nothrow) AmrFrameDecoder;
    if (decoder == nullptr || !decoder->open()) {
        delete decoder;
        return -1;
    }
    *handle = reinterpret_cast<AmrDecoderHandle>(decoder);
    return 0;
}

SORREL_EXPORT int32_t AMR_Decode_Exit(AmrDecoderHandle* handle)
{
    if (handle == nullptr)
        return -1;
    // Deleting a zero handle does nothing, so a second Exit on a cleared handle also returns 0.
    delete reinterpret_cast<AmrFrameDecoder*>(*handle);
    *handle = 0;
    return 0;
}

SORREL_EXPORT int32_t AMR_Decode_Frame(AmrDecoderHandle handle, const uint8_t* frame, int16_t* out, int32_t)
{
    if (handle == 0 || frame == nullptr || out == nullptr)
        return -1;
    // The handle is cast straight back to the decoder Init made; the mode argument is ignored.
    return reinterpret_cast<AmrFrameDecoder*>(handle)->decode(frame, out) ? 0 : -1;
}
