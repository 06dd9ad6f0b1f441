/*
 * Holds the control side of TqPlayGraph: construction, Open and Close for one play, the start,
 * pause, step, reset and stop transitions, rates, time queries and callback setters. Render mode
 * is the default and hands queuing and pacing to the TqVideoRender. With no_render set, most
 * render calls are skipped, and the queries return a fallback value, the graph's own field or a -1
 * result. The run_ and paused_ atomics that these calls write are read by the player thread. Close
 * undoes what Open bound, so the graph can be opened again for another port.
 */
#include "engine/core/graph/play_graph.h"

#include "engine/core/context/port_context.h"
#include "engine/core/export/vfw_avi_platform.h"
#include "engine/core/graph/play_graph_rates.h"
#include "engine/core/graph/play_graph_trace.h"
#include "engine/media/engine_audio_libraries.h"
#include "engine/media/h264_video_decoder.h"
#include "engine/media/mpeg4_decoder.h"
#include "engine/media/tq_audio_decoder.h"

#include <cstring>

namespace engine {
namespace {

// One 352 x 288 picture in 4:2:0 form: 352 * 288 * 3 / 2 = 152064 bytes, the first slot size of
// the render's queues.
constexpr std::uint32_t kInitialSlotSize = 352 * 288 * 3 / 2;
constexpr std::uint32_t kWatermarkScratchBytes = 128;
constexpr std::uint32_t kSoundBufferBytes = 16384;
// That port always carries the new device stream.
constexpr std::uint32_t kNewStreamPort = 100;
constexpr int kUserDataOff = 0;

} // namespace

TqPlayGraph::TqPlayGraph(std::shared_ptr<CVideoTimerPool> timer_pool)
    : render_(std::move(timer_pool)), avi_(WindowsAviPlatform()),
      h264_(std::make_unique<media::H264VideoDecoder>()), mpeg4_(std::make_unique<media::Mpeg4Decoder>()),
      audio_decoder_(std::make_unique<media::TqAudioDecoder>(media::engine_audio_decoder_host())),
      parser_(std::make_unique<TqStreamParser>()),
      watermark_scratch_(std::make_unique<std::uint8_t[]>(kWatermarkScratchBytes)),
      sound_buffer_(std::make_unique<std::uint8_t[]>(kSoundBufferBytes))
{
}

TqPlayGraph::~TqPlayGraph()
{
    ReleaseDeinterlacer();
    // Turns the MPEG-4 decoder's user data handling off with a null target before the decoder is
    // destroyed.
    mpeg4_->UserDataOp(kUserDataOff, nullptr);
    run_ = 0;
}

int TqPlayGraph::Open(const GraphOpenParams& params)
{
    // A tick or sound of an earlier play still inside its sink reads the
    // queues: nothing of this graph is touched until it has returned.
    const bool render = params.no_render == 0;
    // In no-render mode made stays 0, so no frame queues are made and no busy check happens.
    const int made = render ? render_.Init(params.context->Port(), params.display_buffer_depth,
                                           kInitialSlotSize, params.sink)
                            : 0;
    // The busy case returns before any field is written, so the earlier play's state is left as it
    // was.
    if (made == TqVideoRender::kRenderBusy) {
        GraphTrace("TqPlayGraph::Open an earlier play still runs port:%d\n", params.context->Port());
        return -1;
    }
    frame_rate_ = kDefaultFrameRate;
    speed_value_ = kNormalSpeed;
    live_rate_value_ = kNormalSpeed;
    output_enabled_ = 1;
    video_enabled_ = 1;
    run_ = 1;
    fixed_rate_ = 0;
    width_ = 288;
    height_ = 352;
    item_width_ = 0;
    item_height_ = 0;
    deinterlace_mode_ = 0;
    decoder_param_ = 0;
    first_time_ = 0;
    key_frame_time_ = 0;
    p_count_ = 0;
    audio_trim_counter_ = 0;
    have_picture_ = 0;
    size_known_ = 0;
    audio_enabled_ = 0;
    paused_ = 0;
    step_ = 0;
    first_picture_delivered_ = 0;
    played_bytes_ = 0;
    iframe_play_ = 0;
    back_iframe_play_ = 0;
    last_picture_time_ = 0;
    key_frame_ = KeyFrameCopy{};
    glyph_rows_[0] = GlyphRow{};
    glyph_rows_[1] = GlyphRow{};
    mask_ = MaskRect{};
    its_ = nullptr;
    its_user_ = nullptr;
    context_ = params.context;
    port_ = context_->Port();
    avi_.Reset(port_);
    sink_ = params.sink;
    no_render_ = params.no_render;
    stream_mode_ = params.stream_mode;
    // Any other nonzero result is only traced; Open still succeeds without frame queues.
    if (made != 0)
        GraphTrace("TqPlayGraph::Open frame queues not made port:%d\n", port_);
    h264_->Open();
    mpeg4_->Open(context_, params.window);
    // Until a decoder is chosen for the stream, the H.264 decoder is used, with encode type 2
    // stored.
    encode_type_ = 2;
    decoder_ = h264_.get();
    // Only port 100 starts the parser in the new device format; every other port starts with
    // kFormatNone.
    parser_->Reset(0, port_ == kNewStreamPort ? TqStreamParser::kFormatNew : TqStreamParser::kFormatNone);
    return 0;
}

int TqPlayGraph::start()
{
    // The queue is made active again and the timer started, so pictures flow once the pause is
    // lifted.
    if (render_mode()) {
        render_.SetPaused(0);
        render_.VideoQueue().SetActive(1);
        render_.StartTimer();
    }
    paused_ = 0;
    run_ = 1;
    GraphTrace("TqPlayGraph::start m_IfPauseData = TRUE this:0x%x port:%d", AddressWord(this), port_);
    return 0;
}

int TqPlayGraph::Pause()
{
    if (render_mode())
        render_.SetPaused(1);
    paused_ = 1;
    return 0;
}

// Stepping needs the render's queue, so no-render mode refuses it; the render is paused first so
// that only the single stepped picture is shown.
int TqPlayGraph::StepOne()
{
    if (!render_mode())
        return -1;
    render_.SetPaused(1);
    paused_ = 1;
    render_.StepPicture();
    step_ = 1;
    return 0;
}

void TqPlayGraph::reset(int level)
{
    // kResetAll and kResetStreamParser share the flush and differ only in the first parser reset
    // argument; any other level does nothing.
    switch (level) {
    case kResetAll:
    case kResetStreamParser:
        if (render_mode()) {
            render_.VideoQueue().Flush();
            render_.AudioQueue().Flush();
            render_.VideoQueue().SetActive(1);
        }
        have_picture_ = 0;
        run_ = 1;
        if (level == kResetAll) {
            parser_->Reset(1, 0);
            GraphTrace("TqPlayGraph::reset m_IfPauseData = TRUE,this :0x%x,port:%d\n", AddressWord(this),
                       port_);
        } else {
            parser_->Reset(0, 0);
            GraphTrace("TqPlayGraph::reset Reset_level_STREAMPASER m_IfPauseData = TRUE,this:0x%x,port:%d\n",
                       AddressWord(this), port_);
        }
        break;
    case kResetVideoQueue:
        if (render_mode())
            render_.VideoQueue().Flush();
        break;
    case kResetFastReturn:
        // run_ first: a producer woken by the queue finds both stopped.
        run_ = 0;
        if (render_mode())
            render_.VideoQueue().SetActive(0);
        GraphTrace("TqPlayGraph::reset Reset_level_FASTRETURN m_IfPauseData = false this:0x%x,nport:%d\n",
                   AddressWord(this), port_);
        break;
    default:
        break;
    }
}

// Pictures stop first (run_ and the inactive queue), then the timer and audio thread are stopped;
// -1 when either failed to stop.
int TqPlayGraph::stop()
{
    run_ = 0;
    if (render_mode())
        render_.VideoQueue().SetActive(0);
    // The render is paused even in no-render mode, while paused_ is cleared so a later start
    // begins unpaused.
    render_.SetPaused(1);
    paused_ = 0;
    GraphTrace("TqPlayGraph::stop m_IfPauseData = false this:0x%x,nport:%d\n", AddressWord(this), port_);
    step_ = 0;
    played_bytes_ = 0;
    const bool timer_stopped = render_.StopTimer();
    const bool audio_stopped = render_.StopAudioThread();
    // Frees the writer's state for Close too; a failed conversion stays
    // failed for a PLAY_StopDataRecord after the stop.
    avi_.Stop();
    return timer_stopped && audio_stopped ? 0 : -1;
}

// Per-play fields are cleared before the render closes; the render's answer is returned, so a
// false result still leaves the graph without sink, context or callbacks.
bool TqPlayGraph::Close()
{
    paused_ = 0;
    step_ = 0;
    have_picture_ = 0;
    size_known_ = 0;
    first_picture_delivered_ = 0;
    played_bytes_ = 0;
    const bool render_closed = render_.Close();
    sink_ = nullptr;
    width_ = 0;
    height_ = 0;
    h264_->Close();
    mpeg4_->Close();
    audio_decoder_->CloseCodecs();
    ReleaseDeinterlacer();
    if (context_)
        context_->ResetFluency();
    // The next user of the graph opens it with its own port.
    context_ = nullptr;
    // Null callbacks mean the graph's next user never reaches the previous user's functions.
    SetWaterMarkCallBack(nullptr, nullptr);
    SetWaterMarkCallBackEx(nullptr, nullptr);
    SetGPSCallBack(nullptr, nullptr);
    SetITSCallBack(nullptr, nullptr);
    return render_closed;
}

// Under rate_lock_; an unchanged value returns at once without touching the render rate.
int TqPlayGraph::SetSpeed(std::uint32_t speed_value)
{
    CAutoLock lock(rate_lock_);
    if (speed_value == speed_value_)
        return 0;
    speed_value_ = speed_value;
    // In real-time mode the live rate follows every speed change.
    if (stream_mode_ == kGraphRealTime)
        live_rate_value_ = speed_value;
    if (render_mode())
        render_.SetRate(static_cast<int>(SpeedDisplayRate(frame_rate_, speed_value)));
    return 0;
}

bool TqPlayGraph::SetFixedRate(std::uint32_t rate)
{
    // Header comment bounds this at 250; a larger rate changes nothing.
    if (rate > kMaxFixedRate)
        return false;
    fixed_rate_ = rate;
    // Only 0 resets the render rate, back to the rate from the frame rate and speed; a nonzero
    // fixed rate is only stored here.
    if (rate == 0 && render_mode())
        render_.SetRate(static_cast<int>(SpeedDisplayRate(frame_rate_, speed_value_)));
    return true;
}

int TqPlayGraph::GetDisplayRate()
{
    return render_mode() ? static_cast<int>(render_.GetDisplayRate()) : static_cast<int>(frame_rate_);
}

int TqPlayGraph::GetQueuedPictures(std::uint32_t* count)
{
    if (!render_mode()) {
        *count = 0;
        return -1;
    }
    *count = render_.VideoQueue().Count();
    return 0;
}

std::uint32_t TqPlayGraph::GetPlayedTime() const
{
    return PlayedMs(first_time_, key_frame_time_, p_count_, frame_rate_);
}

void TqPlayGraph::GetPictureTime(GraphCalendarTime* time) const
{
    // Outside the new device format the key frame's own calendar fields are the picture time.
    if (parser_->GetFormat() != TqStreamParser::kFormatNew) {
        *time = key_frame_.time;
        return;
    }
    *time = LocalCalendar(GetShownTime());
}

std::uint32_t TqPlayGraph::GetShownTime() const
{
    if (parser_->GetFormat() == TqStreamParser::kFormatNew) {
        // With frame rate 25 and 60 pictures since the key frame, the time is the key frame's
        // second plus 2; a rate of 0 is read as the default.
        const std::uint32_t rate = frame_rate_ == 0 ? kDefaultFrameRate : frame_rate_;
        return key_frame_time_ + p_count_ / rate;
    }
    // The render's last shown picture time wins when it is known; otherwise the graph's own last
    // picture time is used.
    return render_mode() && render_.LastPictureTime() != 0 ? render_.LastPictureTime() : last_picture_time_;
}

void TqPlayGraph::QueryCurrentTime(GraphCalendarTime* time)
{
    // Both branches give LocalCalendar(GetShownTime()); only the second one traces the result.
    if (parser_->GetFormat() == TqStreamParser::kFormatNew) {
        GetPictureTime(time);
        return;
    }
    *time = LocalCalendar(GetShownTime());
    GraphTrace("port:%d,year:%d,month:%d,nday:%d,nhour:%d,nmin:%d,nsec:%d\n", port_, time->year, time->month,
               time->day, time->hour, time->minute, time->second);
}

std::uint8_t* TqPlayGraph::GetLastPicture()
{
    return render_mode() ? render_.VideoQueue().GetLast() : nullptr;
}

const std::uint8_t* TqPlayGraph::GetCapturePicture() const
{
    // A buffer made for an earlier size no longer matches width_ * height_ * 3 / 2 and is not
    // handed out.
    const bool current = picture_buffer_ && picture_buffer_bytes_ == PictureBytes();
    return current && first_picture_delivered_ ? picture_buffer_.get() : nullptr;
}

// The graph's picture buffer becomes the queue's last picture and is post-processed in place; null
// when no buffer can be had, with width and height left unset.
std::uint8_t* TqPlayGraph::RefreshPicture(std::uint32_t* width, std::uint32_t* height)
{
    std::uint8_t* picture = PictureBuffer();
    if (!picture)
        return nullptr;
    render_.VideoQueue().SetLast(picture);
    PostProcess(picture);
    *width = width_;
    *height = height_;
    return picture;
}

void TqPlayGraph::SetOutputEnabled(int enabled)
{
    // Disabling only stores the flag; enabling also makes the video queue active again.
    output_enabled_ = enabled;
    if (enabled && render_mode())
        render_.VideoQueue().SetActive(1);
}

void TqPlayGraph::SetIFramePlay(std::uint8_t on)
{
    // The parser resumes only when neither forward nor backward I-frame play is still on.
    iframe_play_ = on;
    if (on)
        parser_->Reset(StreamParser::kResetPause, 0);
    else if (!back_iframe_play_)
        parser_->Reset(StreamParser::kResetResume, 0);
}

void TqPlayGraph::SetBackIFramePlay(std::uint8_t on)
{
    back_iframe_play_ = on;
    if (on)
        parser_->Reset(StreamParser::kResetPause, 0);
    else if (!iframe_play_)
        parser_->Reset(StreamParser::kResetResume, 0);
}

void TqPlayGraph::SetWaterMarkCallBack(PlayWaterMarkCallBack callback, void* user)
{
    watermark_user_ = user;
    watermark_ = callback;
}

void TqPlayGraph::SetWaterMarkCallBackEx(PlayWaterMarkCallBackEx callback, void* user)
{
    watermark_ex_user_ = user;
    watermark_ex_ = callback;
}

void TqPlayGraph::SetGPSCallBack(PlayGPSCallBack callback, void* user)
{
    gps_user_ = user;
    gps_ = callback;
}

void TqPlayGraph::SetITSCallBack(PlayITSCallBack callback, void* user)
{
    its_user_ = user;
    its_ = callback;
}

int TqPlayGraph::SetVideoInfoCallBack(PlayVideoInfoCallBack callback, void* user)
{
    // The render keeps this callback; its result is returned unchanged.
    return render_.SetVideoInfoCallBack(callback, user);
}

} // namespace engine
