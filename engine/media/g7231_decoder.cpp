/*
 * Implements the C-style decoder interface. G7231DecodeFrame unpacks a frame, chooses active
 * decoding, erasure concealment or comfort noise, and then runs LPC synthesis. G7231DecoderState
 * carries over from call to call the last kPitchMax excitation samples, the previous LSP vector,
 * the synthesis memory and the concealment and Annex A values. Each call copies the history in
 * front of a work buffer, writes the frame behind it, and saves the buffer's tail as the next
 * history. Per-subframe filters are interpolated from the old and new LSPs before previous_lsp is
 * replaced.
 */
#include "engine/media/g7231_decoder.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/media/g7231_bitstream.h"
#include "engine/media/g7231_comfort_noise.h"
#include "engine/media/g7231_excitation.h"
#include "engine/media/g7231_fixed_point.h"
#include "engine/media/g7231_lsp.h"

using namespace media::g7231;

struct G7231DecoderState
{
    Rate rate = Rate::High;

    // frame-erasure concealment
    int erased_frames = 0;
    // Holds the fixed codebook gain of the last good frame. Each erased frame decays it by 3/4,
    // and it sets the level of the concealment noise.
    int interpolation_gain = 0;
    // The pitch period that concealment repeats; it is 0 when the last good frame was not voiced.
    int interpolation_index = 0;
    int concealment_seed = 0;
    int last_energy = 0; // of the last good active frame's excitation, for Annex A
    int last_scale = 0;

    LspVector previous_lsp = {};
    // The last kPitchMax excitation samples, which the next frame's adaptive codebook and
    // concealment read.
    int16_t previous_excitation[kPitchMax] = {};
    int16_t synthesis_memory[kLpcOrder] = {};

    // Annex A
    FrameType previous_type = FrameType::Active;
    // Starts at kLspDc and is replaced only by SID frames.
    LspVector sid_lsp = {};
    int sid_gain = 0;
    int noise_seed = kComfortNoiseSeed;
    // The smoothed gain the comfort noise is actually generated with.
    int noise_gain = 0;
};

namespace {

// The counter stops at this value. From the third consecutive damaged active frame on, the
// excitation, history included, is cleared instead of concealed.
constexpr int kMaxErasedFrames = 3;

using Excitation = int16_t[kPitchMax + kFrameLength]; // history, then the frame

void build_active_excitation(G7231DecoderState& state, const FrameParameters& frame, Excitation& excitation)
{
    // The table index is the average of the last two subframes' amplitude indices, rounded down.
    state.interpolation_gain =
        kFixedCodebookGain[(frame.subframe[2].amplitude + frame.subframe[3].amplitude) >> 1];
    for (int s = 0; s < kSubframes; ++s) {
        int16_t fixed[kSubframeLength];
        int16_t adaptive[kSubframeLength];
        const int pitch_lag = frame.pitch_lag[s / 2];
        fixed_codebook_vector(frame.subframe[s], state.rate, pitch_lag, s, fixed);
        // excitation + s*kSubframeLength points at the kPitchMax samples before subframe s. The
        // subframes this loop has already written are therefore part of the history, so the
        // subframes must be built in order.
        adaptive_codebook_vector(excitation + s * kSubframeLength, pitch_lag, frame.subframe[s], state.rate,
                                 adaptive);
        int16_t* target = excitation + kPitchMax + s * kSubframeLength;
        for (int j = 0; j < kSubframeLength; ++j) {
            target[j] = saturate16(saturate16(fixed[j] * 2) + adaptive[j]);
        }
    }
    const Classification classification = classify_frame(excitation, frame.pitch_lag[1]);
    state.interpolation_index = classification.interpolation_index;
    state.last_energy = classification.energy;
    state.last_scale = classification.scale;
}

void decode_active(G7231DecoderState& state, const FrameParameters& frame, Excitation& excitation,
                   SubframeFilters& filters)
{
    state.erased_frames = frame.damaged ? std::min(state.erased_frames + 1, kMaxErasedFrames) : 0;
    LspVector lsp;
    // For a damaged frame, decode_lsp ignores the indices, uses band row 0 and predicts more
    // strongly from previous_lsp.
    decode_lsp(frame.lsp_index, state.previous_lsp, frame.damaged, lsp);
    // The filters must be interpolated before previous_lsp is overwritten, because they blend from
    // the old vector.
    interpolate_filters(lsp, state.previous_lsp, filters);
    std::memcpy(state.previous_lsp, lsp, sizeof lsp);

    if (state.erased_frames == 0) {
        build_active_excitation(state, frame, excitation);
    } else {
        // Rounded 3/4 decay: 1000 becomes 3002>>2 = 750.
        state.interpolation_gain = (state.interpolation_gain * 3 + 2) >> 2;
        if (state.erased_frames == kMaxErasedFrames) {
            // sizeof of the array reference covers both history and frame, so the next frame's
            // history is zero too.
            std::memset(excitation, 0, sizeof excitation);
        } else {
            // Reading the history and writing the frame in one buffer works because every read
            // lies before the position being written.
            conceal_excitation(excitation, state.interpolation_index, state.interpolation_gain,
                               state.concealment_seed, excitation + kPitchMax);
        }
    }
    // Each later silence restarts the noise from the same seed.
    state.noise_seed = kComfortNoiseSeed;
}

void decode_silence(G7231DecoderState& state, const FrameParameters& frame, Excitation& excitation,
                    SubframeFilters& filters)
{
    if (frame.type == FrameType::Sid) {
        state.sid_gain = sid_gain_from_index(frame.sid_gain_index);
        decode_lsp(frame.lsp_index, state.previous_lsp, false, state.sid_lsp);
    } else if (state.previous_type == FrameType::Active) {
        state.sid_gain = estimate_sid_gain(state.last_energy, state.last_scale);
    }
    // The first silent frame takes the SID gain at once, and later frames move 1/8 of the way
    // towards it. Example: noise 800 and SID 1600 give (5600 + 1600)>>3 = 900.
    state.noise_gain = state.previous_type == FrameType::Active
                           ? state.sid_gain
                           : (state.noise_gain * 7 + state.sid_gain) >> 3;
    comfort_noise_excitation(state.noise_gain, state.rate, state.noise_seed, excitation);
    // Blends from previous_lsp towards sid_lsp, so the first silent frame moves away from the
    // speech spectrum gradually.
    interpolate_filters(state.sid_lsp, state.previous_lsp, filters);
    std::memcpy(state.previous_lsp, state.sid_lsp, sizeof state.sid_lsp);
}

// LPC synthesis of the four subframes, each through its own filter, halved.
void synthesize(G7231DecoderState& state, const int16_t* excitation, const SubframeFilters& filters,
                int16_t* speech)
{
    int16_t signal[kLpcOrder + kFrameLength];
    std::memcpy(signal, state.synthesis_memory, sizeof state.synthesis_memory);
    for (int s = 0; s < kSubframes; ++s) {
        for (int n = kLpcOrder + s * kSubframeLength; n < kLpcOrder + (s + 1) * kSubframeLength; ++n) {
            // Rounding term for the >>12. The unsigned sum lets the accumulator wrap like a 32-bit
            // register.
            uint32_t sum = 1 << 12;
            for (int i = 1; i <= kLpcOrder; ++i) {
                sum -= static_cast<uint32_t>(filters[s][i - 1] * signal[n - i]);
            }
            // Samples are stored halved, so the filter memory holds halved values; the output loop
            // doubles them with saturation.
            signal[n] = saturate16(((static_cast<int32_t>(sum) >> 12) + excitation[n - kLpcOrder]) >> 1);
        }
    }
    // In this kLpcOrder + kFrameLength buffer, the last kLpcOrder samples begin at index
    // kFrameLength.
    std::memcpy(state.synthesis_memory, signal + kFrameLength, sizeof state.synthesis_memory);
    for (int i = 0; i < kFrameLength; ++i) {
        speech[i] = saturate16(2 * signal[kLpcOrder + i]);
    }
}

} // namespace

int32_t G7231DecoderCreate(G7231DecoderState** state)
{
    if (state == nullptr) {
        return -1;
    }
    G7231DecoderState* created = new (std::nothrow) G7231DecoderState;
    if (created == nullptr) {
        return -1;
    }
    // decode_lsp predicts from the previous vector's distance to kLspDc, so starting there makes
    // the first prediction zero.
    std::memcpy(created->previous_lsp, kLspDc, sizeof kLspDc);
    std::memcpy(created->sid_lsp, kLspDc, sizeof kLspDc);
    *state = created;
    return 0;
}

int32_t G7231DecoderDestroy(G7231DecoderState** state)
{
    if (state == nullptr || *state == nullptr) {
        return -1;
    }
    delete *state;
    *state = nullptr;
    return 0;
}

int32_t G7231DecodeFrame(G7231DecoderState* state, const uint8_t* frame, int16_t* out, int32_t length,
                         int32_t* out_bytes)
{
    if (state == nullptr || out == nullptr) {
        return -1;
    }
    FrameParameters parameters = unpack_frame(frame, length, state->rate);
    // A damaged frame is concealed when speech was active; otherwise the comfort noise goes on as
    // if nothing had been sent.
    if (parameters.damaged) {
        parameters.type =
            state->previous_type == FrameType::Active ? FrameType::Active : FrameType::Untransmitted;
    }

    Excitation excitation;
    std::memcpy(excitation, state->previous_excitation, sizeof state->previous_excitation);
    SubframeFilters filters;
    if (parameters.type == FrameType::Active) {
        decode_active(*state, parameters, excitation, filters);
    } else {
        decode_silence(*state, parameters, excitation, filters);
    }
    // The buffer's last kPitchMax samples start at kFrameLength, and they become the next history.
    std::memcpy(state->previous_excitation, excitation + kFrameLength, sizeof state->previous_excitation);
    // This is set only after decode_silence has read the old type.
    state->previous_type = parameters.type;

    synthesize(*state, excitation + kPitchMax, filters, out);
    if (out_bytes != nullptr) {
        *out_bytes = kG7231FrameSamples * 2;
    }
    return 0;
}
