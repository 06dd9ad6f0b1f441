// How the player reports to the main window. Both operations are called on
// engine threads; the receiver only posts messages from them.
#pragma once

#include "app/core/gps_record.h"
#include "engine/base/play_callbacks.h"

#include <cstdint>
#include <memory>

namespace kestrin {

// A fix of the channel that delivers GPS data: the engine's record, the
// channel's port and the run of its file (CPlayer::IsCurrentRun).
struct GpsFix
{
    GpsRecord record;
    std::uint32_t port;
    unsigned run;
};

class IPlayerListener
{
  public:
    virtual ~IPlayerListener() = default;
    // A channel's port reached the end of its file; run: the run of the
    // file (CPlayer::IsCurrentRun).
    virtual void OnFileEnd(std::uint32_t port, unsigned run) = 0;
    // A fix of the channel that delivers GPS data; the receiver owns it.
    virtual void OnGpsData(std::unique_ptr<GpsFix> fix, const PLAY_GPS_INFO* info) = 0;
};

} // namespace kestrin
