#pragma once
#include <cstdint>

// G.723.1 decoder (6.3 and 5.3 kbit/s, Annex A comfort noise, frame-erasure
// concealment) without the postfilters: one 30 ms frame to 240 samples per call.
struct G7231DecoderState;

constexpr int32_t kG7231FrameSamples = 240;

// Makes a decoder in its reset state; 0, or -1 without memory (`state` unchanged).
int32_t G7231DecoderCreate(G7231DecoderState** state);

// Frees the decoder and clears the pointer; -1 when there is none.
int32_t G7231DecoderDestroy(G7231DecoderState** state);

// Decodes the first frame of `frame` (its type bits give its size) into 240
// samples at `out` and sets `out_bytes` to 480. A frame with fewer than its
// type's bytes in `length` is concealed as damaged. Returns 0, or -1 when there
// is no decoder or no output buffer (nothing written).
int32_t G7231DecodeFrame(G7231DecoderState* state, const uint8_t* frame, int16_t* out, int32_t length,
                         int32_t* out_bytes);
