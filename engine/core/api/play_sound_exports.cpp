// Exports about a port's sound: exclusive and shared sound, volume, gain,
// and the one audio capture of the library.
#include "engine/core/api/play_api.h"

#include "engine/core/api/port_export_frame.h"
#include "engine/core/output/port_output.h"
#include "engine/core/player/port_player.h"
#include "engine/media/audio_capture.h"

using namespace engine;

namespace {

// Value stored as the exclusive sound port when no port holds exclusive sound.
constexpr std::int32_t kNoSoundPort = -1;
// Gain must lie in -100..100 inclusive; 101 and -101 are refused.
constexpr std::int32_t kMaxWaveGain = 100;
// The capture object is guarded by the lock of port 0: a callback of port 0
// that opens or closes it while port 0 stops is answered 0 at once.
constexpr std::uint32_t kCapturePort = 0;

} // namespace

// Exclusive sound is refused while any port has shared sound. The previous exclusive port is
// silenced before this port claims it, so at most one port plays exclusively. If that port is this
// one, its sound goes off and then on again. The result is that of SetSoundOn(true).
std::uint32_t __stdcall PLAY_PlaySound(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        return with_port_locked(port, [&]() -> std::uint32_t {
            if (!port_objects_made(port) || port_manager().HasSharedSound())
                return 0;
            const std::int32_t previous = port_manager().ExclusiveSoundPort();
            // If the previous exclusive port has no player any more, the claim goes ahead without
            // silencing anything.
            if (previous != kNoSoundPort)
                if (CPortPlayer* player = port_manager().Player(static_cast<std::uint32_t>(previous)))
                    player->SetSoundOn(false);
            port_manager().SetExclusiveSoundPort(static_cast<std::int32_t>(port));
            return static_cast<std::uint32_t>(port_manager().Player(port)->SetSoundOn(true));
        });
    });
}

// Runs without any port lock. It returns 1 when no port held exclusive sound, and 0 while shared
// sound is in use or when the exclusive port has no player; in that last case the port stays
// recorded as exclusive.
std::uint32_t __stdcall PLAY_StopSound()
{
    return run_export(__func__, 0u, [&]() -> std::uint32_t {
        if (port_manager().HasSharedSound())
            return 0;
        const std::int32_t exclusive = port_manager().ExclusiveSoundPort();
        if (exclusive == kNoSoundPort)
            return 1;
        CPortPlayer* player = port_manager().Player(static_cast<std::uint32_t>(exclusive));
        if (!player)
            return 0;
        player->SetSoundOn(false);
        port_manager().SetExclusiveSoundPort(kNoSoundPort);
        return 1;
    });
}

// Refused while a port holds exclusive sound. The port is added to the shared set before its sound
// is turned on.
std::uint32_t __stdcall PLAY_PlaySoundShare(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        CPortPlayer* player = port_player(port);
        if (!player || port_manager().ExclusiveSoundPort() != kNoSoundPort)
            return 0;
        port_manager().AddSharedSoundPort(port);
        return static_cast<std::uint32_t>(player->SetSoundOn(true));
    });
}

// Returns 1 whenever the port has a player; the result of SetSoundOn is not used.
std::uint32_t __stdcall PLAY_StopSoundShare(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        CPortPlayer* player = port_player(port);
        if (!player)
            return 0;
        player->SetSoundOn(false);
        port_manager().RemoveSharedSoundPort(port);
        return 1;
    });
}

// Only the low 16 bits of the volume reach the output: 65536 becomes 0 and 70000 becomes 4464.
std::uint32_t __stdcall PLAY_SetVolume(std::uint32_t port, std::uint32_t volume)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        CPortOutput* output = port_output(port);
        if (!output)
            return 0;
        output->SetVolume(static_cast<std::uint16_t>(volume));
        return 1;
    });
}

std::uint16_t __stdcall PLAY_GetVolume(std::uint32_t port)
{
    return run_port_export(__func__, port, std::uint16_t{0}, [&]() -> std::uint16_t {
        CPortOutput* output = port_output(port);
        return output ? output->GetVolume() : 0;
    });
}

// The output is used only when the port also has a player; the result is that of SetWaveGain.
std::uint32_t __stdcall PLAY_AdjustWaveAudio(std::uint32_t port, std::int32_t gain)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        CPortOutput* output = port_player(port) ? port_manager().Output(port) : nullptr;
        if (!output || gain < -kMaxWaveGain || gain > kMaxWaveGain)
            return 0;
        return static_cast<std::uint32_t>(output->SetWaveGain(gain));
    });
}

// Runs under port 0's lock, as explained above; it returns 0 when the manager yields no capture
// object and otherwise Open's result.
std::uint32_t __stdcall PLAY_OpenAudioRecord(PlayAudioRecordCallBack fn, std::uint32_t bits_per_sample,
                                             std::uint32_t sample_rate, std::uint32_t buffer_length,
                                             std::uint32_t reserved, void* user)
{
    return run_export(__func__, 0u, [&]() -> std::uint32_t {
        return with_port_locked(kCapturePort, [&]() -> std::uint32_t {
            media::CHI_PLAY_AudioIn* capture = port_manager().AudioCapture(true);
            if (!capture)
                return 0;
            return static_cast<std::uint32_t>(
                capture->Open(fn, bits_per_sample, sample_rate, buffer_length, reserved, user));
        });
    });
}

// Returns 1 once a capture object exists, without reading any result from Close.
std::uint32_t __stdcall PLAY_CloseAudioRecord()
{
    return run_export(__func__, 0u, [&]() -> std::uint32_t {
        return with_port_locked(kCapturePort, [&]() -> std::uint32_t {
            media::CHI_PLAY_AudioIn* capture = port_manager().AudioCapture(false);
            if (!capture)
                return 0;
            capture->Close();
            return 1;
        });
    });
}
