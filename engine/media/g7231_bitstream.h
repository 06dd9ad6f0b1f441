#pragma once
#include <cstdint>

#include "engine/media/g7231_tables.h"

// The bit allocation of a G.723.1 frame (Annex A included), unpacked.
namespace media::g7231 {

enum class FrameType { Active, Sid, Untransmitted };
enum class Rate : int32_t { High = 0, Low = 1 }; // 6.3 and 5.3 kbit/s

struct SubframeParameters
{
    int lag_offset;    // adaptive codebook lag relative to the pitch lag, plus 1
    int adaptive_gain; // row of the adaptive codebook gain table
    int pulse_train;   // 6.3 kbit/s: pulses repeated at the pitch period
    int pulse_signs;
    int grid;
    int amplitude; // fixed codebook gain index
    int pulse_positions;
};

struct FrameParameters
{
    FrameType type = FrameType::Untransmitted;
    bool damaged = false; // a forbidden code, or fewer bytes than the type needs
    int lsp_index[3] = {};
    int pitch_lag[2] = {};
    SubframeParameters subframe[kSubframes] = {};
    int sid_gain_index = 0;
};

// Unpacks one frame from `length` bytes. Active frames set `rate` from their
// type bits before anything else is read.
FrameParameters unpack_frame(const uint8_t* data, int32_t length, Rate& rate);

} // namespace media::g7231
