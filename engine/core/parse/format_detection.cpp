#include "engine/core/parse/format_detection.h"

#include <cstring>
#include <initializer_list>

#include "engine/base/byte_order.h"

namespace engine {
namespace {

const std::uint8_t kAsfHeaderGuid[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                         0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const std::uint8_t kAsfVideoMediaGuid[16] = {0xC0, 0xEF, 0x19, 0xBC, 0x4D, 0x5B, 0xCF, 0x11,
                                             0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};
const std::uint8_t kAsfAudioMediaGuid[16] = {0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11,
                                             0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};
// Of a header object whose file properties object comes first.
constexpr std::size_t kAsfMinPacketSizeOffset = 122;
// From the stream type GUID to the flags with the stream number.
constexpr std::size_t kAsfStreamNumberOffset = 48;

bool OneOf(std::uint32_t value, std::initializer_list<std::uint32_t> allowed)
{
    for (std::uint32_t a : allowed) {
        if (value == a)
            return true;
    }
    return false;
}

bool PacketHeaderFits(const std::uint8_t* behind)
{
    const std::uint32_t size = ReadLe16(behind + 2);
    const std::uint32_t rate = behind[1] >> 3;
    return OneOf(((size >> 3) & 0x3F) * 16, {704, 352, 176, 600, 720}) &&
           OneOf(((size >> 9) & 0x7F) * 16, {576, 480, 288, 240, 144, 120}) && rate >= 1 && rate <= 100;
}

bool KeyFrameHeaderFits(const std::uint8_t* behind)
{
    const std::uint32_t rate = behind[1] & 0x1F;
    return OneOf(behind[2] * 8u, {704, 352, 176, 600, 720, 640, 160}) &&
           OneOf(behind[3] * 8u, {576, 480, 288, 240, 144, 120}) && rate >= 1 && rate <= 100;
}

bool GuidRestMatches(const std::uint8_t* behind, const std::uint8_t* guid)
{
    return std::memcmp(behind, guid + 4, 12) == 0;
}

enum class Verdict {
    kNone,
    kCandidate,
    kCandidateEndsScan,
};

// One row per candidate, in the order of the detection table. `word` holds
// the last four bytes; `behind` the `remaining` bytes after them.
Verdict TestWord(std::uint32_t word, const std::uint8_t* word_start, const std::uint8_t* behind,
                 std::size_t remaining, DetectedForms& forms)
{
    switch (word) {
    case 0x000001F2:
        if (remaining >= 12 && PacketHeaderFits(behind))
            return forms.packet = true, Verdict::kCandidate;
        return Verdict::kNone;
    case 0x000001FD:
    case 0x000001FB:
        if (remaining >= 12 && KeyFrameHeaderFits(behind))
            return forms.new_form = true, Verdict::kCandidate;
        return Verdict::kNone;
    case 0x000001FC:
    case 0x000001FA:
    case 0x000001FE:
        if (remaining >= 12)
            return forms.new_form = true, Verdict::kCandidate;
        return Verdict::kNone;
    case 0x000001B6:
        return forms.raw = true, Verdict::kCandidate;
    case 0x000001F0:
        return forms.audio = true, Verdict::kCandidate;
    case 0x000001BA:
        return forms.program = true, Verdict::kCandidate;
    case FourCc('T', 'Q', 'A', 'V'):
        return forms.tqav = true, Verdict::kCandidate;
    case FourCc('R', 'I', 'F', 'F'):
        if (remaining > 8 && std::memcmp(behind + 4, "AVI ", 4) == 0)
            return forms.avi = true, Verdict::kCandidateEndsScan;
        return Verdict::kNone;
    case 0x3026B275:
        if (remaining > 130 && GuidRestMatches(behind, kAsfHeaderGuid)) {
            forms.asf = true;
            forms.asf_packet_size = ReadLe32(word_start + kAsfMinPacketSizeOffset);
            return Verdict::kCandidate;
        }
        return Verdict::kNone;
    case 0xC0EF19BC:
        if (forms.asf && remaining > 80 && GuidRestMatches(behind, kAsfVideoMediaGuid)) {
            forms.asf_video_stream = word_start[kAsfStreamNumberOffset] & 0x7F;
            return Verdict::kCandidateEndsScan;
        }
        return Verdict::kNone;
    case 0x409E69F8:
        if (forms.asf && remaining > 80 && GuidRestMatches(behind, kAsfAudioMediaGuid)) {
            forms.asf_video_stream = (word_start[kAsfStreamNumberOffset] & 0x7F) == 1 ? 2 : 1;
            return Verdict::kCandidateEndsScan;
        }
        return Verdict::kNone;
    default:
        return Verdict::kNone;
    }
}

} // namespace

DetectedForms DetectForms(const std::uint8_t* bytes, std::size_t count)
{
    DetectedForms forms;
    std::uint32_t word = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < count; ++i) {
        word = (word << 8) | bytes[i];
        forms.scanned = i + 1;
        if (i < 3)
            continue; // the word does not yet hold four bytes of the input
        const Verdict verdict = TestWord(word, bytes + i - 3, bytes + i + 1, count - i - 1, forms);
        if (verdict == Verdict::kCandidateEndsScan ||
            (verdict == Verdict::kCandidate && forms.scanned > kDetectionSpan))
            break;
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
        if (word == FourCc('a', 'v', 'i', 'h') && remaining >= 44) {
            const std::uint32_t frame_time = ReadLe32(behind + 4);
            frame.nFrameRate = frame_time ? 1000000 / frame_time : 25; // no frame time: the usual 25
            frame.nWidth = ReadLe32(behind + 36);
            frame.nHeight = ReadLe32(behind + 40);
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
    if (frame.nBitsPerSample != 8 && frame.nBitsPerSample != 16)
        frame.nBitsPerSample = 8;
    if (frame.nSamplesPerSecond < 4000 || frame.nSamplesPerSecond > 48000)
        frame.nSamplesPerSecond = 8000;
    return frame;
}

} // namespace engine
