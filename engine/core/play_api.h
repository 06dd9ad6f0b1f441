// The engine's exported interface: flat stdcall functions, 1 for success and
// 0 for failure, getters return the value. Shared by the library and by
// everything that imports it.
#pragma once

#include "engine/core/play_callbacks.h"
#include "fs/storage/file_export.h"
#include "fs/storage/gps_parser.h"
#include "fs/storage/search_file_info.h"

#include <windows.h>

#include <cstdint>

#define PLAY_API extern "C"

PLAY_API std::uint32_t __stdcall PLAY_GetSdkVersion();
PLAY_API std::uint32_t __stdcall PLAY_GetCaps();
PLAY_API std::uint32_t __stdcall PLAY_GetCapsEx(std::uint32_t reserved);
PLAY_API std::uint32_t __stdcall PLAY_GetFileHeadLength();
PLAY_API std::uint32_t __stdcall PLAY_GetLastError(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_GetFreePort(std::uint32_t* port);
PLAY_API std::uint32_t __stdcall PLAY_ReleasePort(std::uint32_t port);

PLAY_API std::uint32_t __stdcall PLAY_InitDDraw(HWND window);
PLAY_API std::uint32_t __stdcall PLAY_RealeseDDraw();
PLAY_API std::uint32_t __stdcall PLAY_InitDDrawDevice();
PLAY_API void __stdcall PLAY_ReleaseDDrawDevice();
PLAY_API std::uint32_t __stdcall PLAY_GetDDrawDeviceTotalNums();
PLAY_API std::uint32_t __stdcall PLAY_GetDDrawDeviceInfo(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                                         std::uint32_t, std::uint32_t);
PLAY_API std::uint32_t __stdcall PLAY_SetDDrawDevice(std::uint32_t port, std::uint32_t device);
PLAY_API std::uint32_t __stdcall PLAY_SetDDrawDeviceEx(std::uint32_t port, std::uint32_t region, std::uint32_t device);
PLAY_API int __stdcall Callback(GUID* guid, char* description, char* driver_name, void* context, HMONITOR monitor);

PLAY_API std::uint32_t __stdcall PLAY_SetPicQuality(std::uint32_t port, std::uint32_t quality);
PLAY_API std::uint32_t __stdcall PLAY_GetPictureQuality(std::uint32_t port, std::uint32_t* quality);
PLAY_API std::uint32_t __stdcall PLAY_GetStreamOpenMode(std::uint32_t port);

PLAY_API std::uint32_t __stdcall PLAY_SetDecCallBack(std::uint32_t port, PlayDecCallBack fn);
PLAY_API std::uint32_t __stdcall PLAY_SetDisplayCallBack(std::uint32_t port, PlayDisplayCallBack fn, void* user);
PLAY_API std::uint32_t __stdcall PLAY_RigisterDrawFun(std::uint32_t port, PlayDrawCallBack fn, void* user);
PLAY_API std::uint32_t __stdcall PLAY_SetFileRefCallBack(std::uint32_t port, PlayFileRefCallBack fn, void* user);
PLAY_API std::uint32_t __stdcall PLAY_SetFileRefCallBackEx(std::uint32_t port, PlayFileRefCallBackEx fn,
                                                           void* user);
PLAY_API std::uint32_t __stdcall PLAY_SetSourceBufCallBack(std::uint32_t port, std::uint32_t threshold,
                                                           PlaySourceBufCallBack fn, void* user,
                                                           std::uint32_t reserved);
PLAY_API std::uint32_t __stdcall PLAY_ResetSourceBufFlag(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_SetAudioCallBack(std::uint32_t port, PlayAudioCallBack fn, void* user);
PLAY_API std::uint32_t __stdcall PLAY_SetVerifyCallBack(std::uint32_t port, std::uint32_t value1,
                                                        std::uint32_t value2, PlayVerifyCallBack fn, void* user);
PLAY_API std::uint32_t __stdcall PLAY_SetEncTypeChangeCallBack(std::uint32_t port, PlayEncTypeChangeCallBack fn,
                                                               void* user);
PLAY_API std::uint32_t __stdcall PLAY_SetFileEndCallBack(std::uint32_t port, PlayFileEndCallBack fn, void* user);
PLAY_API std::uint32_t __stdcall PLAY_SetDemuxCallBack(std::uint32_t port, PlayDemuxCallBack fn, void* user);

PLAY_API std::uint32_t __stdcall PLAY_ConvertToBmpFile(const std::uint8_t* picture, std::uint32_t size,
                                                       std::uint32_t width, std::uint32_t height, std::uint32_t type,
                                                       const char* path);
// Recording storage on the vehicle disk (mounted before). The records
// handed out belong to the library until the matching End or the next call
// of the same kind that finds something. `range` is twelve u32: start year,
// month, day, hour, minute, second, then the end.
using PlayExportCallBack = storage::ExportProgressFn; // (code, value, user), on the export thread
PLAY_API std::int32_t __stdcall PLAY_SearchFileStart(std::int32_t disk, std::uint32_t channel,
                                                     const std::uint32_t* range, std::uint32_t* count,
                                                     storage::SearchFileInfo** records);
PLAY_API void __stdcall PLAY_SearchFileEnd();
PLAY_API std::uint32_t __stdcall PLAY_ExportFile(const char* source, const char* destination,
                                                 PlayExportCallBack progress, void* user);
PLAY_API std::uint32_t __stdcall PLAY_ExportFileCancel();
// Only the dates of the range count. On entry *count is the number of line
// buffers of at least 256 bytes in `lines` (0: one per item of the log); on
// return the number of lines written.
PLAY_API std::uint32_t __stdcall PLAY_QueryLog(std::uint32_t start_year, std::uint32_t start_month,
                                               std::uint32_t start_day, std::uint32_t start_hour,
                                               std::uint32_t start_minute, std::uint32_t start_second,
                                               std::uint32_t end_year, std::uint32_t end_month,
                                               std::uint32_t end_day, std::uint32_t end_hour,
                                               std::uint32_t end_minute, std::uint32_t end_second,
                                               std::uint8_t** lines, std::uint32_t* count);
PLAY_API std::uint32_t __stdcall PLAY_QueryGPSInfoStart(storage::GPSInfo** points, const std::uint32_t* range,
                                                        std::uint32_t unused, std::uint32_t* point_size,
                                                        std::uint32_t* count);
PLAY_API void __stdcall PLAY_QueryGPSInfoEnd();
