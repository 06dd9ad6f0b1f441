// Decoding one frame: pictures into the queue or straight to the sink,
// sounds to the sink or the audio queue, overlay updates from data frames.
#include "engine/core/graph/play_graph.h"

#include "engine/core/context/port_context.h"
#include "engine/core/graph/play_graph_rates.h"
#include "engine/core/graph/play_graph_trace.h"
#include "engine/media/tq_audio_decoder.h"

#include <cstring>

namespace engine {
namespace {

constexpr DWORD kPausedSoundPollMs = 15;
constexpr DWORD kFirstSoundRetryMs = 45;
constexpr DWORD kSoundRetryMs = 15;
constexpr int kSoundRetries = 3;
constexpr std::uint32_t kMaxSoundInput = 4096;
constexpr std::uint32_t kSoundBufferBytes = 16384;
constexpr std::uint32_t kSleepFreeRate = 30;
constexpr std::uint32_t kTrimmingPortA = 99;
constexpr std::uint32_t kTrimmingPortB = 100;
constexpr std::uint32_t kTrimQueuedSounds = 2;
constexpr std::uint32_t kTrimPatience = 30;
constexpr std::uint32_t kPaddingBytes = 4;
constexpr std::uint32_t kEncodeNoDecoder = 3;
// The decoders' answer for a picture of another size than they were set to.
constexpr int kDecoderNewSize = -2;

} // namespace

int TqPlayGraph::DecodeFrame(TQ_FRAME_INFO* frame)
{
    if (!output_enabled_)
        return DecodeSilently(*frame);
    switch (frame->nType) {
    case kFrameVideo:
        return video_enabled_ || no_render_ ? DecodeVideo(*frame) : 0;
    case kFrameAudio:
        return DecodeAudio(*frame);
    case kFrameData:
        ApplyOverlayFrame(*frame, glyph_rows_, &mask_);
        return 0;
    default:
        return 0;
    }
}

// Seeking backward decodes up to the target without showing anything.
int TqPlayGraph::DecodeSilently(TQ_FRAME_INFO& frame)
{
    if (frame.nType != kFrameVideo || !have_picture_ || !video_enabled_ || !decoder_ ||
        encode_type_ == kEncodeNoDecoder || encode_type_ == 0)
        return 0;
    std::uint8_t* picture = PictureBuffer();
    if (!picture)
        return -1;
    int decoded =
        RunDecoder(frame, picture, static_cast<std::int32_t>(decoder_param_), frame.nSubType == kKeyFrame);
    if (decoded == kDecoderNewSize && AdoptDecodedSize() && frame.nSubType == kKeyFrame) {
        picture = PictureBuffer();
        decoded = picture ? RunDecoder(frame, picture, static_cast<std::int32_t>(decoder_param_), 1) : -1;
    }
    if (decoded <= 0) {
        decoder_->Reset();
        have_picture_ = 0;
        width_ = 0;
        height_ = 0;
    }
    return 0;
}

int TqPlayGraph::DecodeVideo(TQ_FRAME_INFO& frame)
{
    if (!have_picture_) {
        if (size_known_)
            SendEmptyPicture(frame.bVerifyFailed);
        return 0;
    }
    std::uint8_t* picture = nullptr;
    int no_buffer_result = 0;
    if (!TakeOutputBuffer(&picture, &no_buffer_result))
        return no_buffer_result;
    NotifyDemux(frame);
    if (!decoder_ || encode_type_ == kEncodeNoDecoder || encode_type_ == 0)
        return -1;
    int decoded =
        RunDecoder(frame, picture, static_cast<std::int32_t>(decoder_param_), frame.nSubType == kKeyFrame);
    if (decoded == kDecoderNewSize) {
        // The pictures are not the size the key frame's item said: theirs
        // wins. The buffer taken before went with the old queue; the decoder
        // restarted at the new size, so only a key frame is decoded again.
        if (!AdoptDecodedSize()) {
            decoded = -1;
        } else if (frame.nSubType != kKeyFrame) {
            have_picture_ = 0;
            SendEmptyPicture(frame.bVerifyFailed);
            return 0;
        } else {
            if (!TakeOutputBuffer(&picture, &no_buffer_result))
                return no_buffer_result;
            decoded = RunDecoder(frame, picture, static_cast<std::int32_t>(decoder_param_), 1);
        }
    }
    if (decoded <= 0) {
        SendEmptyPicture(frame.bVerifyFailed);
        if (decoded < 0) {
            width_ = 0;
            height_ = 0;
            decoder_->Reset();
            have_picture_ = 0;
        }
        PaceAfterPicture();
        return 0;
    }
    PostProcess(picture);
    if (avi_.IsReEncoding()) {
        WriteAviEncoded(picture, static_cast<std::uint32_t>(PictureBytes()), frame);
        return 0;
    }
    if (no_render_ || !first_picture_delivered_) {
        // The first picture is shown at once, before pacing starts.
        last_picture_time_ = frame.nTimeStamp;
        Deliver(picture, static_cast<std::uint32_t>(PictureBytes()), FRAME_KIND_PICTURE, width_, height_,
                frame.bVerifyFailed);
        render_.VideoQueue().SetLast(picture);
        first_picture_delivered_ = 1;
        return 0;
    }
    if (QueuePicture(picture, frame) < 0)
        return -1;
    PaceAfterPicture();
    return 0;
}

// The size the decoder found in the stream becomes the stored size, by the
// rule of a new key-frame size: the decoder set to it, the video queue
// resized, the deinterlacer and picture buffer made anew. The key frames'
// item, unchanged, no longer counts (AcceptKeyFrame), so the queue is not
// resized back at the next key frame. False for a size that cannot be held.
bool TqPlayGraph::AdoptDecodedSize()
{
    const std::int32_t width = decoder_->GetWidth();
    const std::int32_t height = decoder_->GetHeight();
    GraphTrace("TqPlayGraph: pictures of %dx%d, the key frame said %ux%u port:%d\n", width, height, width_,
               height_, port_);
    if (width > 0 && height > 0 &&
        ApplyPictureSize(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)))
        return true;
    size_known_ = 0;
    return false;
}

bool TqPlayGraph::TakeOutputBuffer(std::uint8_t** buffer, int* result)
{
    if (no_render_) {
        *buffer = PictureBuffer();
        *result = -1;
        return *buffer != nullptr;
    }
    FrameBufferQueue& queue = render_.VideoQueue();
    while (!queue.GetFree(buffer)) {
        if (!run_) {
            *result = 0;
            return false;
        }
        if (!queue.IsActive() || !queue.HasSlots()) {
            *result = -1;
            return false;
        }
        queue.WaitForFreeSlots();
    }
    // A slot smaller than the stored size would take a partial picture.
    *result = -1;
    return queue.SlotSize() >= PictureBytes();
}

// The decoders may read a little past their input: the 4 bytes behind the
// content are zeroed for the call when they still belong to the frame.
int TqPlayGraph::RunDecoder(TQ_FRAME_INFO& frame, std::uint8_t* out, std::int32_t param4, std::int32_t param5)
{
    const std::int64_t content_end = (frame.pContent - frame.pHeader) + std::int64_t(frame.nContentLength);
    const bool pad_in_frame = content_end >= 0 && content_end + kPaddingBytes <= frame.nFrameLength;
    std::uint8_t saved[kPaddingBytes] = {};
    std::uint8_t* behind = frame.pContent + frame.nContentLength;
    if (pad_in_frame) {
        std::memcpy(saved, behind, kPaddingBytes);
        std::memset(behind, 0, kPaddingBytes);
    }
    const int result = decoder_->Decode(frame.pContent, static_cast<std::int32_t>(frame.nContentLength), out,
                                        param4, param5);
    if (pad_in_frame)
        std::memcpy(behind, saved, kPaddingBytes);
    return result;
}

int TqPlayGraph::QueuePicture(std::uint8_t* picture, const TQ_FRAME_INFO& frame)
{
    if (stream_mode_ == kGraphRealTime) {
        if (frame.nSubType == kKeyFrame)
            ApplyLiveRate();
    } else if (fixed_rate_ != 0) {
        render_.SetRate(static_cast<int>(fixed_rate_));
    }
    picture_record_ = FrameRecord{};
    picture_record_.buffer = picture;
    picture_record_.a = width_;
    picture_record_.b = height_;
    picture_record_.size = static_cast<std::uint32_t>(PictureBytes());
    picture_record_.check_failed = frame.bVerifyFailed;
    picture_record_.frame_rate = frame_rate_;
    picture_record_.year = frame.nYear;
    picture_record_.month = frame.nMonth;
    picture_record_.day = frame.nDay;
    picture_record_.hour = frame.nHour;
    picture_record_.minute = frame.nMinute;
    picture_record_.second = frame.nSecond;
    picture_record_.time = frame.nTimeStamp;
    picture_record_.frame_number = frame.nFrameNumber;
    return render_.VideoQueue().Put(picture_record_) ? 0 : -1;
}

void TqPlayGraph::ApplyLiveRate()
{
    CAutoLock lock(rate_lock_);
    const LiveRate rate =
        ControlLiveRate(render_.VideoQueue().Count(), live_rate_value_, frame_rate_, context_->Fluency());
    speed_value_ = rate.speed_value;
    render_.SetPeriod(static_cast<float>(rate.period_ms));
}

// The pause lets the ports behind keep up. A full queue makes the next
// picture wait on its event, which pauses this thread at least as long; each
// sleep more is a context switch (and under Wine two system calls).
void TqPlayGraph::PaceAfterPicture()
{
    const std::uint32_t rate = no_render_ ? frame_rate_ : render_.GetDisplayRate();
    if (rate > kSleepFreeRate || (!no_render_ && render_.VideoQueue().ProducerMustWait()))
        return;
    Sleep(1);
}

int TqPlayGraph::DecodeAudio(TQ_FRAME_INFO& frame)
{
    if (iframe_play_ || back_iframe_play_ || fixed_rate_ != 0)
        return 0;
    while (paused_ && run_) {
        if (step_)
            return 0;
        Sleep(kPausedSoundPollMs);
    }
    if (frame.nContentLength < 1 || frame.nContentLength > kMaxSoundInput)
        return 0;
    decoder_ = audio_decoder_.get();
    if (stream_mode_ == kGraphRealTime) {
        if (port_ == kTrimmingPortA || port_ == kTrimmingPortB)
            TrimLiveSound();
        else if (!size_known_)
            return 0;
    }
    NotifyDemux(frame);
    std::uint8_t* sound = sound_buffer_.get();
    std::memset(sound, 0, kSoundBufferBytes);
    const int bytes = audio_decoder_->Decode(frame.pContent, static_cast<std::int32_t>(frame.nContentLength),
                                             sound, static_cast<std::int32_t>(frame.nEncodeType),
                                             static_cast<std::int32_t>(frame.nBitsPerSample));
    if (avi_.State() == AviWriterState::Writing) {
        if (bytes > 0 && avi_.IsReEncoding())
            WriteAviEncoded(sound, static_cast<std::uint32_t>(bytes), frame);
        else if (bytes > 0)
            WriteAviRaw(sound, static_cast<std::uint32_t>(bytes), frame);
        return 0;
    }
    if (!audio_enabled_ || bytes < 1 || bytes > static_cast<int>(kSoundBufferBytes))
        return 0;
    if (no_render_ || stream_mode_ == kGraphFile) {
        Deliver(sound, static_cast<std::uint32_t>(bytes), FRAME_KIND_SOUND, frame.nBitsPerSample,
                frame.nSamplesPerSecond, frame.bVerifyFailed);
        return 0;
    }
    QueueSound(sound, static_cast<std::uint32_t>(bytes), frame);
    return 0;
}

void TqPlayGraph::TrimLiveSound()
{
    FrameBufferQueue& queue = render_.AudioQueue();
    if (queue.Count() <= kTrimQueuedSounds) {
        audio_trim_counter_ = 0;
        return;
    }
    if (++audio_trim_counter_ > kTrimPatience) {
        queue.Flush();
        audio_trim_counter_ = 0;
    }
}

void TqPlayGraph::QueueSound(std::uint8_t* sound, std::uint32_t size, const TQ_FRAME_INFO& frame)
{
    render_.StartAudioThread();
    FrameRecord record{};
    record.buffer = sound;
    record.a = frame.nBitsPerSample;
    record.b = frame.nSamplesPerSecond;
    record.size = size;
    FrameBufferQueue& queue = render_.AudioQueue();
    if (queue.Put(record) || stream_mode_ != kGraphStreamLikeFile)
        return;
    Sleep(kFirstSoundRetryMs);
    for (int attempt = 0; attempt < kSoundRetries; ++attempt) {
        if (queue.Put(record))
            return;
        Sleep(kSoundRetryMs);
    }
}

void TqPlayGraph::NotifyDemux(const TQ_FRAME_INFO& frame)
{
    if (!have_picture_ || !context_->CallbackEnabled(CB_DEMUX))
        return;
    GraphCalendarTime time;
    GetPictureTime(&time);
    const PLAY_DEMUX_INFO info{frame.nType,
                               frame.nSubType + 1,
                               frame.nEncodeType,
                               p_count_,
                               key_frame_.width,
                               key_frame_.height,
                               key_frame_.frame_rate,
                               time.year,
                               time.month,
                               time.day,
                               time.hour,
                               time.minute,
                               time.second,
                               GetPlayedTime(),
                               frame.nBitsPerSample,
                               frame.nSamplesPerSecond};
    if (CPortCallbacks* callbacks = context_->Callbacks())
        callbacks->FireDemux(frame.pHeader, frame.nFrameLength, &info);
}

void TqPlayGraph::SendEmptyPicture(std::uint8_t check_failed)
{
    Deliver(nullptr, 0, FRAME_KIND_PICTURE, 0, 0, check_failed);
}

void TqPlayGraph::Deliver(std::uint8_t* data, std::uint32_t size, std::uint32_t kind, std::uint32_t a,
                          std::uint32_t b, std::uint8_t check_failed)
{
    if (sink_)
        sink_->OnFrame(port_, data, size, kind, a, b, check_failed);
}

} // namespace engine
