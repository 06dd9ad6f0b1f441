#pragma once
#include <stdint.h>

// ADPCM state of G.726 (and of G.721, its 32 kbit/s rate) in the Recommendation's
// fixed-point formats. DQ and SR hold the standard's floating-point form (sign,
// 4-bit exponent, 6-bit mantissa), in which 32 is zero.
typedef struct HiVoiceG726State
{
    int32_t yl;    // slow scale factor
    int16_t yu;    // fast scale factor
    int16_t dms;   // short-term average of F(I)
    int16_t dml;   // long-term average of F(I)
    int16_t ap;    // speed control
    int16_t a[2];  // pole predictor coefficients A1, A2
    int16_t b[6];  // zero predictor coefficients B1..B6
    int16_t pk[2]; // signs of the partial reconstructed signal
    int16_t dq[6]; // past quantised differences
    int16_t sr[2]; // past reconstructed signals
    uint8_t td;    // tone detected
} HiVoiceG726State;
