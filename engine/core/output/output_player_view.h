// What a port output reads of its port's player, source and play graph.
// The player implements it and hands it to the output; an output without one
// draws every picture, reports 0 ms and 25 frames per second, keeps no frame
// position and has no last picture to redraw.
#pragma once

#include <cstdint>

namespace engine {

class OutputPlayerView
{
  public:
    // The play speed value: 25 is normal speed, 50 twice as fast.
    virtual std::uint32_t DisplayRate() = 0;
    // Positioning, backward key-frame play or forward I-frame play: every
    // picture that arrives is to be shown whatever the speed.
    virtual bool ShowsEveryPicture() = 0;
    virtual std::uint32_t PlayedMs() = 0;
    virtual std::uint32_t FrameRate() = 0;
    // The source's frame count; 0 while unknown.
    virtual std::int64_t TotalFrames() = 0;
    // The play graph's last picture (planar YUV 4:2:0 at the output's picture
    // size), or null.
    virtual const std::uint8_t* LastPicture() = 0;

  protected:
    ~OutputPlayerView() = default;
};

} // namespace engine
