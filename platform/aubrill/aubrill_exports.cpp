// The exported AAC entry points; a handle is the address of its decoder.
#include "platform/aubrill/aubrill.h"

#include <new>

#include "platform/aubrill/aac_frame_decoder.h"

#define AUBRILL_EXPORT extern "C" __declspec(dllexport)

AUBRILL_EXPORT int32_t AAC_DEC_Init(void)
{
    // There is no library-wide state; Init and DeInit only report success.
    return 0;
}

AUBRILL_EXPORT int32_t AAC_DEC_Open(AacDecoderHandle* handle)
{
    if (handle == nullptr)
        return -1;
    *handle = 0;
    auto* decoder = new (std::nothrow) AacFrameDecoder;
    // A decoder whose codec does not open is deleted here and never handed out.
    if (decoder == nullptr || !decoder->open()) {
        delete decoder;
        return -1;
    }
    *handle = reinterpret_cast<AacDecoderHandle>(decoder);
    return 0;
}

AUBRILL_EXPORT int32_t AAC_DEC_Decode(AacDecoderHandle handle, const uint8_t* input, uint8_t* out,
                                      int32_t input_length, int32_t* consumed, int32_t* output_bytes, int32_t)
{
    // The bits_per_sample argument is ignored; output is always 16-bit.
    if (handle == 0 || input == nullptr || out == nullptr || consumed == nullptr || output_bytes == nullptr)
        return -1;
    auto* decoder = reinterpret_cast<AacFrameDecoder*>(handle);
    *consumed = decoder->decode(input, input_length, out, AAC_DEC_MAX_OUTPUT_BYTES, output_bytes);
    return 0;
}

AUBRILL_EXPORT int32_t AAC_DEC_Close(AacDecoderHandle handle)
{
    // A zero handle deletes a null pointer, which does nothing.
    delete reinterpret_cast<AacFrameDecoder*>(handle);
    return 0;
}

AUBRILL_EXPORT int32_t AAC_DEC_DeInit(void)
{
    return 0;
}
