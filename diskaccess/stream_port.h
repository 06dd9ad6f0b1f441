// The engine's stream port that the AVI download feeds (port 90): the
// PLAY_* calls it makes, behind a narrow interface so that the download's
// steps are tested without the engine.
#pragma once

#include <atomic>
#include <cstdint>

namespace dornick {

class StreamPort
{
  public:
    virtual ~StreamPort() = default;
    // PLAY_SetStreamOpenMode(1) and PLAY_OpenStream without header, 102400-byte buffer.
    virtual bool Open() = 0;
    // PLAY_Play without a window.
    virtual bool Play() = 0;
    // PLAY_StartAVIConvert; the name callback ends the conversion at a
    // change of picture size or frame rate, its user value is the cancel
    // flag.
    virtual bool StartAviConvert(const char* path, std::atomic<int>* cancel) = 0;
    // PLAY_InputData: false while the stream buffer has no room.
    virtual bool Input(const std::uint8_t* data, std::uint32_t bytes) = 0;
    // PLAY_GetSourceBufferRemain.
    virtual std::uint32_t SourceBufferRemain() = 0;
    // PLAY_GetBufferValue(3): decoded frames waiting.
    virtual std::uint32_t DecodedFramesWaiting() = 0;
    // PLAY_StopDataRecord: false when the AVI file is not whole on the drive
    // or its conversion ended at a change of picture size or frame rate.
    virtual bool StopDataRecord() = 0;
    virtual void Stop() = 0;
    // PLAY_CloseStream.
    virtual void Close() = 0;
};

} // namespace dornick
