// The engine's exported interface: flat stdcall functions, 1 for success and
// 0 for failure, getters return the value. Shared by the library and by
// everything that imports it.
//
// Callbacks run on the engine's threads (a port's timer worker, play thread,
// sound thread and index thread, a one-shot thread for the file end) or, for
// the draw callback of PLAY_RefreshPlay, on its caller's. A callback may call
// the exports of its own port, but must not stop or close it (PLAY_Stop,
// PLAY_CloseFile, PLAY_CloseStream): its thread still reads what they free.
// While another thread stops, plays or closes the port and waits for the
// callback's thread, an export that takes the port's lock answers 0 at once,
// with last error 2, instead of waiting (PLAY_OpenAudioRecord and
// PLAY_CloseAudioRecord take port 0's lock); the file-ref callback must not call
// such an export while another thread closes its file, whose close waits for
// the index thread.
#pragma once

#include "engine/base/play_callbacks.h"
#include "engine/storage/file_export.h"
#include "engine/storage/gps_parser.h"
#include "engine/storage/search_file_info.h"

#include <windows.h>

#include <cstdint>

// extern "C" keeps every declared name free of C++ mangling, so importers written in C or other
// languages find each export by its plain name. The macro does not itself mark anything for export
// from the library.
#define PLAY_API extern "C"

PLAY_API std::uint32_t __stdcall PLAY_GetSdkVersion();
PLAY_API std::uint32_t __stdcall PLAY_GetCaps();
PLAY_API std::uint32_t __stdcall PLAY_GetCapsEx(std::uint32_t reserved);
PLAY_API std::uint32_t __stdcall PLAY_GetFileHeadLength();
PLAY_API std::uint32_t __stdcall PLAY_GetLastError(std::uint32_t port);
// The port comes back through the pointer. The answer is 1 or 0 as for the other exports, so a
// caller checks the answer before reading *port.
PLAY_API std::uint32_t __stdcall PLAY_GetFreePort(std::uint32_t* port);
PLAY_API std::uint32_t __stdcall PLAY_ReleasePort(std::uint32_t port);

PLAY_API std::uint32_t __stdcall PLAY_InitDDraw(HWND window);
PLAY_API std::uint32_t __stdcall PLAY_RealeseDDraw();
PLAY_API std::uint32_t __stdcall PLAY_InitDDrawDevice();
// The one device export with no answer, so a caller learns nothing from it about success.
PLAY_API void __stdcall PLAY_ReleaseDDrawDevice();
PLAY_API std::uint32_t __stdcall PLAY_GetDDrawDeviceTotalNums();
// The six arguments are declared without names. Under __stdcall the callee removes 24 bytes of
// arguments on 32-bit x86, so an importer must declare exactly six 32-bit values or its stack will
// be off after the call.
PLAY_API std::uint32_t __stdcall PLAY_GetDDrawDeviceInfo(std::uint32_t, std::uint32_t, std::uint32_t,
                                                         std::uint32_t, std::uint32_t, std::uint32_t);
PLAY_API std::uint32_t __stdcall PLAY_SetDDrawDevice(std::uint32_t port, std::uint32_t device);
PLAY_API std::uint32_t __stdcall PLAY_SetDDrawDeviceEx(std::uint32_t port, std::uint32_t region,
                                                       std::uint32_t device);
// Exported under the plain name Callback. Its parameters follow those of the callback that
// DirectDrawEnumerateEx calls for each device (GUID, description, driver name, context, monitor),
// and its int answer stands where that callback's BOOL does.
PLAY_API int __stdcall Callback(GUID* guid, char* description, char* driver_name, void* context,
                                HMONITOR monitor);

PLAY_API std::uint32_t __stdcall PLAY_SetPicQuality(std::uint32_t port, std::uint32_t quality);
// The setter takes quality by value, while this getter writes it through a pointer and answers 1
// or 0.
PLAY_API std::uint32_t __stdcall PLAY_GetPictureQuality(std::uint32_t port, std::uint32_t* quality);
PLAY_API std::uint32_t __stdcall PLAY_GetStreamOpenMode(std::uint32_t port);

// The only table setter without a user argument, so no caller value can be attached through this
// export.
PLAY_API std::uint32_t __stdcall PLAY_SetDecCallBack(std::uint32_t port, PlayDecCallBack fn);
PLAY_API std::uint32_t __stdcall PLAY_SetDisplayCallBack(std::uint32_t port, PlayDisplayCallBack fn,
                                                         void* user);
PLAY_API std::uint32_t __stdcall PLAY_RigisterDrawFun(std::uint32_t port, PlayDrawCallBack fn, void* user);
PLAY_API std::uint32_t __stdcall PLAY_SetFileRefCallBack(std::uint32_t port, PlayFileRefCallBack fn,
                                                         void* user);
PLAY_API std::uint32_t __stdcall PLAY_SetFileRefCallBackEx(std::uint32_t port, PlayFileRefCallBackEx fn,
                                                           void* user);
// threshold is stored with the callback in the port's table; the last argument is declared but not
// read (callback_exports.cpp).
PLAY_API std::uint32_t __stdcall PLAY_SetSourceBufCallBack(std::uint32_t port, std::uint32_t threshold,
                                                           PlaySourceBufCallBack fn, void* user,
                                                           std::uint32_t reserved);
// Answers 0 when the port has no callback table yet.
PLAY_API std::uint32_t __stdcall PLAY_ResetSourceBufFlag(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_SetAudioCallBack(std::uint32_t port, PlayAudioCallBack fn, void* user);
// value1 and value2 are kept with fn and user in the port's table.
PLAY_API std::uint32_t __stdcall PLAY_SetVerifyCallBack(std::uint32_t port, std::uint32_t value1,
                                                        std::uint32_t value2, PlayVerifyCallBack fn,
                                                        void* user);
PLAY_API std::uint32_t __stdcall PLAY_SetEncTypeChangeCallBack(std::uint32_t port,
                                                               PlayEncTypeChangeCallBack fn, void* user);
PLAY_API std::uint32_t __stdcall PLAY_SetFileEndCallBack(std::uint32_t port, PlayFileEndCallBack fn,
                                                         void* user);
PLAY_API std::uint32_t __stdcall PLAY_SetDemuxCallBack(std::uint32_t port, PlayDemuxCallBack fn, void* user);

// Takes no port. The picture, size, width, height and type are the same values PlayDisplayCallBack
// hands over, so a display callback can pass its arguments straight through, leaving out
// played_ms, to write the picture to path.
PLAY_API std::uint32_t __stdcall PLAY_ConvertToBmpFile(const std::uint8_t* picture, std::uint32_t size,
                                                       std::uint32_t width, std::uint32_t height,
                                                       std::uint32_t type, const char* path);

// Records of the interface.
struct PLAY_FRAME_POS
{
    std::uint32_t offset; // file offset of the key frame
    std::uint32_t frame_number;
    std::uint32_t milliseconds; // from the start of the file
};

// Months run 0..11 as in the C library's struct tm, but year is the full year rather than years
// since 1900. PLAY_VIDEO_INFO counts months 1..12, so the same month differs by one between the
// two records.
struct PLAY_TIME
{
    std::int32_t second, minute, hour, day;
    std::int32_t month; // 0..11
    std::int32_t year;  // full year
    std::int32_t reserved1, reserved2, reserved3;
};

// One record serves PLAY_OpenRenderAllWindow, PLAY_RenderAllWindow and PLAY_CloseRenderAllWindow.
// output is a uintptr_t, so it holds a pointer-sized value on both 32-bit and 64-bit builds.
struct PLAY_RENDER_ALL_PARAM
{
    std::uintptr_t output; // written by PLAY_OpenRenderAllWindow
    std::uint32_t unused;
    std::uint32_t width;
    std::uint32_t height;
    const std::uint8_t* picture; // planar YUV 4:2:0
    HWND window;
    std::uint32_t id; // the output works as port id + 51
};

// Values for PLAY_QueryInfo's code argument; the uint32 base matches that parameter's type.
enum PlayQueryCode : std::uint32_t {
    PLAY_QUERY_CURRENT_TIME = 1,
    PLAY_QUERY_FRAME_RATE = 2,
    PLAY_QUERY_FILE_TIME_RANGE = 1001,
};

// The setting is stored on the port's output object, so the port's objects must already be made; a
// port number that is merely in range answers 0.
PLAY_API std::uint32_t __stdcall PLAY_SetDecCBStream(std::uint32_t port, std::uint32_t stream);
// The water-mark, GPS, ITS and video-info setters store into the port's play graph, so they answer
// 0 on a port with no player yet. The plain water-mark and GPS setters also answer 0 for a null
// fn.
PLAY_API std::uint32_t __stdcall PLAY_SetWaterMarkCallBack(std::uint32_t port, PlayWaterMarkCallBack fn,
                                                           void* user);
PLAY_API std::uint32_t __stdcall PLAY_SetWaterMarkCallBackEx(std::uint32_t port, PlayWaterMarkCallBackEx fn,
                                                             void* user);
PLAY_API std::uint32_t __stdcall PLAY_SetGPSCallBack(std::uint32_t port, PlayGPSCallBack fn, void* user);
PLAY_API std::uint32_t __stdcall PLAY_SetITSCallBack(std::uint32_t port, PlayITSCallBack fn, void* user);
PLAY_API std::uint32_t __stdcall PLAY_SetVideoInfoCallBack(std::uint32_t port, PlayVideoInfoCallBack fn,
                                                           void* user);
// The three message setters record a window and a message number for each event kind. They answer
// 0 until the port's objects are made.
PLAY_API std::uint32_t __stdcall PLAY_SetFileEndMsg(std::uint32_t port, HWND window, std::uint32_t message);
PLAY_API std::uint32_t __stdcall PLAY_SetEncChangeMsg(std::uint32_t port, HWND window, std::uint32_t message);
PLAY_API std::uint32_t __stdcall PLAY_SetAviCrcMsg(std::uint32_t port, HWND window, std::uint32_t message);

// Opening, input and source.
PLAY_API std::uint32_t __stdcall PLAY_OpenFile(std::uint32_t port, const char* path);
PLAY_API std::uint32_t __stdcall PLAY_CloseFile(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_OpenStream(std::uint32_t port, std::uint32_t header,
                                                 std::uint32_t header_length, std::uint32_t buffer_size);
PLAY_API std::uint32_t __stdcall PLAY_OpenStreamEx(std::uint32_t port, std::uint32_t header,
                                                   std::uint32_t header_length, std::uint32_t buffer_size);
PLAY_API std::uint32_t __stdcall PLAY_CloseStream(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_CloseStreamEx(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_SetStreamOpenMode(std::uint32_t port, std::uint32_t mode);
PLAY_API std::uint32_t __stdcall PLAY_InputData(std::uint32_t port, const std::uint8_t* data,
                                                std::uint32_t length);
PLAY_API std::uint32_t __stdcall PLAY_InputVideoData(std::uint32_t port, const std::uint8_t* data,
                                                     std::uint32_t length);
PLAY_API std::uint32_t __stdcall PLAY_InputAudioData(std::uint32_t port, const std::uint8_t* data,
                                                     std::uint32_t length);
PLAY_API std::uint32_t __stdcall PLAY_GetSourceBufferRemain(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_ResetSourceBuffer(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_ResetBuffer(std::uint32_t port, std::uint32_t type);
PLAY_API std::uint32_t __stdcall PLAY_GetBufferValue(std::uint32_t port, std::uint32_t type);
// length is passed by pointer here, so the getter can report a length back, and by value to
// PLAY_SetRefValue.
PLAY_API std::uint32_t __stdcall PLAY_GetRefValue(std::uint32_t port, std::uint8_t* buffer,
                                                  std::uint32_t* length);
PLAY_API std::uint32_t __stdcall PLAY_SetRefValue(std::uint32_t port, const std::uint8_t* blob,
                                                  std::uint32_t length);
PLAY_API std::uint32_t __stdcall PLAY_GetFileTime(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_GetFileTotalFrames(std::uint32_t port);
// buffer_length is signed while the length written back is unsigned; code is one of PlayQueryCode.
PLAY_API std::uint32_t __stdcall PLAY_QueryInfo(std::uint32_t port, std::uint32_t code, std::uint8_t* buffer,
                                                std::int32_t buffer_length, std::uint32_t* returned_length);

// Play control.
PLAY_API std::uint32_t __stdcall PLAY_Play(std::uint32_t port, HWND window);
PLAY_API std::uint32_t __stdcall PLAY_Stop(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_Pause(std::uint32_t port, std::uint32_t pause);
PLAY_API std::uint32_t __stdcall PLAY_Fast(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_Slow(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_OneByOne(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_BackOne(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_OneByOneBack(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_Back(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_PlayIFrame(std::uint32_t port, std::uint32_t on,
                                                 std::uint32_t reserved);
PLAY_API std::uint32_t __stdcall PLAY_PlayBackIFrame(std::uint32_t port, std::uint32_t on,
                                                     std::uint32_t reserved);
// Takes an array of count port numbers rather than a single port; count is signed.
PLAY_API std::uint32_t __stdcall PLAY_Synchronous(const std::uint32_t* ports, std::int32_t count);
PLAY_API std::uint32_t __stdcall PLAY_SetTimerType(std::uint32_t port, std::uint32_t type,
                                                   std::uint32_t reserved);
// The getter writes the type through its pointer and takes the same reserved argument as the
// setter.
PLAY_API std::uint32_t __stdcall PLAY_GetTimerType(std::uint32_t port, std::uint32_t* type,
                                                   std::uint32_t reserved);
PLAY_API std::uint32_t __stdcall PLAY_AdjustFluency(std::uint32_t port, std::int32_t level);
PLAY_API std::uint32_t __stdcall PLAY_ChangeRate(std::uint32_t port, std::uint32_t rate);
PLAY_API std::uint32_t __stdcall PLAY_ThrowBFrameNum(std::uint32_t port, std::uint32_t count);

// Position and time.
PLAY_API std::uint32_t __stdcall PLAY_SetPlayPos(std::uint32_t port, float ratio);
// The only export that answers a float. On 32-bit x86 a float result comes back in the
// floating-point register st(0), not in EAX, so an importer must declare it as float; read as a
// uint32, the value is garbage.
PLAY_API float __stdcall PLAY_GetPlayPos(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_GetPlayedTime(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_GetPlayedTimeEx(std::uint32_t port);
// Positions by a time in ms, where PLAY_SetPlayPos takes a float ratio and PLAY_SetCurrentFrameNum
// takes a frame number.
PLAY_API std::uint32_t __stdcall PLAY_SetPlayedTimeEx(std::uint32_t port, std::uint32_t ms);
PLAY_API std::uint32_t __stdcall PLAY_GetPlayedFrames(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_GetCurrentFrameRate(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_GetCurrentFrameNum(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_SetCurrentFrameNum(std::uint32_t port, std::uint32_t frame);
// Both fill a PLAY_FRAME_POS through out: a key frame's file offset, its frame number and its
// milliseconds from the start of the file.
PLAY_API std::uint32_t __stdcall PLAY_GetKeyFramePos(std::uint32_t port, std::uint32_t value,
                                                     std::uint32_t type, PLAY_FRAME_POS* out);
PLAY_API std::uint32_t __stdcall PLAY_GetNextKeyFramePos(std::uint32_t port, std::uint32_t value,
                                                         std::uint32_t type, PLAY_FRAME_POS* out);

// Picture and display.
PLAY_API std::uint32_t __stdcall PLAY_RefreshPlay(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_RefreshPlayEx(std::uint32_t port, std::uint32_t region);
PLAY_API std::uint32_t __stdcall PLAY_SetOverlayMode(std::uint32_t port, std::uint32_t on,
                                                     std::uint32_t color_key);
PLAY_API std::uint32_t __stdcall PLAY_GetOverlayMode(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_GetColorKey(std::uint32_t port);
// Width and height come back through the two pointers, which must both point to writable uint32
// values.
PLAY_API std::uint32_t __stdcall PLAY_GetPictureSize(std::uint32_t port, std::uint32_t* width,
                                                     std::uint32_t* height);
PLAY_API std::uint32_t __stdcall PLAY_SetDisplayBuf(std::uint32_t port, std::uint32_t frames);
PLAY_API std::uint32_t __stdcall PLAY_GetDisplayBuf(std::uint32_t port);
// type is signed here, while PLAY_GetDisplayType answers it as a uint32.
PLAY_API std::uint32_t __stdcall PLAY_SetDisplayType(std::uint32_t port, std::int32_t type);
PLAY_API std::uint32_t __stdcall PLAY_GetDisplayType(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_SetDisplayRegion(std::uint32_t port, std::uint32_t region,
                                                       const RECT* source, HWND window, std::uint32_t enable);
// hue alone is signed on the way in; PLAY_GetColor hands all four values back through uint32
// pointers.
PLAY_API std::uint32_t __stdcall PLAY_SetColor(std::uint32_t port, std::uint32_t region,
                                               std::uint32_t brightness, std::uint32_t contrast,
                                               std::uint32_t saturation, std::int32_t hue);
PLAY_API std::uint32_t __stdcall PLAY_GetColor(std::uint32_t port, std::uint32_t region,
                                               std::uint32_t* brightness, std::uint32_t* contrast,
                                               std::uint32_t* saturation, std::uint32_t* hue);
PLAY_API std::uint32_t __stdcall PLAY_OpenRenderAllWindow(PLAY_RENDER_ALL_PARAM* param);
PLAY_API std::uint32_t __stdcall PLAY_RenderAllWindow(PLAY_RENDER_ALL_PARAM* param);
PLAY_API std::uint32_t __stdcall PLAY_CloseRenderAllWindow(PLAY_RENDER_ALL_PARAM* param);
PLAY_API std::uint32_t __stdcall PLAY_CatchPic(std::uint32_t port, const char* path);
// Four unnamed uint32 values follow the port. As with PLAY_GetDDrawDeviceInfo, an importer must
// match the count of arguments exactly for __stdcall.
PLAY_API std::uint32_t __stdcall PLAY_SetMDRange(std::uint32_t port, std::uint32_t, std::uint32_t,
                                                 std::uint32_t, std::uint32_t);
PLAY_API std::uint32_t __stdcall PLAY_SetMDThreShold(std::uint32_t port, std::uint32_t);
PLAY_API std::uint32_t __stdcall PLAY_GetMDPosition(std::uint32_t port, std::uint32_t, std::uint32_t,
                                                    std::uint32_t);

// Sound.
PLAY_API std::uint32_t __stdcall PLAY_PlaySound(std::uint32_t port);
// Takes no port, while PLAY_PlaySound takes one; PLAY_StopSoundShare is the stop that takes a
// port.
PLAY_API std::uint32_t __stdcall PLAY_StopSound();
PLAY_API std::uint32_t __stdcall PLAY_PlaySoundShare(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_StopSoundShare(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_SetVolume(std::uint32_t port, std::uint32_t volume);
// Answers a uint16. On 32-bit x86 it arrives in AX and the convention leaves the upper half of EAX
// undefined, so an importer must declare the 16-bit type.
PLAY_API std::uint16_t __stdcall PLAY_GetVolume(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_AdjustWaveAudio(std::uint32_t port, std::int32_t gain);
// Takes no port; it works under port 0's lock, as noted above. The record callback's parameters
// are pcm, length and user.
PLAY_API std::uint32_t __stdcall PLAY_OpenAudioRecord(PlayAudioRecordCallBack fn,
                                                      std::uint32_t bits_per_sample,
                                                      std::uint32_t sample_rate, std::uint32_t buffer_length,
                                                      std::uint32_t reserved, void* user);
PLAY_API std::uint32_t __stdcall PLAY_CloseAudioRecord();

// Records and conversion.
PLAY_API std::uint32_t __stdcall PLAY_StartDataRecord(std::uint32_t port, const char* path,
                                                      std::int32_t type);
PLAY_API std::uint32_t __stdcall PLAY_StopDataRecord(std::uint32_t port);
// The file-name callback receives a 260-char name buffer, the size of MAX_PATH, and an accept flag
// through a pointer.
PLAY_API std::uint32_t __stdcall PLAY_StartAVIConvert(std::uint32_t port, const char* path,
                                                      PlayAviFileNameCallBack fn, void* user);
PLAY_API std::uint32_t __stdcall PLAY_StopAVIConvert(std::uint32_t port);
PLAY_API std::uint32_t __stdcall PLAY_StartAVIResizeConvert(std::uint32_t port, const char* path,
                                                            std::uint32_t width, std::uint32_t height);
PLAY_API std::uint32_t __stdcall PLAY_StopAVIResizeConvert(std::uint32_t port);

// Frame extraction over a time span (preview pictures through port 50).
PLAY_API std::uint32_t __stdcall PLAY_PlayAllTime(const char* path, const std::uint8_t* blob,
                                                  std::uint32_t blob_length, std::uint32_t begin_low,
                                                  std::int32_t begin_high, std::uint32_t end_low,
                                                  std::int32_t end_high, const void* flag, std::int32_t count,
                                                  PlayDecCallBack fn, void* user);
// Takes total_seconds and a span given as from_percent and to_percent, where PLAY_PlayAllTime
// takes begin and end values. Unlike PLAY_SetDecCallBack, both of these pass a user value along
// with the decode callback.
PLAY_API std::uint32_t __stdcall PLAY_PlayAllWindow(const char* path, const std::uint8_t* blob,
                                                    std::uint32_t blob_length, std::uint32_t total_seconds,
                                                    std::int32_t from_percent, std::int32_t to_percent,
                                                    const void* flag, std::int32_t count, PlayDecCallBack fn,
                                                    void* user);

// Vehicle disk.
PLAY_API std::uint32_t __stdcall PLAY_InitDisk();

// Recording storage on the vehicle disk (mounted before). The records
// handed out belong to the library until the matching End or the next call
// of the same kind that finds something. `range` is twelve u32: start year,
// month, day, hour, minute, second, then the end.
using PlayExportCallBack = storage::ExportProgressFn; // (code, value, user), on the export thread
// Answers an int32, unlike the uint32 of the other disk exports. count and records are written
// through the pointers, and range has the twelve-value layout described above.
PLAY_API std::int32_t __stdcall PLAY_SearchFileStart(std::int32_t disk, std::uint32_t channel,
                                                     const std::uint32_t* range, std::uint32_t* count,
                                                     storage::SearchFileInfo** records);
// Has no answer, so a caller cannot tell from it whether a search was open.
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
// points is written through its pointer and falls under the ownership rule above, lasting until
// PLAY_QueryGPSInfoEnd. range has the same twelve-value layout as in PLAY_SearchFileStart.
PLAY_API std::uint32_t __stdcall PLAY_QueryGPSInfoStart(storage::GPSInfo** points, const std::uint32_t* range,
                                                        std::uint32_t unused, std::uint32_t* point_size,
                                                        std::uint32_t* count);
PLAY_API void __stdcall PLAY_QueryGPSInfoEnd();
