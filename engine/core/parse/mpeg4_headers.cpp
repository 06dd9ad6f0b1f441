/*
 * Walks the MPEG-4 start codes in front of a key frame, filling frame rate, picture size and the
 * group-of-VOP time into the record, and stops at the first VOP start code. HeaderBytes gives each
 * reader the bytes from its start code on and yields 0 past the end, so short input never reads
 * outside the buffer. The VOL reader picks a bit layout from byte 5. Only the 0xCA layout marks
 * its rate as final, so a later user-data rate cannot replace it. Other VOL rates can still be
 * overwritten by user data that follows them.
 */
#include "engine/core/parse/mpeg4_headers.h"

namespace engine {
namespace {

constexpr std::uint32_t kDefaultWidth = 352;
constexpr std::uint32_t kDefaultHeight = 288;

// Bytes of one header; reads past the end give 0.
class HeaderBytes
{
  public:
    HeaderBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint32_t operator[](std::size_t i) const { return i < size_ ? data_[i] : 0; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
};

void SetSize(TQ_FRAME_INFO& frame, std::uint32_t width, std::uint32_t height)
{
    frame.nWidth = width;
    frame.nHeight = height;
}

// Counts bits up to the highest set one: 24 gives 5, and 0 gives 0.
std::uint32_t BitCount(std::uint32_t value)
{
    std::uint32_t bits = 0;
    for (; value; value >>= 1)
        ++bits;
    return bits;
}

void ReadVolVariant86(const HeaderBytes& b, TQ_FRAME_INFO& frame)
{
    // A 16-bit value spread over bytes 6 to 8. It becomes the rate when it is at most 30,
    // otherwise the rate is 25.
    const std::uint32_t resolution = ((b[6] & 0x03) << 14) | (b[7] << 6) | (b[8] >> 2);
    frame.nFrameRate = resolution <= 30 ? resolution : 25;
    // The bit width of resolution - 1 places the size fields. For resolution 25, BitCount(24) is
    // 5, so width comes from bytes 9 to 11 shifted right by 5 and height from bytes 11 to 13
    // shifted right by 7.
    const std::uint32_t n = resolution > 1 ? BitCount(resolution - 1) : 1;
    // This also keeps the shift counts 10 - n and 12 - n from going negative.
    if (n > 10) {
        // The size fields lie beyond the bytes this reading covers.
        SetSize(frame, kDefaultWidth, kDefaultHeight);
        return;
    }
    std::uint32_t width = (((b[9] << 16) | (b[10] << 8) | b[11]) >> (10 - n)) & 0x1FFF;
    std::uint32_t height = (((b[11] << 16) | (b[12] << 8) | b[13]) >> (12 - n)) & 0x1FFF;
    // Width above 720 and height above 576 are each replaced separately, by 352 and 288.
    SetSize(frame, width > 720 ? 352 : width, height > 576 ? 288 : height);
}

void ReadVolVariantCA(const HeaderBytes& b, TQ_FRAME_INFO& frame)
{
    // The top five bits of byte 9 serve as both the rate and the layout choice. Each listed code
    // puts the size fields at a different bit offset. Any other code sets the rate but leaves
    // width and height as they were.
    const std::uint32_t code = b[9] >> 3;
    frame.nFrameRate = code;
    switch (code) {
    case 1:
        SetSize(frame, ((b[10] & 0x0F) << 6) | (b[11] >> 2), ((b[12] & 0x3F) << 4) | (b[13] >> 4));
        break;
    case 3:
        SetSize(frame, ((b[10] & 0x07) << 7) | (b[11] >> 1), ((b[12] & 0x1F) << 5) | (b[13] >> 3));
        break;
    case 6:
        SetSize(frame, ((b[10] & 0x03) << 8) | b[11], ((b[12] & 0x0F) << 6) | (b[13] >> 2));
        break;
    case 12:
        // Code 12 doubles its width field, so a field of 176 gives 352.
        SetSize(frame, (((b[10] & 0x01) << 8) | b[11]) * 2, ((b[12] & 0x07) << 7) | (b[13] >> 1));
        break;
    case 25:
        SetSize(frame, b[11] * 4, ((b[12] & 0x03) << 8) | b[13]);
        break;
    default:
        break;
    }
}

// Answers whether the frame rate came from the VOL (then user data leaves it).
bool ReadVol(const HeaderBytes& b, TQ_FRAME_INFO& frame)
{
    // Several branches also require byte 4 to be zero. Any header that matches no branch gets the
    // default 352 by 288.
    const std::uint32_t variant = b[5];
    if (variant == 4) {
        SetSize(frame, b[9] * 4 + (b[10] >> 6), ((b[10] & 0x0F) << 8) | b[11]);
    } else if (variant == 6) {
        SetSize(frame, b[10] * 8, b[12] * 2);
    } else if (variant == 0xC8 && b[6] == 0x88) {
        // The rate is ticks divided by increment, rounded down, so 30000 over 1001 gives 29.
        const std::uint32_t ticks = ((b[7] & 0x7F) << 9) | (b[8] << 1) | (b[9] >> 7);
        const std::uint32_t increment = ((b[9] & 0x1F) << 10) | (b[10] << 2) | (b[11] >> 6);
        if (increment != 0)
            frame.nFrameRate = ticks / increment; // no increment: the rate stays as it was
        SetSize(frame, ((b[11] & 0x1F) << 8) | b[12], ((b[13] & 0x7F) << 6) | (b[14] >> 2));
    } else if (variant == 0xC8 && b[6] == 0x08 && b[7] == 0x80 && b[4] == 0) {
        frame.nFrameRate = ((b[8] & 0x0F) << 1) | (b[9] >> 7);
        SetSize(frame, ((b[9] & 0x01) << 9) | (b[10] << 1) | (b[11] >> 7),
                ((b[11] & 0x03) << 7) | (b[12] >> 1));
    } else if (variant == 0x86 && b[4] == 0) {
        ReadVolVariant86(b, frame);
    } else if (variant == 0xCA && b[4] == 0) {
        ReadVolVariantCA(b, frame);
        return true;
    } else {
        SetSize(frame, kDefaultWidth, kDefaultHeight);
    }
    return false;
}

void ReadGroupOfVop(const HeaderBytes& b, TQ_FRAME_INFO& frame)
{
    // Hour, minute and second are bit fields packed across bytes 4 to 6. nTimeStamp is seconds
    // into the day, so 01:02:03 gives 3723.
    frame.nHour = b[4] >> 3;
    frame.nMinute = ((b[4] & 0x07) << 3) | (b[5] >> 5);
    frame.nSecond = ((b[5] & 0x0F) << 2) | (b[6] >> 6);
    frame.nTimeStamp = frame.nHour * 3600 + frame.nMinute * 60 + frame.nSecond;
}

} // namespace

void ReadMpeg4Headers(const std::uint8_t* data, std::size_t size, std::uint32_t rate_limit,
                      TQ_FRAME_INFO& frame)
{
    bool rate_from_vol = false;
    std::uint32_t word = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        word = (word << 8) | data[i];
        // Since the word starts as all ones, no start code can match within the first three bytes.
        // This keeps start = i - 3 from going below zero.
        if ((word >> 8) != 0x000001)
            continue;
        const std::size_t start = i - 3;
        const HeaderBytes header(data + start, size - start);
        if (word == kVopStart)
            return;
        if (word == kVolStart) {
            // Once rate_from_vol is true, it stays true for the rest of the scan.
            rate_from_vol = ReadVol(header, frame) || rate_from_vol;
        } else if (word == kGroupOfVopStart) {
            ReadGroupOfVop(header, frame);
        } else if (word == kUserDataStart && !rate_from_vol) {
            const std::uint32_t rate = header[10];
            // With a limit of 150, a rate of 30 stays 30, 200 becomes 25, and 255 becomes 1.
            frame.nFrameRate = rate <= rate_limit ? rate : (rate == 255 ? 1 : 25);
        }
    }
}

} // namespace engine
