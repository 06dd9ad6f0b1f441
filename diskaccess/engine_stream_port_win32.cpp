#include "diskaccess/engine_stream_port.h"

#include "engine/core/api/play_api.h"

#include <atomic>

namespace dornick {
namespace {

constexpr std::uint32_t kAviPort = 90;
constexpr std::uint32_t kStreamBuffer = 102400;
constexpr std::uint32_t kDecodedFrames = 3;

// The AVI writer asks for a new file name when the stream changes; the
// download keeps one file.
void __stdcall KeepOneFile(std::uint32_t, std::uint32_t, void*, std::uint32_t*, char*) {}

class EnginePort : public StreamPort
{
  public:
    bool Open() override
    {
        // A close that failed (its stop could not end the port's play in
        // time) left the port open: it is finished first.
        if (close_failed_ && PLAY_CloseStream(kAviPort) != 0)
            close_failed_ = false;
        return PLAY_SetStreamOpenMode(kAviPort, 1) && PLAY_OpenStream(kAviPort, 0, 0, kStreamBuffer);
    }
    bool Play() override { return PLAY_Play(kAviPort, nullptr) != 0; }
    bool StartAviConvert(const char* path, std::atomic<int>* cancel) override
    {
        return PLAY_StartAVIConvert(kAviPort, path, KeepOneFile, cancel) != 0;
    }
    bool Input(const std::uint8_t* data, std::uint32_t bytes) override
    {
        return PLAY_InputData(kAviPort, data, bytes) != 0;
    }
    std::uint32_t SourceBufferRemain() override { return PLAY_GetSourceBufferRemain(kAviPort); }
    std::uint32_t DecodedFramesWaiting() override { return PLAY_GetBufferValue(kAviPort, kDecodedFrames); }
    bool StopDataRecord() override { return PLAY_StopDataRecord(kAviPort) != 0; }
    void Stop() override { PLAY_Stop(kAviPort); }
    void Close() override { close_failed_ = PLAY_CloseStream(kAviPort) == 0; }

  private:
    std::atomic<bool> close_failed_{false};
};

} // namespace

StreamPort& EngineStreamPort()
{
    static EnginePort port;
    return port;
}

} // namespace dornick
