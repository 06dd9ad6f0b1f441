// The front parser of a port: owns the parser buffer, recognises the stream
// form from the first input, makes the matching parser and forwards input
// and frame requests to it. A stream that at first shows only audio gets a
// provisional parser and is examined again with each input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/parse/stream_parser.h"

namespace engine {

struct DetectedForms;
struct StreamFormRow;

class TqStreamParser
{
  public:
    // The front parser's own codes, not the data source's source formats.
    enum Format : std::uint32_t {
        kFormatNone = 0,
        kFormatRaw = 1,
        kFormatNew = 4,
        kFormatPacket = 5,
        kFormatAudioOnly = 6,
        kFormatProgram = 7,
        kFormatTqav = 8,
        kFormatAsf = 9,
    };

    TqStreamParser();
    virtual ~TqStreamParser();
    TqStreamParser(const TqStreamParser&) = delete;
    TqStreamParser& operator=(const TqStreamParser&) = delete;

    int InputData(std::uint8_t* bytes, int count);
    TQ_FRAME_INFO* GetNextFrame();
    TQ_FRAME_INFO* GetNextKeyFrame();
    // Operation 0 replaces the parser by a NewStream (format 4) or by none;
    // any other operation is a reset code of the parser.
    int Reset(std::uint32_t operation, std::uint32_t format);
    std::uint32_t GetFormat() const { return format_; }
    // 0 when a parser is in place, -1 when nothing was recognised.
    int DetectFormat(const std::uint8_t* bytes, int count);

  private:
    void Replace(const StreamFormRow& row, const DetectedForms& found, const std::uint8_t* bytes,
                 std::size_t count);

    std::unique_ptr<std::uint8_t[]> buffer_;
    std::unique_ptr<StreamParser> parser_;
    std::uint32_t format_ = kFormatNone;
};

} // namespace engine
