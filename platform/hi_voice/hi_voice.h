#pragma once
#include <stdint.h>

#include "platform/hi_voice/g726_state.h"

// The voice codec kit: G.711 A-law and mu-law, IMA/DVI4 ADPCM and G.726 at 16 to
// 40 kbit/s on frames with a two-word header. A frame is two little-endian 16-bit
// words, then the payload: the first word has bits 8-9 equal to 01, the second is
// the payload length in 16-bit words (not 0). A DVI4 payload starts with its own
// 4-byte header (predictor, little-endian, and step index) followed by the codes;
// G.726 codes are packed from the least significant bit of each byte.

#ifdef _WIN32
#define HI_VOICE_API __stdcall
#else
#define HI_VOICE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum HiVoiceCodecId {
    HI_VOICE_G711A = 1,
    HI_VOICE_G711U = 2,
    HI_VOICE_ADPCM_DVI4 = 3,
    HI_VOICE_G726_16K = 4,
    HI_VOICE_G726_24K = 5,
    HI_VOICE_G726_32K = 6,
    HI_VOICE_G726_40K = 7,
};

enum {
    HI_VOICE_OK = 0,
    HI_VOICE_ERROR = -1,
    HI_VOICE_MAX_SAMPLES = 481,
    HI_VOICE_HEADER_BYTES = 4,
};

// One encoder or decoder; its memory belongs to the caller.
typedef struct HiVoiceState
{
    int32_t codec_id; // 0 until a reset with a known codec id
    HiVoiceG726State g726;
    int16_t dvi4_predictor; // DVI4 encoder's running state
    int16_t dvi4_step_index;
} HiVoiceState;

int32_t HI_VOICE_API HI_VOICE_EncReset(HiVoiceState* state, int16_t codec_id);
int32_t HI_VOICE_API HI_VOICE_DecReset(HiVoiceState* state, int16_t codec_id);

// Encodes sample_count samples (G.711 and G.726: a multiple of 80; DVI4: a
// multiple of 4; at most 480) into one frame at `frame`.
int32_t HI_VOICE_API HI_VOICE_EncodeFrame(HiVoiceState* state, const int16_t* pcm, int16_t* frame,
                                          int16_t sample_count);

// Decodes one frame whose size its header gives; the caller vouches for those bytes.
// `sample_count` gets the number of samples written to `out` (room for
// HI_VOICE_MAX_SAMPLES), and stays 0 when the frame is refused.
int32_t HI_VOICE_API HI_VOICE_DecodeFrame(HiVoiceState* state, const int16_t* frame, int16_t* out,
                                          int16_t* sample_count);

// The same with the number of bytes the caller holds: a frame whose header claims
// more is refused.
int32_t HI_VOICE_API HI_VOICE_DecodeFrameSized(HiVoiceState* state, const uint8_t* frame, int32_t frame_bytes,
                                               int16_t* out, int16_t* sample_count);

#ifdef __cplusplus
}
#endif
