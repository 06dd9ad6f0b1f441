#pragma once
#include <stdint.h>

// Aubrill.dll: the AAC decoder library the engine loads beside itself.
// Input is ADTS: every frame's header gives its own length.

#ifdef __cplusplus
extern "C" {
#endif

// Opaque; pointer-sized so that it can be the instance's address.
typedef uintptr_t AacDecoderHandle;

enum {
    // Room `out` must have: decoding stops before PCM would pass it.
    AAC_DEC_MAX_OUTPUT_BYTES = 16384,
};

int32_t AAC_DEC_Init(void);
// Writes a non-zero handle and returns 0, or leaves 0 and returns -1.
int32_t AAC_DEC_Open(AacDecoderHandle* handle);
// Decodes the whole frames at the start of `input` into 16-bit interleaved PCM.
// `consumed` gets the bytes used (whole frames, and bytes skipped while looking
// for a frame start); an incomplete frame at the end is left for the next call.
// `output_bytes` gets the PCM bytes written. Returns 0, or -1 for a bad handle.
int32_t AAC_DEC_Decode(AacDecoderHandle handle, const uint8_t* input, uint8_t* out, int32_t input_length,
                       int32_t* consumed, int32_t* output_bytes, int32_t bits_per_sample);
int32_t AAC_DEC_Close(AacDecoderHandle handle);
int32_t AAC_DEC_DeInit(void);

typedef int32_t (*AacDecInitFn)(void);
typedef int32_t (*AacDecOpenFn)(AacDecoderHandle*);
typedef int32_t (*AacDecDecodeFn)(AacDecoderHandle, const uint8_t*, uint8_t*, int32_t, int32_t*, int32_t*,
                                  int32_t);
typedef int32_t (*AacDecCloseFn)(AacDecoderHandle);
typedef int32_t (*AacDecDeInitFn)(void);

#ifdef __cplusplus
}
#endif
