// The record of one frame that every stream parser hands out. Decoders, the
// play graph and the file operators read these fields by name.
#pragma once

#include <cstdint>

namespace engine {

struct TQ_FRAME_INFO
{
    std::uint8_t* pHeader;  // first byte of the frame (magic or start code)
    std::uint8_t* pContent; // first content byte
    std::uint32_t nFrameLength;
    std::uint32_t nContentLength; // 0 marks a rejected frame
    std::uint32_t nType;          // 1 video, 2 audio, 3 data
    std::uint32_t nSubType;
    std::uint32_t nEncodeType;
    std::uint32_t nYear;
    std::uint32_t nMonth;
    std::uint32_t nDay;
    std::uint32_t nHour;
    std::uint32_t nMinute;
    std::uint32_t nSecond;
    std::uint32_t nTimeStamp;
    std::uint32_t nFrameRate;
    std::uint32_t nWidth;
    std::uint32_t nHeight;
    std::uint32_t nFrameNumber;
    std::uint32_t nChannels;
    std::uint32_t nBitsPerSample;
    std::uint32_t nSamplesPerSecond;
    std::uint32_t nInterlaceMode;
    std::uint32_t nDecodeParam;
    std::uint8_t bVerifyFailed;
};

enum FrameType : std::uint32_t {
    kFrameVideo = 1,
    kFrameAudio = 2,
    kFrameData = 3,
};

enum VideoSubType : std::uint32_t {
    kKeyFrame = 0,
    kPFrame = 1,
    kBFrame = 2,
};

enum DataSubType : std::uint32_t {
    kDataOpaque = 0,
    kDataText = 5,
    kDataJpeg = 7,
    kDataBmp = 8,
    kDataTraffic = 9,
    kDataGps = 10,
};

} // namespace engine
