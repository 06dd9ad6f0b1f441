// The callback types of the exported interface and the records they carry.
// `user` is the caller's pointer-sized value, given back unchanged; results
// of callbacks are ignored.
#pragma once

#include <windows.h>

#include <cstdint>

// Every callback type below uses this convention, under which the called function removes its own
// arguments from the stack on 32-bit x86. A caller's function declared with another convention
// would leave the stack off by the argument bytes after each call.
#define PLAY_CALLBACK __stdcall

// These numbers are what callers see in PLAY_FRAME_INFO::nType, which is a plain int32, so the
// enum has the same 32-bit base. Renumbering a value changes what the interface reports.
enum PlayFrameType : std::int32_t
{
    PLAY_FRAME_YUV420 = 3,
    PLAY_FRAME_PCM8 = 100,
    PLAY_FRAME_PCM16 = 101,
};

// Handed by pointer to PlayDecCallBack with each frame: five int32 fields with no padding, 20
// bytes. For a frame of type PLAY_FRAME_PCM16 the same record carries 0 by 0 and the sample rate
// in nFrameRate.
struct PLAY_FRAME_INFO
{
    std::int32_t nWidth;  // 0 for sound
    std::int32_t nHeight; // 0 for sound
    std::int32_t nStamp;  // the port's played time in ms
    std::int32_t nType;   // PlayFrameType
    std::int32_t nFrameRate; // pictures: frame rate; sound: samples per second
};

// Given to PlayGPSCallBack beside the payload pointer. Three uint32 fields make 12 bytes, which is
// the value nSize carries.
struct PLAY_GPS_INFO
{
    std::uint32_t nSize; // 12
    std::uint32_t nLength;
    std::uint32_t nKeyFrameNum; // number of the last video key frame seen
};

// Given to PlayVideoInfoCallBack. Its months run 1..12, while PLAY_TIME in play_api.h counts
// 0..11, so March is 3 here and 2 there. Code copying between the two must add or take away one.
struct PLAY_VIDEO_INFO
{
    std::uint32_t nWidth;
    std::uint32_t nHeight;
    std::uint32_t nFrameRate;
    std::uint32_t nYear;
    std::uint32_t nMonth; // 1..12
    std::uint32_t nDay;
    std::uint32_t nHour;
    std::uint32_t nMinute;
    std::uint32_t nSecond;
    std::uint32_t nTimeStamp; // seconds since 1970
};

// Passed to PlayDemuxCallBack beside each frame: sixteen uint32 fields, 64 bytes. The key
// picture's size and rate, the date fields, the played time and the sound format all travel in
// this one record.
struct PLAY_DEMUX_INFO
{
    std::uint32_t nType;
    std::uint32_t nSubType; // the frame's sub type + 1
    std::uint32_t nEncodeType;
    std::uint32_t nPFrameCount;
    std::uint32_t nKeyWidth;
    std::uint32_t nKeyHeight;
    std::uint32_t nKeyFrameRate;
    std::uint32_t nYear;
    std::uint32_t nMonth;
    std::uint32_t nDay;
    std::uint32_t nHour;
    std::uint32_t nMinute;
    std::uint32_t nSecond;
    std::uint32_t nPlayedMs;
    std::uint32_t nBitsPerSample;
    std::uint32_t nSamplesPerSecond;
};

using PlayDecCallBack = void(PLAY_CALLBACK*)(std::uint32_t port, const std::uint8_t* data, std::uint32_t size,
                                             const PLAY_FRAME_INFO* info, std::uint32_t reserved, void* user);
using PlayDisplayCallBack = void(PLAY_CALLBACK*)(std::uint32_t port, const std::uint8_t* picture,
                                                 std::uint32_t size, std::uint32_t width, std::uint32_t height,
                                                 std::uint32_t played_ms, std::uint32_t type, void* user);
using PlayDrawCallBack = void(PLAY_CALLBACK*)(std::uint32_t port, HDC dc, void* user);
using PlayFileRefCallBack = void(PLAY_CALLBACK*)(std::uint32_t port, void* user);
using PlayFileRefCallBackEx = void(PLAY_CALLBACK*)(std::uint32_t port, void* user, std::uint32_t index_ready);
using PlaySourceBufCallBack = void(PLAY_CALLBACK*)(std::uint32_t port, std::uint32_t remaining, void* user,
                                                   std::uint32_t reserved);
using PlayAudioCallBack = void(PLAY_CALLBACK*)(std::uint32_t port, const std::uint8_t* pcm, std::uint32_t size,
                                               std::uint32_t played_ms, std::uint32_t bits_per_sample, void* user);
// Stored but never called: its arguments are not fixed.
using PlayVerifyCallBack = void(PLAY_CALLBACK*)();
using PlayEncTypeChangeCallBack = void(PLAY_CALLBACK*)(std::uint32_t port, void* user);
using PlayFileEndCallBack = void(PLAY_CALLBACK*)(std::uint32_t port, void* user);
using PlayDemuxCallBack = void(PLAY_CALLBACK*)(std::uint32_t port, const std::uint8_t* frame, std::uint32_t length,
                                               const PLAY_DEMUX_INFO* info, std::uint32_t reserved, void* user);
using PlayWaterMarkCallBack = void(PLAY_CALLBACK*)(const std::uint8_t* data, std::uint32_t a, std::uint32_t b,
                                                   std::uint32_t c, std::uint32_t d, void* user);
using PlayWaterMarkCallBackEx = void(PLAY_CALLBACK*)(std::uint32_t port, const std::uint8_t* data,
                                                     std::uint32_t time, std::uint32_t kind, std::uint32_t length,
                                                     std::uint32_t length2, std::uint32_t result, void* user);
using PlayGPSCallBack = void(PLAY_CALLBACK*)(const std::uint8_t* payload, const PLAY_GPS_INFO* info, void* user);
using PlayITSCallBack = void(PLAY_CALLBACK*)(const std::uint8_t* payload, std::uint32_t reserved, void* user);
using PlayVideoInfoCallBack = void(PLAY_CALLBACK*)(std::uint32_t port, const PLAY_VIDEO_INFO* info, void* user);
using PlayAviFileNameCallBack = void(PLAY_CALLBACK*)(std::uint32_t port, std::uint32_t reason, void* user,
                                                     std::uint32_t* accept, char name[260]);
using PlayAudioRecordCallBack = void(PLAY_CALLBACK*)(const std::uint8_t* pcm, std::uint32_t length, void* user);
