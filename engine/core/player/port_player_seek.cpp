// Seeking and the port's position: by frame, by ratio, by time. The
// controls make the graph's parse loop return and then post a request; the
// play thread carries it out on its next pass. In that order, a thread that
// takes the request restarts the graph after the return, never before it.
#include "engine/core/player/port_player.h"

#include "engine/core/source/key_frame_lookup.h"
#include "engine/core/output/port_output.h"
#include "engine/core/player/port_player_position.h"
#include "engine/core/source/port_source.h"

namespace engine {

namespace {
constexpr DWORD kSeekSettleMs = 10;
constexpr std::uint32_t kPlayedTimeUnknown = 0xFFFFFFFFu;
} // namespace

int CPortPlayer::SetCurrentFrame(std::uint32_t frame)
{
    if (!PostFrameTarget(frame))
        return 0;
    LetSeekSettle(frame);
    return 1;
}

bool CPortPlayer::PostFrameTarget(std::uint32_t frame)
{
    const std::int32_t state = state_.load();
    if (!source_ || state == PLAYER_NEVER_PLAYED || state == PLAYER_STOPPED || !IndexReady() ||
        frame >= source_->GetTotalFrames())
        return false;
    DropWaitingTimeTarget();
    graph_->reset(kResetFastReturn);
    frame_target_ = frame;
    output_->SetCurrentFrame(frame);
    return true;
}

void CPortPlayer::LetSeekSettle(std::uint32_t frame)
{
    if (frame >= 1)
        Sleep(kSeekSettleMs);
}

std::int32_t CPortPlayer::GetCurrentFrame()
{
    if (IndexReady())
        return static_cast<std::int32_t>(output_->GetCurrentFrame());
    return static_cast<std::int32_t>(output_->GetShownPictures());
}

int CPortPlayer::SetPlayPos(float ratio)
{
    if (source_->AccessKind() != kPlayFileSystem)
        return 0;
    if (PostSeekRatio(ratio))
        return 1;
    std::uint32_t frame = 0;
    if (!FrameForRatio(source_->GetTotalFrames(), ratio, &frame))
        return 0;
    return SetCurrentFrame(frame);
}

bool CPortPlayer::PostSeekRatio(float ratio)
{
    // Checked and set in one step with the play thread's take of a waiting
    // seek by time: without frames to seek to, this newer seek drops it
    // before the take; with them, the frame seek drops or replaces it.
    CAutoLock hold(waiting_seek_lock_);
    if (IndexReady() && source_->GetTotalFrames() != 0)
        return false;
    DropWaitingTimeTarget();
    graph_->reset(kResetFastReturn);
    seek_ratio_ = ratio;
    return true;
}

float CPortPlayer::GetPlayPos()
{
    const std::uint32_t total = source_->GetTotalFrames();
    if (IndexReady() && source_->GetDuration() != 0 && source_->Format() != kFormatShStream) {
        if (position_resync_.exchange(false)) {
            float played = 0.0f;
            source_->RatioOfBytes(static_cast<std::uint32_t>(graph_->GetPlayedBytes()), &played);
            output_->SetCurrentFrame(FrameAtRatio(total, played));
        }
        return total ? static_cast<float>(output_->GetCurrentFrame()) / static_cast<float>(total) : 0.0f;
    }
    position_resync_ = true;
    const float pending = seek_ratio_.load();
    if (pending >= 0.0f)
        return pending;
    float played = 0.0f;
    source_->RatioOfBytes(static_cast<std::uint32_t>(graph_->GetPlayedBytes()), &played);
    return played;
}

std::uint32_t CPortPlayer::GetPlayedTime()
{
    if (!source_)
        return kPlayedTimeUnknown;
    if (!IndexReady())
        return GetPlayedTimeEx() / 1000;
    if (source_->Format() == kFormatShStream)
        return source_->TimeOfFrame(0);
    if (state_.load() == PLAYER_BACKWARD_KEY_FRAMES && !paused_)
        return source_->SecondsOfEntry(static_cast<std::uint32_t>(key_index_.load()));
    return source_->TimeOfFrame(static_cast<std::uint32_t>(GetCurrentFrame() + 1));
}

std::uint32_t CPortPlayer::GetPlayedTimeEx()
{
    const std::uint32_t target = time_target_.load();
    if (target != 0)
        return target;
    if (IndexReady())
        return GetPlayedTime() * 1000;
    return graph_->GetPlayedTime();
}

int CPortPlayer::SetPlayedTimeEx(std::uint32_t ms)
{
    if (state_.load() == PLAYER_NEVER_PLAYED || !source_ ||
        std::uint64_t{ms} > std::uint64_t{source_->GetDuration()} * 1000)
        return 0;
    if (WaitForIndex(ms))
        return 1;
    DropWaitingTimeTarget();
    std::uint32_t frame = 0;
    if (!PostTimeSeek(ms, &frame))
        return 0;
    LetSeekSettle(frame);
    return 1;
}

bool CPortPlayer::WaitForIndex(std::uint32_t ms)
{
    // Checked and set in one step: an index that comes meanwhile finds the
    // target waiting and makes the parse loop return for it.
    CAutoLock hold(waiting_seek_lock_);
    // After a failed build no index comes: the seek fails instead.
    if (IndexReady() || source_->IndexBuildFailed())
        return false;
    // No frame is known for the time yet: the play thread seeks there once
    // the index is ready.
    time_target_ = ms;
    time_target_waits_ = true;
    return true;
}

void CPortPlayer::OnIndexReady()
{
    // In one step with the play thread's take: a seek it took has restarted
    // the graph already, which a reset here would stop again.
    CAutoLock hold(waiting_seek_lock_);
    if (time_target_waits_.load())
        graph_->reset(kResetFastReturn);
}

void CPortPlayer::OnIndexFailed()
{
    // No frame will be known for the time: the played time is the graph's again.
    DropWaitingTimeTarget();
}

void CPortPlayer::DropWaitingTimeTarget()
{
    // A newer seek replaces a seek by time that waits for the index.
    CAutoLock hold(waiting_seek_lock_);
    if (time_target_waits_.exchange(false))
        time_target_ = 0;
}

bool CPortPlayer::PostTimeSeek(std::uint32_t ms, std::uint32_t* frame)
{
    const std::uint32_t total = source_->GetTotalFrames();
    if (std::uint64_t{ms} == std::uint64_t{source_->GetDuration()} * 1000) {
        *frame = total - 1;
        return total && PostFrameTarget(*frame);
    }
    KeyFramePosition entry{};
    if (source_->GetKeyFramePos(ms, kByTime, &entry) != 1)
        return false;
    if (source_->Format() == kFormatShStream) {
        *frame = 0;
        graph_->reset(kResetFastReturn);
        key_frame_jump_ = entry.frame_number;
        return true;
    }
    *frame = FrameForTime(ms, {entry.frame_number, entry.milliseconds, entry.frame_rate}, total);
    time_target_ = ms;
    if (PostFrameTarget(*frame))
        return true;
    time_target_ = 0;
    return false;
}

} // namespace engine
