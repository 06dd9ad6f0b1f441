/*
 * Turns frames routed from the play graph into AVI files through AviPlatform, under one recursive
 * lock that each public method except the constructor takes. Open loads the encoder and creates
 * the file; WriteRaw copies compressed pictures, WriteEncoded feeds decoded I420 pictures to an
 * MPEG-4 encoder made at the first picture, and both hand sound to WriteSoundLocked. Streams are
 * added lazily, video at the first picture and sound at the first sound, with early pictures held
 * back so the sound stream can still be added. CloseLocked completes the file and destroys the
 * encoder, and every failure goes through Fail, which stops writing and latches writeFailed_ for
 * Stop.
 */
#include "engine/core/export/avi_writer.h"

#include "engine/core/export/avi_stream_format.h"
#include "engine/core/export/picture_scaler.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace engine {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr std::size_t kFileNameSize = 260;
constexpr std::uint32_t kSmallestSide = 2;
constexpr std::uint32_t kLargestSide = 8192;
// Held pictures are flushed at 8 MiB even before a second's worth have arrived.
constexpr std::size_t kLargestPendingBytes = 8u << 20;

std::uint64_t PictureBytes(std::uint32_t width, std::uint32_t height)
{
    // A full luma plane and two quarter-size chroma planes, e.g. 640 x 480 gives 460800 bytes.
    return std::uint64_t(width) * height * 3 / 2;
}

// Only the size and the key interval, set to the frame rate, vary between encoders.
Mpeg4EncoderSetup EncoderSetup(std::uint32_t width, std::uint32_t height, std::uint32_t frame_rate)
{
    Mpeg4EncoderSetup setup{};
    setup.width = std::int32_t(width);
    setup.height = std::int32_t(height);
    setup.frameIncrement = 1;
    setup.frameBase = 25;
    setup.bitRate = 900000;
    setup.reactionDelayFactor = 16;
    setup.averagingPeriod = 100;
    setup.buffer = 100;
    setup.maximumQuantiser = 32;
    setup.minimumQuantiser = 2;
    setup.maximumKeyInterval = std::int32_t(frame_rate);
    return setup;
}

} // namespace

AviWriter::AviWriter(AviPlatform& platform) : platform_(platform)
{
}

AviWriter::~AviWriter()
{
    Guard guard(lock_);
    // Closes any open file and destroys the encoder; the close's result goes unreported.
    CloseLocked();
}

void AviWriter::Reset(std::uint32_t port)
{
    Guard guard(lock_);
    // ClearLocked may record a failure while closing; writeFailed_ is cleared after it, so Reset
    // never carries one over.
    ClearLocked();
    state_ = AviWriterState::Off;
    callback_ = nullptr;
    user_ = nullptr;
    // -1 marks each baseline unset, so the next picture becomes the baseline instead of causing a
    // split.
    lastWidth_ = lastHeight_ = lastFrameRate_ = -1;
    writeFailed_ = false;
    port_ = port;
}

void AviWriter::SetFileNameCallBack(AviFileNameCallBack callback, void* user)
{
    Guard guard(lock_);
    // A new callback makes the next picture the new size and rate baseline.
    lastWidth_ = lastHeight_ = lastFrameRate_ = -1;
    callback_ = callback;
    user_ = user;
}

bool AviWriter::SetResize(std::uint32_t width, std::uint32_t height)
{
    Guard guard(lock_);
    if (width < kSmallestSide || height < kSmallestSide || width > kLargestSide || height > kLargestSide)
        return false;
    if (file_)
        return false; // the encoder of the open file keeps its size
    try {
        // Holds one I420 picture at the target size for EncoderInput's scaled output; on failure
        // the earlier target stays in force.
        resizeBuffer_.assign(PictureBytes(width, height), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    targetWidth_ = width;
    targetHeight_ = height;
    resizeSetUp_ = true;
    return true;
}

bool AviWriter::Open(const char* path)
{
    Guard guard(lock_);
    // Only Open clears the failure here; a file opened by a split keeps any earlier one.
    writeFailed_ = false;
    return OpenLocked(path);
}

bool AviWriter::OpenLocked(const char* path)
{
    // The library is loaded for copying as well, so a missing encoder refuses both paths.
    encoderLoaded_ = platform_.LoadEncoder();
    if (!encoderLoaded_ || path == nullptr)
        return false;
    // An earlier file is completed first; if it is not whole, Fail marks the conversion failed,
    // though state_ returns to Writing below.
    CloseLocked();
    if (bitstream_.empty())
        bitstream_.resize(kMpeg4BitstreamCapacity);
    file_ = platform_.OpenForWriting(path);
    if (!file_)
        return false;
    state_ = AviWriterState::Writing;
    return true;
}

bool AviWriter::CloseLocked()
{
    bool whole = true;
    if (file_) {
        // Held pictures are written before the close, so a file without sound still gets them;
        // both results must hold for the file to count as whole.
        whole = FlushPendingVideo();
        whole = file_->Close() && whole;
    }
    file_.reset();
    pendingVideo_.clear();
    pendingBytes_ = 0;
    dataWritten_ = false;
    hasVideoStream_ = hasAudioStream_ = false;
    // The encoder belongs to one file: the next file makes its own at its first picture.
    if (encoder_ != nullptr)
        platform_.Encore(encoder_, kMpeg4EncoderDestroy, nullptr, nullptr);
    encoder_ = nullptr;
    // With no file open the result is true and nothing is marked failed.
    return whole || Fail();
}

void AviWriter::ClearLocked()
{
    CloseLocked();
    resizeSetUp_ = false;
    targetWidth_ = targetHeight_ = 0;
    // Swapping with empty vectors frees their memory, which clear alone would keep.
    std::vector<std::uint8_t>().swap(resizeBuffer_);
    std::vector<std::uint8_t>().swap(bitstream_);
    // After a clear, sound is dropped again until a picture arrives.
    videoSeen_ = false;
}

bool AviWriter::Stop()
{
    Guard guard(lock_);
    // state_ is set before ClearLocked, and a failure while closing there still reaches the
    // result.
    state_ = AviWriterState::Stopped;
    ClearLocked();
    callback_ = nullptr;
    user_ = nullptr;
    return !writeFailed_;
}

void AviWriter::ForgetFailure()
{
    Guard guard(lock_);
    writeFailed_ = false;
}

bool AviWriter::IsCopying() const
{
    Guard guard(lock_);
    // Copying and re-encoding differ only in whether SetResize succeeded since the last clear.
    return state_ == AviWriterState::Writing && !resizeSetUp_;
}

bool AviWriter::IsReEncoding() const
{
    Guard guard(lock_);
    return state_ == AviWriterState::Writing && resizeSetUp_;
}

AviWriterState AviWriter::State() const
{
    Guard guard(lock_);
    return state_;
}

bool AviWriter::Fail()
{
    // Latches the failure for Stop, ends writing, and returns false as the caller's result.
    writeFailed_ = true;
    state_ = AviWriterState::Stopped;
    return false;
}

bool AviWriter::WriteSample(AviStreamKind kind, const void* data, std::size_t size, std::uint32_t flags)
{
    // AVIFile takes sound in whole samples of the stream's sample size.
    const std::uint32_t sample_size = kind == AviStreamKind::Audio ? audioBlockAlign_ : 0;
    // Sound drops a trailing partial sample: 1001 bytes at 2 bytes a sample appends 500 samples of
    // 1000 bytes; video is one sample of its full size.
    const std::int32_t samples = sample_size != 0 ? std::int32_t(size / sample_size) : 1;
    // Less than one whole sample writes nothing and counts as success.
    if (samples == 0)
        return true;
    const std::size_t bytes = sample_size != 0 ? std::size_t(samples) * sample_size : size;
    return file_->Append(kind, samples, data, bytes, flags) || Fail();
}

bool AviWriter::WriteVideoSample(const void* data, std::size_t size, std::uint32_t flags,
                                 std::uint32_t frame_rate)
{
    // Once data is in the file no stream can be added, so pictures go straight through.
    if (dataWritten_)
        return WriteSample(AviStreamKind::Video, data, size, flags);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    try {
        pendingVideo_.push_back({std::vector<std::uint8_t>(bytes, bytes + size), flags});
    } catch (const std::bad_alloc&) {
        return Fail();
    }
    pendingBytes_ += size;
    // Pictures wait until there are frame_rate of them (at least 1) or 8 MiB; at 25 frames a
    // second the 25th picture writes all 25.
    if (pendingVideo_.size() >= std::max<std::uint32_t>(frame_rate, 1) ||
        pendingBytes_ >= kLargestPendingBytes)
        return FlushPendingVideo();
    return true;
}

bool AviWriter::FlushPendingVideo()
{
    // Set first so later pictures take the direct path; the list is swapped out, so a failure
    // part-way drops the rest instead of rewriting them.
    dataWritten_ = true;
    std::vector<PendingSample> pending;
    pending.swap(pendingVideo_);
    pendingBytes_ = 0;
    for (const PendingSample& sample : pending)
        if (!WriteSample(AviStreamKind::Video, sample.data.data(), sample.data.size(), sample.flags))
            return false;
    return true;
}

bool AviWriter::WriteSoundLocked(const std::uint8_t* data, std::uint32_t size, const TQ_FRAME_INFO& frame)
{
    // Sound before the first picture is dropped, so a file never starts with sound alone.
    if (!videoSeen_ || data == nullptr || size == 0)
        return true;
    if (!hasAudioStream_) {
        if (dataWritten_)
            return true; // too late for a sound stream in this file
        const auto format = AviSoundFormat(frame.nBitsPerSample, frame.nSamplesPerSecond);
        // A missing or refused format leaves hasAudioStream_ false, so each later sound tries
        // again until data is written.
        hasAudioStream_ = format && file_->AddStream(*format);
        if (!hasAudioStream_)
            return true; // a refused sound format leaves the file without sound
        audioBlockAlign_ = format->sampleSize;
    }
    // The sound stream is the last stream change, so the held pictures can now go ahead of this
    // sound.
    if (!dataWritten_ && !FlushPendingVideo())
        return false;
    return WriteSample(AviStreamKind::Audio, data, size, 0);
}

bool AviWriter::MakeVideoStream(std::uint32_t handler, std::uint32_t width, std::uint32_t height,
                                std::uint32_t frame_rate)
{
    if (hasVideoStream_)
        return true;
    // Called for every picture; only the first in each file reaches AddStream.
    hasVideoStream_ = file_->AddStream(AviVideoFormat(handler, width, height, frame_rate));
    return hasVideoStream_ || Fail();
}

AviWriter::Split AviWriter::StartNewFileWhenChanged(const AviGraphPicture& picture)
{
    if (lastWidth_ < 0)
        lastWidth_ = picture.width;
    if (lastHeight_ < 0)
        lastHeight_ = picture.height;
    if (lastFrameRate_ < 0)
        lastFrameRate_ = picture.frameRate;
    const bool rate_changed = lastFrameRate_ != picture.frameRate;
    if (!rate_changed && lastWidth_ == picture.width && lastHeight_ == picture.height)
        return Split::Same;

    std::uint32_t accept = 0;
    char name[kFileNameSize] = {};
    // Without a callback accept stays 0 and any change ends writing; a rate change is reported as
    // such even when the size changed too.
    if (callback_ != nullptr)
        callback_(port_, rate_changed ? kAviFrameRateChanged : kAviPictureSizeChanged, user_, &accept, name);
    if (state_ != AviWriterState::Writing || !file_)
        return Split::Ended; // the callback stopped the writer
    if (accept == 0) {
        // Writing stops, but the file stays open until Stop, Reset or destruction closes it.
        state_ = AviWriterState::Stopped;
        return Split::Ended;
    }
    // Terminates the name in case the callback filled all 260 bytes.
    name[kFileNameSize - 1] = '\0';
    if (!CloseLocked())
        return Split::Failed; // the drive took no more of this file
    lastWidth_ = picture.width;
    lastHeight_ = picture.height;
    lastFrameRate_ = picture.frameRate;
    // A failed open goes through Fail, so the conversion ends with a failure.
    return OpenLocked(name) ? Split::NewFile : (Fail(), Split::Failed);
}

bool AviWriter::WriteRaw(const std::uint8_t* data, std::uint32_t size, const TQ_FRAME_INFO& frame,
                         const AviGraphPicture& picture)
{
    Guard guard(lock_);
    // Frames while not writing are ignored and count as success.
    if (state_ != AviWriterState::Writing || !file_)
        return true;
    if (frame.nType == kFrameAudio)
        return WriteSoundLocked(data, size, frame);
    // Compressed video is skipped until the graph has accepted a key frame.
    if (frame.nType != kFrameVideo || !picture.havePicture)
        return true;
    videoSeen_ = true;
    // A split may end writing (true, nothing written) or fail (false); a new file takes this
    // picture as its first.
    switch (StartNewFileWhenChanged(picture)) {
    case Split::Ended:
        return true;
    case Split::Failed:
        return false;
    default:
        break;
    }
    if (!MakeVideoStream(AviVideoHandler(frame.nEncodeType), picture.width, picture.height,
                         picture.frameRate))
        return false;
    return WriteVideoSample(frame.pContent, frame.nContentLength,
                            frame.nSubType == kKeyFrame ? kAviKeyFrameFlag : 0, picture.frameRate);
}

void AviWriter::MakeEncoder(const AviGraphPicture& picture)
{
    // With a target size the encoder and video stream use it, otherwise this first picture's size.
    const std::uint32_t width = resizeSetUp_ ? targetWidth_ : picture.width;
    const std::uint32_t height = resizeSetUp_ ? targetHeight_ : picture.height;
    Mpeg4EncoderSetup setup = EncoderSetup(width, height, picture.frameRate);
    // A failed create leaves encoder_ null, yet the video stream is still added below.
    if (platform_.Encore(nullptr, kMpeg4EncoderCreate, &setup, nullptr) == 0) {
        encoder_ = setup.handle;
        encoderWidth_ = width;
        encoderHeight_ = height;
    }
    MakeVideoStream(kAviHandlerMpeg4, width, height, picture.frameRate);
}

const std::uint8_t* AviWriter::EncoderInput(const std::uint8_t* data, std::uint32_t size,
                                            const AviGraphPicture& picture)
{
    if (data == nullptr || size < PictureBytes(picture.width, picture.height))
        return nullptr;
    // A picture already at the encoder's size passes unscaled even with a target set.
    if (picture.width == encoderWidth_ && picture.height == encoderHeight_)
        return data;
    // Without a target size a picture of another size cannot reach the encoder.
    if (!resizeSetUp_ || ScalePicture(data, picture.width, picture.height, resizeBuffer_.data(),
                                      encoderWidth_, encoderHeight_) != 0)
        return nullptr;
    return resizeBuffer_.data();
}

bool AviWriter::WriteEncoded(const std::uint8_t* data, std::uint32_t size, const TQ_FRAME_INFO& frame,
                             const AviGraphPicture& picture)
{
    Guard guard(lock_);
    if (state_ != AviWriterState::Writing || !file_ || !encoderLoaded_)
        return true;
    if (frame.nType == kFrameAudio)
        return WriteSoundLocked(data, size, frame);
    if (frame.nType != kFrameVideo)
        return true;
    videoSeen_ = true;
    // A failed stream is a conversion failure; a failed encoder only drops this picture.
    if (encoder_ == nullptr) {
        MakeEncoder(picture);
        if (writeFailed_)
            return false;
        if (encoder_ == nullptr)
            return true; // dropped; the next picture tries again
    }
    const std::uint8_t* image = EncoderInput(data, size, picture);
    if (image == nullptr)
        return true; // a picture shorter than its size, or one the scaler refuses, is dropped

    Mpeg4EncoderFrame coded{};
    coded.flags = kAviKeyFrameFlag;
    coded.bitstream = bitstream_.data();
    // Length goes in as -1, and any length outside 1 to capacity drops the picture, so an encode
    // that leaves it untouched writes nothing.
    coded.length = -1;
    coded.image = const_cast<std::uint8_t*>(image);
    coded.colourSpace = kMpeg4EncoderColourI420;
    coded.quantiser = 3;
    coded.intra = -1;
    Mpeg4EncoderResult result{};
    if (platform_.Encore(encoder_, kMpeg4Encode, &coded, &result) != 0 || coded.length <= 0 ||
        coded.length > kMpeg4BitstreamCapacity)
        return true; // the encoder could not take this picture
    // The key frame flag follows the intra value the encoder returns, 1 meaning a key frame.
    return WriteVideoSample(bitstream_.data(), std::size_t(coded.length),
                            coded.intra == 1 ? kAviKeyFrameFlag : 0, picture.frameRate);
}

} // namespace engine
