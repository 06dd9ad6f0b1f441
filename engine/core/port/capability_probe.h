// The capability word that PLAY_GetCaps reports, found once at load.
#pragma once

#include <cstdint>

namespace engine {

enum CapabilityBit : std::uint32_t
{
    CAP_DDRAW7 = 0x01,
    CAP_BLT = 0x02,
    CAP_BLT_FOURCC = 0x04,
    CAP_BLT_SHRINK_X = 0x08,
    CAP_BLT_SHRINK_Y = 0x10,
    CAP_BLT_STRETCH_X = 0x20,
    CAP_BLT_STRETCH_Y = 0x40,
    CAP_SSE = 0x80,
    CAP_MMX = 0x100,
};

struct ProcessorFeatures
{
    bool mmx;
    bool sse;
};

struct DirectDrawCaps
{
    std::uint32_t caps;    // DDCAPS dwCaps
    std::uint32_t fx_caps; // DDCAPS dwFXCaps
};

// Pure rule: no DirectDraw 7 means 0, processor bits included.
std::uint32_t capability_word(const DirectDrawCaps* ddraw, ProcessorFeatures cpu);

ProcessorFeatures probe_processor();

// Creates a DirectDraw 7 object on the default device and reads its caps;
// false when there is none.
bool probe_directdraw(DirectDrawCaps* out);

std::uint32_t probe_capabilities();

} // namespace engine
