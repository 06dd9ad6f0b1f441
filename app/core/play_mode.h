// The play bar's speed and step modes as engine calls on the 16 channel
// ports 101..116 at once.
#pragma once

#include <cstdint>

namespace kestrin {

// The engine calls a mode makes; each returns non-zero for success.
class PlayModeEngine
{
  public:
    virtual ~PlayModeEngine() = default;
    virtual std::uint32_t Fast(std::uint32_t port) = 0;
    virtual std::uint32_t Slow(std::uint32_t port) = 0;
    virtual std::uint32_t OneByOne(std::uint32_t port) = 0;
    virtual std::uint32_t OneByOneBack(std::uint32_t port) = 0;
    virtual std::uint32_t PlayIFrame(std::uint32_t port, std::uint32_t on, std::uint32_t reserved) = 0;
    virtual std::uint32_t PlayBackIFrame(std::uint32_t port, std::uint32_t on, std::uint32_t reserved) = 0;
    virtual std::uint32_t ResetBuffer(std::uint32_t port, std::uint32_t type) = 0;
};

constexpr std::uint32_t kFirstChannelPort = 101;
constexpr std::uint32_t kLastChannelPort = 116;
constexpr int kNormalPlayMode = 1023;

// The fast-backward modes 1047..1049.
bool IsBackwardPlayMode(int mode);
// The frame steps 1018 (back) and 1019 (forward).
bool IsFrameStepMode(int mode);
// The mode a new playback of a section starts in while the play bar shows
// `shown`: a section starts at its beginning, where backward play and frame
// steps have nothing to play, so those start at normal speed.
int StartingPlayMode(int shown);

// 1 when every call of the mode succeeded (1023, normal speed, makes none);
// 0 when one failed or the mode is none of the play bar's.
int ApplyPlayMode(int mode, PlayModeEngine& engine);

} // namespace kestrin
