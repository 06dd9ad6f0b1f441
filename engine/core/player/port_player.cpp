// The port player's life and its play controls.
#include "engine/core/player/port_player.h"

#include "engine/base/lock_waits.h"
#include "engine/base/processor_guard.h"
#include "engine/core/context/port_context.h"
#include "engine/core/graph/play_graph_pool.h"
#include "engine/core/output/port_output.h"
#include "engine/core/player/port_player_speed.h"
#include "engine/core/source/port_source.h"

#include <cstring>
#include <new>

namespace engine {
namespace {

// Long enough for any decode and picture hand-over, short enough that a
// caller stopping a stuck port gets its answer.
constexpr DWORD kStopWaitMs = 5000;

} // namespace

CPortPlayer::CPortPlayer(PortContext& context, PlayGraphPool& graph_pool, CPortSource* source,
                         CPortOutput* output)
    : context_(context), graph_pool_(graph_pool), port_(context.Port()), source_(source), output_(output),
      graph_(graph_pool.Get()), read_buffer_(new std::uint8_t[kReadBufferSize]()),
      speed_index_(kSpeedIndexNormal), speed_value_(kSpeedValueNormal),
      timer_type_(TimerTypeHolders::initial_type(port_))
{
    output_->SetPlayerView(this);
}

// The manager destroys a player only once its play thread has ended and its
// stop has finished (ReadyToClose).
CPortPlayer::~CPortPlayer()
{
    output_->SetPlayerView(nullptr);
    if (thread_)
        CloseHandle(thread_);
    if (graph_) {
        // Back to the pool only stopped and closed: no timer entry, sink or
        // callback of this port goes with it to the next port.
        graph_->stop();
        if (graph_->Close())
            graph_pool_.Return(graph_);
        else
            OutputDebugStringA("CPortPlayer: a tick still runs in the graph; it stays out of the pool\n");
    }
    CloseRecordFile();
}

bool CPortPlayer::ThreadEnded() const
{
    return !thread_ || WaitForSingleObject(thread_, 0) == WAIT_OBJECT_0;
}

bool CPortPlayer::IsFileSource() const
{
    const int kind = source_->AccessKind();
    return kind == kPlayFileSystem || kind == kPlayFileVehicleDisk || kind == kPlayFileSystemCard;
}

bool CPortPlayer::IndexReady() const
{
    return source_->IsIndexReady();
}

bool CPortPlayer::IsPlaying() const
{
    const std::int32_t state = state_.load();
    return state == PLAYER_PLAYING || state == PLAYER_POSITIONING || state == PLAYER_BACKWARD_KEY_FRAMES;
}

bool CPortPlayer::RefuseUnlessPlaying()
{
    if (IsPlaying())
        return false;
    context_.SetLastError(PLAY_ERR_NO_OBJECT);
    return true;
}

int CPortPlayer::Play(HWND window)
{
    if (!source_) {
        context_.SetLastError(PLAY_ERR_NO_OBJECT);
        return 0;
    }
    if (IsPlaying() && !ThreadEnded()) {
        // A resume: back to normal forward play at normal speed.
        state_ = PLAYER_PLAYING;
        return_state_ = PLAYER_PLAYING;
        SetNormalSpeed();
        stop_request_ = false;
        graph_->SetSpeed(speed_value_);
        if (stepping_.exchange(false))
            graph_->start();
        PlayIFrame(false);
        PlayBackIFrame(false);
        output_->Open(window);
        return 1;
    }

    // A new play. A play thread that ended by itself leaves its play to be
    // stopped; a stop that timed out left its thread (or a tick) running
    // over the graph: the stop is finished first, and while it cannot be the
    // play fails.
    if (IsPlaying())
        BeginStop();
    if (stop_pending_ && !FinishStop(0)) {
        context_.SetLastError(PLAY_ERR_THREAD);
        return 0;
    }
    const int opened = output_->Open(window);
    if (opened > 0) {
        context_.SetLastError(static_cast<std::uint32_t>(opened));
        return 0;
    }

    open_params_ = GraphOpenParams{};
    open_params_.context = &context_;
    open_params_.sink = this;
    if (IsFileSource()) {
        open_params_.stream_mode = kGraphFile;
        display_buffer_depth_ = kFileDisplayBuffer;
    } else {
        open_params_.stream_mode = context_.StreamOpenMode() ? kGraphStreamLikeFile : kGraphRealTime;
    }
    open_params_.display_buffer_depth = display_buffer_depth_;
    open_params_.no_render =
        context_.CallbackEnabled(CB_DECODE) && output_->GetDecCBStream() == DEC_CB_BOTH ? 1 : 0;
    open_params_.window = window;

    if (graph_->Open(open_params_) != 0) {
        output_->Close();
        context_.SetLastError(PLAY_ERR_THREAD);
        return 0;
    }
    paused_ = false;
    stepping_ = false;
    // The graph opens at normal speed without key-frame play: a speed or
    // I-frame play left by the play before must not thin or count the new
    // play's pictures.
    SetNormalSpeed();
    iframe_play_ = false;
    graph_->start();
    if (sound_on_)
        graph_->SetAudioEnabled(1);
    source_->RewindToData();

    state_ = PLAYER_PLAYING;
    return_state_ = PLAYER_PLAYING;
    stop_request_ = false;
    thread_ = CreateThread(nullptr, 0, &CPortPlayer::PlayProc, this, 0, nullptr);
    if (!thread_) {
        // Nothing plays: the graph, started and with its timer entry, is
        // stopped and closed again, so that nothing calls this player.
        state_ = PLAYER_STOPPED;
        return_state_ = PLAYER_STOPPED;
        graph_->stop();
        graph_->Close();
        output_->Close();
        context_.SetLastError(PLAY_ERR_THREAD);
        return 0;
    }
    return 1;
}

void CPortPlayer::BeginStop()
{
    seek_ratio_ = -1.0f;
    state_ = PLAYER_STOPPED;
    SetNormalSpeed();
    stepping_ = false;
    // A stop ends a pause too: the next play starts anew instead of resuming.
    paused_ = false;
    {
        // A waiting seek that the play thread takes is posted before these
        // are cleared, or finds nothing to take.
        CAutoLock hold(waiting_seek_lock_);
        frame_target_ = -1;
        current_target_ = -1;
        // A seek by time that the stop cut short is not the next play's time.
        time_target_ = 0;
        time_target_waits_ = false;
        key_frame_jump_ = -1;
    }
    stop_request_ = true;
    stop_pending_ = true;
    // Makes every blocking wait of the graph give up; a tick or the sound
    // thread stuck in the sink is waited for by Close (FinishStop).
    graph_->stop();
}

int CPortPlayer::Stop()
{
    if (!IsPlaying() && !stop_pending_)
        return 1;
    if (IsPlaying())
        BeginStop();
    if (!FinishStop(kStopWaitMs)) {
        // A play thread held in outside code (a decoder, a caller's decode
        // callback), or a tick held in a caller's display callback, must not
        // hang the caller: the stop fails, the thread keeps the graph, and
        // a later stop, play or close finishes it.
        OutputDebugStringA("CPortPlayer::Stop: the play thread or a tick did not end\n");
        return 0;
    }
    return 1;
}

bool CPortPlayer::FinishStop(DWORD wait_ms)
{
    if (thread_) {
        if (!WaitForThreadEnd(thread_, wait_ms))
            return false;
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    // Closes what it can; false while a tick or the sound thread is still
    // inside this player (it keeps the frame queues it reads).
    if (!graph_->Close())
        return false;
    file_end_notified_ = false;
    output_->Close();
    SetNormalSpeed();
    stop_pending_ = false;
    return true;
}

bool CPortPlayer::ReadyToClose()
{
    // A port that plays is stopped by its caller first.
    if (IsPlaying() && !ThreadEnded())
        return false;
    if (IsPlaying())
        BeginStop();
    return !stop_pending_ || FinishStop(0);
}

int CPortPlayer::Pause(bool on)
{
    // Nothing plays: nothing to pause or resume, and nothing is started.
    if (RefuseUnlessPlaying())
        return 0;
    if (on) {
        graph_->Pause();
        paused_ = true;
        return 1;
    }
    if (!stepping_)
        graph_->start();
    paused_ = false;
    return 1;
}

void CPortPlayer::SetNormalSpeed()
{
    speed_index_ = kSpeedIndexNormal;
    speed_value_ = SpeedValueOf(speed_index_);
}

void CPortPlayer::ApplySpeed(std::uint32_t key_interval_divisor)
{
    const bool key_frame_play = state_.load() == PLAYER_BACKWARD_KEY_FRAMES || iframe_play_.load();
    speed_value_ = key_frame_play ? KeyFrameSpeedValue(speed_index_, source_->FramesPerIndexEntry(),
                                                       key_interval_divisor)
                                  : SpeedValueOf(speed_index_);
    graph_->SetSpeed(speed_value_);
}

int CPortPlayer::Fast()
{
    if (!StepFaster(&speed_index_))
        return 0;
    ApplySpeed(kKeyIntervalPerStep);
    return 1;
}

int CPortPlayer::Slow()
{
    if (!StepSlower(&speed_index_))
        return 0;
    ApplySpeed(kKeyIntervalPerStep);
    return 1;
}

int CPortPlayer::StepOne()
{
    if (RefuseUnlessPlaying())
        return 0;
    stepping_ = true;
    return graph_->StepOne() == 0 ? 1 : 0;
}

int CPortPlayer::StepBack()
{
    if (RefuseUnlessPlaying())
        return 0;
    const std::int32_t current = GetCurrentFrame();
    if (!IndexReady() || current <= 0)
        return 0;
    graph_->Pause();
    stepping_ = true;
    return SetCurrentFrame(static_cast<std::uint32_t>(current - 1));
}

int CPortPlayer::PlayIFrame(bool on)
{
    const bool was_on = iframe_play_.exchange(on);
    graph_->SetIFramePlay(on ? 1 : 0);
    if (on || was_on)
        ApplySpeed(kKeyIntervalPerSwitch);
    return 1;
}

int CPortPlayer::PlayBackIFrame(bool on)
{
    const std::int32_t state = state_.load();
    if (state == PLAYER_NEVER_PLAYED || state == PLAYER_STOPPED || !source_)
        return 0;
    const bool was_on = state == PLAYER_BACKWARD_KEY_FRAMES;
    if (on) {
        graph_->reset(kResetFastReturn);
        backward_start_request_ = true;
        state_ = PLAYER_BACKWARD_KEY_FRAMES;
    } else {
        graph_->SetOutputEnabled(1);
        state_ = PLAYER_PLAYING;
    }
    graph_->SetBackIFramePlay(on ? 1 : 0);
    if (on || was_on)
        ApplySpeed(kKeyIntervalPerSwitch);
    return 1;
}

int CPortPlayer::SetSoundOn(bool on)
{
    sound_on_ = on;
    graph_->SetAudioEnabled(on ? 1 : 0);
    if (on)
        output_->OpenSound();
    return 1;
}

int CPortPlayer::SetColor(std::uint32_t, std::uint32_t brightness, std::uint32_t contrast,
                          std::uint32_t saturation, std::int32_t hue)
{
    adjustment_.Set(brightness, contrast, saturation, hue);
    return 1;
}

int CPortPlayer::GetColor(std::uint32_t, std::uint32_t* brightness, std::uint32_t* contrast,
                          std::uint32_t* saturation, std::uint32_t* hue) const
{
    if (!brightness || !contrast || !saturation || !hue)
        return 0;
    adjustment_.Get(brightness, contrast, saturation, hue);
    return 1;
}

int CPortPlayer::ChangeRate(std::uint32_t rate)
{
    return graph_->SetFixedRate(rate) ? 1 : 0;
}

int CPortPlayer::Refresh()
{
    int answer = 1;
    graph_->UseLastPicture([&] { answer = output_->Refresh(); });
    return answer;
}

void CPortPlayer::RefreshRegion(std::uint32_t region)
{
    graph_->UseLastPicture([&] {
        if (const std::uint8_t* picture = graph_->GetLastPicture())
            output_->RefreshRegion(region, picture);
    });
}

bool CPortPlayer::CopyLastPicture(std::unique_ptr<std::uint8_t[]>* copy, std::uint32_t* width,
                                  std::uint32_t* height)
{
    bool copied = false;
    graph_->UseLastPicture([&] {
        const std::uint8_t* picture = graph_->GetLastPicture();
        if (!picture)
            picture = graph_->GetCapturePicture();
        const std::uint32_t w = output_->GetWidth();
        const std::uint32_t h = output_->GetHeight();
        const std::uint64_t bytes = std::uint64_t(w) * h * 3 / 2;
        if (!picture || bytes == 0 || bytes > SIZE_MAX)
            return;
        copy->reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(bytes)]);
        // A picture shorter than the output's size faults here, not the caller.
        copied = *copy && run_processor_guarded(
                              [&] { std::memcpy(copy->get(), picture, static_cast<std::size_t>(bytes)); });
        *width = w;
        *height = h;
    });
    return copied;
}

int CPortPlayer::SetSyncWait(std::uint32_t ms)
{
    sync_wait_ = ms;
    return 1;
}

std::uint64_t CPortPlayer::SyncQuery(bool* ok)
{
    *ok = time_target_.load() == 0 && frame_target_.load() < 0;
    if (!*ok)
        return 0;
    return graph_->GetShownTime();
}

bool CPortPlayer::ShowsEveryPicture()
{
    const std::int32_t state = state_.load();
    return state == PLAYER_POSITIONING || state == PLAYER_BACKWARD_KEY_FRAMES || iframe_play_.load();
}

std::int64_t CPortPlayer::TotalFrames()
{
    return source_->GetTotalFrames();
}

// --- stream input and buffers ---

int CPortPlayer::InputData(const std::uint8_t* data, std::uint32_t length)
{
    if (state_.load() != PLAYER_PLAYING)
        return 0;
    if (port_ == kTalkAudioPort) {
        // Talk audio arrives bare: each chunk becomes one device-stream audio
        // frame (encode type 30, 8,000 Hz).
        const std::uint8_t header[8] = {0x00,
                                        0x00,
                                        0x01,
                                        0xF0,
                                        0x1E,
                                        0x02,
                                        static_cast<std::uint8_t>(length),
                                        static_cast<std::uint8_t>(length >> 8)};
        if (!source_->Input(header, sizeof header))
            return 0;
    }
    return source_->Input(data, length);
}

int CPortPlayer::InputVideoData(const std::uint8_t* data, std::uint32_t length)
{
    graph_->SetAudioEnabled(0);
    graph_->SetVideoEnabled(1);
    return InputData(data, length);
}

int CPortPlayer::InputAudioData(const std::uint8_t* data, std::uint32_t length)
{
    graph_->SetVideoEnabled(0);
    if (sound_on_)
        graph_->SetAudioEnabled(1);
    return InputData(data, length);
}

int CPortPlayer::ResetSourceBuffer()
{
    graph_->reset(kResetFastReturn);
    pending_reset_ = kResetStreamParser;
    pending_bytes_ = 0;
    return 1;
}

int CPortPlayer::ResetBuffer(std::uint32_t kind)
{
    switch (kind) {
    case 1:
        if (source_->AccessKind() == kPlayFileStream) {
            graph_->reset(kResetFastReturn);
            pending_reset_ = kResetAll;
        }
        return 1;
    case 2:
        return 0;
    case 3: {
        const int access = source_->AccessKind();
        if (access != kPlayFileStream && access != kPlayFileSystem)
            return 1;
        std::uint32_t waiting = 0;
        const int counted = graph_->GetQueuedPictures(&waiting);
        graph_->reset(kResetVideoQueue);
        // A file keeps its frame position: the dropped pictures count as shown.
        if (access == kPlayFileSystem)
            output_->SetCurrentFrame(output_->GetCurrentFrame() + waiting);
        return counted >= 0 ? 1 : 0;
    }
    default:
        return 1;
    }
}

std::uint32_t CPortPlayer::GetBufferValue(std::uint32_t kind)
{
    if (kind == 1 || kind == 2)
        return source_->RingSize();
    if (kind == 3) {
        std::uint32_t waiting = 0;
        graph_->GetQueuedPictures(&waiting);
        return waiting;
    }
    return 0;
}

std::uint32_t CPortPlayer::GetSourceRemain() const
{
    // The fill first: a chunk the play thread took after it is already in
    // the pending bytes (StreamRing::Read).
    const std::uint32_t fill = source_->RingFill();
    return pending_bytes_.load() + fill;
}

} // namespace engine
