/*
 * Wraps the concrete stream parser: it owns the buffer every parser works in, picks a parser from
 * the first input in which a known form is detected, and forwards input and frame requests to it.
 * Until a form other than audio-only is found, each chunk goes through detection first, so a
 * stream that starts with audio can still switch to a fuller parser. Replace destroys the old
 * parser before making the new one. A failed allocation leaves no parser, so requests then return
 * 0 or null.
 */
#include "engine/core/parse/tq_stream_parser.h"

#include <new>

#include "engine/core/parse/format_detection.h"
#include "engine/core/parse/stream_forms.h"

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
        // Even after creating a parser, the call reports -1.
        if (operation == 0 && format == kFormatNew)
            Replace(StreamFormOf(StreamForm::kNewStream), DetectedForms{}, nullptr, 0);
        return -1;
    }
    if (operation != 0)
        return parser_->Reset(operation);
    if (format == kFormatNew) {
        Replace(StreamFormOf(StreamForm::kNewStream), DetectedForms{}, nullptr, 0);
    } else {
        // Operation 0 with any other format drops the parser, so the next input is detected again.
        parser_.reset();
        format_ = kFormatNone;
    }
    return 0;
}

void TqStreamParser::Replace(const StreamFormRow& row, const DetectedForms& found, const std::uint8_t* bytes,
                             std::size_t count)
{
    parser_.reset();
    // Set before construction, so after a failed allocation the format stays set with no parser,
    // and InputData returns 0 without detecting again.
    format_ = row.parser_code;
    try {
        parser_ = row.make_parser(buffer_.get(), found, bytes, count);
    } catch (const std::bad_alloc&) {
        parser_.reset(); // no parser: frame requests answer none
    }
}

int TqStreamParser::DetectFormat(const std::uint8_t* bytes, int count)
{
    if (!bytes || count <= 0)
        return -1;
    const std::size_t size = std::size_t(count);
    const DetectedForms found = DetectForms(bytes, size);
    std::size_t rows = 0;
    const StreamFormRow* table = StreamFormRows(&rows);
    // The first row in table order that has a factory and whose form was found wins; later rows
    // are not tried.
    for (const StreamFormRow* row = table; row != table + rows; ++row) {
        if (row->make_parser == nullptr || !found.Has(row->form))
            continue;
        // A provisional parser stays while audio is all there is.
        if (row->parser_code != kFormatAudioOnly || format_ != kFormatAudioOnly)
            Replace(*row, found, bytes, size);
        return 0;
    }
    // No detected form has a parser; InputData then returns -1 and keeps the current parser.
    return -1;
}

} // namespace engine
