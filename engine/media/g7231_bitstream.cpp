/*
 * Unpacks one G.723.1 frame into its parameters. The first byte's low two bits choose the frame
 * type and, for active frames, the rate, and the length is checked against that type's size. A bit
 * reader then takes the fields in stream order; a forbidden pitch or gain code stops the read and
 * marks the frame damaged.
 */
#include "engine/media/g7231_bitstream.h"

namespace media::g7231 {
namespace {

// Bytes each frame type needs, indexed by the two type bits: high rate, low rate, SID,
// untransmitted.
constexpr int kFrameBytes[4] = {24, 20, 4, 1};
constexpr int kLargestPitchIndex = 123;
constexpr int kPulseTrainLagLimit = kSubframeLength - 2;

// Reads fields least significant bit first, never beyond the frame.
class BitReader
{
  public:
    explicit BitReader(const uint8_t* data) : data_(data) {}

    int read(int bits)
    {
        int value = 0;
        for (int i = 0; i < bits; ++i, ++position_) {
            // Stream bit n is bit n % 8 of byte n / 8, so reading 3 bits from a first byte of
            // binary 00000110 gives 6.
            value |= ((data_[position_ / 8] >> (position_ % 8)) & 1) << i;
        }
        return value;
    }

  private:
    const uint8_t* data_;
    int position_ = 0;
};

// The pitch lags and combined gains; false at a forbidden code.
bool read_pitch_and_gains(BitReader& bits, Rate rate, FrameParameters& frame)
{
    for (int pair = 0; pair < 2; ++pair) {
        const int lag_index = bits.read(7);
        if (lag_index > kLargestPitchIndex) {
            return false;
        }
        frame.pitch_lag[pair] = lag_index + kPitchMin;
        // The first subframe of each pair always gets offset 1; only the second carries two bits
        // of its own.
        frame.subframe[2 * pair].lag_offset = 1;
        frame.subframe[2 * pair + 1].lag_offset = bits.read(2);
    }
    for (int i = 0; i < kSubframes; ++i) {
        SubframeParameters& subframe = frame.subframe[i];
        int combined = bits.read(12);
        int gain_rows = 170;
        // At the high rate with a short lag, the top bit of the 12 is the pulse train flag,
        // leaving 11 bits and half the allowed gain rows.
        if (rate == Rate::High && frame.pitch_lag[i / 2] < kPulseTrainLagLimit) {
            subframe.pulse_train = combined >> 11;
            combined &= 0x7FF;
            gain_rows = 85;
        }
        // The gain code splits into a row (the quotient) and an amplitude (the remainder) by
        // kGainLevels.
        subframe.adaptive_gain = combined / kGainLevels;
        if (subframe.adaptive_gain >= gain_rows) {
            return false;
        }
        subframe.amplitude = combined % kGainLevels;
    }
    return true;
}

void read_high_rate_pulses(BitReader& bits, FrameParameters& frame)
{
    bits.read(1); // reserved
    int combined = bits.read(13);
    const int divisors[kSubframes] = {810, 90, 9, 1};
    for (int i = 0; i < kSubframes; ++i) {
        // The 13 bits hold four mixed-radix digits, the top of each subframe's positions: 1000
        // gives 1, 2, 1 and 1.
        frame.subframe[i].pulse_positions = combined / divisors[i];
        combined %= divisors[i];
    }
    for (int i = 0; i < kSubframes; ++i) {
        // Even subframes get 16 more position bits and 6 sign bits; odd ones get 14 and 5.
        const int low_bits = (i % 2 == 0) ? 16 : 14;
        frame.subframe[i].pulse_positions =
            (frame.subframe[i].pulse_positions << low_bits) + bits.read(low_bits);
    }
    for (int i = 0; i < kSubframes; ++i) {
        frame.subframe[i].pulse_signs = bits.read(i % 2 == 0 ? 6 : 5);
    }
}

void read_low_rate_pulses(BitReader& bits, FrameParameters& frame)
{
    for (SubframeParameters& subframe : frame.subframe) {
        subframe.pulse_positions = bits.read(12);
    }
    for (SubframeParameters& subframe : frame.subframe) {
        subframe.pulse_signs = bits.read(4);
    }
}

} // namespace

FrameParameters unpack_frame(const uint8_t* data, int32_t length, Rate& rate)
{
    FrameParameters frame;
    if (data == nullptr || length < 1) {
        frame.damaged = true;
        return frame;
    }
    const unsigned type_bits = data[0] & 3;
    if (type_bits <= 1) {
        // rate is set only by active frames; SID and untransmitted frames leave the caller's value
        // as it was.
        rate = type_bits == 0 ? Rate::High : Rate::Low;
        frame.type = FrameType::Active;
    } else {
        frame.type = type_bits == 2 ? FrameType::Sid : FrameType::Untransmitted;
    }
    if (length < kFrameBytes[type_bits]) {
        frame.damaged = true;
        return frame;
    }
    BitReader bits(data);
    // Skips the two type bits already read from data[0].
    bits.read(2);
    if (frame.type == FrameType::Untransmitted) {
        return frame;
    }
    // The LSP indices come in the stream highest band first.
    for (int band = 2; band >= 0; --band) {
        frame.lsp_index[band] = bits.read(8);
    }
    if (frame.type == FrameType::Sid) {
        frame.sid_gain_index = bits.read(6);
        return frame;
    }
    if (!read_pitch_and_gains(bits, rate, frame)) {
        frame.damaged = true;
        return frame;
    }
    for (SubframeParameters& subframe : frame.subframe) {
        subframe.grid = bits.read(1);
    }
    if (rate == Rate::High) {
        read_high_rate_pulses(bits, frame);
    } else {
        read_low_rate_pulses(bits, frame);
    }
    return frame;
}

} // namespace media::g7231
