/*
 * Holds the table of stream forms, with the tests the front parser applies to the bytes behind
 * each mark and the factories that build each form's parser. The rows sit in StreamForm order,
 * which a static assertion checks, so a form's number indexes its row. Two mark indexes, built at
 * compile time from the table, map a scanned word back to its row: one index for recording marks
 * and one for stream marks. A test may note facts in DetectedForms, such as the ASF packet size,
 * that a later test or factory reads.
 */
#include "engine/core/parse/stream_forms.h"

#include <array>
#include <cstring>
#include <initializer_list>

#include "engine/base/byte_order.h"
#include "engine/core/parse/asf_stream.h"
#include "engine/core/parse/format_detection.h"
#include "engine/core/parse/new_stream.h"
#include "engine/core/parse/ps_stream.h"
#include "engine/core/parse/rw_stream.h"
#include "engine/core/parse/sh_stream.h"
#include "engine/core/parse/tq_std_stream.h"
#include "engine/core/parse/tq_stream_parser.h"

namespace engine {
namespace {

// Each mark is the first four bytes of the GUID below it, so a matched mark leaves twelve GUID
// bytes to compare.
constexpr std::uint32_t kAsfHeaderMark = 0x3026B275;
constexpr std::uint32_t kAsfVideoMediaMark = 0xC0EF19BC;
constexpr std::uint32_t kAsfAudioMediaMark = 0x409E69F8;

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

// behind starts right after the four mark bytes, so only the GUID's last twelve bytes are
// compared.
bool GuidRestMatches(const std::uint8_t* behind, const std::uint8_t* guid)
{
    return std::memcmp(behind, guid + 4, 12) == 0;
}

// --- the front parser's tests of the bytes behind a mark ---

Verdict Found(const MarkedWord&, DetectedForms&)
{
    return Verdict::kCandidate;
}

Verdict PacketHeaderFits(const MarkedWord& m, DetectedForms&)
{
    if (m.remaining < 12)
        return Verdict::kNone;
    // behind[1] and behind + 2 are header bytes 5 to 7, the rate and size fields ShStream reads;
    // e.g. 18784 gives 704 by 576.
    const std::uint32_t size = ReadLe16(m.behind + 2);
    const std::uint32_t rate = m.behind[1] >> 3;
    // Only the listed picture sizes and a rate of 1 to 100 pass.
    const bool fits = OneOf(((size >> 3) & 0x3F) * 16, {704, 352, 176, 600, 720}) &&
                      OneOf(((size >> 9) & 0x7F) * 16, {576, 480, 288, 240, 144, 120}) && rate >= 1 &&
                      rate <= 100;
    return fits ? Verdict::kCandidate : Verdict::kNone;
}

// Key frames carry their picture size and rate; the other frames are taken
// as they come.
Verdict NewStreamHeaderFits(const MarkedWord& m, DetectedForms&)
{
    if (m.remaining < 12)
        return Verdict::kNone;
    if (m.word != StartCode(0xFD) && m.word != StartCode(0xFB))
        return Verdict::kCandidate;
    // E.g. behind[2] = 88 gives width 704, and behind[3] = 72 gives height 576.
    const std::uint32_t rate = m.behind[1] & 0x1F;
    const bool fits = OneOf(m.behind[2] * 8u, {704, 352, 176, 600, 720, 640, 160}) &&
                      OneOf(m.behind[3] * 8u, {576, 480, 288, 240, 144, 120}) && rate >= 1 && rate <= 100;
    return fits ? Verdict::kCandidate : Verdict::kNone;
}

Verdict AviFormType(const MarkedWord& m, DetectedForms&)
{
    // Behind "RIFF" lie the four size bytes and then the form type, which must be "AVI ".
    return m.remaining > 8 && std::memcmp(m.behind + 4, "AVI ", 4) == 0 ? Verdict::kCandidateEndsScan
                                                                        : Verdict::kNone;
}

// The header object notes the packet size; the first media stream seen
// after it tells the video stream and ends the scan.
Verdict AsfObjectFits(const MarkedWord& m, DetectedForms& found)
{
    if (m.word == kAsfHeaderMark) {
        // The header object needs more than 130 bytes behind the mark, enough for the packet size
        // read at offset 122.
        if (m.remaining <= 130 || !GuidRestMatches(m.behind, kAsfHeaderGuid))
            return Verdict::kNone;
        found.asf_packet_size = ReadLe32(m.start + kAsfMinPacketSizeOffset);
        return Verdict::kCandidate;
    }
    const bool video = m.word == kAsfVideoMediaMark;
    // A media stream counts only after a header object was accepted.
    if (!found.Has(StreamForm::kAsf) || m.remaining <= 80 ||
        !GuidRestMatches(m.behind, video ? kAsfVideoMediaGuid : kAsfAudioMediaGuid))
        return Verdict::kNone;
    const std::uint32_t number = m.start[kAsfStreamNumberOffset] & 0x7F;
    // An audio stream found first means the other of streams 1 and 2 is video.
    found.asf_video_stream = video ? number : number == 1 ? 2 : 1;
    return Verdict::kCandidateEndsScan;
}

// --- parsers ---

template <typename Parser>
std::unique_ptr<StreamParser> MakePlain(std::uint8_t* buffer, const DetectedForms&, const std::uint8_t*,
                                        std::size_t)
{
    return std::make_unique<Parser>(buffer);
}

std::unique_ptr<StreamParser> MakeAsf(std::uint8_t* buffer, const DetectedForms& found, const std::uint8_t*,
                                      std::size_t)
{
    return std::make_unique<ASFStream>(buffer, found.asf_packet_size, found.asf_video_stream);
}

// The AVI headers are read on from where the scan stopped.
std::unique_ptr<StreamParser> MakeAvi(std::uint8_t* buffer, const DetectedForms& found,
                                      const std::uint8_t* bytes, std::size_t count)
{
    const TQ_FRAME_INFO avi = ReadAviTemplate(bytes, count, found.scanned);
    return std::make_unique<RwStream>(buffer, RwStream::kAvi, &avi);
}

std::unique_ptr<StreamParser> MakeRaw(std::uint8_t* buffer, const DetectedForms&, const std::uint8_t*,
                                      std::size_t)
{
    return std::make_unique<RwStream>(buffer, RwStream::kRaw, nullptr);
}

// A form with no marks of a kind is never found by that scan.
constexpr FormMarks kNoMarks = {{}, 0};

// The last row has no test or parser; it has only its stored code.
constexpr std::array<StreamFormRow, 9> kRows = {{
    {StreamForm::kPacket,
     TqStreamParser::kFormatPacket,
     kFormatShStream,
     {{StartCode(0xF2)}, 1},
     {{StartCode(0xF2)}, 1},
     PacketHeaderFits,
     MakePlain<ShStream>},
    {StreamForm::kAsf,
     TqStreamParser::kFormatAsf,
     kFormatStandard,
     {{kAsfHeaderMark}, 1},
     {{kAsfHeaderMark, kAsfVideoMediaMark, kAsfAudioMediaMark}, 3},
     AsfObjectFits,
     MakeAsf},
    // An AVI file's own index is read at opening: no file operator.
    {StreamForm::kAvi,
     TqStreamParser::kFormatRaw,
     kFormatUnknown,
     {{FourCc('R', 'I', 'F', 'F')}, 1},
     {{FourCc('R', 'I', 'F', 'F')}, 1},
     AviFormType,
     MakeAvi},
    {StreamForm::kTqav,
     TqStreamParser::kFormatTqav,
     kFormatTqav,
     {{FourCc('T', 'Q', 'A', 'V')}, 1},
     {{FourCc('T', 'Q', 'A', 'V')}, 1},
     Found,
     MakePlain<TqStdStream>},
    // Frames of the third key type play, but do not mark a recording.
    {StreamForm::kNewStream,
     TqStreamParser::kFormatNew,
     kFormatNewStream,
     {{StartCode(0xFD), StartCode(0xFB), StartCode(0xFC), StartCode(0xFA)}, 4},
     {{StartCode(0xFD), StartCode(0xFB), StartCode(0xFC), StartCode(0xFA), StartCode(0xFE)}, 5},
     NewStreamHeaderFits,
     MakePlain<NewStream>},
    {StreamForm::kProgram,
     TqStreamParser::kFormatProgram,
     kFormatUnknown,
     kNoMarks,
     {{StartCode(0xBA)}, 1},
     Found,
     MakePlain<PSStream>},
    {StreamForm::kRawMpeg4,
     TqStreamParser::kFormatRaw,
     kFormatStandard,
     {{StartCode(0xB6)}, 1},
     {{StartCode(0xB6)}, 1},
     Found,
     MakeRaw},
    // Audio alone gets a provisional parser of the start-code frames.
    {StreamForm::kAudio,
     TqStreamParser::kFormatAudioOnly,
     kFormatUnknown,
     {{StartCode(0xF0)}, 1},
     {{StartCode(0xF0)}, 1},
     Found,
     MakePlain<NewStream>},
    {StreamForm::kOldStream, TqStreamParser::kFormatNone, kFormatOldStream, kNoMarks, kNoMarks, nullptr,
     nullptr},
}};

// Compile-time check that each row's form equals its position.
constexpr bool RowsInFormOrder()
{
    for (std::size_t r = 0; r < kRows.size(); ++r) {
        if (kRows[r].form != StreamForm(r))
            return false;
    }
    return true;
}
static_assert(RowsInFormOrder(), "a form's row is found by its number");

// Besides start codes, the stream marks hold five words and the recording marks three, within the
// index's eight slots.
constexpr FormMarkIndex kRecordingMarks(kRows.data(), kRows.size(), &StreamFormRow::recording_marks);
constexpr FormMarkIndex kStreamMarks(kRows.data(), kRows.size(), &StreamFormRow::stream_marks);

} // namespace

const StreamFormRow* StreamFormRows(std::size_t* count)
{
    *count = kRows.size();
    return kRows.data();
}

const StreamFormRow& StreamFormOf(StreamForm form)
{
    // Valid for every form, by the order checked above.
    return kRows[std::size_t(form)];
}

const FormMarkIndex& RecordingMarks()
{
    return kRecordingMarks;
}

const FormMarkIndex& StreamMarks()
{
    return kStreamMarks;
}

} // namespace engine
