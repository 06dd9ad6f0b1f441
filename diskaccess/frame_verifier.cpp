/*
 * Decides, block by block, how much of a recording's tail holds whole frames. Verify resets on a
 * restart or after a failure, then hands the block to the start-code walk, to the old MPEG-4
 * check, or to DetectMode, which picks between them at the first object code or new-form code it
 * meets. The walk follows each frame's own length from header to header. A frame running past the
 * block leaves state 2 with the distance in expected_, and a cut header leaves state 1 with its
 * bytes in saved_, so the next block resumes there.
 */
#include "diskaccess/frame_verifier.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace dornick {
namespace {

// Setting all bits keeps the register's low 24 bits from reading as 00 00 01 before three real
// bytes are in.
constexpr std::uint32_t kNoCarry = 0xFFFFFFFF;
constexpr std::uint8_t kObjectCode = 0x00;
constexpr std::uint8_t kGroupOfPictures = 0xB3;
constexpr std::int64_t kLongestGroupGap = 10;

bool IsNewFormCode(std::uint8_t code)
{
    return code == 0xF2 || (code >= 0xFA && code <= 0xFD);
}

bool IsFrameCode(std::uint8_t code)
{
    return code == 0xF0 || IsNewFormCode(code);
}

std::uint32_t LoadU16(const std::uint8_t* p)
{
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8;
}

std::uint32_t LoadU32(const std::uint8_t* p)
{
    return LoadU16(p) | LoadU16(p + 2) << 16;
}

// The header bytes that hold a frame's length.
std::uint32_t LengthFieldEnd(std::uint8_t code, bool f2_seen)
{
    // This is the offset just past the length field: FrameLength may read the header only once
    // this many bytes are there.
    switch (code) {
    case 0xF0:
        return f2_seen ? 4 : 8;
    case 0xFA:
    case 0xFC:
        return 8;
    case 0xFB:
    case 0xFD:
        return 16;
    default: // F2
        return 4;
    }
}

// Counted from the first byte of the start code; header holds at least
// LengthFieldEnd bytes. 64 bits: a length field near 4 GiB must not wrap.
std::int64_t FrameLength(const std::uint8_t* header, bool f2_seen)
{
    switch (header[3]) {
    case 0xF0:
        return f2_seen ? 1040 : 8 + static_cast<std::int64_t>(LoadU16(header + 6));
    case 0xFA:
    case 0xFC:
        // Example: an FA header whose bytes 4 to 7 read 00 10 00 00 gives 8 + 0x1000 = 4104.
        return 8 + static_cast<std::int64_t>(LoadU32(header + 4));
    case 0xFB:
    case 0xFD:
        return 16 + static_cast<std::int64_t>(LoadU32(header + 12));
    default: // F2
        return 1040;
    }
}

bool ValidHeader(const std::uint8_t* p)
{
    return p[0] == 0 && p[1] == 0 && p[2] == 1 && IsFrameCode(p[3]);
}

bool ValidHeaderAt(const std::uint8_t* data, std::uint32_t n, std::int64_t at)
{
    return at >= 0 && at + 4 <= n && ValidHeader(data + at);
}

// The next start code at or after `from` within the block: its first byte
// and code byte.
bool NextStartCode(const std::uint8_t* data, std::uint32_t n, std::uint32_t from, std::uint32_t* at,
                   std::uint8_t* code)
{
    // Each search starts afresh from kNoCarry, so a code split across two blocks is not found
    // here; a carry of 0x1xx marks a find.
    if (from >= n)
        return false;
    std::uint32_t carry = kNoCarry;
    const int offset = FindStartCode(n - from, data + from, &carry);
    if (carry < 0x100 || carry > 0x1FF)
        return false;
    *at = from + static_cast<std::uint32_t>(offset);
    *code = static_cast<std::uint8_t>(carry);
    return true;
}

// s - 1, taken as 0 at the block's first byte: the recorder's convention.
std::uint32_t Before(std::int64_t s)
{
    return s > 0 ? static_cast<std::uint32_t>(s - 1) : 0;
}

} // namespace

int FindStartCode(std::uint32_t length, const std::uint8_t* data, std::uint32_t* carry)
{
    if (length == 0)
        return -4;
    std::uint32_t reg = *carry;
    for (std::uint32_t i = 0; i < length; ++i) {
        // This is tested before data[i] is shifted in, so a match means 00 00 01 lay just before i
        // and data[i] is the code byte. Example: 00 00 01 F0 from kNoCarry matches at i = 3,
        // giving 0 and carry 0x1F0.
        if ((reg & 0xFFFFFF) == 1) {
            *carry = 0x100 | data[i];
            return static_cast<int>(i) - 3;
        }
        reg = reg << 8 | data[i];
    }
    *carry = reg;
    return static_cast<int>(length) - 4;
}

void PrintToStdout(const char* text)
{
    std::fputs(text, stdout);
}

void FrameVerifier::Printf(const char* format, ...)
{
    char text[128];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    print_(text);
}

void FrameVerifier::Reset()
{
    mode_ = Mode::kUndecided;
    state_ = 0;
    expected_ = 0;
    std::memset(saved_, 0x30, sizeof saved_);
    saved_count_ = 0;
    object_codes_ = 0;
    f2_seen_ = false;
    group_count_ = 0;
    group_time_ = 0;
    error_ = false;
}

int FrameVerifier::Fail(std::uint32_t* len, std::uint32_t valid)
{
    *len = valid;
    error_ = true;
    return -1;
}

void FrameVerifier::Save(const std::uint8_t* data, std::uint32_t count)
{
    std::memset(saved_, 0, sizeof saved_);
    saved_count_ = std::min<std::uint32_t>(count, sizeof saved_);
    if (saved_count_ != 0)
        std::memcpy(saved_, data, saved_count_);
    state_ = 1;
}

int FrameVerifier::Verify(const std::uint8_t* data, std::uint32_t* len, int restart)
{
    if (restart || error_)
        Reset();
    const std::uint32_t n = *len;
    if (mode_ == Mode::kStartCodeFrames)
        return StartCodeFrames(data, n, len);
    // Old MPEG-4 handling takes over here only at two object codes; before that DetectMode runs
    // again and counts one more at its first object code, although mode_ is already kOldMpeg4.
    if (object_codes_ >= 2)
        return OldMpeg4(data, n, len);
    return DetectMode(data, n, len);
}

int FrameVerifier::DetectMode(const std::uint8_t* data, std::uint32_t n, std::uint32_t* len)
{
    std::uint32_t at = 0;
    std::uint8_t code = 0;
    for (std::uint32_t from = 0; NextStartCode(data, n, from, &at, &code); from = at + 4) {
        if (code == kObjectCode) {
            ++object_codes_;
            mode_ = Mode::kOldMpeg4;
            return OldMpeg4(data, n, len);
        }
        if (IsNewFormCode(code)) {
            if (object_codes_ > 0) {
                Printf("old code to new\n");
                return Fail(len, 0);
            }
            mode_ = Mode::kStartCodeFrames;
            f2_seen_ = f2_seen_ || code == 0xF2;
            return StartCodeFrames(data, n, len);
        }
    }
    *len = 0;
    return 0;
}

int FrameVerifier::StartCodeFrames(const std::uint8_t* data, std::uint32_t n, std::uint32_t* len)
{
    static const ResumeTexts kInside = {"get frame in other frame  MP4Code is %x expectNextHead is %x\n",
                                        "frame error expectNextHead is %x\n"};
    static const ResumeTexts kAfterSaved = {
        "get frame in other frame oh bad MP4Code is %x expectNextHead is %x\n",
        "frame error second expectNextHead is %x\t*pCount is %x\n"};
    std::int64_t p = 0;
    const ResumeTexts* texts = nullptr;
    if (state_ == 2) {
        p = expected_;
        texts = &kInside;
    } else if (state_ == 1) {
        const int result = CompleteSavedHeader(data, n, len, &p);
        // A non-zero result is a failure; state 1 kept means the header is still incomplete and
        // *len is already 0.
        if (result != 0 || state_ == 1)
            return result;
        texts = &kAfterSaved;
    }
    if (texts == nullptr)
        return Walk(data, n, 0, len);
    int result = 0;
    if (ResumeAt(data, n, p, *texts, len, &result) == Resume::kReturned)
        return result;
    return Walk(data, n, static_cast<std::uint32_t>(p), len);
}

// State 1: the block's first bytes complete the saved header. *next is where
// the frame's successor begins in this block; state 1 stays only when even
// this block is too short to complete it (the recording's last bytes).
int FrameVerifier::CompleteSavedHeader(const std::uint8_t* data, std::uint32_t n, std::uint32_t* len,
                                       std::int64_t* next)
{
    const std::uint32_t had = saved_count_;
    const std::uint32_t take = std::min<std::uint32_t>(sizeof saved_ - had, n);
    if (take != 0)
        std::memcpy(saved_ + had, data, take);
    const std::uint32_t have = had + take;
    const bool known = have >= 4 && ValidHeader(saved_);
    // With too few bytes to read the length, they are kept, none of this block counts, and the
    // next block is awaited.
    if (have < 4 || (known && have < LengthFieldEnd(saved_[3], f2_seen_))) {
        saved_count_ = have;
        *len = 0;
        return 0;
    }
    // The frame began had bytes before this block. Example: three saved bytes of an FA header with
    // length field 0x1000 put the next header at 4104 - 3 = 4101. Saved bytes that are not a
    // header give -1 and fail.
    const std::int64_t next_at = known ? FrameLength(saved_, f2_seen_) - had : -1;
    if (next_at < 0) {
        Printf("copy error ! \n");
        return Fail(len, 0);
    }
    std::memset(saved_, 0, sizeof saved_);
    saved_count_ = 0;
    state_ = 0;
    *next = next_at;
    return 0;
}

// The next header lies p bytes into this block.
FrameVerifier::Resume FrameVerifier::ResumeAt(const std::uint8_t* data, std::uint32_t n, std::int64_t p,
                                              const ResumeTexts& texts, std::uint32_t* len, int* result)
{
    *result = 0;
    if (p + 4 >= n) {
        // When p lies past the block, the whole block is inside the current frame, so a new-form
        // code in it fails; otherwise the rest of the distance carries on, as p = 9000 in an
        // 8192-byte block leaves expected_ = 808.
        if (p > n) {
            std::uint32_t at = 0;
            std::uint8_t code = 0;
            for (std::uint32_t from = 0; NextStartCode(data, n, from, &at, &code); from = at + 4) {
                if (IsNewFormCode(code)) {
                    Printf(texts.frame_inside, code, static_cast<unsigned>(p));
                    *result = Fail(len, 0);
                    return Resume::kReturned;
                }
            }
            expected_ = p - n;
            state_ = 2;
            *len = 0;
            return Resume::kReturned;
        }
        // The header starts in the block's last bytes: they are saved and everything before p
        // counts.
        Save(data + p, n - static_cast<std::uint32_t>(p));
        *len = static_cast<std::uint32_t>(p);
        return Resume::kReturned;
    }
    if (!ValidHeaderAt(data, n, p)) {
        Printf(texts.bad_header, static_cast<unsigned>(p), 0u);
        *result = Fail(len, 0);
        return Resume::kReturned;
    }
    state_ = 0;
    *len = Before(p);
    return Resume::kWalk;
}

// From a header (or the block's start) from frame to frame to the block's end.
int FrameVerifier::Walk(const std::uint8_t* data, std::uint32_t n, std::uint32_t from, std::uint32_t* len)
{
    std::int64_t expected = from;
    for (;;) {
        std::uint32_t s = 0;
        std::uint8_t code = 0;
        std::int64_t q = expected;
        if (!NextStartCode(data, n, from, &s, &code)) {
            s = from;
        } else if (IsFrameCode(code)) {
            // The length field runs past the block, so the bytes from s are saved and only what
            // precedes this frame counts.
            if (std::uint64_t{s} + LengthFieldEnd(code, f2_seen_) > n) {
                Save(data + s, n - s);
                *len = Before(s);
                return 0;
            }
            q = s + FrameLength(data + s, f2_seen_);
        }
        if (q + 4 > n) {
            // The frame runs into the next block and is not counted. Example: a frame at 8000 with
            // length 4104 in an 8192-byte block gives q = 12104, expected_ = 3912 and *len = 7999.
            if (q > n) {
                std::memset(saved_, 0, sizeof saved_);
                saved_count_ = 0;
                state_ = 2;
                expected_ = q - n;
                *len = Before(s);
                return 0;
            }
            // The next header starts in the last four bytes: they are saved and the block counts
            // up to q.
            Save(data + q, n - static_cast<std::uint32_t>(q));
            *len = static_cast<std::uint32_t>(q);
            return 0;
        }
        // A frame's length must land on another header; otherwise the count stops before the
        // current frame.
        if (!ValidHeaderAt(data, n, q)) {
            Printf("my god after a frame is not aframe expectNextHead %x\n", static_cast<unsigned>(q));
            return Fail(len, Before(s));
        }
        *len = Before(q);
        expected = q;
        from = static_cast<std::uint32_t>(q);
    }
}

int FrameVerifier::OldMpeg4(const std::uint8_t* data, std::uint32_t n, std::uint32_t* len)
{
    if (n == 0)
        return 0;
    std::uint32_t v = 0;
    std::uint8_t code = 0;
    for (std::uint32_t from = 0; NextStartCode(data, n, from, &v, &code); from = v + 4) {
        if (code >= 0xFA && code <= 0xFD) {
            Printf("old to new error!\n");
            Printf("nOffset is %x\n", v + 4);
            return Fail(len, 0);
        }
        if (code != kObjectCode)
            continue;
        // The group-of-pictures header follows the object code's own four bytes.
        std::uint32_t g = 0;
        std::uint8_t next = 0;
        // The next start code after the object code must be a group-of-pictures header with its
        // three time bytes inside the block, or this object code is passed over.
        if (!NextStartCode(data, n, v + 8, &g, &next) || next != kGroupOfPictures || g + 7 > n)
            continue;
        const std::uint8_t b0 = data[g + 4];
        const std::uint8_t b1 = data[g + 5];
        const std::uint8_t b2 = data[g + 6];
        // Hours take 5 bits, minutes 6 and seconds 6, with bit 4 of the middle byte unread.
        // Example: bytes 0A 60 80 give 1 h, 19 min, 2 s, so t = 4742.
        const int hours = b0 >> 3;
        const int minutes = (b0 & 7) << 3 | b1 >> 5;
        const int seconds = (b1 & 0x0F) << 2 | b2 >> 6;
        const std::int64_t t = hours * 3600 + minutes * 60 + seconds;
        // The first group has nothing to compare with; group_count_ is 8-bit, so counts 255 and,
        // after wrapping, 0 skip the check too.
        const bool checked = group_count_ >= 1 && group_count_ <= 254;
        if (checked && (t > group_time_ + kLongestGroupGap || t < group_time_)) {
            Printf(" time out old mpeg4 error  \n");
            return Fail(len, 0);
        }
        // The accepted time is what the next group is measured against, and the counted part ends
        // just before this object code.
        group_time_ = t;
        ++group_count_;
        *len = Before(v);
    }
    return 0;
}

} // namespace dornick
