// The parse loop: frame records from the front parser, data callbacks,
// check values, decoder choice and key-frame bookkeeping.
#include "engine/core/graph/play_graph.h"

#include "engine/core/context/port_context.h"
#include "engine/core/graph/play_graph_check.h"
#include "engine/core/graph/play_graph_rates.h"
#include "engine/media/h264_video_decoder.h"
#include "engine/media/mpeg4_decoder.h"
#include "engine/media/tq_audio_decoder.h"

#include <cstring>

namespace engine {
namespace {

// CheckFrameValues skips a record whose header byte at this offset is zero, or whose frame is not
// longer than this offset.
constexpr std::uint32_t kExtensionLengthOffset = 22;
constexpr std::uint32_t kGpsInfoSize = 12;
constexpr std::uint32_t kWatermarkMessage = 1;
constexpr std::uint32_t kWatermarkCheckFailed = 2;
constexpr std::uint32_t kBlockPassed = 1;
constexpr std::uint32_t kBlockFailed = 2;
constexpr std::uint32_t kFrameCheckFailedKind = 3;
constexpr std::uint32_t kPlayedTimeBytes = 4;
// No recorder makes larger pictures; a corrupt size must not claim gigabytes.
constexpr std::uint64_t kMaxPictureBytes = 8192ull * 8192 * 3 / 2;
constexpr DWORD kQueueDrainPollMs = 5;

// SelectDecoder maps these values to a decoder. Values 0, 5 and 6 leave the current decoder
// unchanged.
enum EncodeType : std::uint32_t {
    kEncodeMpeg4 = 1,
    kEncodeH264 = 2,
    kEncodeNoDecoder = 3,
    kEncodeH264Variant = 4,
    kEncodeFirstAudio = 7,
};
// An H.264 variant key frame with this decode parameter forces comb deinterlacing in
// AcceptKeyFrame.
constexpr std::uint32_t kDecodeParamComb = 2;
constexpr std::uint32_t kDeinterlaceOutside = 0;
constexpr std::uint32_t kDeinterlaceComb = 1;
constexpr std::uint32_t kDeinterlaceNone = 2;

bool IsKeyFrame(const TQ_FRAME_INFO& frame)
{
    return frame.nType == kFrameVideo && frame.nSubType == kKeyFrame;
}

} // namespace

// The parser keeps any bytes it has not yet used, and records are pulled until none remain.
// Pulling stops early if run_ stops being 1 or a key frame is refused. It returns
// kBackwardKeyFrameDone only when backward key-frame play has decoded a key frame; otherwise it
// returns 0.
int TqPlayGraph::ParseAndDispatch(std::uint8_t* bytes, int count)
{
    parser_->InputData(bytes, count);
    int result = 0;
    while (run_ == 1) {
        TQ_FRAME_INFO* frame = parser_->GetNextFrame();
        if (!frame)
            break;
        const Dispatch outcome = DispatchFrame(*frame);
        if (outcome == Dispatch::kStop)
            break;
        if (outcome == Dispatch::kBackwardKeyFrameDone) {
            result = kBackwardKeyFrameDone;
            break;
        }
    }
    return result;
}

// The order of steps matters. Data callbacks may finish a record before anything else happens. The
// check-value test can set bVerifyFailed before the record is decoded. The key frame's size is
// then applied before its picture is decoded.
TqPlayGraph::Dispatch TqPlayGraph::DispatchFrame(TQ_FRAME_INFO& frame)
{
    if (!frame.pHeader || !frame.pContent || (frame.nType == kFrameData && frame.nFrameLength == 0))
        return Dispatch::kNext;
    const std::uint32_t local_time = FrameLocalTime(frame);
    if (frame.nType == kFrameData && !DispatchDataCallbacks(frame, local_time))
        return Dispatch::kNext;
    CheckFrameValues(frame, local_time);
    // Empty content clears have_picture_. Later P-frames then deliver only empty pictures until a
    // key frame is accepted again.
    if (frame.nContentLength == 0) {
        have_picture_ = 0;
        return Dispatch::kNext;
    }
    // This runs for every record, sound and data included. A sound record therefore leaves
    // decoder_ pointing at the audio decoder until the next video record selects again.
    encode_type_ = frame.nEncodeType;
    SelectDecoder(frame.nEncodeType);
    if (IsKeyFrame(frame)) {
        if (!AcceptKeyFrame(frame))
            return Dispatch::kStop;
        // In backward key-frame play, only this key frame is decoded. The loop then ends so the
        // caller can move on to the previous one.
        if (back_iframe_play_) {
            if (DecodeFrame(&frame) < 0)
                have_picture_ = 0;
            return Dispatch::kBackwardKeyFrameDone;
        }
    } else if (frame.nType == kFrameVideo && frame.nSubType == kPFrame) {
        // p_count_ counts the P-frames since the last key frame. It feeds the played time and the
        // demux information.
        ++p_count_;
        last_frame_number_ = frame.nFrameNumber;
    }
    // Key frames only: every record of the P-frames' sub-type, data records
    // too, and all sound are passed over.
    const bool key_frames_only = iframe_play_ || back_iframe_play_;
    if (key_frames_only && (frame.nSubType == kPFrame || frame.nType == kFrameAudio))
        return Dispatch::kNext;
    // While AVI copying is active, video records are written undecoded. Sound records are still
    // decoded.
    if (frame.nType == kFrameVideo && avi_.IsCopying())
        WriteAviRaw(frame.pContent, frame.nContentLength, frame);
    else if (DecodeFrame(&frame) < 0)
        have_picture_ = 0;
    // Only records that reach this point add to played_bytes_. Records skipped earlier, or refused
    // by AcceptKeyFrame, are not counted.
    if (stream_mode_ == kGraphFile)
        played_bytes_ += frame.nFrameLength;
    return Dispatch::kNext;
}

// False when the record is finished here.
bool TqPlayGraph::DispatchDataCallbacks(const TQ_FRAME_INFO& frame, std::uint32_t local_time)
{
    // Text and picture-block records end here. GPS, traffic and any other data records go on to
    // the check-value test and to DecodeFrame, which applies them as overlays.
    switch (frame.nSubType) {
    case kDataText:
        if (PlayWaterMarkCallBack callback = watermark_)
            callback(frame.pContent, 0, frame.nContentLength, frame.nContentLength, kWatermarkMessage,
                     watermark_user_);
        return false;
    case kDataGps:
        if (PlayGPSCallBack callback = gps_) {
            // The GPS information carries the number of the last key or P-frame seen, which ties
            // the position to that picture.
            const PLAY_GPS_INFO info{kGpsInfoSize, frame.nContentLength, last_frame_number_};
            callback(frame.pContent, &info, gps_user_);
        }
        return true;
    case kDataTraffic:
        if (PlayITSCallBack callback = its_)
            callback(frame.pContent, 0, its_user_);
        return true;
    case kDataJpeg:
    case kDataBmp: {
        const std::uint32_t result = VerifyFrame(frame) == 1 ? kBlockPassed : kBlockFailed;
        if (PlayWaterMarkCallBackEx callback = watermark_ex_)
            callback(port_, frame.pContent, local_time, 1, frame.nContentLength, frame.nContentLength, result,
                     watermark_ex_user_);
        return false;
    }
    default:
        return true;
    }
}

int TqPlayGraph::VerifyFrame(const TQ_FRAME_INFO& frame) const
{
    return VerifyPictureBlock(frame);
}

// Only method 0 sets bVerifyFailed. A failure under method 0 is posted to the context before the
// extended watermark callback runs; under other methods, video failures are posted after it. The
// played time is reported first in both cases.
void TqPlayGraph::CheckFrameValues(TQ_FRAME_INFO& frame, std::uint32_t local_time)
{
    // A rejected record (no content) or a filler has no check value of its own.
    if (parser_->GetFormat() != TqStreamParser::kFormatTqav || frame.nContentLength == 0 ||
        frame.nType < kFrameVideo || frame.nType > kFrameData ||
        frame.nFrameLength <= kExtensionLengthOffset || frame.pHeader[kExtensionLengthOffset] == 0)
        return;
    const FrameCheck check = TestFrameCheckValue(frame);
    if (check.result == kFrameCheckPassed) {
        if (check.method == 0)
            frame.bVerifyFailed = 0;
        return;
    }
    if (check.result != kFrameCheckFailed)
        return;
    ReportPlayedTimeToWaterMark();
    if (check.method == 0)
        frame.bVerifyFailed = 1;
    if (check.method == 0 && frame.nType == kFrameVideo)
        context_->PostCheckFailure(frame.nFrameNumber);
    if (PlayWaterMarkCallBackEx callback = watermark_ex_)
        callback(port_, frame.pHeader, local_time, kFrameCheckFailedKind, frame.nFrameLength,
                 frame.nFrameLength, kFrameCheckFailedKind, watermark_ex_user_);
    if (check.method != 0 && frame.nType == kFrameVideo)
        context_->PostCheckFailure(frame.nFrameNumber);
}

// The played milliseconds are handed over as 4 raw bytes in the scratch buffer, with kind 2.
void TqPlayGraph::ReportPlayedTimeToWaterMark()
{
    PlayWaterMarkCallBack callback = watermark_;
    if (!callback)
        return;
    const std::uint32_t played_ms = GetPlayedTime();
    std::memcpy(watermark_scratch_.get(), &played_ms, sizeof played_ms);
    callback(watermark_scratch_.get(), 0, kPlayedTimeBytes, kPlayedTimeBytes, kWatermarkCheckFailed,
             watermark_user_);
}

void TqPlayGraph::SelectDecoder(std::uint32_t encode_type)
{
    if (encode_type == kEncodeH264 || encode_type == kEncodeH264Variant)
        decoder_ = h264_.get();
    else if (encode_type == kEncodeMpeg4)
        decoder_ = mpeg4_.get();
    else if (encode_type == kEncodeNoDecoder)
        decoder_ = nullptr;
    else if (encode_type >= kEncodeFirstAudio)
        decoder_ = audio_decoder_.get();
}

bool TqPlayGraph::AcceptKeyFrame(const TQ_FRAME_INFO& frame)
{
    // first_time_ stays at its first nonzero time stamp. key_frame_time_ ignores zero stamps, so
    // the played time keeps its last valid base.
    if (first_time_ == 0)
        first_time_ = frame.nTimeStamp;
    p_count_ = 0;
    if (frame.nTimeStamp != 0)
        key_frame_time_ = frame.nTimeStamp;
    last_frame_number_ = frame.nFrameNumber;

    // The frame's own interlace mode can be overridden. An H.264 variant with decode parameter 2
    // gets comb deinterlacing, and plain H.264 gets none. The packet, raw and program formats
    // always get none, which overrides both.
    deinterlace_mode_ = frame.nInterlaceMode;
    decoder_param_ = frame.nDecodeParam;
    if (frame.nEncodeType == kEncodeH264Variant && frame.nDecodeParam == kDecodeParamComb)
        deinterlace_mode_ = kDeinterlaceComb;
    else if (frame.nEncodeType == kEncodeH264)
        deinterlace_mode_ = kDeinterlaceNone;
    const std::uint32_t format = parser_->GetFormat();
    if (format == TqStreamParser::kFormatPacket || format == TqStreamParser::kFormatRaw ||
        format == TqStreamParser::kFormatProgram)
        deinterlace_mode_ = kDeinterlaceNone;

    // The render rate is scaled by speed. A speed_value_ of twice kNormalSpeed at 25 frames per
    // second sets a rate of 50.
    if (frame.nFrameRate != frame_rate_) {
        frame_rate_ = UsableFrameRate(frame.nFrameRate);
        if (fixed_rate_ == 0 && render_mode())
            render_.SetRate(static_cast<int>(speed_value_ * frame_rate_ / kNormalSpeed));
    }
    // The item's size counts when the item changes, or when no size is held
    // (the first key frame, a failed decode): a decoder that found another
    // size in the pictures (AdoptDecodedSize) keeps it while the items stay.
    const bool item_changed = frame.nWidth != item_width_ || frame.nHeight != item_height_;
    item_width_ = frame.nWidth;
    item_height_ = frame.nHeight;
    const bool size_held = width_ != 0 && height_ != 0 && size_known_;
    // Suppose the first key frame says 704x576 while width_ is 0, so that size is applied. If the
    // decoder then adopts 720x576 and the next key frame still says 704x576, the item is unchanged
    // and the size is held, so the queue is not resized back.
    if ((item_changed || !size_held) && (frame.nWidth != width_ || frame.nHeight != height_) &&
        !ApplyPictureSize(frame.nWidth, frame.nHeight)) {
        // Forgetting the size makes the next key frame try again.
        size_known_ = 0;
        have_picture_ = 0;
        width_ = 0;
        height_ = 0;
        return false;
    }
    size_known_ = 1;
    // key_frame_ is the source of the size and frame rate that NotifyDemux reports.
    key_frame_ = CopyKeyFrame(frame);
    have_picture_ = 1;
    // The MPEG-4 watermark is reported only once a picture has already been shown.
    if (first_picture_delivered_ && watermark_ && encode_type_ == kEncodeMpeg4)
        ReportMpeg4WaterMark();
    return true;
}

// False when the video queue cannot take pictures of the new size.
bool TqPlayGraph::ApplyPictureSize(std::uint32_t width, std::uint32_t height)
{
    // A zero width or height changes no size, but an existing picture buffer is still made again.
    if (width > 0 && height > 0) {
        // 1920x1080 needs 1920 * 1080 * 3 / 2 = 3110400 bytes for one 4:2:0 picture.
        const std::uint64_t bytes = std::uint64_t(width) * height * 3 / 2;
        if (bytes > kMaxPictureBytes)
            return false;
        width_ = width;
        height_ = height;
        if (encode_type_ != kEncodeNoDecoder && decoder_)
            decoder_->SetSize(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
        if (render_mode())
            WaitForQueuedPictures();
        // When the queue refuses the new size, width_ and height_ already hold it. AcceptKeyFrame
        // clears them when it receives false.
        if (render_mode() && render_.ResizeVideoQueue(static_cast<std::uint32_t>(bytes)) != kQueueOk)
            return false;
        ReleaseDeinterlacer();
    }
    if (picture_buffer_)
        MakePictureBuffer();
    return true;
}

// A resize drops the pictures still queued: those of the old size are shown
// first, unless the graph is stopped or its queue made inactive meanwhile.
void TqPlayGraph::WaitForQueuedPictures()
{
    FrameBufferQueue& queue = render_.VideoQueue();
    // Waiting ends once the queue is empty, or the graph is stopped, or the queue becomes inactive
    // or has no slots.
    while (run_ && queue.IsActive() && queue.HasSlots() && queue.Count() > 0)
        Sleep(kQueueDrainPollMs);
}

void TqPlayGraph::ReportMpeg4WaterMark()
{
    std::memset(watermark_scratch_.get(), 0, kMpeg4UserDataTextSize);
    Mpeg4UserDataRecord record{};
    record.text = reinterpret_cast<char*>(watermark_scratch_.get());
    // Any nonzero result from the first call means there is nothing to report, and the second call
    // is skipped as well.
    if (mpeg4_->UserDataOp(2, &record) != 0)
        return;
    if (PlayWaterMarkCallBack callback = watermark_)
        callback(watermark_scratch_.get(), record.value0, record.value1, record.value3, record.value2,
                 watermark_user_);
    mpeg4_->UserDataOp(3, &record);
}

} // namespace engine
