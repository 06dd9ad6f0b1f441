// PLAY_PlayAllTime and PLAY_PlayAllWindow: preview pictures over a span of
// a recording. The engine's own port 50 plays a stream without a window;
// each chosen key frame is read from the file and pushed into it, and the
// port's player decodes it into the caller's decode callback.
#include "engine/core/api/play_api.h"

#include "engine/base/auto_lock.h"
#include "engine/core/player/frame_extraction_plan.h"
#include "engine/core/parse/frame_time.h"
#include "engine/core/source/index_blob.h"
#include "engine/core/files/play_file.h"
#include "engine/core/api/port_export_frame.h"
#include "engine/core/output/port_output.h"
#include "engine/core/player/port_player.h"

#include <memory>
#include <new>
#include <vector>

using namespace engine;

namespace {

// Every export call in this file goes to this one port, so g_extraction_lock must be held for as
// long as the port is in use.
constexpr std::uint32_t kPort = PLAY_INTERNAL_PORT;
// Largest key frame Picture will read; an index entry longer than this, for example 1048577 bytes,
// is refused rather than cut short.
constexpr std::uint32_t kReadBufferSize = 1048576;
constexpr std::uint32_t kStreamBufferSize = 1024000;
// Each PollUntil step sleeps this long, so a wait of kShortWaitPolls polls gives up after about
// 100 ms of sleeping and one of kLongWaitPolls polls after about 10 s.
constexpr DWORD kPollMs = 10;
constexpr int kShortWaitPolls = 10;
// The percent form waits for the port without the short limits; a port
// that never drains still ends the call rather than hang it.
constexpr int kLongWaitPolls = 1000;

// Both functions use port 50 from open to close: one extraction at a time.
CriticalSection g_extraction_lock;

// Waiting rules that each export hands to Picture: polls caps every wait in Picture, and
// pause_for_reset makes Picture first wait briefly for the player to report a pending reset. The
// time form uses {10, true} and the percent form {1000, false}.
struct ExtractionWaits
{
    int polls;
    bool pause_for_reset;
};

// Gives one local calendar second count per index entry, in entry order, so a position chosen by
// the plan is also a position in index.entries; an empty index gives an empty vector.
std::vector<std::int64_t> EntrySeconds(const PLAY_INDEX& index)
{
    std::vector<std::int64_t> seconds;
    for (const PLAY_INDEX_ENTRY& entry : index.entries) {
        const riri::PackedFields f = riri::packed_time_fields(entry.time);
        seconds.push_back(LocalCalendarSeconds(f.year, f.month, f.day, f.hour, f.minute, f.second));
    }
    return seconds;
}

// Checks done before each sleep and returns true as soon as it holds. With polls 10, done is
// checked up to 11 times with 10 sleeps between checks before false is returned; with polls 0 it
// is checked once and never sleeps.
template <typename Done> bool PollUntil(Done done, int polls)
{
    for (int i = 0; !done(); ++i) {
        if (i >= polls)
            return false;
        Sleep(kPollMs);
    }
    return true;
}

// Reports false when the port has no player.
bool ResetPending()
{
    CPortPlayer* player = port_manager().Player(kPort);
    return player && player->ResetPending();
}

// Sum of what the source buffer still holds and the value of buffer type 3; Picture waits for zero
// so one picture is fully taken in before the next is pushed.
std::uint32_t Unconsumed()
{
    return PLAY_GetSourceBufferRemain(kPort) + PLAY_GetBufferValue(kPort, 3);
}

// Port 50 open as a stream and the recording open; both closed on leaving.
class ExtractionSession
{
  public:
    // The stream is opened only after the read buffer is allocated; if allocation fails, neither
    // the stream nor the file is opened, and opened() is false. The open mode must be set before
    // PLAY_OpenStream.
    ExtractionSession(const char* path) : kind_(PlayFileKindOfPath(path, kPlayFileStdio))
    {
        buffer_.reset(new (std::nothrow) std::uint8_t[kReadBufferSize]);
        if (!buffer_)
            return;
        PLAY_SetStreamOpenMode(kPort, 1);
        PLAY_OpenStream(kPort, 0, 0, kStreamBufferSize);
        file_ = PlayFileOpen(path, kind_);
    }
    // The port is stopped and closed only when buffer_ exists, because the constructor opens the
    // stream only in that case; the file is closed first.
    ~ExtractionSession()
    {
        if (file_)
            PlayFileClose(file_, kind_);
        if (buffer_) {
            PLAY_Stop(kPort);
            PLAY_CloseStream(kPort);
        }
    }
    // A copy would close the same file and the same port a second time.
    ExtractionSession(const ExtractionSession&) = delete;
    ExtractionSession& operator=(const ExtractionSession&) = delete;

    bool opened() const { return file_ != nullptr; }

    // Registers the caller's decode callback on the port, limits decode callbacks to video, and
    // starts play; true only when PLAY_Play returns 1. It must run before any Picture call.
    bool Start(PlayDecCallBack fn, void* user)
    {
        port_manager().MakeCallbacks(kPort).SetDecode(fn, user, true);
        PLAY_SetDecCBStream(kPort, DEC_CB_VIDEO);
        return PLAY_Play(kPort, nullptr) == 1;
    }

    // For one entry, in order: wait until buffer 3 is empty, reset it, restart play, read the
    // entry's bytes from the file, push them until the port accepts them, then wait until nothing
    // is left unconsumed. Any failed step returns false, and Extract then returns 0.
    bool Picture(const PLAY_INDEX_ENTRY& entry, const ExtractionWaits& waits)
    {
        if (!PollUntil([] { return PLAY_GetBufferValue(kPort, 3) == 0; }, waits.polls))
            return false;
        // The result of this wait is ignored: after at most kShortWaitPolls polls the reset goes
        // ahead whether or not a reset is pending.
        if (waits.pause_for_reset)
            PollUntil([] { return ResetPending(); }, kShortWaitPolls);
        PLAY_ResetBuffer(kPort, 3);
        if (PLAY_Play(kPort, nullptr) != 1)
            return false;
        // Zero-length and oversized entries are refused before the seek, so the read below never
        // writes past the buffer.
        if (entry.length == 0 || entry.length > kReadBufferSize ||
            !PlayFileSeekTo(file_, entry.offset, kind_))
            return false;
        std::uint32_t got = 0;
        // A short read still pushes the bytes that were read; only a read of nothing fails.
        PlayFileRead(file_, buffer_.get(), entry.length, &got, kind_);
        if (got == 0)
            return false;
        // PLAY_InputData is retried while the port refuses the data, for example while its stream
        // buffer is full, up to the poll limit.
        if (!PollUntil([&] { return PLAY_InputData(kPort, buffer_.get(), got) == 1; }, waits.polls))
            return false;
        return PollUntil([] { return Unconsumed() == 0; }, waits.polls);
    }

  private:
    // File kind chosen from the path once; every later file call passes it back.
    const int kind_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    PlayFileHandle file_ = nullptr;
};

// Shared body of both exports. It parses the index, takes the lock, opens the session, builds the
// plan from the entry times with the export's own planner, starts play, and then pushes exactly
// count pictures. It returns 1 only when every one of them was pushed.
std::uint32_t Extract(const char* path, const std::uint8_t* blob, std::uint32_t blob_length,
                      std::int32_t count, PlayDecCallBack fn, void* user, const ExtractionWaits& waits,
                      ExtractionPlan (*plan_of)(const std::vector<std::int64_t>&, const void*),
                      const void* span)
{
    PLAY_INDEX index;
    // A missing or unreadable blob does not fail the call; clearing drops any half-parsed entries,
    // so the plan is built from no entries.
    if (!blob || ReadIndexBlob(blob, blob_length, index) != BlobResult::kOk)
        index.entries.clear();
    // The lock is taken before the session is made, so the session's destructor closes the port
    // and the file before the lock is released.
    CAutoLock lock(g_extraction_lock);
    ExtractionSession session(path);
    if (!session.opened())
        return 0;
    // span is the export's own struct; the planner lambda each export passes casts it back to that
    // type.
    const ExtractionPlan plan = plan_of(EntrySeconds(index), span);
    if (plan.selected == 0 || !session.Start(fn, user))
        return 0;
    std::size_t current = plan.first;
    // Loops count times regardless of plan.selected; the entry for the next picture comes from
    // NextExtractionEntry, given the current entry and the loop count.
    for (std::int32_t i = 0; i < count; ++i) {
        if (!session.Picture(index.entries[current], waits))
            return 0;
        current = NextExtractionEntry(plan, current, i);
    }
    return 1;
}

// Span in 64-bit seconds, joined from the export's two 32-bit halves.
struct TimeSpan
{
    std::int64_t begin, end;
    std::int32_t count;
};

// Span as whole percents of total_seconds.
struct PercentSpan
{
    std::int64_t total_seconds;
    std::int32_t from, to, count;
};

} // namespace

// Each time is joined from its halves: begin_high 1 and begin_low 0 give 4294967296. A negative
// high half is refused, so both times are non-negative. flag is only checked for null.
std::uint32_t __stdcall PLAY_PlayAllTime(const char* path, const std::uint8_t* blob,
                                         std::uint32_t blob_length, std::uint32_t begin_low,
                                         std::int32_t begin_high, std::uint32_t end_low,
                                         std::int32_t end_high, const void* flag, std::int32_t count,
                                         PlayDecCallBack fn, void* user)
{
    return run_export(__func__, 0u, [&]() -> std::uint32_t {
        const TimeSpan span{
            static_cast<std::int64_t>((std::uint64_t(std::uint32_t(begin_high)) << 32) | begin_low),
            static_cast<std::int64_t>((std::uint64_t(std::uint32_t(end_high)) << 32) | end_low), count};
        // An empty or reversed span such as begin 100 and end 100, a count below 1, or a null path
        // ends the call with 0 before the lock is taken.
        if (begin_high < 0 || end_high < 0 || !flag || count < 1 || span.begin >= span.end || !path)
            return 0;
        return Extract(
            path, blob, blob_length, count, fn, user, {kShortWaitPolls, true},
            [](const std::vector<std::int64_t>& seconds, const void* s) {
                const auto* t = static_cast<const TimeSpan*>(s);
                return PlanBySpan(seconds, t->begin, t->end, t->count);
            },
            &span);
    });
}

// Percents must satisfy 0 <= from < to <= 100; for example from 20 and to 50 pass, while 50 and 50
// or 0 and 101 are refused. total_seconds is passed to the planner unchanged.
std::uint32_t __stdcall PLAY_PlayAllWindow(const char* path, const std::uint8_t* blob,
                                           std::uint32_t blob_length, std::uint32_t total_seconds,
                                           std::int32_t from_percent, std::int32_t to_percent,
                                           const void* flag, std::int32_t count, PlayDecCallBack fn,
                                           void* user)
{
    return run_export(__func__, 0u, [&]() -> std::uint32_t {
        if (from_percent < 0 || to_percent < 0 || !flag || count < 1 || from_percent >= to_percent ||
            to_percent > 100 || !path)
            return 0;
        const PercentSpan span{total_seconds, from_percent, to_percent, count};
        return Extract(
            path, blob, blob_length, count, fn, user, {kLongWaitPolls, false},
            [](const std::vector<std::int64_t>& seconds, const void* s) {
                const auto* p = static_cast<const PercentSpan*>(s);
                return PlanByPercent(seconds, p->total_seconds, p->from, p->to, p->count);
            },
            &span);
    });
}
