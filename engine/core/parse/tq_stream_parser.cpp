#include "engine/core/parse/tq_stream_parser.h"

#include <new>

#include "engine/core/parse/asf_stream.h"
#include "engine/core/parse/format_detection.h"
#include "engine/core/parse/new_stream.h"
#include "engine/core/parse/ps_stream.h"
#include "engine/core/parse/rw_stream.h"
#include "engine/core/parse/sh_stream.h"
#include "engine/core/parse/tq_std_stream.h"

namespace engine {

TqStreamParser::TqStreamParser() : buffer_(new std::uint8_t[StreamParser::kBufferSize])
{
}

TqStreamParser::~TqStreamParser() = default;

int TqStreamParser::InputData(std::uint8_t* bytes, int count)
{
    if (format_ != kFormatNone && format_ != kFormatAudioOnly)
        return parser_ ? parser_->InputData(bytes, count) : 0;
    if (DetectFormat(bytes, count) < 0)
        return -1;
    return parser_ ? parser_->InputData(bytes, count) : 0;
}

TQ_FRAME_INFO* TqStreamParser::GetNextFrame()
{
    return format_ != kFormatNone && parser_ ? parser_->GetNextFrame() : nullptr;
}

TQ_FRAME_INFO* TqStreamParser::GetNextKeyFrame()
{
    return format_ != kFormatNone && parser_ ? parser_->GetNextKeyFrame() : nullptr;
}

int TqStreamParser::Reset(std::uint32_t operation, std::uint32_t format)
{
    if (!parser_) {
        if (operation == 0 && format == kFormatNew)
            Replace(kFormatNew, [this] { return std::make_unique<NewStream>(buffer_.get()); });
        return -1;
    }
    if (operation != 0)
        return parser_->Reset(operation);
    if (format == kFormatNew) {
        Replace(kFormatNew, [this] { return std::make_unique<NewStream>(buffer_.get()); });
    } else {
        parser_.reset();
        format_ = kFormatNone;
    }
    return 0;
}

template <typename Make> void TqStreamParser::Replace(std::uint32_t format, Make make)
{
    parser_.reset();
    format_ = format;
    try {
        parser_ = make();
    } catch (const std::bad_alloc&) {
        parser_.reset(); // no parser: frame requests answer none
    }
}

int TqStreamParser::DetectFormat(const std::uint8_t* bytes, int count)
{
    if (!bytes || count <= 0)
        return -1;
    const std::size_t size = std::size_t(count);
    const DetectedForms forms = DetectForms(bytes, size);
    std::uint8_t* buffer = buffer_.get();
    if (forms.packet) {
        Replace(kFormatPacket, [buffer] { return std::make_unique<ShStream>(buffer); });
    } else if (forms.asf) {
        Replace(kFormatAsf, [buffer, &forms] {
            return std::make_unique<ASFStream>(buffer, forms.asf_packet_size, forms.asf_video_stream);
        });
    } else if (forms.avi) {
        const TQ_FRAME_INFO avi = ReadAviTemplate(bytes, size, forms.scanned);
        Replace(kFormatRaw,
                [buffer, &avi] { return std::make_unique<RwStream>(buffer, RwStream::kAvi, &avi); });
    } else if (forms.tqav) {
        Replace(kFormatTqav, [buffer] { return std::make_unique<TqStdStream>(buffer); });
    } else if (forms.new_form) {
        Replace(kFormatNew, [buffer] { return std::make_unique<NewStream>(buffer); });
    } else if (forms.program) {
        Replace(kFormatProgram, [buffer] { return std::make_unique<PSStream>(buffer); });
    } else if (forms.raw) {
        Replace(kFormatRaw, [buffer] { return std::make_unique<RwStream>(buffer, RwStream::kRaw, nullptr); });
    } else if (forms.audio) {
        if (format_ != kFormatAudioOnly)
            Replace(kFormatAudioOnly, [buffer] { return std::make_unique<NewStream>(buffer); });
    } else {
        return -1;
    }
    return 0;
}

} // namespace engine
