#pragma once
#include <stdint.h>

// Sorrel.dll: the AMR-NB decoder library the engine loads beside itself.
// A frame is in the storage format: a table-of-contents byte whose bits 3-6
// give the frame type, and so the frame's length, then the speech bits.

#ifdef __cplusplus
extern "C" {
#endif

typedef uintptr_t AmrDecoderHandle;

enum {
    AMR_FRAME_SAMPLES = 160,
};

// Writes a non-zero handle and returns 0, or returns -1.
int32_t AMR_Decode_Init(AmrDecoderHandle* handle);
// Ends the decoder and clears the handle.
int32_t AMR_Decode_Exit(AmrDecoderHandle* handle);
// Decodes one frame to 160 16-bit samples; a frame that cannot be decoded
// gives silence. `mode` is unused. Returns 0, or -1 when nothing was decoded.
int32_t AMR_Decode_Frame(AmrDecoderHandle handle, const uint8_t* frame, int16_t* out, int32_t mode);

typedef int32_t (*AmrDecodeInitFn)(AmrDecoderHandle*);
typedef int32_t (*AmrDecodeExitFn)(AmrDecoderHandle*);
typedef int32_t (*AmrDecodeFrameFn)(AmrDecoderHandle, const uint8_t*, int16_t*, int32_t);

#ifdef __cplusplus
}
#endif
