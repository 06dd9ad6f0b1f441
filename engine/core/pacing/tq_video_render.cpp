#include "engine/core/pacing/tq_video_render.h"

#include "engine/base/lock_waits.h"
#include "engine/base/processor_guard.h"

namespace engine {
namespace {

constexpr std::uint32_t kInitialDisplayRate = 25;
constexpr float kInitialPeriodMs = 40.0f;
constexpr std::uint32_t kSoundSlots = 10;
constexpr int kMinRate = 1;
constexpr int kMaxRate = 250;
constexpr float kMinPeriodMs = 4.0f;
constexpr float kMaxPeriodMs = 160000.0f;
constexpr DWORD kAudioIdleMs = 15;
// Long enough for any sink call to return; a stuck sink must not hang close.
constexpr DWORD kAudioStopWaitMs = 2000;
// A step waits this long for a tick handing a picture on (the caller may be
// the thread that a stuck display callback waits for).
constexpr DWORD kStepWaitMs = 200;
// A new play or a close waits this long for a caller's redraw of the last
// picture, whose draw callback may call back into the engine.
constexpr DWORD kRedrawWaitMs = 2000;

std::uint64_t picture_size(std::uint32_t width, std::uint32_t height)
{
    return static_cast<std::uint64_t>(width) * height * 3 / 2;
}

} // namespace

TqVideoRender::TqVideoRender(std::shared_ptr<CVideoTimerPool> timer_pool) : timer_(std::move(timer_pool))
{
}

TqVideoRender::~TqVideoRender()
{
    if (!Close() && audio_thread_) {
        // The sink never came back; the thread must not outlive this object.
        TerminateThread(audio_thread_, static_cast<DWORD>(-1));
        CloseHandle(audio_thread_);
        audio_thread_ = nullptr;
    }
}

int TqVideoRender::Init(std::uint32_t port, std::uint32_t count, std::uint32_t size, FrameSink* sink)
{
    // A tick or sound of the last play still inside its sink reads these
    // queues: they are kept until it has returned.
    if (!StopTimer() || !StopAudioThread())
        return kRenderBusy;
    // A caller's redraw may still read the last picture.
    if (!EnterAwaiting(delivery_lock_, kRedrawWaitMs))
        return kRenderBusy;
    video_queue_.Release();
    int result = video_queue_.Init(count, size);
    delivery_lock_.Leave();
    audio_queue_.Release();
    const int audio_result = audio_queue_.Init(kSoundSlots, kSoundSlotSize);
    if (result == kQueueOk)
        result = audio_result;
    period_ms_ = kInitialPeriodMs;
    port_ = port;
    sink_ = sink;
    display_rate_ = kInitialDisplayRate;
    paused_ = true;
    return result;
}

bool TqVideoRender::Close()
{
    // Nothing may read the queues while they are released; a caller's
    // redraw may still read the last picture.
    const bool timer_stopped = StopTimer();
    const bool audio_stopped = StopAudioThread();
    const bool video_free = timer_stopped && EnterAwaiting(delivery_lock_, kRedrawWaitMs);
    if (video_free) {
        video_queue_.Release();
        delivery_lock_.Leave();
    }
    if (audio_stopped)
        audio_queue_.Release();
    paused_ = true;
    last_picture_time_ = 0;
    // The graph goes back to its pool after this: nothing of this play may
    // be called again, whoever plays next.
    sink_ = nullptr;
    SetVideoInfoCallBack(nullptr, nullptr);
    return video_free && audio_stopped;
}

// A paused port's timer falls behind while its redraws wait on other ports'
// drawing; resumed, it would show its queued pictures at one a tick and run
// seconds ahead of the ports it plays beside.
void TqVideoRender::SetPaused(int paused)
{
    const bool was_paused = paused_.exchange(paused > 0);
    if (was_paused && !paused_)
        timer_.Restart();
}

int TqVideoRender::SetRate(int rate)
{
    if (rate < kMinRate || rate > kMaxRate)
        return 1;
    period_ms_ = 1000.0f / static_cast<float>(rate);
    display_rate_ = static_cast<std::uint32_t>(rate);
    timer_.SetPeriod(period_ms_);
    return 0;
}

int TqVideoRender::SetPeriod(float period_ms)
{
    if (!(period_ms >= kMinPeriodMs && period_ms <= kMaxPeriodMs))
        return -1;
    if (period_ms == period_ms_)
        return 0;
    period_ms_ = period_ms;
    timer_.SetPeriod(period_ms_);
    display_rate_ = static_cast<std::uint32_t>(1000.0f / period_ms_);
    return 0;
}

int TqVideoRender::StartTimer()
{
    if (timer_.HasEntry())
        return -1;
    return timer_.CreateEventTimer(period_ms_, OnTimerEntry, this);
}

bool TqVideoRender::StopTimer()
{
    const bool stopped = timer_.DestroyEventTimer();
    last_picture_time_ = 0;
    return stopped;
}

// The picture stays queued for the next tick while a caller waits for the
// last one or redraws it: the worker never waits for a caller's draw, whose
// callback may wait for a thread that waits for this worker.
void TqVideoRender::OnTimerEntry(VideoTimerEntry*, void* user, std::uint32_t)
{
    auto* render = static_cast<TqVideoRender*>(user);
    if (render->callers_waiting_ > 0 || !render->delivery_lock_.TryEnter())
        return;
    if (!render->paused_)
        render->ShowNextPicture();
    else
        // The redraw reads the last picture shown, which a resize releases.
        render->Deliver(nullptr, 0, FRAME_KIND_REDRAW, 0, 0, 0);
    render->delivery_lock_.Leave();
}

int TqVideoRender::ResizeVideoQueue(std::uint32_t size)
{
    EnterDeliveryAsCaller(INFINITE);
    const int result = video_queue_.Resize(size);
    delivery_lock_.Leave();
    return result;
}

bool TqVideoRender::EnterDeliveryAsCaller(DWORD bound_ms)
{
    if (delivery_lock_.TryEnter())
        return true;
    struct Waiting
    {
        std::atomic<int>& count;
        explicit Waiting(std::atomic<int>& callers) : count(callers) { ++count; }
        ~Waiting() { --count; }
    } waiting(callers_waiting_);
    return EnterAwaiting(delivery_lock_, bound_ms);
}

bool TqVideoRender::EnterDeliveryBriefly()
{
    return EnterDeliveryAsCaller(kStepWaitMs);
}

int TqVideoRender::StepPicture()
{
    // The busy tick draws; a redraw beside it would read the last picture
    // while a new picture size may release it once the tick has returned.
    if (!EnterDeliveryBriefly())
        return 1;
    const int shown = ShowNextPicture();
    delivery_lock_.Leave();
    return shown;
}

int TqVideoRender::ShowNextPicture()
{
    // A picture said to be larger than its slot would be read past the slot.
    if (!video_queue_.Get(&picture_) || picture_size(picture_.a, picture_.b) > video_queue_.SlotSize()) {
        Deliver(nullptr, 0, FRAME_KIND_REDRAW, 0, 0, 0);
        return 1;
    }
    if (picture_.frame_rate != 0)
        last_picture_time_ = picture_.time;
    ReportVideoInfo();
    Deliver(picture_.buffer, static_cast<std::uint32_t>(picture_size(picture_.a, picture_.b)),
            FRAME_KIND_PICTURE, picture_.a, picture_.b, 0);
    return 0;
}

void TqVideoRender::ReportVideoInfo()
{
    const PlayVideoInfoCallBack callback = video_info_callback_;
    if (!callback)
        return;
    void* user = video_info_user_;
    const PLAY_VIDEO_INFO info{picture_.a,      picture_.b,   picture_.frame_rate, picture_.year,
                               picture_.month,  picture_.day, picture_.hour,       picture_.minute,
                               picture_.second, picture_.time};
    const std::uint32_t port = port_;
    if (!run_processor_guarded([&] { callback(port, &info, user); }))
        OutputDebugStringA("TqVideoRender: video info callback faulted\n");
}

void TqVideoRender::Deliver(std::uint8_t* data, std::uint32_t size, std::uint32_t kind, std::uint32_t a,
                            std::uint32_t b, std::uint8_t check_failed)
{
    FrameSink* sink = sink_;
    if (!sink)
        return;
    const std::uint32_t port = port_;
    const bool completed = run_processor_guarded([&] {
        try {
            sink->OnFrame(port, data, size, kind, a, b, check_failed);
        } catch (...) {
            OutputDebugStringA("TqVideoRender: frame sink threw\n");
        }
    });
    if (!completed)
        OutputDebugStringA("TqVideoRender: frame sink faulted\n");
}

// Set: the user value first, so that a tick never pairs the new function
// with the old value; cleared: the function first.
int TqVideoRender::SetVideoInfoCallBack(PlayVideoInfoCallBack callback, void* user)
{
    if (callback) {
        video_info_user_ = user;
        video_info_callback_ = callback;
    } else {
        video_info_callback_ = nullptr;
        video_info_user_ = nullptr;
    }
    return 1;
}

bool TqVideoRender::StartAudioThread()
{
    if (audio_thread_)
        return true;
    audio_running_ = true;
    audio_thread_ = CreateThread(nullptr, 0, AudioThread, this, 0, nullptr);
    if (!audio_thread_) {
        audio_running_ = false;
        return false;
    }
    SetThreadPriority(audio_thread_, THREAD_PRIORITY_HIGHEST);
    return true;
}

bool TqVideoRender::StopAudioThread()
{
    audio_running_ = false;
    if (!audio_thread_)
        return true;
    if (!WaitForThreadEnd(audio_thread_, kAudioStopWaitMs)) {
        OutputDebugStringA("TqVideoRender: audio thread did not stop\n");
        return false;
    }
    CloseHandle(audio_thread_);
    audio_thread_ = nullptr;
    return true;
}

DWORD WINAPI TqVideoRender::AudioThread(LPVOID param)
{
    static_cast<TqVideoRender*>(param)->RunAudio();
    return 0;
}

void TqVideoRender::RunAudio()
{
    FrameRecord sound;
    while (audio_running_) {
        if (paused_ || !audio_queue_.Get(&sound)) {
            Sleep(kAudioIdleMs);
            continue;
        }
        Deliver(sound.buffer, sound.size, FRAME_KIND_SOUND, sound.a, sound.b, sound.check_failed);
    }
}

} // namespace engine
