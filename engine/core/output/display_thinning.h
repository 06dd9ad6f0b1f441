// Above normal speed a pane cannot show every picture in time: only every
// k-th is drawn, k = display rate / 25, so that fast play does not fall
// behind the timer.
#pragma once

#include <cstdint>

namespace engine {

constexpr std::uint32_t kNormalDisplayRate = 25;

class DisplayThinning
{
  public:
    // Whether the next picture is drawn at this display rate. Rates up to 25
    // draw every picture and leave the count alone.
    bool Admit(std::uint32_t display_rate);

  private:
    static constexpr std::uint32_t kCountWrap = 10000;
    std::uint32_t count_ = 0;
};

} // namespace engine
