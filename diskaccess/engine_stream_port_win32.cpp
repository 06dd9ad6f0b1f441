#include "diskaccess/engine_stream_port.h"

#include "engine/core/api/play_api.h"

#include <atomic>

namespace dornick {
namespace {

constexpr std::uint32_t kAviPort = 90;
constexpr std::uint32_t kStreamBuffer = 102400;
constexpr std::uint32_t kDecodedFrames = 3;

// Port 90's conversion ended at a change of picture size or frame rate;
// set on the engine's play thread.
std::atomic<bool> g_endedAtChange{false};

// The AVI writer asks for a next file at a change of picture size or frame
// rate. A download is one file: its conversion ends there, and the file is
// not whole. The user value, the cancel flag, is not needed.
void __stdcall AviConvertCallback(std::uint32_t, std::uint32_t, void*, std::uint32_t*, char*)
{
    g_endedAtChange.store(true);
}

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
        g_endedAtChange.store(false);
        return PLAY_StartAVIConvert(kAviPort, path, AviConvertCallback, cancel) != 0;
    }
    bool Input(const std::uint8_t* data, std::uint32_t bytes) override
    {
        return PLAY_InputData(kAviPort, data, bytes) != 0;
    }
    std::uint32_t SourceBufferRemain() override { return PLAY_GetSourceBufferRemain(kAviPort); }
    std::uint32_t DecodedFramesWaiting() override { return PLAY_GetBufferValue(kAviPort, kDecodedFrames); }
    bool StopDataRecord() override
    {
        // The stop ends the writer's calls: the flag is final after it.
        const bool whole = PLAY_StopDataRecord(kAviPort) != 0;
        return whole && !g_endedAtChange.load();
    }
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
