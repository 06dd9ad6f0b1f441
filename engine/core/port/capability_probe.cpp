/*
 * Builds the capability word from a DirectDraw 7 probe and a CPUID probe. The DirectDraw caps pass
 * through a rule table and the processor bits are added. Without a DirectDraw 7 object the whole
 * word is 0, so processor bits never appear alone.
 */
#include "engine/core/port/capability_probe.h"

#include "engine/base/processor_guard.h"

#include <cpuid.h>
#include <ddraw.h>
#include <windows.h>

namespace engine {

std::uint32_t capability_word(const DirectDrawCaps* ddraw, ProcessorFeatures cpu)
{
    if (!ddraw)
        return 0;
    struct Rule
    {
        std::uint32_t mask;
        bool fx;
        std::uint32_t bit;
    };
    // Each rule tests its mask against fx_caps when fx is set, otherwise against caps, and sets
    // its bit on a match.
    static constexpr Rule kRules[] = {
        {DDCAPS_BLT, false, CAP_BLT},
        {DDCAPS_BLTFOURCC, false, CAP_BLT_FOURCC},
        {DDFXCAPS_BLTSHRINKX, true, CAP_BLT_SHRINK_X},
        {DDFXCAPS_BLTSHRINKY, true, CAP_BLT_SHRINK_Y},
        {DDFXCAPS_BLTSTRETCHX, true, CAP_BLT_STRETCH_X},
        {DDFXCAPS_BLTSTRETCHY, true, CAP_BLT_STRETCH_Y},
    };
    std::uint32_t word = CAP_DDRAW7;
    for (const Rule& rule : kRules) {
        if ((rule.fx ? ddraw->fx_caps : ddraw->caps) & rule.mask)
            word |= rule.bit;
    }
    if (cpu.sse)
        word |= CAP_SSE;
    if (cpu.mmx)
        word |= CAP_MMX;
    return word;
}

ProcessorFeatures probe_processor()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // CPUID leaf 1 reports MMX and SSE in EDX; when the leaf is unavailable, both count as absent.
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return ProcessorFeatures{false, false};
    return ProcessorFeatures{(edx & bit_MMX) != 0, (edx & bit_SSE) != 0};
}

bool probe_directdraw(DirectDrawCaps* out)
{
    bool found = false;
    const bool ran = run_processor_guarded([&] {
        IDirectDraw7* ddraw = nullptr;
        if (FAILED(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&ddraw), IID_IDirectDraw7, nullptr)) ||
            !ddraw)
            return;
        DDCAPS caps;
        ZeroMemory(&caps, sizeof(caps));
        caps.dwSize = sizeof(caps);
        out->caps = 0;
        out->fx_caps = 0;
        if (SUCCEEDED(ddraw->GetCaps(&caps, nullptr))) {
            out->caps = caps.dwCaps;
            out->fx_caps = caps.dwFXCaps;
        }
        ddraw->Release();
        found = true;
    });
    if (!ran)
        OutputDebugStringA("probe_directdraw: DirectDraw raised an exception\n");
    // True only when the guarded body finished and created the object. A failed GetCaps still
    // counts, with both fields left at 0.
    return ran && found;
}

std::uint32_t probe_capabilities()
{
    DirectDrawCaps ddraw{};
    return capability_word(probe_directdraw(&ddraw) ? &ddraw : nullptr, probe_processor());
}

} // namespace engine
