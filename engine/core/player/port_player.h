// CPortPlayer: drives the playback of one port. Its play thread (PlayProc)
// reads the port's source step by step according to the play state and
// feeds the bytes to the port's play graph; the graph's pictures and sounds
// come back through the frame sink, which adjusts pictures and hands both to
// the port output. The controls run on the caller's thread under the port's
// lock and only post requests that the play thread carries out.
#pragma once

#include "engine/base/auto_lock.h"
#include "engine/core/pacing/frame_sink.h"
#include "engine/core/output/output_player_view.h"
#include "engine/base/play_callbacks.h"
#include "engine/core/graph/play_graph.h"
#include "engine/core/player/port_player_picture.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

class CPortOutput;
class CPortSource;
class PlayGraphPool;
class PortContext;

enum PlayerState : std::int32_t {
    PLAYER_NEVER_PLAYED = -1,
    PLAYER_STOPPED = 0,
    PLAYER_PLAYING = 1,
    PLAYER_POSITIONING = 3,
    PLAYER_BACKWARD_KEY_FRAMES = 4,
};

// Port 100 carries the talk audio: bare sound chunks that the player frames.
constexpr std::uint32_t kTalkAudioPort = 100;

class CPortPlayer : public FrameSink, public OutputPlayerView
{
  public:
    static constexpr std::uint32_t kReadBufferSize = 262144;
    static constexpr std::uint32_t kDefaultDisplayBuffer = 15;
    static constexpr std::uint32_t kFileDisplayBuffer = 5;

    // The player takes a graph from the pool for its life.
    CPortPlayer(PortContext& context, PlayGraphPool& graph_pool, CPortSource* source, CPortOutput* output);
    ~CPortPlayer();
    CPortPlayer(const CPortPlayer&) = delete;
    CPortPlayer& operator=(const CPortPlayer&) = delete;

    // Play control.
    // 1; 0 with last error 8 while an earlier stop cannot be finished (its
    // play thread or a tick still runs), or when no play thread can be made.
    int Play(HWND window);
    // 0 when the play thread or a tick did not end in time (the thread keeps
    // the graph; the port cannot be closed until a later stop, play or close
    // finishes the stop).
    int Stop();
    // Pause, steps and resume answer 0 with last error 2 on a port that is
    // not playing, and start nothing.
    int Pause(bool on);
    int Fast();
    int Slow();
    int StepOne();
    int StepBack();
    int PlayIFrame(bool on);
    int PlayBackIFrame(bool on);
    bool ThreadEnded() const;
    // Its play thread, or a tick of a stop that timed out, still runs.
    bool Busy() const { return !ThreadEnded() || stop_pending_; }
    // True when the player may be destroyed: not playing, and any stop
    // finished now (false while its thread or a tick still runs).
    bool ReadyToClose();

    // Positions and times.
    int SetCurrentFrame(std::uint32_t frame);
    std::int32_t GetCurrentFrame();
    int SetPlayPos(float ratio);
    float GetPlayPos();
    std::uint32_t GetPlayedTime();
    std::uint32_t GetPlayedTimeEx();
    int SetPlayedTimeEx(std::uint32_t ms);
    // The source's index is in place (on its index thread): a seek by time
    // that waits for it makes the parse loop return, so that the play thread
    // carries it out at once.
    void OnIndexReady();
    // The source's index build failed (on its index thread): a seek by time
    // that waits for it is dropped, and the file plays on where it is.
    void OnIndexFailed();
    // Time (seconds since 1970) of the picture last shown; ok false while a
    // seek is pending or there is no graph.
    std::uint64_t SyncQuery(bool* ok);
    int SetSyncWait(std::uint32_t ms);

    // Stream input and buffers.
    int InputData(const std::uint8_t* data, std::uint32_t length);
    int InputVideoData(const std::uint8_t* data, std::uint32_t length);
    int InputAudioData(const std::uint8_t* data, std::uint32_t length);
    int ResetSourceBuffer();
    int ResetBuffer(std::uint32_t kind);
    std::uint32_t GetBufferValue(std::uint32_t kind);
    std::uint32_t GetSourceRemain() const;
    bool ResetPending() const { return pending_reset_.load() >= 0; }

    // Sound and picture.
    int SetSoundOn(bool on);
    int SetColor(std::uint32_t region, std::uint32_t brightness, std::uint32_t contrast,
                 std::uint32_t saturation, std::int32_t hue);
    int GetColor(std::uint32_t region, std::uint32_t* brightness, std::uint32_t* contrast,
                 std::uint32_t* saturation, std::uint32_t* hue) const;
    int ChangeRate(std::uint32_t rate);
    // Redraws the last picture in the port's window (the output's answer, 0
    // when drawn) or in a display region, while no tick or new picture size
    // can release it; 1 when a busy tick left no time for it.
    int Refresh();
    void RefreshRegion(std::uint32_t region);
    // The last picture (else the one decoded outside the video queue) at the
    // output's picture size, copied under the same rule, for a snapshot
    // written after. False, with nothing copied, when there is none, no
    // memory for it, or a busy tick left no time for it.
    bool CopyLastPicture(std::unique_ptr<std::uint8_t[]>* copy, std::uint32_t* width, std::uint32_t* height);
    void SetDisplayBufferDepth(std::uint32_t frames) { display_buffer_depth_ = frames; }
    std::uint32_t DisplayBufferDepth() const { return display_buffer_depth_; }
    std::uint32_t TimerType() const { return timer_type_; }
    std::uint32_t* TimerTypeSlot() { return &timer_type_; }

    // Data record and AVI conversion.
    int StartDataRecord(const char* path, std::int32_t type);
    int StartAVIConvert(const char* path, PlayAviFileNameCallBack callback, void* user);
    int StartAVIResizeConvert(const char* path, std::uint32_t width, std::uint32_t height);
    int StopDataRecord();

    // The graph of this port; null only when none could be made.
    TqPlayGraph* Graph() const { return graph_; }

    int OnFrame(std::uint32_t port, std::uint8_t* data, std::uint32_t size, std::uint32_t kind,
                std::uint32_t a, std::uint32_t b, std::uint8_t check_failed) override;

    // What the port output reads of its player.
    std::uint32_t DisplayRate() override { return speed_value_; }
    bool ShowsEveryPicture() override;
    std::uint32_t PlayedMs() override { return GetPlayedTimeEx(); }
    std::uint32_t FrameRate() override { return static_cast<std::uint32_t>(graph_->GetFrameRate()); }
    std::int64_t TotalFrames() override;
    const std::uint8_t* LastPicture() override { return graph_->GetLastPicture(); }

  private:
    static DWORD WINAPI PlayProc(LPVOID self);
    void PlayLoop();
    void RunRequests();
    void StartBackwardPlay();
    void CarryOutWaitingTimeTarget();
    void CarryOutKeyFrameJump();
    void CarryOutSeekRatio();
    void CarryOutFrameTarget();
    int ReadStep();
    int ReadPlaying();
    int ReadPositioning();
    int ReadBackward();
    void FinishPositioning();
    void LimitToKeyFrame(int key_index);
    void CheckFileEnd();
    // The checks of a frame seek, and its target posted for the play thread
    // (the parse loop told to return first).
    bool PostFrameTarget(std::uint32_t frame);
    // The seek by time over a built index, posted for the play thread as a
    // frame target or, on an F2-stream file, a key-frame jump; `frame` is
    // the frame it positions to (0 for a key-frame jump).
    bool PostTimeSeek(std::uint32_t ms, std::uint32_t* frame);
    // Without an index, or with one of no frames, the ratio is posted for
    // the play thread (true); else false.
    bool PostSeekRatio(float ratio);
    // A control's seek is posted: a short wait for it to begin.
    void LetSeekSettle(std::uint32_t frame);
    // Without an index, while its build runs, the time target waits for it
    // (true); else false.
    bool WaitForIndex(std::uint32_t ms);
    void DropWaitingTimeTarget();
    bool IsPlaying() const;
    // Sets last error 2 and answers true on a port that is not playing.
    bool RefuseUnlessPlaying();
    // A stop's requests, and the graph told to stop.
    void BeginStop();
    // The end of a stop once the play thread has ended (waiting up to
    // wait_ms for it): graph and output closed. False while it, or a tick of
    // the graph, still runs; a later call tries again.
    bool FinishStop(DWORD wait_ms);
    void WriteRecord(const std::uint8_t* data, std::uint32_t length);

    bool IndexReady() const;
    bool IsFileSource() const;
    // Speed index 4 and its table value (the value always follows the index).
    void SetNormalSpeed();
    void ApplySpeed(std::uint32_t key_interval_divisor);
    std::uint32_t FrameStep() const;
    void AdjustPicture(std::uint8_t* picture, std::uint32_t width, std::uint32_t height);
    void ShowPicture(std::uint8_t* picture, std::uint32_t width, std::uint32_t height,
                     std::uint32_t frame_step, std::uint8_t check_failed);
    int OpenAviTarget(const char* path);
    // False when a write of the record file failed: the drive does not
    // hold the copy whole.
    bool CloseRecordFile();

    PortContext& context_;
    PlayGraphPool& graph_pool_;
    const std::uint32_t port_;
    CPortSource* const source_;
    CPortOutput* const output_;
    TqPlayGraph* graph_;
    std::unique_ptr<std::uint8_t[]> read_buffer_;
    GraphOpenParams open_params_;
    CriticalSection lock_;

    std::uint32_t display_buffer_depth_ = kDefaultDisplayBuffer;
    std::atomic<std::uint32_t> pending_bytes_{0};
    PictureAdjustment adjustment_;

    // Requests from the controls, carried out by the play thread.
    std::atomic<std::int64_t> frame_target_{-1};
    std::atomic<std::int64_t> current_target_{-1};
    std::atomic<float> seek_ratio_{-1.0f};
    // The key frame (by frame number) whose offset the read jumps to.
    std::atomic<std::int64_t> key_frame_jump_{-1};
    std::atomic<int> pending_reset_{-1};
    std::atomic<std::uint32_t> time_target_{0};
    // The time target was set without an index: the play thread seeks to it
    // once the index is ready, unless a newer seek replaced it first.
    std::atomic<bool> time_target_waits_{false};
    // Makes each hand-over of a waiting time target one step: setting it,
    // dropping it, the index thread's reset for it and the play thread's
    // take of it. Held only while flags and targets are set and the graph
    // is told to return, never across a wait.
    CriticalSection waiting_seek_lock_;
    std::atomic<bool> backward_start_request_{false};
    std::atomic<bool> stop_request_{false};
    std::atomic<std::uint32_t> sync_wait_{0};

    HANDLE thread_ = nullptr;
    // A stop began and is not finished: its thread or a tick still ran.
    bool stop_pending_ = false;
    std::atomic<bool> sound_on_{false};
    std::atomic<bool> paused_{false};
    std::atomic<bool> stepping_{false};
    std::atomic<bool> file_end_notified_{false};
    std::atomic<bool> position_resync_{false};
    std::atomic<bool> iframe_play_{false};
    HANDLE record_file_ = INVALID_HANDLE_VALUE;
    // Under lock_, with the record file: no write of it has failed.
    bool record_whole_ = true;

    std::atomic<std::int32_t> state_{PLAYER_NEVER_PLAYED};
    std::atomic<std::int32_t> return_state_{PLAYER_NEVER_PLAYED};
    std::atomic<int> key_index_{0};
    int speed_index_;
    std::atomic<std::uint32_t> speed_value_;
    std::uint32_t timer_type_;
};

} // namespace engine
