/*
 * Works out which stream form a recording holds from its first bytes. A fast block search for the
 * TQAV magic runs first. If it misses, a rolling 32-bit word is matched byte by byte against the
 * recording-mark table. Audio and raw MPEG-4 marks only note a position or a presence and let the
 * scan go on, while an AVI mark or any other form's mark ends it. Raw MPEG-4 is chosen only when
 * no other form and no AVI mark were found.
 */
#include "engine/core/source/source_detection.h"

#include <cstring>

#include "engine/base/byte_order.h"
#include "engine/core/parse/stream_forms.h"

namespace engine {
namespace {

constexpr std::uint32_t kQuickBlock = 1024;
// Only the first kQuickSpan bytes of each block are searched for a start; a 4-byte compare at the
// last of them still ends inside the block.
constexpr std::uint32_t kQuickSpan = 994;

// TQAV frames are found fast when they sit early in a 1024-byte block.
bool QuickTqavScan(const std::uint8_t* bytes, std::uint32_t count, std::uint32_t* at)
{
    const FormMarks& marks = StreamFormOf(StreamForm::kTqav).recording_marks;
    const std::uint32_t magic = marks.words[0];
    const std::uint32_t blocks = count / kQuickBlock;
    // The last whole block and any partial tail are never searched: with count 3000, blocks is 2
    // and only block 0 is looked at.
    for (std::uint32_t b = 0; b + 1 < blocks; ++b) {
        const std::uint8_t* block = bytes + b * kQuickBlock;
        for (const std::uint8_t* p = block; p < block + kQuickSpan;) {
            // memchr finds the magic's top byte, which is its first byte in big-endian order,
            // before the full 32-bit compare.
            p = static_cast<const std::uint8_t*>(
                std::memchr(p, int(magic >> 24), std::size_t(block + kQuickSpan - p)));
            if (p == nullptr)
                break;
            if (ReadBe32(p) == magic) {
                *at = std::uint32_t(p - bytes);
                return true;
            }
            // A first-byte hit that is not the whole magic is stepped past by one byte.
            ++p;
        }
    }
    return false;
}

} // namespace

bool HasHeadedNewStream(const std::uint8_t* first132)
{
    // The caller must pass at least 132 bytes, since the big-endian word is read at offset 128.
    const StreamFormRow* row = RecordingMarks().Find(ReadBe32(first132 + kHeadedStreamStart));
    return row != nullptr && (row->form == StreamForm::kNewStream || row->form == StreamForm::kAudio);
}

SourceDetection DetectSourceFormat(const std::uint8_t* bytes, std::uint32_t count)
{
    SourceDetection d;
    if (QuickTqavScan(bytes, count, &d.data_start)) {
        d.format = StreamFormOf(StreamForm::kTqav).stored_code;
        return d;
    }
    const FormMarkIndex& marks = RecordingMarks();
    bool audio_seen = false, mpeg4_seen = false;
    std::uint32_t audio_at = 0;
    std::uint32_t word = 0;
    // The scan stops at the first decided form or AVI mark.
    for (std::uint32_t i = 0; i < count && d.format == kFormatUnknown && !d.riff; ++i) {
        // word holds the last four bytes, the earliest in its top byte, so w is the offset where
        // the matched mark begins.
        word = (word << 8) | bytes[i];
        if (i < 3)
            continue;
        const std::uint32_t w = i - 3;
        const StreamFormRow* row = marks.Find(word);
        if (row == nullptr)
            continue;
        switch (row->form) {
        case StreamForm::kAudio:
            if (!audio_seen)
                audio_at = w;
            audio_seen = true;
            break;
        case StreamForm::kAvi:
            d.riff = true;
            d.riff_at = w;
            break;
        case StreamForm::kRawMpeg4: // played from the start, when nothing else is found
            mpeg4_seen = true;
            break;
        default:
            // Replaces d whole, setting data_start to the mark's offset and clearing riff.
            d = {row->stored_code, w, false, 0};
            break;
        }
    }
    // The earliest audio mark's offset overrides data_start, even when another form was found
    // after it.
    if (audio_seen)
        d.data_start = audio_at;
    if (d.format == kFormatUnknown && !d.riff && mpeg4_seen) {
        d.format = StreamFormOf(StreamForm::kRawMpeg4).stored_code;
        d.data_start = 0;
    }
    return d;
}

} // namespace engine
