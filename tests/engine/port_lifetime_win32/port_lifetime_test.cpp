// A port's graph, timer and callbacks die with the port, and a new play
// after a stop starts clean: a table of export sequences against
// Morvant.dll, on recordings of a tools/mkdisk demo disk (and a copy of one
// in a PC file, fed also as a stream). Every row checks the answer and last error of each call,
// counts the calls that reach a closed port's display, GPS and video-info
// callbacks (each records its port and whether that port was closed), and
// ends with a normal play of another port on the graph the row's port gave
// back, which must show the colour bars of its own recording only.
#include "engine/core/api/play_api.h"
#include "engine/storage/search_file_info.h"
#include "tests/engine/decoders_win32/access_units.h"
#include "tests/engine/media_win32/test_window.h"
#include "tests/engine/win32/import_slot.h"
#include "tools/mkdisk/demo_disk.h"
#include "tools/mkstream/device_writer.h"
#include "tools/mkstream/tqav_writer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kAnswerAny = 2;
constexpr std::uint32_t kErrorAny = 0xFFFFFFFF;
// Long enough for pictures to flow on a loaded machine.
constexpr DWORD kPictureWaitMs = 8000;

// A picture's luma in a 4 x 4 grid of block means: near for the pictures of
// one still recording, far between recordings.
using Signature = std::array<int, 16>;

Signature SignatureOf(const std::uint8_t* y, std::uint32_t width, std::uint32_t height)
{
    Signature s{};
    for (int block = 0; block < 16; ++block) {
        const std::uint32_t bx = block % 4, by = block / 4;
        std::uint64_t sum = 0, n = 0;
        for (std::uint32_t row = by * height / 4; row < (by + 1) * height / 4; ++row)
            for (std::uint32_t col = bx * width / 4; col < (bx + 1) * width / 4; ++col, ++n)
                sum += y[row * width + col];
        s[block] = n ? static_cast<int>(sum / n) : 0;
    }
    return s;
}

int Distance(const Signature& a, const Signature& b)
{
    int most = 0;
    for (int i = 0; i < 16; ++i)
        most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

// What one port's callbacks received. Calls that arrive once the port is
// closed are the faults this table looks for.
struct PortWatch
{
    std::uint32_t port = 0;
    std::atomic<bool> closed{false};
    std::atomic<int> pictures{0};
    std::atomic<int> draws{0};
    // The pictures counted when the port last started to play.
    int pictures_at_play = 0;
    std::atomic<int> gps{0};
    std::atomic<int> video_infos{0};
    // Index builds that the file-ref callback reported as failed.
    std::atomic<int> failed_indexes{0};
    std::atomic<int> calls_after_close{0};
    std::atomic<int> wrong_port{0};
    // Pictures whose signature is far from `expected` (when it is set).
    bool check_pictures = false;
    Signature expected{};
    std::atomic<int> foreign_pictures{0};
    Signature first{};
    std::atomic<bool> has_first{false};
    // Holding: the picture numbered hold_at is held in the callback until
    // released; the callback then checks that the picture's memory stayed
    // committed and unchanged while it held it.
    std::atomic<int> hold_at{-1};
    // Or the play thread is held at the next frame it hands the demux callback.
    std::atomic<bool> hold_demux{false};
    // Or the draw callback is held when it runs on this thread.
    std::atomic<DWORD> hold_draw_on{0};
    // Once let go, the held callback pauses its own port, with this answer.
    std::atomic<bool> pause_after_hold{false};
    std::atomic<std::uint32_t> pause_answer{kAnswerAny};
    std::atomic<std::uint32_t> pause_error{kErrorAny};
    HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> freed_under_callback{0};

    explicit PortWatch(std::uint32_t p) : port(p) {}
    ~PortWatch()
    {
        SetEvent(release);
        CloseHandle(held);
        CloseHandle(release);
    }

    void Note(std::uint32_t called_port)
    {
        if (closed)
            ++calls_after_close;
        if (called_port != port)
            ++wrong_port;
    }

    // Held until released, then pausing the port when asked to.
    void Hold()
    {
        SetEvent(held);
        WaitForSingleObject(release, 30000);
        if (pause_after_hold.exchange(false)) {
            pause_answer = PLAY_Pause(port, 1);
            pause_error = PLAY_GetLastError(port);
        }
    }

    static void PLAY_CALLBACK OnPicture(std::uint32_t port, const std::uint8_t* picture, std::uint32_t size,
                                        std::uint32_t width, std::uint32_t height, std::uint32_t, std::uint32_t,
                                        void* user)
    {
        auto* watch = static_cast<PortWatch*>(user);
        watch->Note(port);
        if (!picture || size < width * height * 3 / 2 || width == 0 || height == 0)
            return;
        const int number = watch->pictures++;
        const Signature signature = SignatureOf(picture, width, height);
        if (!watch->has_first.exchange(true))
            watch->first = signature;
        if (watch->check_pictures && Distance(signature, watch->expected) > 8)
            ++watch->foreign_pictures;
        if (number == watch->hold_at) {
            watch->Hold();
            MEMORY_BASIC_INFORMATION info{};
            const bool committed = VirtualQuery(picture, &info, sizeof info) == sizeof info &&
                                   info.State == MEM_COMMIT &&
                                   (info.Protect & (PAGE_READONLY | PAGE_READWRITE)) != 0;
            if (!committed || Distance(SignatureOf(picture, width, height), signature) != 0)
                ++watch->freed_under_callback;
        }
    }

    static void PLAY_CALLBACK OnDemux(std::uint32_t port, const std::uint8_t*, std::uint32_t,
                                      const PLAY_DEMUX_INFO*, std::uint32_t, void* user)
    {
        auto* watch = static_cast<PortWatch*>(user);
        watch->Note(port);
        if (watch->hold_demux.exchange(false))
            watch->Hold();
    }

    static void PLAY_CALLBACK OnDraw(std::uint32_t port, HDC, void* user)
    {
        auto* watch = static_cast<PortWatch*>(user);
        watch->Note(port);
        ++watch->draws;
        DWORD self = GetCurrentThreadId();
        if (watch->hold_draw_on.compare_exchange_strong(self, 0))
            watch->Hold();
    }

    static void PLAY_CALLBACK OnGps(const std::uint8_t*, const PLAY_GPS_INFO*, void* user)
    {
        auto* watch = static_cast<PortWatch*>(user);
        if (watch->closed)
            ++watch->calls_after_close;
        ++watch->gps;
    }

    static void PLAY_CALLBACK OnIndexNotice(std::uint32_t, void* user, std::uint32_t index_ready)
    {
        if (!index_ready)
            ++static_cast<PortWatch*>(user)->failed_indexes;
    }

    static void PLAY_CALLBACK OnVideoInfo(std::uint32_t port, const PLAY_VIDEO_INFO*, void* user)
    {
        auto* watch = static_cast<PortWatch*>(user);
        watch->Note(port);
        ++watch->video_infos;
    }
};

// Morvant.dll's CreateThread and the C runtime's _beginthreadex (under its
// standard threads), replaced in its import table: while `fail` is set
// every new thread of the library fails, as when the system runs out of
// them. With `hold_next` the next standard thread (an open's index build,
// the only one an open starts) waits until `released` is set.
class ThreadCreationHook
{
  public:
    static bool Install()
    {
        const HMODULE module = GetModuleHandleA("Morvant.dll");
        real_create_ = reinterpret_cast<CreateThreadFn>(
            ReplaceImport(module, "CreateThread", reinterpret_cast<void*>(&FailingCreate)));
        real_begin_ = reinterpret_cast<BeginThreadFn>(
            ReplaceImport(module, "_beginthreadex", reinterpret_cast<void*>(&FailingBegin)));
        return real_create_ && real_begin_;
    }

    static std::atomic<bool> fail;
    static std::atomic<bool> hold_next;
    static HANDLE released;

  private:
    using CreateThreadFn = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE, LPVOID, DWORD,
                                           LPDWORD);
    using BeginThreadFn = std::uintptr_t(__cdecl*)(void*, unsigned, unsigned(__stdcall*)(void*), void*, unsigned,
                                                   unsigned*);
    static HANDLE WINAPI FailingCreate(LPSECURITY_ATTRIBUTES a, SIZE_T b, LPTHREAD_START_ROUTINE c, LPVOID d,
                                       DWORD e, LPDWORD f)
    {
        if (fail) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        return real_create_(a, b, c, d, e, f);
    }
    using ThreadStart = unsigned(__stdcall*)(void*);
    struct HeldStart
    {
        ThreadStart start;
        void* arg;
    };
    static unsigned __stdcall StartWhenReleased(void* param)
    {
        const HeldStart held = *static_cast<HeldStart*>(param);
        delete static_cast<HeldStart*>(param);
        WaitForSingleObject(released, 30000);
        return held.start(held.arg);
    }
    static std::uintptr_t __cdecl FailingBegin(void* a, unsigned b, ThreadStart c, void* d, unsigned e,
                                               unsigned* f)
    {
        if (fail) {
            errno = EAGAIN;
            return 0;
        }
        if (hold_next.exchange(false)) {
            auto* held = new HeldStart{c, d};
            const std::uintptr_t thread = real_begin_(a, b, &StartWhenReleased, held, e, f);
            if (!thread)
                delete held;
            return thread;
        }
        return real_begin_(a, b, c, d, e, f);
    }
    static CreateThreadFn real_create_;
    static BeginThreadFn real_begin_;
};

std::atomic<bool> ThreadCreationHook::fail{false};
std::atomic<bool> ThreadCreationHook::hold_next{false};
HANDLE ThreadCreationHook::released = CreateEventA(nullptr, TRUE, FALSE, nullptr);
ThreadCreationHook::CreateThreadFn ThreadCreationHook::real_create_ = nullptr;
ThreadCreationHook::BeginThreadFn ThreadCreationHook::real_begin_ = nullptr;

template <typename Done> bool WaitUntil(Done done, DWORD ms)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        if (done())
            return true;
        if (GetTickCount() - start >= ms)
            return false;
        Sleep(10);
    }
}

// The steps of a row. A and B are two ports; each row opens A (and B) on
// recordings of the disk: A on a moving test picture, B on colour bars.
enum class Op {
    Open,          // PLAY_OpenFile
    OpenPcCopy,    // PLAY_OpenFile on the PC file that holds a copy of A's recording
    OpenMissing,   // PLAY_OpenFile on a PC file that does not exist
    OpenDeviceStream, // PLAY_OpenFile on a PC file of a device-stream recording (mkstream new)
    PcCopyClosed,  // nobody holds the PC copy open: it opens without sharing
    SpoilPcCopyIndex, // a side index with a wrong magic beside the PC copy: its index build fails
    RemovePcCopyIndex, // and gone again
    OpenStream,    // PLAY_SetStreamOpenMode(p, 1), PLAY_OpenStream with a 102,400-byte buffer
    Feed,          // PLAY_InputData of the PC copy's first arg bytes, retried while the buffer is full
    CloseStream,   // PLAY_CloseStream; the port's watch counts later calls as faults
    Play,          // PLAY_Play
    Stop,          // PLAY_Stop
    StopAside,     // PLAY_Stop on a thread of its own, answered at JoinStop
    JoinStop,      // waits for that stop; its answer is the step's
    WaitedForStop, // the step before returned only once the stop aside had waited out its bound for
                   // the held thread (arg ms from its start): the stop held the port's lock till then
    RefreshAside,  // PLAY_RefreshPlay on a thread of its own, whose draw callback is held; answered at JoinRefresh
    JoinRefresh,   // waits for that refresh; its answer is the step's
    Close,         // PLAY_CloseFile; the port's watch counts later calls as faults
    Pause,         // PLAY_Pause(p, 1)
    Resume,        // PLAY_Pause(p, 0)
    Step,          // PLAY_OneByOne
    StepBack,      // PLAY_BackOne
    Fast,          // PLAY_Fast
    Slow,          // PLAY_Slow
    IFrames,       // PLAY_PlayIFrame(p, 1)
    SetFrame,      // PLAY_SetCurrentFrameNum(p, 1)
    SetPos,        // PLAY_SetPlayPos(p, 0.5)
    SetTime,       // PLAY_SetPlayedTimeEx(p, arg)
    TimeIs,        // PLAY_GetPlayedTimeEx(p) is arg
    TimeIsNot,     // PLAY_GetPlayedTimeEx(p) is not arg
    LandsAt,       // the port plays from arg ms: picture, frame number and played times (below)
    ShowsBefore,   // the port shows a picture from before arg ms into its recording
    Synchronous,   // PLAY_Synchronous of p alone
    ChangeRate,    // PLAY_ChangeRate(p, 0)
    WaitIndex,     // until the port's index is built
    WaitIndexFailed, // until the file-ref callback reports a failed index build
    HoldIndex,     // the index build of the next open waits until ReleaseIndex
    ReleaseIndex,  // lets it go
    DrawnEach,     // arg more pictures come, and the draw callback is called for each
    FrameFollows,  // PLAY_GetCurrentFrameNum counts one a picture since the last play
    RefreshHeld,   // PLAY_RefreshPlay while a tick holds a picture: nothing is drawn
    Refresh,       // PLAY_RefreshPlay
    CatchHeld,     // PLAY_CatchPic while a tick holds a picture: no file is written
    Catch,         // PLAY_CatchPic: a BMP of the port's picture size
    SetGps,        // PLAY_SetGPSCallBack
    SetVideoInfo,  // PLAY_SetVideoInfoCallBack
    FailThreads,   // Morvant's threads fail to start from now on
    AllowThreads,  // and works again
    HoldPicture,   // the port's next picture (the arg-th from now) is held in its display callback
    PauseWhenLetGo, // the held callback pauses its own port once let go
    PauseAnswer,   // what that pause answered, and the last error it left
    HoldDemux,     // the play thread is held at its next frame in the demux callback
    WaitHeld,      // until that picture is held
    ReleaseHold,   // lets it go
    WaitPictures,  // until the port's display callback got arg more pictures
    WaitVideoInfo, // until its video-info callback was called
    Settle,        // arg ms for threads and ticks to run their course
};

struct Step
{
    Op op;
    char port; // 'A' or 'B'
    std::uint32_t answer = kAnswerAny;
    std::uint32_t error = kErrorAny;
    int arg = 0;
};

struct Row
{
    const char* name;
    std::vector<Step> steps;
};

constexpr std::uint32_t kOk = 1;
constexpr std::uint32_t kRefused = 0;
constexpr std::uint32_t kNoError = 0;
constexpr std::uint32_t kOrder = 2; // the call came in the wrong order
constexpr std::uint32_t kThread = 8; // a thread of the port could not be made

// What keeps a stop on another thread, and so the port's lock, held: a tick
// held in the display callback (up to 2 s), or the play thread held in the
// demux callback (up to 5 s; the timer is stopped at once, so a control that
// changes its period does not wait on the tick's timer worker instead).
enum class Holder { kTick, kPlayThread };

// A control of a playing port while such a stop holds the port's lock: the
// control waits for the stop and answers as on a stopped port.
Row ControlBesideAHeldStop(const char* name, Op control, std::uint32_t answer = kRefused,
                           std::uint32_t error = kOrder, Holder holder = Holder::kTick)
{
    const Step hold = holder == Holder::kTick ? Step{Op::HoldPicture, 'A', kAnswerAny, kErrorAny, 0}
                                              : Step{Op::HoldDemux, 'A'};
    const int stop_bound_ms = holder == Holder::kTick ? 2000 : 5000;
    return {name,
            {{Op::Open, 'A', kOk}, {Op::Play, 'A', kOk, kNoError}, {Op::WaitIndex, 'A'},
             {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3}, hold, {Op::WaitHeld, 'A'}, {Op::StopAside, 'A'}, {Op::Settle, 'A', kAnswerAny, kErrorAny, 500},
             {control, 'A', answer, error}, {Op::WaitedForStop, 'A', kAnswerAny, kErrorAny, stop_bound_ms},
             {Op::JoinStop, 'A', kRefused},
             {Op::ReleaseHold, 'A'}, {Op::Settle, 'A', kAnswerAny, kErrorAny, 300}, {Op::Stop, 'A', kOk},
             {Op::Close, 'A', kOk}}};
}

const std::vector<Row>& Table()
{
    static const std::vector<Row> rows = {
        {"play and close A, open B and step",
         {{Op::Open, 'A', kOk}, {Op::Play, 'A', kOk, kNoError}, {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 5},
          {Op::Stop, 'A', kOk}, {Op::Close, 'A', kOk}, {Op::Open, 'B', kOk},
          {Op::Step, 'B', kRefused, kOrder}, {Op::Pause, 'B', kRefused, kOrder},
          {Op::Settle, 'B', kAnswerAny, kErrorAny, 300}, {Op::Play, 'B', kOk, kNoError}, {Op::WaitPictures, 'B', kAnswerAny, kErrorAny, 5},
          {Op::Stop, 'B', kOk}, {Op::Close, 'B', kOk}}},
        {"open, resume, close",
         {{Op::Open, 'A', kOk}, {Op::Resume, 'A', kRefused, kOrder}, {Op::Close, 'A', kOk},
          {Op::Settle, 'A', kAnswerAny, kErrorAny, 300}}},
        {"a play whose thread cannot be made",
         {{Op::Open, 'A', kOk}, {Op::SetGps, 'A', kOk}, {Op::FailThreads, 'A'},
          {Op::Play, 'A', kRefused, kThread}, {Op::AllowThreads, 'A'}, {Op::Settle, 'A', kAnswerAny, kErrorAny, 300},
          {Op::Play, 'A', kOk, kNoError}, {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 5}, {Op::Stop, 'A', kOk},
          {Op::Close, 'A', kOk}}},
        {"a stop that times out, then close, open of another port, play and close",
         {{Op::Open, 'A', kOk}, {Op::SetGps, 'A', kOk}, {Op::HoldPicture, 'A', kAnswerAny, kErrorAny, 0},
          {Op::Play, 'A', kOk, kNoError}, {Op::WaitHeld, 'A'}, {Op::Stop, 'A', kRefused},
          {Op::Close, 'A', kRefused, kOrder}, {Op::Play, 'A', kRefused, kThread}, {Op::Open, 'B', kOk},
          {Op::Play, 'B', kOk, kNoError}, {Op::WaitPictures, 'B', kAnswerAny, kErrorAny, 5}, {Op::Stop, 'B', kOk},
          {Op::Close, 'B', kOk}, {Op::ReleaseHold, 'A'}, {Op::Settle, 'A', kAnswerAny, kErrorAny, 300}, {Op::Close, 'A', kOk}}},
        {"a stop that times out, then play",
         {{Op::Open, 'A', kOk}, {Op::HoldPicture, 'A', kAnswerAny, kErrorAny, 0}, {Op::Play, 'A', kOk, kNoError},
          {Op::WaitHeld, 'A'}, {Op::Stop, 'A', kRefused}, {Op::ReleaseHold, 'A'}, {Op::Settle, 'A', kAnswerAny, kErrorAny, 300},
          {Op::Play, 'A', kOk, kNoError}, {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 5}, {Op::Stop, 'A', kOk},
          {Op::Close, 'A', kOk}}},
        {"stop, pause, play",
         {{Op::Open, 'A', kOk}, {Op::Play, 'A', kOk, kNoError}, {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3},
          {Op::Stop, 'A', kOk}, {Op::Pause, 'A', kRefused, kOrder}, {Op::Play, 'A', kOk, kNoError},
          {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 5}, {Op::Stop, 'A', kOk}, {Op::Close, 'A', kOk}}},
        {"stop, step, play",
         {{Op::Open, 'A', kOk}, {Op::Play, 'A', kOk, kNoError}, {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3},
          {Op::Stop, 'A', kOk}, {Op::Step, 'A', kRefused, kOrder}, {Op::Play, 'A', kOk, kNoError},
          {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 5}, {Op::Stop, 'A', kOk}, {Op::Close, 'A', kOk}}},
        {"a video-info callback on a port that is closed while another port reuses its graph",
         {{Op::Open, 'A', kOk}, {Op::Play, 'A', kOk, kNoError}, {Op::SetVideoInfo, 'A', kOk},
          {Op::WaitVideoInfo, 'A'}, {Op::Stop, 'A', kOk}, {Op::Close, 'A', kOk}}},
        {"a tick stuck in the display callback, then stop and close",
         {{Op::Open, 'A', kOk}, {Op::Play, 'A', kOk, kNoError}, {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3},
          {Op::HoldPicture, 'A', kAnswerAny, kErrorAny, 2}, {Op::WaitHeld, 'A'}, {Op::Stop, 'A', kRefused},
          {Op::Close, 'A', kRefused, kOrder}, {Op::ReleaseHold, 'A'}, {Op::Settle, 'A', kAnswerAny, kErrorAny, 300},
          {Op::Stop, 'A', kOk}, {Op::Close, 'A', kOk}}},
        {"an open whose index thread cannot be made, then open, play and close",
         {{Op::FailThreads, 'A'}, {Op::Open, 'A', kRefused, kThread}, {Op::AllowThreads, 'A'},
          {Op::Open, 'A', kOk}, {Op::Play, 'A', kOk, kNoError}, {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 5},
          {Op::WaitIndex, 'A'}, {Op::Stop, 'A', kOk}, {Op::Close, 'A', kOk}}},
        // A port used without PLAY_GetFreePort stays free after a failed
        // open, and its close is refused: the next open still builds an index.
        {"an open of a missing file, a refused close, then an open of a device-stream recording",
         {{Op::OpenMissing, 'A', kRefused}, {Op::Close, 'A', kRefused}, {Op::OpenDeviceStream, 'A', kOk},
          {Op::WaitIndex, 'A'}, {Op::Close, 'A', kOk}}},
        {"an open of a PC file whose index thread cannot be made lets the file go",
         {{Op::FailThreads, 'A'}, {Op::OpenPcCopy, 'A', kRefused, kThread}, {Op::AllowThreads, 'A'},
          {Op::PcCopyClosed, 'A'}, {Op::Close, 'A', kRefused}, {Op::OpenPcCopy, 'A', kOk},
          {Op::Play, 'A', kOk, kNoError}, {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 5}, {Op::Stop, 'A', kOk},
          {Op::Close, 'A', kOk}, {Op::PcCopyClosed, 'A'}}},
        {"fast twice, stop, play: every picture is drawn",
         {{Op::Open, 'A', kOk}, {Op::Play, 'A', kOk, kNoError}, {Op::DrawnEach, 'A', kAnswerAny, kErrorAny, 12},
          {Op::Fast, 'A', kOk}, {Op::Fast, 'A', kOk}, {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3},
          {Op::Stop, 'A', kOk}, {Op::Play, 'A', kOk, kNoError}, {Op::DrawnEach, 'A', kAnswerAny, kErrorAny, 12},
          {Op::Stop, 'A', kOk}, {Op::Close, 'A', kOk}}},
        {"I-frame play, stop, play: the frame number counts one a picture",
         {{Op::Open, 'A', kOk}, {Op::Play, 'A', kOk, kNoError}, {Op::WaitIndex, 'A'},
          {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3}, {Op::FrameFollows, 'A'}, {Op::IFrames, 'A', kOk},
          {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 2}, {Op::Stop, 'A', kOk}, {Op::Play, 'A', kOk, kNoError},
          {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 10}, {Op::FrameFollows, 'A'}, {Op::Stop, 'A', kOk},
          {Op::Close, 'A', kOk}}},
        ControlBesideAHeldStop("a pause on another thread waits for the stop that holds the port", Op::Resume),
        ControlBesideAHeldStop("a step on another thread waits for the stop that holds the port", Op::Step),
        ControlBesideAHeldStop("a step back on another thread waits for the stop that holds the port",
                               Op::StepBack),
        // Speed, key-frame play, seeks and the fixed rate likewise; the speed
        // and key-frame controls are taken on a stopped port (a new play
        // starts clean), a seek is not.
        ControlBesideAHeldStop("a fast on another thread waits for the stop that holds the port", Op::Fast,
                               kOk, kErrorAny, Holder::kPlayThread),
        ControlBesideAHeldStop("a slow on another thread waits for the stop that holds the port", Op::Slow,
                               kOk, kErrorAny, Holder::kPlayThread),
        ControlBesideAHeldStop("an I-frame play on another thread waits for the stop that holds the port",
                               Op::IFrames, kOk, kErrorAny),
        ControlBesideAHeldStop("a frame seek on another thread waits for the stop that holds the port",
                               Op::SetFrame, kRefused, kErrorAny),
        ControlBesideAHeldStop("a ratio seek on another thread waits for the stop that holds the port",
                               Op::SetPos, kRefused, kErrorAny),
        ControlBesideAHeldStop("a rate change on another thread waits for the stop that holds the port",
                               Op::ChangeRate, kOk, kErrorAny, Holder::kPlayThread),
        // The last picture is redrawn only while no tick hands one on and no
        // new picture size releases it.
        {"a refresh while a tick holds a picture",
         {{Op::Open, 'A', kOk}, {Op::Play, 'A', kOk, kNoError}, {Op::DrawnEach, 'A', kAnswerAny, kErrorAny, 3},
          {Op::HoldPicture, 'A', kAnswerAny, kErrorAny, 0}, {Op::WaitHeld, 'A'}, {Op::RefreshHeld, 'A', kRefused},
          {Op::ReleaseHold, 'A'}, {Op::Pause, 'A', kOk}, {Op::Settle, 'A', kAnswerAny, kErrorAny, 100},
          {Op::Refresh, 'A', kOk}, {Op::Stop, 'A', kOk}, {Op::Close, 'A', kOk}}},
        // A snapshot copies the last picture under the same rule and writes
        // its file after; while a tick holds the picture it saves nothing.
        {"a snapshot while a tick holds a picture",
         {{Op::Open, 'A', kOk}, {Op::Play, 'A', kOk, kNoError}, {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3},
          {Op::HoldPicture, 'A', kAnswerAny, kErrorAny, 0}, {Op::WaitHeld, 'A'}, {Op::CatchHeld, 'A', kRefused},
          {Op::ReleaseHold, 'A'}, {Op::Pause, 'A', kOk}, {Op::Settle, 'A', kAnswerAny, kErrorAny, 100},
          {Op::Catch, 'A', kOk}, {Op::Stop, 'A', kOk}, {Op::Close, 'A', kOk}}},
        {"a stream whose stop is held: its close fails with last error 2 until the stop can end",
         {{Op::OpenStream, 'A', kOk}, {Op::Play, 'A', kOk, kNoError}, {Op::Feed, 'A', kOk, kErrorAny, 65536},
          {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3}, {Op::HoldPicture, 'A', kAnswerAny, kErrorAny, 0},
          {Op::WaitHeld, 'A'}, {Op::Stop, 'A', kRefused}, {Op::CloseStream, 'A', kRefused, kOrder},
          {Op::OpenStream, 'A', kRefused}, {Op::ReleaseHold, 'A'}, {Op::Settle, 'A', kAnswerAny, kErrorAny, 300},
          {Op::CloseStream, 'A', kOk}, {Op::OpenStream, 'A', kOk}, {Op::Play, 'A', kOk, kNoError},
          {Op::Feed, 'A', kOk, kErrorAny, 65536}, {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3},
          {Op::CloseStream, 'A', kOk}}},
        // A seek by time that a stop cut short is not the new play's time.
        {"a seek by time cut short by a stop, then play",
         {{Op::Open, 'A', kOk}, {Op::Play, 'A', kOk, kNoError}, {Op::WaitIndex, 'A'},
          {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3}, {Op::HoldDemux, 'A'}, {Op::WaitHeld, 'A'},
          {Op::SetTime, 'A', kOk, kErrorAny, 10000}, {Op::StopAside, 'A'},
          {Op::Settle, 'A', kAnswerAny, kErrorAny, 300}, {Op::ReleaseHold, 'A'}, {Op::JoinStop, 'A', kOk},
          {Op::Play, 'A', kOk, kNoError}, {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3},
          {Op::TimeIsNot, 'A', kAnswerAny, kErrorAny, 10000}, {Op::Synchronous, 'A', kOk}, {Op::Stop, 'A', kOk},
          {Op::Close, 'A', kOk}}},
        // A seek by time before the index is built waits for it, and is
        // carried out once it is there.
        {"a seek by time while the index is built",
         {{Op::HoldIndex, 'A'}, {Op::Open, 'A', kOk}, {Op::Play, 'A', kOk, kNoError},
          {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3}, {Op::SetTime, 'A', kOk, kErrorAny, 12000},
          {Op::TimeIs, 'A', kAnswerAny, kErrorAny, 12000}, {Op::ReleaseIndex, 'A'}, {Op::WaitIndex, 'A'},
          {Op::LandsAt, 'A', kAnswerAny, kErrorAny, 12000}, {Op::Stop, 'A', kOk}, {Op::Close, 'A', kOk}}},
        // The index comes while the play thread is held in its pass: the
        // reset that makes the parse loop return lands before the thread
        // takes the seek, whose restart of the graph stands, so the port
        // plays on from the time.
        {"a seek by time whose index comes while the play thread is held",
         {{Op::HoldIndex, 'A'}, {Op::Open, 'A', kOk}, {Op::Play, 'A', kOk, kNoError},
          {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3}, {Op::SetTime, 'A', kOk, kErrorAny, 12000},
          {Op::HoldDemux, 'A'}, {Op::WaitHeld, 'A'}, {Op::ReleaseIndex, 'A'}, {Op::WaitIndex, 'A'},
          {Op::ReleaseHold, 'A'}, {Op::LandsAt, 'A', kAnswerAny, kErrorAny, 12000},
          {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 10}, {Op::Stop, 'A', kOk}, {Op::Close, 'A', kOk}}},
        // A seek made once the index is there replaces one that waited for
        // it, even when the play thread comes to both in the same pass.
        {"a frame seek after a seek by time that waited for the index",
         {{Op::HoldIndex, 'A'}, {Op::Open, 'A', kOk}, {Op::Play, 'A', kOk, kNoError},
          {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3}, {Op::SetTime, 'A', kOk, kErrorAny, 12000},
          {Op::HoldDemux, 'A'}, {Op::WaitHeld, 'A'}, {Op::ReleaseIndex, 'A'}, {Op::WaitIndex, 'A'},
          {Op::SetFrame, 'A', kOk}, {Op::ReleaseHold, 'A'}, {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 8},
          {Op::LandsAt, 'A', kAnswerAny, kErrorAny, 40}, {Op::Stop, 'A', kOk}, {Op::Close, 'A', kOk}}},
        // A seek by time that waits for an index whose build then fails is
        // dropped: the file plays on, and its played time is its own again.
        {"a seek by time while an index is built that fails",
         {{Op::SpoilPcCopyIndex, 'A'}, {Op::HoldIndex, 'A'}, {Op::OpenPcCopy, 'A', kOk},
          {Op::Play, 'A', kOk, kNoError}, {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3},
          {Op::SetTime, 'A', kOk, kErrorAny, 12000}, {Op::TimeIs, 'A', kAnswerAny, kErrorAny, 12000},
          {Op::ReleaseIndex, 'A'}, {Op::WaitIndexFailed, 'A'}, {Op::TimeIsNot, 'A', kAnswerAny, kErrorAny, 12000},
          {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3}, {Op::Stop, 'A', kOk}, {Op::Close, 'A', kOk},
          {Op::RemovePcCopyIndex, 'A'}}},
        // Once the build has failed no index comes: a seek by time fails and
        // the file plays on. A reopen builds anew, and a seek waits again.
        {"a seek by time after an index build that failed, then a reopen",
         {{Op::SpoilPcCopyIndex, 'A'}, {Op::OpenPcCopy, 'A', kOk}, {Op::Play, 'A', kOk, kNoError},
          {Op::WaitIndexFailed, 'A'}, {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3},
          {Op::SetTime, 'A', kRefused, kErrorAny, 12000}, {Op::TimeIsNot, 'A', kAnswerAny, kErrorAny, 12000},
          {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3}, {Op::Stop, 'A', kOk}, {Op::Close, 'A', kOk},
          {Op::RemovePcCopyIndex, 'A'}, {Op::HoldIndex, 'A'}, {Op::OpenPcCopy, 'A', kOk},
          {Op::Play, 'A', kOk, kNoError}, {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3},
          {Op::SetTime, 'A', kOk, kErrorAny, 12000}, {Op::TimeIs, 'A', kAnswerAny, kErrorAny, 12000},
          {Op::ReleaseIndex, 'A'}, {Op::WaitIndex, 'A'}, {Op::LandsAt, 'A', kAnswerAny, kErrorAny, 12000},
          {Op::Stop, 'A', kOk}, {Op::Close, 'A', kOk}}},
        // A ratio seek replaces a seek by time that waits for the index: the
        // port plays on from the middle of the file once the index is there.
        {"a ratio seek after a seek by time that waits for the index",
         {{Op::HoldIndex, 'A'}, {Op::OpenPcCopy, 'A', kOk}, {Op::Play, 'A', kOk, kNoError},
          {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3}, {Op::SetTime, 'A', kOk, kErrorAny, 12000},
          {Op::SetPos, 'A', kOk}, {Op::TimeIsNot, 'A', kAnswerAny, kErrorAny, 12000},
          {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3}, {Op::ReleaseIndex, 'A'}, {Op::WaitIndex, 'A'},
          {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 10}, {Op::ShowsBefore, 'A', kAnswerAny, kErrorAny, 12000},
          {Op::Stop, 'A', kOk}, {Op::Close, 'A', kOk}}},
        // A callback that calls back into the engine runs on a thread that a
        // stop of its port waits for: its control answers at once, and the
        // stop goes on.
        {"a display callback that pauses its port while another thread stops it",
         {{Op::Open, 'A', kOk}, {Op::Play, 'A', kOk, kNoError}, {Op::WaitPictures, 'A', kAnswerAny, kErrorAny, 3},
          {Op::HoldPicture, 'A', kAnswerAny, kErrorAny, 0}, {Op::PauseWhenLetGo, 'A'}, {Op::WaitHeld, 'A'},
          {Op::StopAside, 'A'}, {Op::Settle, 'A', kAnswerAny, kErrorAny, 300}, {Op::ReleaseHold, 'A'},
          {Op::JoinStop, 'A', kOk}, {Op::PauseAnswer, 'A', kRefused, kOrder}, {Op::Close, 'A', kOk}}},
        {"a refresh whose draw callback pauses the port while another thread stops and closes it",
         {{Op::Open, 'A', kOk}, {Op::Play, 'A', kOk, kNoError}, {Op::DrawnEach, 'A', kAnswerAny, kErrorAny, 3},
          {Op::PauseWhenLetGo, 'A'}, {Op::RefreshAside, 'A'}, {Op::WaitHeld, 'A'}, {Op::StopAside, 'A'},
          {Op::Settle, 'A', kAnswerAny, kErrorAny, 300}, {Op::ReleaseHold, 'A'}, {Op::JoinStop, 'A', kOk},
          {Op::JoinRefresh, 'A'}, {Op::PauseAnswer, 'A', kRefused, kOrder}, {Op::Close, 'A', kOk}}},
        // A close cannot free the output that a caller's redraw is still
        // drawing in: it is refused, the port stays open, and once the
        // redraw has left a close goes through.
        {"a refresh whose draw callback is held while the port is stopped and closed",
         {{Op::Open, 'A', kOk}, {Op::Play, 'A', kOk, kNoError}, {Op::DrawnEach, 'A', kAnswerAny, kErrorAny, 3},
          {Op::RefreshAside, 'A'}, {Op::WaitHeld, 'A'}, {Op::Stop, 'A'}, {Op::Close, 'A', kRefused, kOrder},
          {Op::ReleaseHold, 'A'}, {Op::JoinRefresh, 'A'}, {Op::Close, 'A', kOk}}},
        {"a refresh whose draw callback is held while the stream is closed",
         {{Op::OpenStream, 'A', kOk}, {Op::Play, 'A', kOk, kNoError}, {Op::Feed, 'A', kOk, kErrorAny, 65536},
          {Op::DrawnEach, 'A', kAnswerAny, kErrorAny, 3}, {Op::RefreshAside, 'A'}, {Op::WaitHeld, 'A'},
          {Op::CloseStream, 'A', kRefused, kOrder}, {Op::ReleaseHold, 'A'}, {Op::JoinRefresh, 'A'},
          {Op::CloseStream, 'A', kOk}}},
    };
    return rows;
}

// The device-stream recording written beside the PC copy.
std::string DeviceStreamPath(const std::string& pc_copy)
{
    return pc_copy + ".dat";
}

class PortLifetime : public ::testing::TestWithParam<std::size_t>
{
  protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(ThreadCreationHook::Install());
        image_ = std::filesystem::temp_directory_path().string() + "\\port-lifetime.img";
        mkdisk::DiskSpec spec;
        std::string error;
        ASSERT_TRUE(mkdisk::write_demo_disk(image_, KESTRIN_DEMO_STREAM_FOLDER, &spec, &error)) << error;
        _putenv_s("KESTRIN_DISK_IMAGES", image_.c_str());
        ASSERT_EQ(PLAY_InitDisk(), 1u);
        const std::uint32_t range[12] = {2013, 5, 17, 0, 0, 0, 2013, 5, 18, 23, 59, 59};
        std::uint32_t count = 0;
        storage::SearchFileInfo* records = nullptr;
        ASSERT_EQ(PLAY_SearchFileStart(0, 0, range, &count, &records), 0);
        for (std::uint32_t i = 0; i < count; ++i) {
            // Channel 1 records testsrc, channel 2 smptebars (mkdisk's demo).
            if (records[i].channel == 1 && moving_.empty())
                moving_ = records[i].path;
            if (records[i].channel == 2 && bars_.empty())
                bars_ = records[i].path;
        }
        PLAY_SearchFileEnd();
        ASSERT_FALSE(moving_.empty());
        ASSERT_FALSE(bars_.empty());
        // A's recording again, as a PC file.
        pc_copy_ = std::filesystem::temp_directory_path().string() + "\\port-lifetime-copy.tqv";
        const mkstream::Bytes copy = mkdisk::h264_tqav_recording(
            decoder_test::h264_access_units(
                decoder_test::read_file(std::string(KESTRIN_DEMO_STREAM_FOLDER) + "/testsrc.h264")),
            mkdisk::packed(2013, 5, 17, 10, 0, 0));
        std::ofstream(pc_copy_, std::ios::binary)
            .write(reinterpret_cast<const char*>(copy.data()), static_cast<std::streamsize>(copy.size()));
        const mkstream::Bytes device_stream = mkstream::NewSampleStream(3);
        std::ofstream(DeviceStreamPath(pc_copy_), std::ios::binary)
            .write(reinterpret_cast<const char*>(device_stream.data()),
                   static_cast<std::streamsize>(device_stream.size()));
        // The bars as this engine shows them, from a port no row uses.
        TestWindow window(0, 0, 176, 144);
        PortWatch reference(499);
        PLAY_SetDisplayCallBack(499, &PortWatch::OnPicture, &reference);
        ASSERT_EQ(PLAY_OpenFile(499, bars_.c_str()), 1u);
        ASSERT_EQ(PLAY_Play(499, window.handle()), 1u);
        ASSERT_TRUE(WaitUntil([&] { return reference.pictures >= 3; }, kPictureWaitMs));
        PLAY_Stop(499);
        PLAY_CloseFile(499);
        PLAY_SetDisplayCallBack(499, nullptr, nullptr);
        bars_signature_ = reference.first;
    }

    static void TearDownTestSuite()
    {
        _putenv_s("KESTRIN_DISK_IMAGES", "");
        std::remove(image_.c_str());
        std::remove(pc_copy_.c_str());
        std::remove(DeviceStreamPath(pc_copy_).c_str());
    }

    static std::string image_, moving_, bars_, pc_copy_;
    static Signature bars_signature_;
};

std::string PortLifetime::image_;
std::string PortLifetime::moving_;
std::string PortLifetime::bars_;
std::string PortLifetime::pc_copy_;
Signature PortLifetime::bars_signature_;

// A call on a thread of its own.
struct CallAside
{
    std::thread thread;
    std::atomic<std::uint32_t> answer{kAnswerAny};
    // When the call began, and when the step before WaitedForStop returned.
    std::atomic<DWORD> started_at{0};
    DWORD last_step_returned_at = 0;

    template <typename Call> void Start(Call call)
    {
        started_at = GetTickCount();
        thread = std::thread([this, call] { answer = call(); });
    }
    std::uint32_t Join()
    {
        thread.join();
        return answer;
    }

    ~CallAside()
    {
        if (thread.joinable())
            thread.join();
    }
};

std::vector<std::uint8_t> ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string SnapshotPath(std::uint32_t port)
{
    return std::filesystem::temp_directory_path().string() + "\\port-lifetime-" + std::to_string(port) + ".bmp";
}

std::uint32_t LittleEndian32(const std::uint8_t* bytes)
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t{bytes[3]} << 24;
}

// Seconds of the day of the picture the port shows now, and of the file's
// first picture.
int ShownSecond(std::uint32_t port)
{
    std::uint32_t time[6] = {};
    std::uint32_t length = 0;
    PLAY_QueryInfo(port, PLAY_QUERY_CURRENT_TIME, reinterpret_cast<std::uint8_t*>(time), sizeof time,
                   &length);
    return static_cast<int>(time[3] * 3600 + time[4] * 60 + time[5]);
}

int FirstSecond(std::uint32_t port)
{
    PLAY_TIME range[2] = {};
    std::uint32_t length = 0;
    PLAY_QueryInfo(port, PLAY_QUERY_FILE_TIME_RANGE, reinterpret_cast<std::uint8_t*>(range), sizeof range,
                   &length);
    return range[0].hour * 3600 + range[0].minute * 60 + range[0].second;
}

// Within a few seconds the port shows the pictures of `ms` into its
// recording (25 a second) or of the two seconds after, and its frame
// number, played seconds and played milliseconds say so. Played from the
// start instead, it cannot be there yet.
void ExpectPlayingFrom(std::uint32_t port, std::uint32_t ms)
{
    constexpr std::uint32_t kFrameRate = 25;
    constexpr std::uint32_t kAfter = 2;
    const std::uint32_t frame = ms * kFrameRate / 1000, second = ms / 1000;
    const int first = FirstSecond(port);
    std::uint32_t shown_frame = 0;
    int shown = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            shown_frame = PLAY_GetCurrentFrameNum(port);
            shown = ShownSecond(port) - first;
            return shown_frame >= frame && shown_frame <= frame + kAfter * kFrameRate &&
                   shown >= static_cast<int>(second) && shown <= static_cast<int>(second + kAfter);
        },
        4000))
        << "frame " << shown_frame << ", " << shown << " s into the recording";
    const std::uint32_t played = PLAY_GetPlayedTime(port);
    EXPECT_GE(played, second);
    EXPECT_LE(played, second + kAfter);
    const std::uint32_t played_ms = PLAY_GetPlayedTimeEx(port);
    EXPECT_GE(played_ms, second * 1000);
    EXPECT_LE(played_ms, (second + kAfter) * 1000);
}

// The recorder's side index of a recording: "tqv" becomes "idx".
std::string SideIndexPath(const std::string& recording)
{
    return recording.substr(0, recording.size() - 3) + "idx";
}

// A port opened anew may call its callbacks again.
std::uint32_t Opened(PortWatch& watch, std::uint32_t answer)
{
    if (answer == 1)
        watch.closed = false;
    return answer;
}

std::uint32_t RunStep(const Step& step, std::uint32_t port, PortWatch& watch, const std::string& path,
                      const std::string& pc_copy, HWND window, CallAside& aside, CallAside& refresh)
{
    switch (step.op) {
    case Op::Open:
        return Opened(watch, PLAY_OpenFile(port, path.c_str()));
    case Op::OpenPcCopy:
        return Opened(watch, PLAY_OpenFile(port, pc_copy.c_str()));
    case Op::OpenMissing:
        return Opened(watch, PLAY_OpenFile(port, (pc_copy + ".missing").c_str()));
    case Op::OpenDeviceStream:
        return Opened(watch, PLAY_OpenFile(port, DeviceStreamPath(pc_copy).c_str()));
    case Op::PcCopyClosed: {
        const HANDLE file =
            CreateFileA(pc_copy.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE) << "the PC copy is still open, error " << GetLastError();
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        return kAnswerAny;
    }
    case Op::SpoilPcCopyIndex: {
        mkstream::Bytes side = mkstream::TqiiIndex({});
        side[0] = 'X';
        std::ofstream(SideIndexPath(pc_copy), std::ios::binary)
            .write(reinterpret_cast<const char*>(side.data()), static_cast<std::streamsize>(side.size()));
        return kAnswerAny;
    }
    case Op::RemovePcCopyIndex:
        std::remove(SideIndexPath(pc_copy).c_str());
        return kAnswerAny;
    case Op::OpenStream:
        PLAY_SetStreamOpenMode(port, 1);
        return Opened(watch, PLAY_OpenStream(port, 0, 0, 102400));
    case Op::Feed: {
        const std::vector<std::uint8_t> bytes = ReadWhole(pc_copy);
        const std::size_t end = std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(step.arg));
        constexpr std::size_t kChunk = 4096;
        for (std::size_t at = 0; at < end;) {
            const auto length = static_cast<std::uint32_t>(std::min(kChunk, end - at));
            if (!WaitUntil([&] { return PLAY_InputData(port, bytes.data() + at, length) == 1; }, kPictureWaitMs))
                return kRefused;
            at += length;
        }
        return kOk;
    }
    case Op::CloseStream: {
        const std::uint32_t closed = PLAY_CloseStream(port);
        watch.closed = closed == 1;
        return closed;
    }
    case Op::Play:
        watch.pictures_at_play = watch.pictures;
        return PLAY_Play(port, window);
    case Op::Stop:
        return PLAY_Stop(port);
    case Op::StopAside:
        aside.Start([port] { return PLAY_Stop(port); });
        return kAnswerAny;
    case Op::JoinStop:
        return aside.Join();
    case Op::RefreshAside:
        ResetEvent(watch.held);
        ResetEvent(watch.release);
        refresh.Start([port, &watch] {
            watch.hold_draw_on = GetCurrentThreadId();
            return PLAY_RefreshPlay(port);
        });
        return kAnswerAny;
    case Op::JoinRefresh:
        return refresh.Join();
    case Op::WaitedForStop:
        // Timed from outside the lock: the stop's own return may come a
        // moment after the lock it handed over.
        EXPECT_GE(aside.last_step_returned_at - aside.started_at, static_cast<DWORD>(step.arg))
            << "the control went on beside the stop";
        return kAnswerAny;
    case Op::Close: {
        const std::uint32_t closed = PLAY_CloseFile(port);
        watch.closed = closed == 1;
        return closed;
    }
    case Op::Pause:
        return PLAY_Pause(port, 1);
    case Op::Resume:
        return PLAY_Pause(port, 0);
    case Op::Step:
        return PLAY_OneByOne(port);
    case Op::StepBack:
        return PLAY_BackOne(port);
    case Op::Fast:
        return PLAY_Fast(port);
    case Op::Slow:
        return PLAY_Slow(port);
    case Op::IFrames:
        return PLAY_PlayIFrame(port, 1, 0);
    case Op::SetFrame:
        return PLAY_SetCurrentFrameNum(port, 1);
    case Op::SetPos:
        return PLAY_SetPlayPos(port, 0.5f);
    case Op::SetTime:
        return PLAY_SetPlayedTimeEx(port, static_cast<std::uint32_t>(step.arg));
    case Op::TimeIs:
        EXPECT_EQ(PLAY_GetPlayedTimeEx(port), static_cast<std::uint32_t>(step.arg));
        return kAnswerAny;
    case Op::LandsAt:
        ExpectPlayingFrom(port, static_cast<std::uint32_t>(step.arg));
        return kAnswerAny;
    case Op::ShowsBefore:
        EXPECT_LT(ShownSecond(port) - FirstSecond(port), step.arg / 1000);
        return kAnswerAny;
    case Op::TimeIsNot:
        EXPECT_NE(PLAY_GetPlayedTimeEx(port), static_cast<std::uint32_t>(step.arg));
        return kAnswerAny;
    case Op::Synchronous:
        return PLAY_Synchronous(&port, 1);
    case Op::ChangeRate:
        return PLAY_ChangeRate(port, 0);
    case Op::WaitIndex: {
        std::uint32_t length = 0;
        EXPECT_TRUE(WaitUntil(
            [&] {
                PLAY_GetRefValue(port, nullptr, &length);
                return length > 0;
            },
            kPictureWaitMs));
        return kAnswerAny;
    }
    case Op::WaitIndexFailed:
        EXPECT_TRUE(WaitUntil([&] { return watch.failed_indexes > 0; }, kPictureWaitMs));
        return kAnswerAny;
    case Op::HoldIndex:
        ResetEvent(ThreadCreationHook::released);
        ThreadCreationHook::hold_next = true;
        return kAnswerAny;
    case Op::ReleaseIndex:
        ThreadCreationHook::hold_next = false;
        SetEvent(ThreadCreationHook::released);
        return kAnswerAny;
    case Op::DrawnEach: {
        const int draws = watch.draws, pictures = watch.pictures;
        EXPECT_TRUE(WaitUntil([&] { return watch.pictures >= pictures + step.arg; }, kPictureWaitMs));
        const int drawn = watch.draws - draws, shown = watch.pictures - pictures;
        // The draw of a picture follows its display callback on the same tick.
        EXPECT_GE(drawn, shown - 2) << drawn << " of " << shown << " pictures drawn";
        return kAnswerAny;
    }
    case Op::Refresh:
        return PLAY_RefreshPlay(port);
    case Op::RefreshHeld: {
        const int draws = watch.draws;
        const std::uint32_t refreshed = PLAY_RefreshPlay(port);
        EXPECT_EQ(watch.draws, draws) << "drawn beside the tick that hands a picture on";
        return refreshed;
    }
    case Op::CatchHeld: {
        const std::string bmp = SnapshotPath(port);
        std::remove(bmp.c_str());
        const std::uint32_t caught = PLAY_CatchPic(port, bmp.c_str());
        EXPECT_FALSE(std::filesystem::exists(bmp)) << "saved beside the tick that hands a picture on";
        std::remove(bmp.c_str());
        return caught;
    }
    case Op::Catch: {
        const std::string bmp = SnapshotPath(port);
        std::remove(bmp.c_str());
        const std::uint32_t caught = PLAY_CatchPic(port, bmp.c_str());
        std::uint32_t width = 0, height = 0;
        EXPECT_EQ(PLAY_GetPictureSize(port, &width, &height), 1u);
        const std::vector<std::uint8_t> file = ReadWhole(bmp);
        EXPECT_EQ(file.size(), 54 + std::size_t{width} * height * 4);
        if (file.size() >= 54) {
            EXPECT_EQ(file[0], 'B');
            EXPECT_EQ(file[1], 'M');
            EXPECT_EQ(LittleEndian32(&file[18]), width);
            EXPECT_EQ(LittleEndian32(&file[22]), height);
        }
        std::remove(bmp.c_str());
        return caught;
    }
    case Op::FrameFollows: {
        const int before = watch.pictures - watch.pictures_at_play;
        const auto frame = static_cast<int>(PLAY_GetCurrentFrameNum(port));
        const int after = watch.pictures - watch.pictures_at_play;
        EXPECT_GE(frame, before - 3);
        EXPECT_LE(frame, after + 3) << "frame number of " << after << " pictures";
        return kAnswerAny;
    }
    case Op::SetGps:
        return PLAY_SetGPSCallBack(port, &PortWatch::OnGps, &watch);
    case Op::SetVideoInfo:
        return PLAY_SetVideoInfoCallBack(port, &PortWatch::OnVideoInfo, &watch);
    case Op::FailThreads:
        ThreadCreationHook::fail = true;
        return kAnswerAny;
    case Op::AllowThreads:
        ThreadCreationHook::fail = false;
        return kAnswerAny;
    case Op::HoldPicture:
        ResetEvent(watch.held);
        ResetEvent(watch.release);
        watch.hold_at = watch.pictures + step.arg;
        return kAnswerAny;
    case Op::HoldDemux:
        ResetEvent(watch.held);
        ResetEvent(watch.release);
        watch.hold_demux = true;
        return PLAY_SetDemuxCallBack(port, &PortWatch::OnDemux, &watch);
    case Op::PauseWhenLetGo:
        watch.pause_after_hold = true;
        return kAnswerAny;
    case Op::PauseAnswer:
        return watch.pause_answer;
    case Op::WaitHeld:
        EXPECT_TRUE(WaitUntil([&] { return WaitForSingleObject(watch.held, 0) == WAIT_OBJECT_0; },
                              kPictureWaitMs));
        return kAnswerAny;
    case Op::ReleaseHold:
        watch.hold_at = -1;
        watch.hold_demux = false;
        watch.hold_draw_on = 0;
        SetEvent(watch.release);
        return kAnswerAny;
    case Op::WaitPictures: {
        const int target = watch.pictures + step.arg;
        EXPECT_TRUE(WaitUntil([&] { return watch.pictures >= target; }, kPictureWaitMs))
            << "port " << port << " showed " << watch.pictures << " pictures";
        return kAnswerAny;
    }
    case Op::WaitVideoInfo:
        EXPECT_TRUE(WaitUntil([&] { return watch.video_infos > 0; }, kPictureWaitMs));
        return kAnswerAny;
    case Op::Settle:
        WaitUntil([] { return false; }, static_cast<DWORD>(step.arg));
        return kAnswerAny;
    }
    return kAnswerAny;
}

TEST_P(PortLifetime, RowKeepsEveryCallOfAClosedPortOutAndTheReusedGraphShowsOnlyItsNewPort)
{
    const Row& row = Table()[GetParam()];
    SCOPED_TRACE(row.name);
    // Ports of their own per row; the pool hands the last graph given back
    // to the next port that opens.
    const std::uint32_t base = 200 + 4 * static_cast<std::uint32_t>(GetParam());
    const std::uint32_t port_a = base, port_b = base + 1, port_next = base + 2;
    TestWindow window(0, 0, 176, 144);
    PortWatch a(port_a), b(port_b), next(port_next);
    b.check_pictures = true;
    b.expected = bars_signature_;
    next.check_pictures = true;
    next.expected = bars_signature_;
    PLAY_SetDisplayCallBack(port_a, &PortWatch::OnPicture, &a);
    PLAY_SetDisplayCallBack(port_b, &PortWatch::OnPicture, &b);
    PLAY_SetDisplayCallBack(port_next, &PortWatch::OnPicture, &next);
    PLAY_RigisterDrawFun(port_a, &PortWatch::OnDraw, &a);
    PLAY_SetFileRefCallBackEx(port_a, &PortWatch::OnIndexNotice, &a);
    CallAside aside, refresh;

    for (std::size_t i = 0; i < row.steps.size(); ++i) {
        const Step& step = row.steps[i];
        const bool on_a = step.port == 'A';
        const std::uint32_t port = on_a ? port_a : port_b;
        const std::uint32_t answer =
            RunStep(step, port, on_a ? a : b, on_a ? moving_ : bars_, pc_copy_, window.handle(), aside, refresh);
        aside.last_step_returned_at = GetTickCount();
        if (step.answer != kAnswerAny) {
            EXPECT_EQ(answer, step.answer) << "step " << i;
        }
        if (step.error != kErrorAny) {
            const PortWatch& watch = on_a ? a : b;
            const std::uint32_t error = step.op == Op::PauseAnswer ? watch.pause_error.load() : PLAY_GetLastError(port);
            EXPECT_EQ(error, step.error) << "step " << i;
        }
    }

    // A later normal play on the graph the row's last closed port gave back,
    // by a port that sets no GPS or video-info callback of its own: one left
    // in the graph would be called.
    ASSERT_EQ(PLAY_OpenFile(port_next, bars_.c_str()), 1u);
    ASSERT_EQ(PLAY_Play(port_next, window.handle()), 1u);
    EXPECT_EQ(PLAY_GetLastError(port_next), kNoError);
    EXPECT_TRUE(WaitUntil([&] { return next.pictures >= 10; }, kPictureWaitMs)) << next.pictures << " pictures";
    EXPECT_EQ(PLAY_Stop(port_next), 1u);
    EXPECT_EQ(PLAY_CloseFile(port_next), 1u);
    next.closed = true;
    WaitUntil([] { return false; }, 100);

    for (PortWatch* watch : {&a, &b, &next}) {
        SCOPED_TRACE(watch->port);
        EXPECT_EQ(watch->calls_after_close, 0);
        EXPECT_EQ(watch->wrong_port, 0);
        EXPECT_EQ(watch->foreign_pictures, 0);
        EXPECT_EQ(watch->freed_under_callback, 0);
        PLAY_SetDisplayCallBack(watch->port, nullptr, nullptr);
        PLAY_SetDemuxCallBack(watch->port, nullptr, nullptr);
    }
    PLAY_RigisterDrawFun(port_a, nullptr, nullptr);
    PLAY_SetFileRefCallBackEx(port_a, nullptr, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, PortLifetime, ::testing::Range<std::size_t>(0, Table().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return "Row" + std::to_string(info.param);
                         });

} // namespace
