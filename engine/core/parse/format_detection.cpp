/*
 * Scans a stream's first bytes through a sliding 32-bit word. At each position it asks the mark
 * index for a row and lets that row's test decide whether its form is present. It also pulls frame
 * rate, picture size and audio format out of the header chunks of an AVI file.
 */
#include "engine/core/parse/format_detection.h"

#include "engine/base/byte_order.h"

namespace engine {

DetectedForms DetectForms(const std::uint8_t* bytes, std::size_t count)
{
    DetectedForms forms;
    const FormMarkIndex& marks = StreamMarks();
    std::uint32_t word = 0xFFFFFFFFu;
    forms.scanned = count;
    for (std::size_t i = 0; i < count; ++i) {
        word = (word << 8) | bytes[i];
        if (i < 3)
            continue; // the word does not yet hold four bytes of the input
        const StreamFormRow* row = marks.Find(word);
        if (row == nullptr)
            continue;
        // The test gets the word, the four bytes that formed it, and the bytes behind it with
        // their count. It also gets the forms found so far, which it can read or fill.
        const Verdict verdict =
            row->test_in_stream({word, bytes + i - 3, bytes + i + 1, count - i - 1}, forms);
        if (verdict != Verdict::kNone)
            forms.Add(row->form);
        // A plain candidate ends the scan only after kDetectionSpan bytes. In either case, scanned
        // keeps how far the scan got.
        if (verdict == Verdict::kCandidateEndsScan ||
            (verdict == Verdict::kCandidate && i + 1 > kDetectionSpan)) {
            forms.scanned = i + 1;
            break;
        }
    }
    return forms;
}

TQ_FRAME_INFO ReadAviTemplate(const std::uint8_t* bytes, std::size_t count, std::size_t from)
{
    TQ_FRAME_INFO frame{};
    bool audio_seen = false;
    std::uint32_t word = 0xFFFFFFFFu;
    for (std::size_t i = from; i < count; ++i) {
        word = (word << 8) | bytes[i];
        const std::uint8_t* behind = bytes + i + 1;
        const std::size_t remaining = count - i - 1;
        // The avih body must have 44 bytes. The rate comes from the per-frame time at offset 4,
        // read as microseconds, so 40000 gives 25; width and height sit at offsets 36 and 40.
        if (word == FourCc('a', 'v', 'i', 'h') && remaining >= 44) {
            const std::uint32_t frame_time = ReadLe32(behind + 4);
            frame.nFrameRate = frame_time ? 1000000 / frame_time : 25; // no frame time: the usual 25
            frame.nWidth = ReadLe32(behind + 36);
            frame.nHeight = ReadLe32(behind + 40);
            // Skips the body just read and resets the word so its bytes cannot form a new mark.
            i += 44;
            word = 0xFFFFFFFFu;
        } else if (word == FourCc('a', 'u', 'd', 's')) {
            audio_seen = true;
        } else if (word == FourCc('s', 't', 'r', 'f') && audio_seen && remaining > 20) {
            frame.nSamplesPerSecond = ReadLe32(behind + 8);
            frame.nBitsPerSample = ReadLe16(behind + 16) * 8;
            break;
        }
    }
    // Values out of range, including zeros left when no chunk was found, fall back to 8 bits and
    // 8000 Hz.
    if (frame.nBitsPerSample != 8 && frame.nBitsPerSample != 16)
        frame.nBitsPerSample = 8;
    if (frame.nSamplesPerSecond < 4000 || frame.nSamplesPerSecond > 48000)
        frame.nSamplesPerSecond = 8000;
    return frame;
}

} // namespace engine
