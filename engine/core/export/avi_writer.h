// Writes what a port plays into AVI files: compressed video frames copied
// as they are, or decoded pictures re-encoded as MPEG-4 at a chosen size,
// and decoded sound as PCM. A change of picture size or frame rate asks the
// file-name callback whether to go on in a new file. The play graph owns
// one writer and routes frames to it while it is active.
#pragma once

#include "engine/core/export/avi_platform.h"
#include "engine/core/parse/frame_info.h"
#include "platform/ostrel/ostrel.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#if defined(_WIN32)
#define AVI_CALLBACK __stdcall
#else
#define AVI_CALLBACK
#endif

namespace engine {

// reason 1 frame rate changed, 2 picture size changed; a nonzero accept
// goes on in a new file named in name, accept left 0 ends the writing.
using AviFileNameCallBack = void(AVI_CALLBACK*)(std::uint32_t port, std::uint32_t reason, void* user,
                                                std::uint32_t* accept, char name[260]);

enum AviSplitReason : std::uint32_t {
    kAviFrameRateChanged = 1,
    kAviPictureSizeChanged = 2,
};

enum class AviWriterState { Off = 0, Writing = 1, Stopped = 2 };

// The graph's picture as it stands when a frame is written: whether a key
// frame was accepted, the stored picture size and the stream's frame rate.
struct AviGraphPicture
{
    bool havePicture;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t frameRate;
};

class AviWriter
{
  public:
    explicit AviWriter(AviPlatform& platform);
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // A new play on port: every field cleared, any file closed.
    void Reset(std::uint32_t port);
    void SetFileNameCallBack(AviFileNameCallBack callback, void* user);
    // Selects re-encoding at width x height; false for a size the encoder
    // cannot take (a side below 2 or above 8192), a buffer that cannot be
    // made, or while a file is open.
    bool SetResize(std::uint32_t width, std::uint32_t height);
    // Starts a conversion in a new file; false when the encoder library is
    // missing or the file cannot be created.
    bool Open(const char* path);

    // Copy path: compressed video (frame.pContent) or decoded sound (data).
    // False when a write failed; writing then ends.
    bool WriteRaw(const std::uint8_t* data, std::uint32_t size, const TQ_FRAME_INFO& frame,
                  const AviGraphPicture& picture);
    // Re-encode path: a decoded picture of picture.width x picture.height
    // (data, size) or decoded sound. False when a write failed.
    bool WriteEncoded(const std::uint8_t* data, std::uint32_t size, const TQ_FRAME_INFO& frame,
                      const AviGraphPicture& picture);

    // Ends writing: the file closed, the callback and buffers released.
    // False when any write of this conversion failed, however often it is
    // asked, until the next Open, ForgetFailure or Reset.
    bool Stop();
    // A data record of another kind starts: an earlier conversion's
    // failure is not its result.
    void ForgetFailure();

    // Routing of the graph: compressed video comes here while copying,
    // decoded pictures while re-encoding, decoded sound in both cases.
    bool IsCopying() const;
    bool IsReEncoding() const;
    AviWriterState State() const;

  private:
    bool OpenLocked(const char* path);
    // False, and the conversion failed, when the file on the drive is not
    // whole.
    bool CloseLocked();
    void ClearLocked();
    bool WriteSoundLocked(const std::uint8_t* data, std::uint32_t size, const TQ_FRAME_INFO& frame);
    enum class Split { Same, NewFile, Ended, Failed };
    Split StartNewFileWhenChanged(const AviGraphPicture& picture);
    bool MakeVideoStream(std::uint32_t handler, std::uint32_t width, std::uint32_t height,
                         std::uint32_t frame_rate);
    void MakeEncoder(const AviGraphPicture& picture);
    const std::uint8_t* EncoderInput(const std::uint8_t* data, std::uint32_t size,
                                     const AviGraphPicture& picture);
    bool WriteSample(AviStreamKind kind, const void* data, std::size_t size, std::uint32_t flags);
    bool WriteVideoSample(const void* data, std::size_t size, std::uint32_t flags, std::uint32_t frame_rate);
    bool FlushPendingVideo();
    bool Fail();

    AviPlatform& platform_;
    mutable std::recursive_mutex lock_; // the callback may stop the writer from inside
    std::uint32_t port_ = 0;
    AviWriterState state_ = AviWriterState::Off;
    bool resizeSetUp_ = false;
    std::uint32_t targetWidth_ = 0;
    std::uint32_t targetHeight_ = 0;
    std::vector<std::uint8_t> resizeBuffer_;
    std::unique_ptr<AviFile> file_;
    bool hasVideoStream_ = false;
    bool hasAudioStream_ = false;
    // AVIFile adds no stream once data is in the file, and the sound format
    // is known only from the first sound: the first video samples wait here
    // until the first sound, or for a second's worth of pictures.
    struct PendingSample
    {
        std::vector<std::uint8_t> data;
        std::uint32_t flags;
    };
    std::vector<PendingSample> pendingVideo_;
    std::size_t pendingBytes_ = 0;
    bool dataWritten_ = false;
    std::uint32_t audioBlockAlign_ = 0;
    bool videoSeen_ = false;
    std::vector<std::uint8_t> bitstream_;
    bool encoderLoaded_ = false;
    void* encoder_ = nullptr;
    std::uint32_t encoderWidth_ = 0;
    std::uint32_t encoderHeight_ = 0;
    AviFileNameCallBack callback_ = nullptr;
    void* user_ = nullptr;
    std::int64_t lastWidth_ = -1;
    std::int64_t lastHeight_ = -1;
    std::int64_t lastFrameRate_ = -1;
    bool writeFailed_ = false;
};

} // namespace engine
