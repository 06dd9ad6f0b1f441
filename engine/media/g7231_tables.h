#pragma once
#include <cstdint>

// Dimensions and tables of G.723.1 and its Annex A, in the Recommendation's
// fixed-point scaling.
namespace media::g7231 {

constexpr int kSubframes = 4;
constexpr int kSubframeLength = 60;
constexpr int kFrameLength = kSubframes * kSubframeLength;
constexpr int kLpcOrder = 10;
constexpr int kPitchMin = 18;
constexpr int kPitchMax = kPitchMin + 127;
constexpr int kPitchTaps = 5;
constexpr int kPitchOrderTaps = 20; // row length of the adaptive gain tables
constexpr int kGridSize = 2;
constexpr int kMaxPulses = 6;
constexpr int kPulsesPerSubframe[kSubframes] = {6, 5, 6, 5}; // 6.3 kbit/s and comfort noise
constexpr int kGainLevels = 24;
constexpr int kCosineTableSize = 512;

extern const int16_t kCosine[kCosineTableSize + 1]; // cosine, Q14
extern const int16_t kLspBand0[256][3];             // LSP split VQ codebooks
extern const int16_t kLspBand1[256][3];
extern const int16_t kLspBand2[256][4];
extern const int16_t kLspDc[kLpcOrder];                                           // long-term LSP means
extern const int32_t kPulseCombinations[kMaxPulses][kSubframeLength / kGridSize]; // MP-MLQ position coding
extern const int16_t kFixedCodebookGain[kGainLevels];
extern const int16_t kAdaptiveGain85[85 * kPitchOrderTaps]; // 6.3 kbit/s, short pitch lags
extern const int16_t kAdaptiveGain170[170 * kPitchOrderTaps];
extern const int16_t kPitchContribution[340]; // 5.3 kbit/s pitch sharpening: lag offset, gain

} // namespace media::g7231
