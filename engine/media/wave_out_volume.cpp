// The volume of the wave-out device, set through a probe device of the render
// manager's own so that no output needs to be open.
#include "engine/media/render_manager.h"
#include "engine/media/wave_volume.h"

#include <windows.h>

#include <mmsystem.h>

namespace media {

namespace {

std::optional<uint32_t> CurrentVolume(HWAVEOUT device)
{
    DWORD volume = 0;
    if (waveOutGetVolume(device, &volume) != MMSYSERR_NOERROR)
        return std::nullopt;
    return volume;
}

} // namespace

bool TqRenderManager::SetWaveVolume(uint32_t volume)
{
    WAVEFORMATEX probe{};
    probe.wFormatTag = WAVE_FORMAT_PCM;
    probe.nChannels = 1;
    probe.nSamplesPerSec = 8000;
    probe.wBitsPerSample = 8;
    probe.nBlockAlign = 1;
    probe.nAvgBytesPerSec = 8000;
    probe.cbSize = 18;
    if (waveOutOpen(nullptr, WAVE_MAPPER, &probe, 0, 0, WAVE_FORMAT_QUERY) != MMSYSERR_NOERROR)
        return false;
    HWAVEOUT device = nullptr;
    if (waveOutOpen(&device, WAVE_MAPPER, &probe, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
        return false;
    const uint32_t word = BalancedVolume(CurrentVolume(device), static_cast<uint16_t>(volume));
    const bool set = waveOutSetVolume(device, word) == MMSYSERR_NOERROR;
    waveOutReset(device);
    waveOutClose(device);
    return set;
}

} // namespace media
