// The frame scheduler of one play graph: the graph's player thread decodes
// pictures and sounds into two frame buffer queues; a timer entry releases
// one picture per display period to the frame sink, and a high-priority
// audio thread hands sounds on as they come.
#pragma once

#include "engine/core/pacing/frame_buffer_queue.h"
#include "engine/core/pacing/frame_record.h"
#include "engine/core/pacing/frame_sink.h"
#include "engine/base/play_callbacks.h"
#include "engine/core/pacing/video_timer.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

class TqVideoRender
{
public:
    static constexpr int kRenderBusy = 16;

    explicit TqVideoRender(std::shared_ptr<CVideoTimerPool> timer_pool);
    virtual ~TqVideoRender();
    TqVideoRender(const TqVideoRender&) = delete;
    TqVideoRender& operator=(const TqVideoRender&) = delete;

    // 0, or the first queue error (6 out of memory); kRenderBusy, with
    // nothing changed, while a tick or the audio thread of an earlier play
    // may still read the queues, or a caller's redraw held the last picture
    // past its bound.
    int Init(std::uint32_t port, std::uint32_t count, std::uint32_t size, FrameSink* sink);
    // Stops the timer and the audio thread, releases the queues, and forgets
    // the sink and the video info callback. False when the timer's callback
    // or the audio thread did not stop in time, or a caller's redraw held the
    // last picture past its bound: the queue it may still read is then kept,
    // and a later Close finishes once it has ended.
    bool Close();

    void SetPaused(int paused);
    // Pictures per second, 1..250; 1 when ignored, else 0.
    int SetRate(int rate);
    // Milliseconds between pictures, 4..160,000; -1 outside, 0 otherwise.
    int SetPeriod(float period_ms);
    std::uint32_t GetDisplayRate() const { return display_rate_; }
    float GetPeriod() const { return period_ms_; }

    // -1 with an entry already running, else CVideoTimer::CreateEventTimer's result.
    int StartTimer();
    // False when a tick stayed inside the sink past the bound (the entry
    // then fires no more), and on every later call until that tick has
    // returned.
    bool StopTimer();
    bool StartAudioThread();
    // False when the thread did not end within its bound.
    bool StopAudioThread();

    // Shows the next queued picture on the caller's thread, which waits only
    // briefly for a tick that is handing a picture on: 0 when one went to
    // the sink, 1 when the sink was asked to redraw, and 1, with nothing
    // shown or redrawn, when that wait takes longer.
    int StepPicture();
    // A redraw or copy of the last picture on the caller's thread: `use`
    // runs while no tick hands a picture on and no new picture size or close
    // releases the slots. False, without running it, when a tick holds them
    // longer than a step waits.
    template <typename Use> bool UseLastPicture(Use use)
    {
        if (!EnterDeliveryBriefly())
            return false;
        struct Leave
        {
            CriticalSection& lock;
            ~Leave() { lock.Leave(); }
        } leave{delivery_lock_};
        use();
        return true;
    }
    int SetVideoInfoCallBack(PlayVideoInfoCallBack callback, void* user);

    // The video queue at a new slot size, once no tick is handing a picture
    // of the old slots to the sink.
    int ResizeVideoQueue(std::uint32_t size);

    FrameBufferQueue& VideoQueue() { return video_queue_; }
    FrameBufferQueue& AudioQueue() { return audio_queue_; }
    std::uint32_t LastPictureTime() const { return last_picture_time_; }
    const CVideoTimer& Timer() const { return timer_; }

private:
    static void OnTimerEntry(VideoTimerEntry* entry, void* user, std::uint32_t fired_before);
    // The delivery lock for a caller, counted in callers_waiting_ while it
    // waits, up to bound_ms (INFINITE: no bound); false when that ran out.
    bool EnterDeliveryAsCaller(DWORD bound_ms);
    // The delivery lock, waited for only as long as a step waits (the
    // caller may be the thread that a stuck display callback waits for).
    bool EnterDeliveryBriefly();
    static DWORD WINAPI AudioThread(LPVOID param);
    void RunAudio();
    // The caller holds the delivery lock.
    int ShowNextPicture();
    // Hands a frame to the sink; a fault or exception inside stays there.
    void Deliver(std::uint8_t* data, std::uint32_t size, std::uint32_t kind, std::uint32_t a, std::uint32_t b,
                 std::uint8_t check_failed);
    void ReportVideoInfo();

    // Held while a picture taken from the video queue, or the last one
    // shown, is handed on (a tick, a step, a redraw), and while the queue's
    // slots are resized or released.
    CriticalSection delivery_lock_;
    // Callers waiting for the delivery lock: ticks leave their turn to them,
    // since a sink that draws for longer than a period would otherwise take
    // the lock back before a caller's next try, for ever.
    std::atomic<int> callers_waiting_{0};
    FrameRecord picture_;
    FrameBufferQueue video_queue_;
    FrameBufferQueue audio_queue_;
    std::atomic<bool> paused_{true};
    std::atomic<std::uint32_t> port_{0};
    // Read by the timer's worker and the audio thread on each frame.
    std::atomic<FrameSink*> sink_{nullptr};
    float period_ms_ = 40.0f;
    std::uint32_t display_rate_ = 25;
    CVideoTimer timer_;
    HANDLE audio_thread_ = nullptr;
    std::atomic<bool> audio_running_{false};
    std::atomic<PlayVideoInfoCallBack> video_info_callback_{nullptr};
    std::atomic<void*> video_info_user_{nullptr};
    std::atomic<std::uint32_t> last_picture_time_{0};
};

} // namespace engine
