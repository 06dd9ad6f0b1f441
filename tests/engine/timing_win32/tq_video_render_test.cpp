#include "engine/core/pacing/tq_video_render.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr std::uint32_t kPort = 7;
constexpr std::uint32_t kWidth = 352;
constexpr std::uint32_t kHeight = 288;
constexpr std::uint32_t kPictureBytes = kWidth * kHeight * 3 / 2;

struct SinkCall
{
    std::uint32_t port;
    std::uint8_t* data;
    std::uint32_t size;
    std::uint32_t kind;
    std::uint32_t a;
    std::uint32_t b;
    std::uint8_t check_failed;
    std::uint8_t first_byte;
};

// Records what the scheduler hands on; can fault once or hold a call.
class RecordingSink : public FrameSink
{
public:
    RecordingSink() { InitializeCriticalSection(&lock_); }
    ~RecordingSink()
    {
        SetEvent(release_);
        SetEvent(redraw_release_);
        CloseHandle(release_);
        CloseHandle(entered_);
        CloseHandle(redraw_release_);
        CloseHandle(redraw_entered_);
        DeleteCriticalSection(&lock_);
    }

    int OnFrame(std::uint32_t port, std::uint8_t* data, std::uint32_t size, std::uint32_t kind,
                std::uint32_t a, std::uint32_t b, std::uint8_t check_failed) override
    {
        if (hold_next_) {
            hold_next_ = false;
            SetEvent(entered_);
            WaitForSingleObject(release_, 20000);
        }
        if (kind == FRAME_KIND_REDRAW && hold_next_redraw_.exchange(false)) {
            SetEvent(redraw_entered_);
            WaitForSingleObject(redraw_release_, 20000);
        }
        if (draw_ms_ > 0)
            Sleep(draw_ms_);
        if (fault_next_) {
            fault_next_ = false;
            *static_cast<volatile int*>(nullptr) = 1;
        }
        EnterCriticalSection(&lock_);
        calls_.push_back(
            SinkCall{port, data, size, kind, a, b, check_failed, data ? data[0] : std::uint8_t{0}});
        LeaveCriticalSection(&lock_);
        return 1;
    }

    std::vector<SinkCall> Calls()
    {
        EnterCriticalSection(&lock_);
        std::vector<SinkCall> copy = calls_;
        LeaveCriticalSection(&lock_);
        return copy;
    }

    std::vector<SinkCall> CallsOfKind(std::uint32_t kind)
    {
        std::vector<SinkCall> matching;
        for (const SinkCall& call : Calls())
            if (call.kind == kind)
                matching.push_back(call);
        return matching;
    }

    // Polls for up to timeout_ms until `count` calls of `kind` arrived.
    bool WaitForCalls(std::uint32_t kind, std::size_t count, DWORD timeout_ms)
    {
        const DWORD start = GetTickCount();
        while (CallsOfKind(kind).size() < count) {
            if (GetTickCount() - start > timeout_ms)
                return false;
            Sleep(5);
        }
        return true;
    }

    std::atomic<bool> fault_next_{false};
    std::atomic<bool> hold_next_{false};
    // Every call takes this long, as on a machine too busy to draw in time.
    std::atomic<DWORD> draw_ms_{0};
    HANDLE entered_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // The next redraw asked of the sink is held on events of its own.
    std::atomic<bool> hold_next_redraw_{false};
    HANDLE redraw_entered_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE redraw_release_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);

private:
    CRITICAL_SECTION lock_;
    std::vector<SinkCall> calls_;
};

struct VideoInfoLog
{
    std::vector<PLAY_VIDEO_INFO> infos;
    std::uint32_t port = 0;

    static void PLAY_CALLBACK Record(std::uint32_t port, const PLAY_VIDEO_INFO* info, void* user)
    {
        auto* log = static_cast<VideoInfoLog*>(user);
        log->port = port;
        log->infos.push_back(*info);
    }
};

class TqVideoRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(pool, nullptr);
        ASSERT_EQ(render.Init(kPort, 5, kPictureBytes, &sink), 0);
    }
    void TearDown() override
    {
        render.Close();
        CVideoTimerPool::Destroy(pool);
    }

    void QueuePicture(std::uint32_t number, std::uint32_t frame_rate = 25)
    {
        std::uint8_t* slot = nullptr;
        ASSERT_TRUE(render.VideoQueue().GetFree(&slot));
        std::memset(slot, static_cast<int>(number), kPictureBytes);
        FrameRecord record;
        record.buffer = slot;
        record.a = kWidth;
        record.b = kHeight;
        record.size = kPictureBytes;
        record.frame_rate = frame_rate;
        record.year = 2026;
        record.month = 12;
        record.day = 14;
        record.hour = 9;
        record.minute = 30;
        record.second = static_cast<std::uint32_t>(number);
        record.time = 1700000000u + number;
        record.frame_number = number;
        ASSERT_TRUE(render.VideoQueue().Put(record));
    }

    // Shows a picture numbered `number` through the timer, which is stopped
    // again; *shown is its slot, the last picture.
    void ShowPicture(std::uint32_t number, const std::uint8_t** shown)
    {
        render.SetPaused(0);
        const std::size_t before = sink.CallsOfKind(FRAME_KIND_PICTURE).size();
        ASSERT_NO_FATAL_FAILURE(QueuePicture(number));
        ASSERT_EQ(render.StartTimer(), 0);
        ASSERT_TRUE(sink.WaitForCalls(FRAME_KIND_PICTURE, before + 1, 3000));
        ASSERT_TRUE(render.StopTimer());
        *shown = render.VideoQueue().GetLast();
        ASSERT_NE(*shown, nullptr);
    }

    void QueueSound(std::uint8_t first_byte, std::uint8_t check_failed)
    {
        std::uint8_t pcm[320];
        std::memset(pcm, first_byte, sizeof(pcm));
        FrameRecord record;
        record.buffer = pcm;
        record.a = 16;
        record.b = 8000;
        record.size = sizeof(pcm);
        record.check_failed = check_failed;
        ASSERT_TRUE(render.AudioQueue().Put(record));
    }

    std::shared_ptr<CVideoTimerPool> pool = CVideoTimerPool::Create(1);
    RecordingSink sink;
    TqVideoRender render{pool};
};

TEST_F(TqVideoRenderTest, TickShowsTheNextPictureOrAsksForARedraw)
{
    VideoInfoLog log;
    EXPECT_EQ(render.SetVideoInfoCallBack(VideoInfoLog::Record, &log), 1);
    render.SetPaused(0);
    ASSERT_EQ(render.StartTimer(), 0);
    ASSERT_TRUE(sink.WaitForCalls(FRAME_KIND_REDRAW, 1, 3000));
    QueuePicture(3);
    QueuePicture(4, 0);
    ASSERT_TRUE(sink.WaitForCalls(FRAME_KIND_PICTURE, 2, 3000));
    EXPECT_EQ(render.LastPictureTime(), 1700000003u); // frame rate 0 keeps the time

    const std::vector<SinkCall> calls = sink.Calls();
    EXPECT_EQ(calls[0].kind, FRAME_KIND_REDRAW);
    EXPECT_EQ(calls[0].data, nullptr);
    EXPECT_EQ(calls[0].size, 0u);
    const std::vector<SinkCall> pictures = sink.CallsOfKind(FRAME_KIND_PICTURE);
    ASSERT_EQ(pictures.size(), 2u);
    for (int i : {0, 1}) {
        EXPECT_EQ(pictures[i].port, kPort);
        EXPECT_EQ(pictures[i].size, kPictureBytes);
        EXPECT_EQ(pictures[i].a, kWidth);
        EXPECT_EQ(pictures[i].b, kHeight);
        EXPECT_EQ(pictures[i].first_byte, i + 3);
    }
    ASSERT_EQ(log.infos.size(), 2u);
    EXPECT_EQ(log.port, kPort);
    const PLAY_VIDEO_INFO& info = log.infos[0];
    EXPECT_EQ(
        std::vector<std::uint32_t>({info.nWidth, info.nHeight, info.nFrameRate, info.nYear, info.nMonth,
                                    info.nDay, info.nHour, info.nMinute, info.nSecond, info.nTimeStamp}),
        std::vector<std::uint32_t>({352, 288, 25, 2026, 12, 14, 9, 30, 3, 1700000003u}));
}

TEST_F(TqVideoRenderTest, PictureLargerThanItsSlotIsNotShown)
{
    std::uint8_t* slot = nullptr;
    ASSERT_TRUE(render.VideoQueue().GetFree(&slot));
    FrameRecord record;
    record.buffer = slot;
    record.a = 704; // a D1 size claimed for a CIF slot
    record.b = 576;
    record.size = kPictureBytes;
    ASSERT_TRUE(render.VideoQueue().Put(record));
    render.SetPaused(0);
    ASSERT_EQ(render.StartTimer(), 0);
    // The first tick took the picture out and asked for a redraw instead.
    ASSERT_TRUE(sink.WaitForCalls(FRAME_KIND_REDRAW, 2, 3000));
    EXPECT_EQ(render.VideoQueue().Count(), 0u);
    EXPECT_TRUE(sink.CallsOfKind(FRAME_KIND_PICTURE).empty());
}

TEST_F(TqVideoRenderTest, DisplayRateAndPeriodRules)
{
    struct RateCase
    {
        int rate;
        int result;
        float period;
        std::uint32_t display_rate;
    };
    for (const RateCase c :
         {RateCase{0, 1, 40.0f, 25}, RateCase{251, 1, 40.0f, 25}, RateCase{50, 0, 20.0f, 50},
          RateCase{250, 0, 4.0f, 250}, RateCase{1, 0, 1000.0f, 1}}) {
        EXPECT_EQ(render.SetRate(c.rate), c.result) << "rate " << c.rate;
        EXPECT_FLOAT_EQ(render.GetPeriod(), c.period) << "rate " << c.rate;
        EXPECT_EQ(render.GetDisplayRate(), c.display_rate) << "rate " << c.rate;
    }
    struct PeriodCase
    {
        float period;
        int result;
        float kept_period;
        std::uint32_t display_rate;
    };
    for (const PeriodCase c : {PeriodCase{3.0f, -1, 1000.0f, 1}, PeriodCase{160001.0f, -1, 1000.0f, 1},
                               PeriodCase{1000.0f, 0, 1000.0f, 1}, PeriodCase{30.0f, 0, 30.0f, 33},
                               PeriodCase{160000.0f, 0, 160000.0f, 0}}) {
        EXPECT_EQ(render.SetPeriod(c.period), c.result) << "period " << c.period;
        EXPECT_FLOAT_EQ(render.GetPeriod(), c.kept_period) << "period " << c.period;
        EXPECT_EQ(render.GetDisplayRate(), c.display_rate) << "period " << c.period;
    }
}

TEST_F(TqVideoRenderTest, TimerShowsQueuedPicturesInOrderOnlyWhileUnpaused)
{
    ASSERT_EQ(render.SetRate(100), 0);
    ASSERT_EQ(render.StartTimer(), 0);
    EXPECT_EQ(render.StartTimer(), -1);
    for (std::uint32_t i = 1; i <= 4; ++i)
        QueuePicture(i);
    // Paused: only redraws, the queue stays.
    ASSERT_TRUE(sink.WaitForCalls(FRAME_KIND_REDRAW, 3, 3000));
    EXPECT_EQ(render.VideoQueue().Count(), 4u);
    // One redraw per 10 ms period, never more: 20 further redraws span at least 19 periods.
    const std::size_t redraws = sink.CallsOfKind(FRAME_KIND_REDRAW).size();
    const DWORD redraws_started = GetTickCount();
    ASSERT_TRUE(sink.WaitForCalls(FRAME_KIND_REDRAW, redraws + 20, 5000));
    EXPECT_GE(GetTickCount() - redraws_started, 190u - 16u); // tick count granularity
    EXPECT_TRUE(sink.CallsOfKind(FRAME_KIND_PICTURE).empty());

    render.SetPaused(0);
    ASSERT_TRUE(sink.WaitForCalls(FRAME_KIND_PICTURE, 4, 3000));
    const std::vector<SinkCall> pictures = sink.CallsOfKind(FRAME_KIND_PICTURE);
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(pictures[i].first_byte, i + 1);
    render.StopTimer();
    EXPECT_FALSE(render.Timer().HasEntry());
    EXPECT_EQ(render.LastPictureTime(), 0u);
    const std::size_t after_stop = sink.Calls().size();
    Sleep(50);
    EXPECT_EQ(sink.Calls().size(), after_stop);
}

TEST_F(TqVideoRenderTest, ResumedTimerShowsPicturesAtItsPeriodThoughARedrawHeldItBackWhilePaused)
{
    ASSERT_EQ(render.SetRate(25), 0);
    for (std::uint32_t i = 1; i <= 4; ++i)
        QueuePicture(i);
    sink.hold_next_ = true;
    ASSERT_EQ(render.StartTimer(), 0);
    ASSERT_EQ(WaitForSingleObject(sink.entered_, 3000), WAIT_OBJECT_0);
    Sleep(400); // ten periods behind
    render.SetPaused(0);
    const DWORD released = GetTickCount();
    SetEvent(sink.release_);
    ASSERT_TRUE(sink.WaitForCalls(FRAME_KIND_PICTURE, 4, 3000));
    // Four pictures one 40 ms period apart, not one a tick to make up for the held redraw.
    EXPECT_GE(GetTickCount() - released, 120u - 16u); // tick count granularity
    const std::vector<SinkCall> pictures = sink.CallsOfKind(FRAME_KIND_PICTURE);
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(pictures[i].first_byte, i + 1);
}

TEST_F(TqVideoRenderTest, AudioThreadHandsSoundsOnAndSurvivesAFaultingSink)
{
    render.SetPaused(0);
    sink.fault_next_ = true;
    QueueSound(0x11, 0);
    QueueSound(0x22, 1);
    ASSERT_TRUE(render.StartAudioThread());
    ASSERT_TRUE(sink.WaitForCalls(FRAME_KIND_SOUND, 1, 3000));
    const SinkCall sound = sink.CallsOfKind(FRAME_KIND_SOUND)[0];
    EXPECT_EQ(sound.first_byte, 0x22); // the first sound faulted inside the sink
    EXPECT_EQ(sound.size, 320u);
    EXPECT_EQ(sound.a, 16u);
    EXPECT_EQ(sound.b, 8000u);
    EXPECT_EQ(sound.check_failed, 1);
    EXPECT_TRUE(render.StopAudioThread());
}

TEST_F(TqVideoRenderTest, StuckPictureSinkMakesCloseReportFailureWithinItsBound)
{
    sink.hold_next_ = true;
    ASSERT_EQ(render.StartTimer(), 0);
    ASSERT_EQ(WaitForSingleObject(sink.entered_, 3000), WAIT_OBJECT_0);
    const DWORD start = GetTickCount();
    EXPECT_FALSE(render.Close());
    EXPECT_LT(GetTickCount() - start, 10000u);
    EXPECT_FALSE(render.Timer().HasEntry());
    SetEvent(sink.release_);
    // The held redraw completes; the cancelled entry fires no more.
    ASSERT_TRUE(sink.WaitForCalls(FRAME_KIND_REDRAW, 1, 3000));
    Sleep(50);
    EXPECT_EQ(sink.Calls().size(), 1u);
}

TEST_F(TqVideoRenderTest, StuckSoundSinkMakesCloseReportFailureWithinItsBound)
{
    render.SetPaused(0);
    sink.hold_next_ = true;
    QueueSound(0x33, 0);
    ASSERT_TRUE(render.StartAudioThread());
    ASSERT_EQ(WaitForSingleObject(sink.entered_, 3000), WAIT_OBJECT_0);
    const DWORD start = GetTickCount();
    EXPECT_FALSE(render.Close());
    EXPECT_LT(GetTickCount() - start, 10000u);
    // The sound queue is kept for the thread that still holds its slot.
    EXPECT_NE(render.AudioQueue().GetLast(), nullptr);
    SetEvent(sink.release_);
    EXPECT_TRUE(render.StopAudioThread());
}

bool Committed(const std::uint8_t* address)
{
    MEMORY_BASIC_INFORMATION info{};
    return VirtualQuery(address, &info, sizeof info) == sizeof info && info.State == MEM_COMMIT &&
           (info.Protect & PAGE_READWRITE) != 0;
}

// A tick stuck in the sink holds a picture of the video queue: the queue
// stays until the tick has returned, and no new play may take it meanwhile.
TEST_F(TqVideoRenderTest, PictureOfATickStuckInTheSinkStaysUntilTheTickReturns)
{
    render.SetPaused(0);
    QueuePicture(7);
    sink.hold_next_ = true;
    ASSERT_EQ(render.StartTimer(), 0);
    ASSERT_EQ(WaitForSingleObject(sink.entered_, 3000), WAIT_OBJECT_0);
    EXPECT_FALSE(render.Close());
    EXPECT_FALSE(render.Close());
    RecordingSink next_sink;
    EXPECT_EQ(render.Init(kPort + 1, 5, kPictureBytes, &next_sink), TqVideoRender::kRenderBusy);
    const std::uint8_t* shown = render.VideoQueue().GetLast();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(Committed(shown));
    EXPECT_EQ(shown[0], 7);
    SetEvent(sink.release_);
    const DWORD start = GetTickCount();
    while (!render.Close() && GetTickCount() - start < 3000)
        Sleep(5);
    EXPECT_FALSE(Committed(shown));
    EXPECT_EQ(render.Init(kPort, 5, kPictureBytes, &sink), 0);
}

// A paused tick redraws the last picture shown: a new picture size, which
// releases the slots, waits until that redraw has returned.
TEST_F(TqVideoRenderTest, LastPictureStaysWhileAPausedTickRedrawsIt)
{
    const std::uint8_t* shown = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowPicture(7, &shown));
    render.SetPaused(1);
    sink.hold_next_ = true;
    ASSERT_EQ(render.StartTimer(), 0);
    ASSERT_EQ(WaitForSingleObject(sink.entered_, 3000), WAIT_OBJECT_0);
    std::atomic<bool> resized{false};
    std::thread resize([&] {
        render.ResizeVideoQueue(2 * kPictureBytes);
        resized = true;
    });
    Sleep(300);
    EXPECT_FALSE(resized);
    const bool committed = Committed(shown);
    EXPECT_TRUE(committed);
    if (committed) {
        EXPECT_EQ(shown[0], 7);
    }
    SetEvent(sink.release_);
    resize.join();
    EXPECT_FALSE(sink.CallsOfKind(FRAME_KIND_REDRAW).empty());
}

// A caller's redraw (a refresh) holds the last picture the same way: a new
// picture size or a close waits for it; while a tick hands a picture on,
// the redraw gives up within a step's wait instead.
TEST_F(TqVideoRenderTest, ACallersRedrawKeepsTheLastPictureAndGivesWayToABusyTick)
{
    const std::uint8_t* shown = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowPicture(7, &shown));
    HANDLE entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> first_byte{-1};
    std::thread redraw([&] {
        render.UseLastPicture([&] {
            SetEvent(entered);
            WaitForSingleObject(release, 20000);
            first_byte = render.VideoQueue().GetLast()[0];
        });
    });
    ASSERT_EQ(WaitForSingleObject(entered, 3000), WAIT_OBJECT_0);
    std::atomic<bool> closed{false};
    std::thread close([&] {
        render.Close();
        closed = true;
    });
    Sleep(300);
    EXPECT_FALSE(closed);
    SetEvent(release);
    redraw.join();
    close.join();
    EXPECT_EQ(first_byte, 7);
    CloseHandle(entered);
    CloseHandle(release);

    ASSERT_EQ(render.Init(kPort, 5, kPictureBytes, &sink), 0);
    render.SetPaused(0);
    QueuePicture(8);
    sink.hold_next_ = true;
    ASSERT_EQ(render.StartTimer(), 0);
    ASSERT_EQ(WaitForSingleObject(sink.entered_, 3000), WAIT_OBJECT_0);
    bool ran = false;
    EXPECT_FALSE(render.UseLastPicture([&] { ran = true; }));
    EXPECT_FALSE(ran);
    SetEvent(sink.release_);
}

// A sink that draws for longer than the period: the ticks come back to
// back, and a caller's copy, step or refresh still gets its turn, for a
// paused and a playing port alike.
TEST_F(TqVideoRenderTest, ACallerGetsItsTurnBetweenTicksThatDrawForLongerThanTheirPeriod)
{
    const std::uint8_t* shown = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowPicture(7, &shown));
    ASSERT_EQ(render.SetRate(100), 0);
    sink.draw_ms_ = 60;
    for (const int paused : {1, 0}) {
        SCOPED_TRACE(paused ? "paused" : "playing");
        render.SetPaused(paused);
        for (std::uint32_t number = 8; !paused && number < 11; ++number)
            ASSERT_NO_FATAL_FAILURE(QueuePicture(number));
        const std::uint32_t drawn = paused ? FRAME_KIND_REDRAW : FRAME_KIND_PICTURE;
        const std::size_t before = sink.CallsOfKind(drawn).size();
        if (!render.Timer().HasEntry()) {
            ASSERT_EQ(render.StartTimer(), 0);
        }
        ASSERT_TRUE(sink.WaitForCalls(drawn, before + 1, 3000));
        for (int copy = 0; copy < 5; ++copy) {
            int first_byte = -1;
            EXPECT_TRUE(render.UseLastPicture([&] { first_byte = render.VideoQueue().GetLast()[0]; }))
                << "copy " << copy;
            EXPECT_NE(first_byte, -1);
        }
    }
}

// A new picture size from the play thread waits for the tick handing a
// picture on, as a caller does: ticks that draw for longer than their
// period, coming back to back, leave it its turn.
TEST_F(TqVideoRenderTest, ANewPictureSizeGetsItsTurnBetweenTicksThatDrawForLongerThanTheirPeriod)
{
    ASSERT_EQ(render.SetRate(100), 0);
    sink.draw_ms_ = 200;
    ASSERT_EQ(render.StartTimer(), 0);
    ASSERT_TRUE(sink.WaitForCalls(FRAME_KIND_REDRAW, 1, 3000));
    for (const std::uint32_t size : {2 * kPictureBytes, kPictureBytes, 3 * kPictureBytes}) {
        std::atomic<bool> resized{false};
        std::thread resize([&] {
            render.ResizeVideoQueue(size);
            resized = true;
        });
        const DWORD start = GetTickCount();
        while (!resized && GetTickCount() - start < 3000)
            Sleep(5);
        const bool in_time = resized;
        EXPECT_TRUE(in_time) << "a resize to " << size << " waited past 15 draws";
        if (!in_time)
            sink.draw_ms_ = 0; // short draws let it in, to end the test
        resize.join();
        EXPECT_EQ(render.VideoQueue().SlotSize(), size);
        if (!in_time)
            break;
    }
}

// A tick that finds a caller holding the last picture skips its turn: the
// timer's worker never waits for a caller, whose draw callback may wait for
// a thread that waits for that worker.
TEST_F(TqVideoRenderTest, ATickWhileACallerHoldsTheLastPictureSkipsInsteadOfWaiting)
{
    const std::uint8_t* shown = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowPicture(7, &shown));
    ASSERT_EQ(render.SetRate(100), 0);
    render.SetPaused(1);
    const std::size_t before = sink.Calls().size();
    ASSERT_EQ(render.StartTimer(), 0);
    ASSERT_TRUE(sink.WaitForCalls(FRAME_KIND_REDRAW, before + 1, 3000));
    std::size_t handed_on_while_held = 0;
    bool timer_stopped = false;
    EXPECT_TRUE(render.UseLastPicture([&] {
        const std::size_t held_at = sink.Calls().size();
        Sleep(100); // ten periods
        handed_on_while_held = sink.Calls().size() - held_at;
        timer_stopped = render.StopTimer();
    }));
    EXPECT_EQ(handed_on_while_held, 0u);
    EXPECT_TRUE(timer_stopped) << "a tick waited for the caller";
}

// A step that finds a tick handing a picture on gives way to it and asks the
// sink for nothing: a redraw of the last picture beside that tick would
// have its slot released by a new picture size as soon as the tick returns.
TEST_F(TqVideoRenderTest, AStepThatGivesWayToABusyTickLeavesTheLastPictureAlone)
{
    const std::uint8_t* shown = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowPicture(7, &shown));
    QueuePicture(8);
    sink.hold_next_ = true;
    ASSERT_EQ(render.StartTimer(), 0);
    ASSERT_EQ(WaitForSingleObject(sink.entered_, 3000), WAIT_OBJECT_0);
    const std::uint8_t* last = render.VideoQueue().GetLast();
    ASSERT_NE(last, nullptr);
    sink.hold_next_redraw_ = true;
    std::atomic<bool> stepped{false};
    std::thread step([&] {
        render.StepPicture();
        stepped = true;
    });
    const DWORD start = GetTickCount();
    while (!stepped && WaitForSingleObject(sink.redraw_entered_, 5) != WAIT_OBJECT_0 &&
           GetTickCount() - start < 5000) {
    }
    const bool redrawn_beside = WaitForSingleObject(sink.redraw_entered_, 0) == WAIT_OBJECT_0;
    EXPECT_FALSE(redrawn_beside) << "the step redrew the last picture beside the tick";
    sink.hold_next_redraw_ = false;

    std::atomic<bool> resized{false};
    SetEvent(sink.release_);
    std::thread resize([&] {
        render.ResizeVideoQueue(2 * kPictureBytes);
        resized = true;
    });
    Sleep(300);
    if (redrawn_beside) {
        EXPECT_FALSE(resized) << "the slots were released under the step's redraw";
        EXPECT_TRUE(Committed(last));
    }
    SetEvent(sink.redraw_release_);
    step.join();
    resize.join();
}

// A closed render hands nothing more to the sink or the video info
// callback of the play it served, whoever plays next.
TEST_F(TqVideoRenderTest, CloseForgetsTheSinkAndTheVideoInfoCallback)
{
    VideoInfoLog closed_port;
    render.SetVideoInfoCallBack(&VideoInfoLog::Record, &closed_port);
    const std::uint8_t* shown = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowPicture(1, &shown));
    ASSERT_EQ(closed_port.infos.size(), 1u);
    ASSERT_TRUE(render.Close());
    const std::size_t calls_at_close = sink.Calls().size();
    RecordingSink next_sink;
    ASSERT_EQ(render.Init(kPort + 1, 5, kPictureBytes, &next_sink), 0);
    render.SetPaused(0);
    QueuePicture(2);
    ASSERT_EQ(render.StartTimer(), 0);
    ASSERT_TRUE(next_sink.WaitForCalls(FRAME_KIND_PICTURE, 1, 3000));
    EXPECT_EQ(closed_port.infos.size(), 1u);
    EXPECT_EQ(sink.Calls().size(), calls_at_close);
    EXPECT_EQ(next_sink.CallsOfKind(FRAME_KIND_PICTURE)[0].port, kPort + 1);
}

} // namespace
} // namespace engine
