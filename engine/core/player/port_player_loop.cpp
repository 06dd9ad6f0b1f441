// The port's play thread: carries out the controls' requests, reads the
// source by play state, feeds the graph and notices the end of a file.
#include "engine/core/player/port_player.h"

#include "engine/core/context/port_context.h"
#include "engine/core/output/port_output.h"
#include "engine/core/source/port_source.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace engine {

namespace {

constexpr DWORD kEndOfDataSleepMs = 1;
constexpr DWORD kRetrySleepMs = 10;
constexpr std::uint32_t kSyncWaitStepMs = 10;

// The four bytes that push the last buffered frame out of the parser.
constexpr std::uint8_t kFlushStartCode[4] = {0x00, 0x00, 0x01, 0xB6};

// The call was taken when the end was decided: a thread that starts late
// still calls what was set for this end, not what was set since.
DWORD WINAPI FireFileEnd(LPVOID param)
{
    const std::unique_ptr<FileEndCall> call(static_cast<FileEndCall*>(param));
    call->fn(call->port, call->user);
    return 0;
}

} // namespace

DWORD WINAPI CPortPlayer::PlayProc(LPVOID self)
{
    auto* player = static_cast<CPortPlayer*>(self);
    if (!player)
        return 1;
    try {
        player->PlayLoop();
    } catch (...) {
        OutputDebugStringA("Plessix->PlayProc() catch except\n");
    }
    return 0;
}

void CPortPlayer::PlayLoop()
{
    while (state_.load() != PLAYER_STOPPED) {
        if (stop_request_)
            return;
        if (sync_wait_.load() > 0) {
            Sleep(kSyncWaitStepMs);
            const std::uint32_t left = sync_wait_.load();
            sync_wait_ = left > kSyncWaitStepMs ? left - kSyncWaitStepMs : 0;
        }
        RunRequests();
        if (CPortCallbacks* callbacks = context_.Callbacks())
            callbacks->FireSourceBufferIfLow(GetSourceRemain());
        const int n = ReadStep();
        pending_bytes_ = n > 0 ? static_cast<std::uint32_t>(n) : 0;
        if (n > 0)
            graph_->ParseAndDispatch(read_buffer_.get(), n);
        pending_bytes_ = 0;
    }
}

void CPortPlayer::RunRequests()
{
    const int reset = pending_reset_.exchange(-1);
    if (reset >= 0) {
        source_->ResetRing();
        graph_->reset(reset);
        pending_bytes_ = 0;
    }
    if (backward_start_request_.exchange(false))
        StartBackwardPlay();
    if (time_target_waits_.load() && IndexReady())
        CarryOutWaitingTimeTarget();
    if (key_frame_jump_.load() >= 0)
        CarryOutKeyFrameJump();
    if (seek_ratio_.load() >= 0.0f)
        CarryOutSeekRatio();
    if (frame_target_.load() >= 0)
        CarryOutFrameTarget();
}

void CPortPlayer::LimitToKeyFrame(int key_index)
{
    source_->SetReadLimit(source_->SeekToEntryEnd(static_cast<std::uint32_t>(key_index)));
}

void CPortPlayer::StartBackwardPlay()
{
    const int key = source_->SeekToKeyFrame(output_->GetCurrentFrame());
    if (key < 1) {
        key_index_ = 0;
        return;
    }
    key_index_ = key;
    graph_->reset(kResetAll);
    LimitToKeyFrame(key);
    state_ = PLAYER_BACKWARD_KEY_FRAMES;
    const std::int64_t target = frame_target_.load();
    if (target < 1)
        current_target_ = target;
}

void CPortPlayer::CarryOutWaitingTimeTarget()
{
    // Taken and posted in one step: the index thread's reset for it comes
    // before, and a caller's newer seek drops it before or replaces it after.
    CAutoLock hold(waiting_seek_lock_);
    if (!time_target_waits_.exchange(false))
        return;
    // The seek sets the target again while it positions to its frame; its
    // frame target or jump is carried out below in this pass.
    std::uint32_t frame = 0;
    PostTimeSeek(time_target_.exchange(0), &frame);
}

void CPortPlayer::CarryOutKeyFrameJump()
{
    graph_->reset(kResetAll);
    source_->SeekToKeyFrame(static_cast<std::uint32_t>(key_frame_jump_.exchange(-1)));
    file_end_notified_ = false;
}

void CPortPlayer::CarryOutSeekRatio()
{
    const float ratio = seek_ratio_.exchange(-1.0f);
    graph_->reset(kResetAll);
    std::uint32_t position = 0;
    source_->PositionForRatio(ratio, &position);
    source_->SetPositionByRatio(ratio);
    graph_->SetPlayedBytes(position);
    file_end_notified_ = false;
    if (state_.load() == PLAYER_BACKWARD_KEY_FRAMES) {
        const int key = source_->AlignToKeyFrame();
        key_index_ = key < 1 ? 0 : key;
        if (key >= 1)
            LimitToKeyFrame(key);
    }
}

void CPortPlayer::CarryOutFrameTarget()
{
    const std::int64_t target = frame_target_.exchange(-1);
    current_target_ = target;
    const auto frame = static_cast<std::uint32_t>(target);
    switch (state_.load()) {
    case PLAYER_BACKWARD_KEY_FRAMES: {
        const int key = source_->SeekToKeyFrame(frame);
        if (key >= 0)
            LimitToKeyFrame(key);
        state_ = PLAYER_POSITIONING;
        return_state_ = PLAYER_BACKWARD_KEY_FRAMES;
        graph_->SetOutputEnabled(0);
        file_end_notified_ = false;
        break;
    }
    case PLAYER_POSITIONING:
        source_->SeekToKeyFrameStrict(frame);
        source_->SetReadLimit(source_->OffsetOfFrame(frame));
        graph_->SetOutputEnabled(0);
        file_end_notified_ = false;
        break;
    default:
        if (source_->SeekToKeyFrameStrict(frame) >= 0) {
            source_->SetReadLimit(source_->OffsetOfFrame(frame));
            state_ = PLAYER_POSITIONING;
            return_state_ = PLAYER_PLAYING;
            graph_->SetOutputEnabled(0);
            file_end_notified_ = false;
        }
        break;
    }
    graph_->reset(kResetAll);
}

int CPortPlayer::ReadStep()
{
    switch (state_.load()) {
    case PLAYER_PLAYING:
        // Held back for the ports behind: the requests of each pass are
        // still served, but forward play reads nothing until the wait has
        // run out (or a control releases it).
        return sync_wait_.load() > 0 ? 0 : ReadPlaying();
    case PLAYER_POSITIONING:
        return ReadPositioning();
    case PLAYER_BACKWARD_KEY_FRAMES:
        return ReadBackward();
    default:
        return 0;
    }
}

int CPortPlayer::ReadPlaying()
{
    // A stream's chunk becomes pending as it leaves the ring: a caller
    // waiting for the port to drain always finds it counted somewhere.
    const std::int64_t n = source_->Read(read_buffer_.get(), kReadBufferSize, &pending_bytes_);
    if (n == 0) {
        Sleep(kEndOfDataSleepMs);
        CheckFileEnd();
        return 0;
    }
    if (n < 0) {
        Sleep(kRetrySleepMs);
        return 0;
    }
    WriteRecord(read_buffer_.get(), static_cast<std::uint32_t>(n));
    return_state_ = PLAYER_PLAYING;
    return static_cast<int>(n);
}

int CPortPlayer::ReadPositioning()
{
    const std::uint32_t n = source_->ReadLimited(read_buffer_.get());
    if (n > 0)
        return static_cast<int>(n);
    FinishPositioning();
    return 0;
}

void CPortPlayer::FinishPositioning()
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t* picture = graph_->RefreshPicture(&width, &height);
    if (picture && width && height) {
        AdjustPicture(picture, width, height);
        ShowPicture(picture, width, height, 0, 0);
    }
    const std::int64_t target = current_target_.load();
    if (target >= 0)
        output_->SetCurrentFrame(static_cast<std::uint32_t>(target));
    if (return_state_.load() == PLAYER_BACKWARD_KEY_FRAMES) {
        const int key =
            source_->SeekToKeyFrame(static_cast<std::uint32_t>(std::max<std::int64_t>(target, 0)));
        key_index_ = key < 0 ? 0 : key;
        if (key >= 0)
            LimitToKeyFrame(key);
    }
    if (state_.load() != PLAYER_STOPPED)
        state_ = return_state_.load();
    graph_->SetOutputEnabled(1);
    time_target_ = 0;
    current_target_ = -1;
}

int CPortPlayer::ReadBackward()
{
    const std::uint32_t n = source_->ReadLimited(read_buffer_.get());
    if (n > 0)
        return static_cast<int>(n);
    int answer = 0;
    if (!paused_) {
        const int key = key_index_.load();
        if (key > 0) {
            key_index_ = key - 1;
            LimitToKeyFrame(key - 1);
            output_->SetCurrentFrame(static_cast<std::uint32_t>((key - 1) * graph_->GetFrameRate() * 2));
            Sleep(kRetrySleepMs);
        } else {
            std::memcpy(read_buffer_.get(), kFlushStartCode, sizeof kFlushStartCode);
            answer = sizeof kFlushStartCode;
        }
    }
    Sleep(kRetrySleepMs);
    return answer;
}

void CPortPlayer::CheckFileEnd()
{
    if (paused_ || stepping_)
        return;
    const int kind = source_->AccessKind();
    if (kind != kPlayFileSystem && kind != kPlayFileVehicleDisk)
        return;
    std::uint32_t waiting = 0;
    graph_->GetQueuedPictures(&waiting);
    if (waiting > 0 || file_end_notified_ || frame_target_.load() >= 0)
        return;
    context_.PostPortMessage(PORT_MSG_FILE_END, 0, static_cast<LPARAM>(port_));
    CPortCallbacks* callbacks = context_.Callbacks();
    if (context_.CallbackEnabled(CB_FILE_END) && callbacks) {
        // The caller's function may take long or call back into the engine:
        // it runs on a thread of its own.
        std::unique_ptr<FileEndCall> call(new (std::nothrow) FileEndCall(callbacks->TakeFileEnd()));
        if (call && call->fn) {
            if (HANDLE thread = CreateThread(nullptr, 0, &FireFileEnd, call.get(), 0, nullptr)) {
                static_cast<void>(call.release());
                CloseHandle(thread);
            }
        }
    }
    file_end_notified_ = true;
}

} // namespace engine
