// The check that the file system's power-loss recovery runs over the end of
// a recording left open: told consecutive 8192-byte blocks of it, it says how
// much of each block holds whole frames. It knows two stream forms: frames
// behind start codes 00 00 01 F0/F2/FA..FD with their own lengths, and the
// old MPEG-4 form, whose group-of-pictures times must run on without gaps.
#pragma once

#include <cstdint>

namespace dornick {

// Where the next start code 00 00 01 xx begins, relative to data (negative
// when it began in an earlier buffer); *carry is the last bytes seen as a
// shift register and holds 0x1xx (the code) after a find. Without a code:
// *carry keeps the register and the result is length - 4.
int FindStartCode(std::uint32_t length, const std::uint8_t* data, std::uint32_t* carry);

// Receives the verifier's diagnostic texts (the recorder's own, on stdout).
using VerifierPrint = void (*)(const char* text);
void PrintToStdout(const char* text);

class FrameVerifier
{
  public:
    explicit FrameVerifier(VerifierPrint print = PrintToStdout) : print_(print) { Reset(); }

    // The file system's tq_file_verify_fn. On entry *len is the block's byte
    // count, on return the part of it that holds whole frames; -1 stops the
    // recovery at this block. restart marks the first block of a run.
    int Verify(const std::uint8_t* data, std::uint32_t* len, int restart);

  private:
    enum class Mode { kUndecided, kStartCodeFrames, kOldMpeg4 };
    enum class Resume { kWalk, kReturned };
    struct ResumeTexts
    {
        const char* frame_inside;
        const char* bad_header;
    };

    void Reset();
    int Fail(std::uint32_t* len, std::uint32_t valid);
    int DetectMode(const std::uint8_t* data, std::uint32_t n, std::uint32_t* len);
    int StartCodeFrames(const std::uint8_t* data, std::uint32_t n, std::uint32_t* len);
    int CompleteSavedHeader(const std::uint8_t* data, std::uint32_t n, std::uint32_t* len, std::int64_t* next);
    Resume ResumeAt(const std::uint8_t* data, std::uint32_t n, std::int64_t p, const ResumeTexts& texts,
                    std::uint32_t* len, int* result);
    int Walk(const std::uint8_t* data, std::uint32_t n, std::uint32_t from, std::uint32_t* len);
    int OldMpeg4(const std::uint8_t* data, std::uint32_t n, std::uint32_t* len);
    void Save(const std::uint8_t* data, std::uint32_t count);
    void Printf(const char* format, ...);

    VerifierPrint print_;
    Mode mode_;
    int state_;              // 0 at a header, 1 header bytes saved, 2 inside a frame
    std::int64_t expected_;  // state 2: the next header, counted from the next block's start
    std::uint8_t saved_[16]; // state 1: the first bytes of a header cut by the block's end
    std::uint32_t saved_count_;
    std::uint32_t object_codes_;
    bool f2_seen_;
    std::uint8_t group_count_;
    std::int64_t group_time_;
    bool error_;
};

} // namespace dornick
