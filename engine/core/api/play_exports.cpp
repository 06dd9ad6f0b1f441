// The library-level exports and the port hand-out.
#include "engine/core/api/play_api.h"

#include "engine/core/api/port_export_frame.h"
#include "engine/core/player/port_player.h"
#include "engine/core/files/vehicle_disk_files.h"

using engine::port_in_range;
using engine::port_manager;
using engine::run_export;
using engine::run_port_export;

std::uint32_t __stdcall PLAY_GetSdkVersion()
{
    return run_export(__func__, 0u, [] { return port_manager().GetVersion(); });
}

std::uint32_t __stdcall PLAY_GetCaps()
{
    return run_export(__func__, 0u, [] { return port_manager().GetCaps(); });
}

// Does nothing by design and answers 0; kept for callers of the interface.
std::uint32_t __stdcall PLAY_GetCapsEx(std::uint32_t)
{
    return run_export(__func__, 0u, [] { return 0u; });
}

std::uint32_t __stdcall PLAY_GetFileHeadLength()
{
    return run_export(__func__, 0u, [] { return port_manager().GetFileHeadLength(); });
}

std::uint32_t __stdcall PLAY_GetLastError(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&] { return port_manager().GetLastError(port); });
}

std::uint32_t __stdcall PLAY_GetFreePort(std::uint32_t* port)
{
    return run_export(__func__, 0u, [&]() -> std::uint32_t {
        if (!port)
            return 0;
        return port_manager().ReserveFreePort(engine::free_port_lock(), port) ? 1 : 0;
    });
}

std::uint32_t __stdcall PLAY_ReleasePort(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        // A port still playing keeps its state: freeing it would let another
        // caller open over the running player.
        return engine::with_port_locked(port, [&]() -> std::uint32_t {
            const engine::CPortPlayer* player = port_manager().Player(port);
            if (engine::port_open(port) && player && player->Busy())
                return 0;
            return port_manager().SetPortState(port, engine::PORT_STATE_FREE);
        });
    });
}

// Does nothing by design and answers 1; kept for callers of the interface.
std::uint32_t __stdcall PLAY_InitDDraw(HWND)
{
    return run_export(__func__, 0u, [] { return 1u; });
}

// Does nothing by design and answers 1; kept for callers of the interface.
std::uint32_t __stdcall PLAY_RealeseDDraw()
{
    return run_export(__func__, 0u, [] { return 1u; });
}

std::uint32_t __stdcall PLAY_InitDDrawDevice()
{
    return run_export(__func__, 0u, [] {
        port_manager().SetDrawHookFlag(true);
        return 1u;
    });
}

void __stdcall PLAY_ReleaseDDrawDevice()
{
    run_export(__func__, [] { port_manager().SetDrawHookFlag(false); });
}

std::uint32_t __stdcall PLAY_GetDDrawDeviceTotalNums()
{
    return run_export(__func__, 0u, [] { return port_manager().DisplayDeviceCount(); });
}

// Does nothing by design and answers 1; kept for callers of the interface.
std::uint32_t __stdcall PLAY_GetDDrawDeviceInfo(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                                std::uint32_t, std::uint32_t)
{
    return run_export(__func__, 0u, [] { return 1u; });
}

// Does nothing by design and answers 0; kept for callers of the interface.
std::uint32_t __stdcall PLAY_SetDDrawDevice(std::uint32_t, std::uint32_t)
{
    return run_export(__func__, 0u, [] { return 0u; });
}

// Does nothing by design and answers 0; kept for callers of the interface.
std::uint32_t __stdcall PLAY_SetDDrawDeviceEx(std::uint32_t, std::uint32_t, std::uint32_t)
{
    return run_export(__func__, 0u, [] { return 0u; });
}

// Shaped as a display-device enumeration callback: records the device and
// answers 0, which ends an enumeration after the first device.
int __stdcall Callback(GUID*, char* description, char* driver_name, void*, HMONITOR)
{
    return run_export(__func__, 0, [&] {
        port_manager().AddDisplayDevice(driver_name, description);
        return 0;
    });
}

std::uint32_t __stdcall PLAY_SetPicQuality(std::uint32_t port, std::uint32_t quality)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        if (!port_in_range(port))
            return 0;
        port_manager().Context(port).SetPictureQuality(quality);
        return 1;
    });
}

std::uint32_t __stdcall PLAY_GetPictureQuality(std::uint32_t port, std::uint32_t* quality)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        if (!port_in_range(port) || !quality)
            return 0;
        *quality = port_manager().Context(port).PictureQuality();
        return 1;
    });
}

std::uint32_t __stdcall PLAY_GetStreamOpenMode(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        return port_in_range(port) ? port_manager().Context(port).StreamOpenMode() : 0;
    });
}

// Restarts the disk file system as the first vehicle-disk open would, with
// its lock hooks in place; callers do not look at the result.
std::uint32_t __stdcall PLAY_InitDisk()
{
    return run_export(__func__, 0u, [] {
        engine::RestartVehicleDisk();
        return 1u;
    });
}
