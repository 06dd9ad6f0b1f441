// What the AVI writer needs from the platform: files with a video and an
// audio stream, and the MPEG-4 encoder's entry points. The Windows version
// sits on AVIFile and Ostrel.dll; tests put memory files and a scripted
// encoder behind the same interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

enum class AviStreamKind { Video, Audio };

constexpr std::uint32_t kAviKeyFrameFlag = 0x10;

// One stream's information record and its format block (a 40-byte bitmap
// header for video, an 18-byte PCM wave format for sound, little-endian).
struct AviStreamFormat
{
    AviStreamKind kind;
    std::uint32_t handler;
    std::uint32_t scale;
    std::uint32_t rate;
    std::uint32_t sampleSize;
    std::int32_t quality;
    std::vector<std::uint8_t> format;
};

// An AVI file open for writing. Closing it (or destroying it unclosed)
// releases its streams and then the file, which completes it on the disk.
class AviFile
{
  public:
    virtual ~AviFile() = default;
    // False when the stream or its format is refused; a refused stream is
    // released again and does not exist.
    virtual bool AddStream(const AviStreamFormat& format) = 0;
    // Appends at the stream's end: one picture, or size / block align sound
    // samples (the stream's sample size).
    virtual bool Append(AviStreamKind kind, std::int32_t samples, const void* data, std::size_t size,
                        std::uint32_t flags) = 0;
    // Completes the file; false when what reached the drive is not all that
    // was appended, or nothing was. The library's answers to the appends are no proof: it
    // writes the index only now, and may answer a write to a full drive as
    // done.
    virtual bool Close() = 0;
};

class AviPlatform
{
  public:
    virtual ~AviPlatform() = default;
    // Loads the encoder library once per process and initialises it; false
    // when the library or one of its two entry points is missing.
    virtual bool LoadEncoder() = 0;
    // One call of the library's encoder entry (create, encode, destroy with
    // the records of platform/ostrel/ostrel.h); nonzero for a failure.
    virtual int Encore(void* handle, std::int32_t operation, void* first, void* second) = 0;
    // A new file at path, or null when it cannot be created.
    virtual std::unique_ptr<AviFile> OpenForWriting(const char* path) = 0;
};

} // namespace engine
