/*
 * Splits the input at each unit sync word and turns every unit into a frame record. InputData
 * scans the bytes with a rolling word, and OnSync finds where the unit in hand ends, either in the
 * input or at the end of the held buffer after appending input bytes to it. CloseUnit then fills
 * and queues that unit's record, and cuts any key-frame headers off its tail to open the next
 * unit. A unit still open when the input ends is copied into the buffer, so unit_start_ and record
 * pointers may point into either memory, and MoveUnitTo rebases them.
 */
#include "engine/core/parse/rw_stream.h"

#include <algorithm>
#include <cstring>

#include "engine/core/parse/audio_format.h"
#include "engine/base/byte_order.h"
#include "engine/core/parse/check_value.h"
#include "engine/core/parse/mpeg4_headers.h"

namespace engine {
namespace {

constexpr std::uint32_t kAudioStart = 0x000001F0;
constexpr std::uint32_t kInformationStart = 0x000001F1;
constexpr std::uint32_t kAviAudioChunk = FourCc('0', '1', 'w', 'b');

// How far before a unit's end LookBack searches for headers and user data.
constexpr std::uint32_t kLookBackLimit = 76;
constexpr std::uint32_t kUserDataBlockSize = 24;
// Shorter pictures are not checked and repeat the last check result.
constexpr std::uint32_t kMinCheckedPicture = 40;
constexpr std::uint32_t kUserDataRateLimit = 100;
constexpr std::uint32_t kAviAudioEncodeType = 15;
constexpr std::uint32_t kMinAviAudioChunk = 32;

// Four words open units; kVopStart comes from the MPEG-4 header definitions.
bool IsUnitSync(std::uint32_t word)
{
    return word == kVopStart || word == kAudioStart || word == kInformationStart || word == kAviAudioChunk;
}

// Every other unit word, the F0 start code or the AVI audio chunk, makes an audio unit.
std::uint32_t UnitType(std::uint32_t word)
{
    if (word == kVopStart)
        return kFrameVideo;
    if (word == kInformationStart)
        return kFrameData;
    return kFrameAudio;
}

} // namespace

RwStream::RwStream(std::uint8_t* buffer, Mode mode, const TQ_FRAME_INFO* template_frame)
    : StreamParser(buffer), mode_(mode), template_()
{
    // With null, template_ stays value-initialized, so kPacket and kAvi copy zeros until
    // SetTemplate.
    if (template_frame)
        template_ = *template_frame;
}

RwStream::~RwStream()
{
    ReleaseUnit();
}

int RwStream::InputData(std::uint8_t* bytes, int count)
{
    // Null or negative input changes nothing and returns 0.
    if (!bytes || count < 0)
        return 0;
    // In packet mode ShStream calls Keep once per input, so a unit can span several packets.
    if (mode_ != kPacket)
        Keep();
    input_ = bytes;
    input_size_ = std::uint32_t(count);
    appended_ = 0;
    // Bytes before the first sync word form a unit with no record, so they are never delivered.
    if (!has_unit_)
        StartLeadingUnit(0);
    for (std::uint32_t i = 0; i < input_size_; ++i) {
        // sync_ lives across calls, so a sync word split between inputs is still found; its start
        // is then negative, e.g. i = 1 gives -2 when two of its bytes ended the last input.
        sync_ = (sync_ << 8) | bytes[i];
        if (IsUnitSync(sync_)) {
            OnSync(int(i) - 3, sync_);
            // All ones, so the bytes of a matched word cannot take part in the next match.
            sync_ = 0xFFFFFFFFu;
        }
    }
    FinishInput();
    input_ = nullptr;
    input_size_ = 0;
    return Answer();
}

void RwStream::PutFilled(const TQ_FRAME_INFO& frame)
{
    TQ_FRAME_INFO* record = Frames().TakeFree();
    *record = frame;
    Frames().PutFilled(record);
}

void RwStream::Drop()
{
    Frames().RecycleAll();
    ReleaseUnit();
    used_ = 0;
    key_frame_seen_ = false;
}

void RwStream::Keep()
{
    Frames().RecycleAll();
    if (!has_unit_) {
        used_ = 0;
        return;
    }
    MoveUnitTo(Buffer());
}

void RwStream::OnReset(std::uint32_t code)
{
    if (code != kResetKeep && code != kResetPause && code != kResetResume)
        Drop();
}

void RwStream::MoveUnitTo(std::uint8_t* to)
{
    const std::uint8_t* from = unit_start_;
    const std::uint32_t size =
        unit_in_buffer_ ? std::uint32_t(Buffer() + used_ - from) : std::uint32_t(input_ + input_size_ - from);
    const std::uint32_t offset = std::uint32_t(to - Buffer());
    // memmove because Keep moves the unit toward the buffer start, where the ranges may overlap;
    // the record's pointers keep their offsets into the unit.
    std::memmove(to, from, size);
    if (unit_record_) {
        for (std::uint8_t** pointer : {&unit_record_->pHeader, &unit_record_->pContent}) {
            if (*pointer)
                *pointer = to + (*pointer - from);
        }
    }
    unit_start_ = to;
    unit_in_buffer_ = true;
    used_ = offset + size;
}

bool RwStream::AppendInput(std::uint32_t from, std::uint32_t to)
{
    const std::uint32_t size = to - from;
    // Refuses, leaving the buffer as it is, when the appended bytes would reach kBufferSize;
    // appended_ then does not move.
    if (used_ + size >= kBufferSize)
        return false;
    std::memcpy(Buffer() + used_, input_ + from, size);
    used_ += size;
    appended_ = to;
    return true;
}

std::uint8_t* RwStream::ReachUnitEnd(int at)
{
    if (!has_unit_)
        return nullptr;
    // A unit in the input cannot end before the input began, so a negative position gives null.
    if (!unit_in_buffer_)
        return at >= 0 ? input_ + at : nullptr;
    if (at < 0) {
        // The sync word began in the bytes kept from the last input.
        const std::uint32_t back = std::uint32_t(-at);
        // The kept bytes must lie inside the unit: a unit of 2 held bytes cannot end 3 bytes back.
        return std::uint32_t(Buffer() + used_ - unit_start_) >= back ? Buffer() + used_ - back : nullptr;
    }
    // Appending the input up to the sync word makes the buffer end the unit's end.
    if (!AppendInput(appended_, std::uint32_t(at)))
        return nullptr;
    return Buffer() + used_;
}

void RwStream::OnSync(int at, std::uint32_t word)
{
    std::uint8_t* end = ReachUnitEnd(at);
    if (!end) {
        // The unit in hand outgrew the buffer, or the sync word's first bytes are gone.
        ReleaseUnit();
        // With a negative position the new unit starts at the input's first byte, and this sync
        // word closes nothing.
        StartLeadingUnit(at < 0 ? 0 : std::uint32_t(at));
        if (at < 0)
            return;
        end = input_ + at;
    }
    CloseUnit(end, word);
}

bool RwStream::LookBack(const std::uint8_t* end, std::uint32_t* header_length)
{
    // Reads backward, keeping the last four bytes read as a big-endian word, within kLookBackLimit
    // of end and never before the unit start. A user-data start with more than ten bytes to end
    // yields the little-endian CRC at +7, moving the older value into previous_expected_crc_. A
    // sequence or object start counts only when it lies farther back than a VOL start, and
    // header_length is the distance from the farthest such start to end.
    const std::uint8_t* limit = end - std::min<std::size_t>(kLookBackLimit, std::size_t(end - unit_start_));
    std::uint32_t word = 0xFFFFFFFFu;
    bool layer_found = false;
    const std::uint8_t* headers = nullptr;
    for (const std::uint8_t* p = end; p > limit;) {
        --p;
        word = (word >> 8) | (std::uint32_t(*p) << 24);
        if (word == kUserDataStart && end - p > 10) {
            previous_expected_crc_ = expected_crc_;
            expected_crc_ = ReadLe32(p + 7);
        } else if (word == kVolStart) {
            layer_found = true;
        } else if (layer_found && (word == kVisualObjectSequenceStart || word == kVideoObjectStart0 ||
                                   word == kVideoObjectStart1)) {
            headers = p; // the farthest one opens the key frame
        }
    }
    if (!headers)
        return false;
    *header_length = std::uint32_t(end - headers);
    return true;
}

void RwStream::CloseUnit(std::uint8_t* end, std::uint32_t word)
{
    // Taken before this close, so a key frame found here sets lengths only from the next unit on.
    const bool had_key_frame = key_frame_seen_;
    std::uint32_t header_length = 0;
    bool key = false;
    if (word == kVopStart)
        key = LookBack(end, &header_length);
    else
        previous_expected_crc_ = expected_crc_;

    // The key frame's headers leave this unit's tail and open the next unit.
    std::uint8_t* next_start = end - header_length;
    TQ_FRAME_INFO* key_record = nullptr;
    if (key) {
        key_frame_seen_ = true;
        SetKeyFrameFlag();
        key_record = Frames().TakeFree();
        FillKeyFrame(*key_record, next_start, header_length);
    }
    if (unit_record_) {
        const std::uint32_t size = std::uint32_t(next_start - unit_start_);
        // Before the first key frame since construction or Drop, the lengths are left as the
        // record came.
        if (had_key_frame) {
            unit_record_->nFrameLength = size;
            unit_record_->nContentLength = size;
        }
        // The first byte after this unit, which CheckPicture may fold into its CRC.
        const std::uint8_t byte_after = next_start < end ? *next_start : std::uint8_t(word >> 24);
        FinishUnit(*unit_record_, size, byte_after, word);
        Frames().PutFilled(unit_record_);
    }

    // The next unit lives in the input when it starts there.
    if (unit_in_buffer_ && input_) {
        const std::uint32_t behind = std::uint32_t(Buffer() + used_ - next_start);
        // The bytes from next_start to the buffer end are the last appended input bytes, e.g.
        // appended_ 50 and 30 bytes behind give input_ + 20, so no copy is held for them.
        if (behind <= appended_) {
            next_start = input_ + (appended_ - behind);
            unit_in_buffer_ = false;
        }
    }
    // The key frame's record, already filled with picture facts, becomes the next unit's record.
    unit_record_ = key_record ? key_record : Frames().TakeFree();
    unit_record_->nSubType = key ? kKeyFrame : kPFrame;
    unit_record_->nType = UnitType(word);
    unit_record_->pHeader = unit_record_->pContent = next_start;
    unit_start_ = next_start;
    unit_word_ = word;
}

void RwStream::FillKeyFrame(TQ_FRAME_INFO& frame, const std::uint8_t* headers, std::uint32_t size)
{
    switch (mode_) {
    case kPacket:
        // Packet mode takes picture size, rate and time from the template that ShStream sets from
        // each packet header.
        frame.nWidth = template_.nWidth;
        frame.nHeight = template_.nHeight;
        frame.nFrameRate = template_.nFrameRate;
        frame.nHour = template_.nHour;
        frame.nMinute = template_.nMinute;
        frame.nSecond = template_.nSecond;
        frame.nYear = template_.nYear;
        frame.nMonth = template_.nMonth;
        frame.nDay = template_.nDay;
        frame.nTimeStamp = template_.nTimeStamp;
        frame.nInterlaceMode = 2;
        break;
    case kAvi:
        frame.nWidth = template_.nWidth;
        frame.nHeight = template_.nHeight;
        frame.nFrameRate = template_.nFrameRate;
        break;
    case kRaw:
        // Raw streams carry no template, so the facts are read from the key frame's own headers.
        ReadMpeg4Headers(headers, size, kUserDataRateLimit, frame);
        break;
    }
}

void RwStream::FinishUnit(TQ_FRAME_INFO& frame, std::uint32_t size, std::uint8_t byte_after,
                          std::uint32_t next_word)
{
    // Chosen by the word this unit began with; picture units take the default branch.
    switch (unit_word_) {
    case kInformationStart:
        FinishInformation(frame, size);
        break;
    case kAudioStart:
    case kAviAudioChunk:
        FinishAudio(frame, size);
        break;
    default:
        frame.nEncodeType = 1;
        CheckPicture(frame, byte_after, next_word);
        break;
    }
}

void RwStream::FinishInformation(TQ_FRAME_INFO& frame, std::uint32_t size)
{
    const std::uint8_t* unit = unit_start_;
    if (size < 6) {
        frame.nContentLength = 0;
        return;
    }
    // Byte 4 gives the subtype and byte 5 a parameter; a unit under 6 bytes has no content.
    frame.nSubType = unit[4];
    const std::uint32_t parameter = unit[5];
    if ((frame.nSubType == 1 || frame.nSubType == 2) && size >= 12) {
        if (parameter != 0) {
            frame.nInterlaceMode = ReadLe16(unit + 6);
            // Sizes are kept in blocks of 16, e.g. 44 gives 704.
            frame.nWidth = ReadLe16(unit + 8) * 16;
            frame.nHeight = ReadLe16(unit + 10) * 16;
        }
        frame.nDecodeParam = parameter;
        // The 12-byte header is skipped; a frame length under 12 gives no content.
        frame.pContent = frame.pHeader + 12;
        frame.nContentLength = frame.nFrameLength >= 12 ? frame.nFrameLength - 12 : 0;
    } else if (frame.nSubType == 6 && parameter != 0 && size >= 17) {
        frame.nYear = ReadLe16(unit + 6);
        frame.nMonth = ReadLe16(unit + 8);
        frame.nWidth = ReadLe16(unit + 10);
        frame.nHeight = ReadLe16(unit + 12);
        frame.nHour = unit[14];
        frame.nMinute = unit[15];
        frame.nSecond = unit[16];
        frame.nDecodeParam = parameter;
        frame.nContentLength = frame.nFrameLength;
    } else {
        frame.nDecodeParam = 0;
        // Any other information frame keeps two content bytes.
        frame.nContentLength = 2;
    }
}

void RwStream::FinishAudio(TQ_FRAME_INFO& frame, std::uint32_t size)
{
    const std::uint8_t* unit = unit_start_;
    // Each audio unit has an 8-byte header; the content length it states must fit in the rest.
    frame.nChannels = 1;
    if (size < 8) {
        frame.nContentLength = 0;
        return;
    }
    frame.pContent = frame.pHeader + 8;
    std::uint32_t length = 0;
    if (unit_word_ == kAviAudioChunk) {
        frame.nEncodeType = kAviAudioEncodeType;
        frame.nBitsPerSample = template_.nBitsPerSample;
        frame.nSamplesPerSecond = template_.nSamplesPerSecond;
        length = ReadLe16(unit + 4);
        if (length < kMinAviAudioChunk) {
            // A chunk shorter than kMinAviAudioChunk becomes a data frame of length 0.
            frame.nType = kFrameData;
            frame.nFrameLength = 0;
        }
    } else {
        SetDeviceAudio(frame, unit[4], unit[5]);
        length = ReadLe16(unit + 6);
    }
    // A length beyond the unit would describe bytes that are not there.
    frame.nContentLength = length <= size - 8 ? length : 0;
}

void RwStream::CheckPicture(TQ_FRAME_INFO& frame, std::uint8_t byte_after, std::uint32_t next_word)
{
    const std::uint32_t length = frame.nFrameLength;
    // While paused only key frames are checked; the others keep the last result.
    if (length >= kMinCheckedPicture && (!PauseFlag() || frame.nSubType == kKeyFrame)) {
        // The next picture's user-data block is not part of this one.
        const std::uint32_t checked = next_word == kVopStart ? length - kUserDataBlockSize : length;
        const std::uint8_t* data = frame.pHeader;
        // Tries five lengths, checked-3 to checked+1 bytes, against the complemented register.
        // E.g. length 100 before another picture gives checked 76, so lengths 73 to 77 are tried;
        // with no picture after it, lengths 97 to 101 are tried, and the 101st byte is byte_after.
        std::uint32_t reg = Crc32Update(kCrc32Init, data, checked - 3);
        bool matched = false;
        for (std::uint32_t size = checked - 3; size <= checked + 1; ++size) {
            if (size > checked - 3) {
                const std::uint8_t byte = size - 1 < length ? data[size - 1] : byte_after;
                reg = Crc32Update(reg, &byte, 1);
            }
            matched = matched || ~reg == previous_expected_crc_;
        }
        // The flag persists, so unchecked pictures carry the last verdict.
        check_failed_ = !matched;
    }
    frame.bVerifyFailed = check_failed_ ? 1 : 0;
}

void RwStream::StartLeadingUnit(std::uint32_t at)
{
    // A unit with no record: bytes up to the next sync word are skipped.
    has_unit_ = true;
    unit_in_buffer_ = false;
    unit_start_ = input_ + at;
    unit_record_ = nullptr;
    unit_word_ = 0;
}

void RwStream::ReleaseUnit()
{
    // Only the unit's record is freed; its bytes stay counted in used_.
    if (unit_record_)
        Frames().PutFree(unit_record_);
    unit_record_ = nullptr;
    has_unit_ = false;
}

void RwStream::FinishInput()
{
    if (!has_unit_)
        return;
    // A buffered unit takes the rest of the input, or is lost when that would overflow.
    if (unit_in_buffer_) {
        if (!AppendInput(appended_, input_size_))
            ReleaseUnit();
        return;
    }
    const std::uint32_t size = std::uint32_t(input_ + input_size_ - unit_start_);
    if (used_ + size >= kBufferSize) {
        ReleaseUnit();
        return;
    }
    // Copied behind the delivered units so it outlives the input pointer cleared by InputData.
    MoveUnitTo(Buffer() + used_);
}

} // namespace engine
