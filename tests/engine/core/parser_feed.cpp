/*
 * Gives FrameSummary its equality and printing, and copies a TQ_FRAME_INFO record into a summary
 * so tests can keep a frame after its record stops being valid.
 */
#include "tests/engine/core/parser_feed.h"

#include <tuple>

namespace engine {
namespace {

// Ties references to every field in one fixed order, and tuple comparison then checks them all. A
// field added to FrameSummary must also be added here, or equality will ignore it.
auto Fields(const FrameSummary& f)
{
    return std::tie(f.type, f.sub_type, f.encode_type, f.frame_length, f.content, f.width, f.height,
                    f.frame_rate, f.frame_number, f.channels, f.bits_per_sample, f.samples_per_second,
                    f.interlace_mode, f.decode_param, f.verify_failed, f.year, f.month, f.day, f.hour,
                    f.minute, f.second, f.time_stamp);
}

} // namespace

bool FrameSummary::operator==(const FrameSummary& other) const
{
    return Fields(*this) == Fields(other);
}

// Prints only a subset of the fields and the content size, which is what test failure messages
// show.
std::ostream& operator<<(std::ostream& out, const FrameSummary& f)
{
    return out << "{type " << f.type << "/" << f.sub_type << " enc " << f.encode_type << " len "
               << f.frame_length << " content " << f.content.size() << " " << f.width << "x" << f.height
               << " rate " << f.frame_rate << " no " << f.frame_number << " verify " << f.verify_failed
               << "}";
}

FrameSummary Summarize(const TQ_FRAME_INFO& frame)
{
    FrameSummary s;
    s.type = frame.nType;
    s.sub_type = frame.nSubType;
    s.encode_type = frame.nEncodeType;
    s.frame_length = frame.nFrameLength;
    // A null pContent leaves content empty whatever nContentLength says. Otherwise the bytes are
    // copied, so they outlive the record.
    if (frame.pContent)
        s.content.assign(frame.pContent, frame.pContent + frame.nContentLength);
    s.width = frame.nWidth;
    s.height = frame.nHeight;
    s.frame_rate = frame.nFrameRate;
    s.frame_number = frame.nFrameNumber;
    s.channels = frame.nChannels;
    s.bits_per_sample = frame.nBitsPerSample;
    s.samples_per_second = frame.nSamplesPerSecond;
    s.interlace_mode = frame.nInterlaceMode;
    s.decode_param = frame.nDecodeParam;
    s.verify_failed = frame.bVerifyFailed;
    s.year = frame.nYear;
    s.month = frame.nMonth;
    s.day = frame.nDay;
    s.hour = frame.nHour;
    s.minute = frame.nMinute;
    s.second = frame.nSecond;
    s.time_stamp = frame.nTimeStamp;
    return s;
}

} // namespace engine
