// Kavrin.dll, the H.264 decoder library the engine loads by name: its four
// entry points (C names, the C calling convention).
#pragma once

#ifndef KAVRIN_API
#define KAVRIN_API
#endif

extern "C" {
KAVRIN_API int h264_decode_init_all();
KAVRIN_API void* h264_decode_init();
// The bytes used, 0 when no picture came out, -2 when the picture size
// changed, -1 for a failure; status: 0 good, 1 no picture, 2 corrupt.
KAVRIN_API int h264_decode_frame(void* instance, const unsigned char* input, int length, unsigned char* output,
                                 int* width, int* height, int* status, int mode);
KAVRIN_API int h264_decode_end(void* instance);
}
