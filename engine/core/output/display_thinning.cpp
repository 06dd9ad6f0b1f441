/*
 * One running count spans calls, so at display rate 75 every third picture is drawn.
 */
#include "engine/core/output/display_thinning.h"

namespace engine {

bool DisplayThinning::Admit(std::uint32_t display_rate)
{
    if (display_rate <= kNormalDisplayRate)
        return true;
    const std::uint32_t every = display_rate / kNormalDisplayRate;
    const bool drawn = count_ % every == 0;
    if (++count_ >= kCountWrap)
        count_ = 0;
    return drawn;
}

} // namespace engine
