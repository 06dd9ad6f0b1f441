// One decoded picture or sound as it travels through a frame buffer queue.
#pragma once

#include <cstdint>

namespace engine {

struct FrameRecord
{
    std::uint8_t* buffer = nullptr; // the queue slot holding the data
    std::uint32_t a = 0;            // picture: width; sound: bits per sample
    std::uint32_t b = 0;            // picture: height; sound: samples per second
    std::uint32_t size = 0;         // picture: width * height * 3 / 2; sound: PCM bytes
    std::uint8_t check_failed = 0;  // bVerifyFailed of the frame
    std::uint32_t frame_rate = 0;   // pictures per second; 0 for sound
    std::uint32_t year = 0;
    std::uint32_t month = 0;
    std::uint32_t day = 0;
    std::uint32_t hour = 0;
    std::uint32_t minute = 0;
    std::uint32_t second = 0;
    std::uint32_t time = 0;         // nTimeStamp, seconds since 1970
    std::uint32_t frame_number = 0; // nFrameNumber
};

} // namespace engine
