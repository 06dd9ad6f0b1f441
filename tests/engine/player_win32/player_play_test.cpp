// A recording played end to end into a window: paced pictures, the file-end
// message, and the raw copy of the played input.
#include "engine/core/api/play_api.h"
#include "tests/engine/media_win32/test_window.h"
#include "tests/engine/player_win32/recording_fixture.h"
#include "tests/engine/win32/import_slot.h"
#include "tests/full_drive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace player_test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kPort = 101;
constexpr UINT kFileEndMessage = WM_APP + 7;

struct DisplayCount
{
    std::atomic<std::uint32_t> pictures{0};
    std::atomic<std::int64_t> first_ms{-1};
    std::atomic<std::int64_t> last_ms{0};
    Clock::time_point start = Clock::now();
};

void __stdcall CountPicture(std::uint32_t, const std::uint8_t*, std::uint32_t, std::uint32_t, std::uint32_t,
                            std::uint32_t, std::uint32_t, void* user)
{
    auto* count = static_cast<DisplayCount*>(user);
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - count->start).count();
    std::int64_t unset = -1;
    count->first_ms.compare_exchange_strong(unset, now);
    count->last_ms = now;
    ++count->pictures;
}

std::uint32_t CountMessages(HWND window, UINT message, unsigned ms)
{
    std::uint32_t count = 0;
    WaitUntil(
        [&] {
            MSG msg;
            while (PeekMessageA(&msg, window, message, message, PM_REMOVE)) {
                EXPECT_EQ(msg.wParam, 0u);
                EXPECT_EQ(msg.lParam, static_cast<LPARAM>(kPort));
                ++count;
            }
            return false;
        },
        ms);
    return count;
}

// AVI files stay in the test's data folder, where the host's ffprobe reads
// them after this program.
std::string AviPath(const std::string& name)
{
    const std::string path = std::string(KESTRIN_PLAYER_TEST_DATA "\\") + name;
    DeleteFileA(path.c_str());
    return path;
}

std::string TempPath(const std::string& name)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

TEST(PlayerPlay, TwoHundredFiftyPicturesInTenSecondsThenOneFileEndMessage)
{
    const std::string path = WriteRecording("kestrin_player_play.tqv");
    TestWindow window(0, 0, kFixtureWidth, kFixtureHeight);
    DisplayCount count;
    ASSERT_EQ(PLAY_SetFileEndMsg(kPort, window.handle(), kFileEndMessage), 1u);
    ASSERT_EQ(PLAY_SetDisplayCallBack(kPort, &CountPicture, &count), 1u);
    ASSERT_EQ(PLAY_OpenFile(kPort, path.c_str()), 1u);
    ASSERT_EQ(PLAY_Play(kPort, window.handle()), 1u);

    EXPECT_TRUE(WaitUntil([&] { return count.pictures.load() >= kFixtureFrames; }, 15000));
    EXPECT_EQ(count.pictures.load(), kFixtureFrames);
    // 250 pictures at 25 per second: the last is shown 9.96 s after the first.
    EXPECT_NEAR(static_cast<double>(count.last_ms.load() - count.first_ms.load()), 9960.0, 500.0);
    // The end is noticed once however long the port idles at it.
    EXPECT_EQ(CountMessages(window.handle(), kFileEndMessage, 1500), 1u);

    EXPECT_EQ(PLAY_Stop(kPort), 1u);
    EXPECT_EQ(PLAY_CloseFile(kPort), 1u);
    PLAY_SetDisplayCallBack(kPort, nullptr, nullptr);
    DeleteFileA(path.c_str());
}

// While one exists, every thread that Morvant.dll starts waits, suspended,
// until Release: a machine too busy to run it at once. It swaps the
// library's CreateThread in its import table.
class HeldThreads
{
  public:
    HeldThreads()
    {
        real_ = reinterpret_cast<CreateThreadFn>(
            ReplaceImport(GetModuleHandleA("Morvant.dll"), "CreateThread", reinterpret_cast<void*>(&Create)));
    }
    ~HeldThreads()
    {
        if (real_)
            ReplaceImport(GetModuleHandleA("Morvant.dll"), "CreateThread", reinterpret_cast<void*>(real_));
        Release();
    }
    HeldThreads(const HeldThreads&) = delete;
    HeldThreads& operator=(const HeldThreads&) = delete;

    bool Installed() const { return real_ != nullptr; }
    std::size_t Count()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return held_.size();
    }
    void Release()
    {
        std::lock_guard<std::mutex> hold(lock_);
        for (HANDLE thread : held_) {
            ResumeThread(thread);
            CloseHandle(thread);
        }
        held_.clear();
    }

  private:
    using CreateThreadFn = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE, LPVOID, DWORD,
                                           LPDWORD);
    static HANDLE WINAPI Create(LPSECURITY_ATTRIBUTES security, SIZE_T stack, LPTHREAD_START_ROUTINE start,
                                LPVOID param, DWORD flags, LPDWORD id)
    {
        const HANDLE thread = real_(security, stack, start, param, flags | CREATE_SUSPENDED, id);
        HANDLE held = nullptr;
        if (thread && DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &held, 0, FALSE,
                                      DUPLICATE_SAME_ACCESS)) {
            std::lock_guard<std::mutex> hold(lock_);
            held_.push_back(held);
        }
        return thread;
    }

    static inline CreateThreadFn real_ = nullptr;
    static inline std::mutex lock_;
    static inline std::vector<HANDLE> held_;
};

void __stdcall CountFileEnd(std::uint32_t port, void* user)
{
    if (port == kPort)
        ++*static_cast<std::atomic<int>*>(user);
}

// The file-end callback runs on a thread of its own, which a busy machine
// may start late: it calls the function and user value set when the end
// came, not one set since (by then for the next file, say).
TEST(PlayerPlay, ALateFileEndCallsTheCallbackThatWasSetWhenTheEndCame)
{
    const std::string path = WriteRecording("kestrin_player_late_end.tqv");
    TestWindow window(0, 0, kFixtureWidth, kFixtureHeight);
    std::atomic<int> at_the_end{0}, set_since{0};
    ASSERT_EQ(PLAY_SetFileEndCallBack(kPort, &CountFileEnd, &at_the_end), 1u);
    ASSERT_EQ(PLAY_OpenFile(kPort, path.c_str()), 1u);
    ASSERT_EQ(PLAY_Play(kPort, window.handle()), 1u);
    for (int faster = 0; faster < 4; ++faster)
        EXPECT_EQ(PLAY_Fast(kPort), 1u);
    {
        HeldThreads held;
        ASSERT_TRUE(held.Installed());
        ASSERT_TRUE(WaitUntil([&] { return held.Count() > 0; }, 15000)) << "no file-end thread";
        ASSERT_EQ(PLAY_SetFileEndCallBack(kPort, &CountFileEnd, &set_since), 1u);
        held.Release();
        EXPECT_TRUE(WaitUntil([&] { return at_the_end.load() == 1; }, 5000));
    }
    EXPECT_EQ(set_since.load(), 0);

    EXPECT_EQ(PLAY_Stop(kPort), 1u);
    EXPECT_EQ(PLAY_CloseFile(kPort), 1u);
    PLAY_SetFileEndCallBack(kPort, nullptr, nullptr);
    DeleteFileA(path.c_str());
}

std::uint32_t LittleEndianAt(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The snapshot is the decoded picture at its own size, also while the port
// shows it at quarter size; a port that has shown nothing has none.
TEST(PlayerPlay, ASnapshotSavesTheWholeLastPicture)
{
    const std::string path = WriteRecording("kestrin_player_snapshot.tqv");
    const std::string bmp = TempPath("kestrin_player_snapshot.bmp");
    TestWindow window(0, 0, kFixtureWidth, kFixtureHeight);
    constexpr std::uint32_t port = 104;
    ASSERT_EQ(PLAY_OpenFile(port, path.c_str()), 1u);
    EXPECT_EQ(PLAY_CatchPic(port, bmp.c_str()), 0u) << "nothing shown yet";
    ASSERT_EQ(PLAY_SetDisplayType(port, 2), 1u);
    ASSERT_EQ(PLAY_Play(port, window.handle()), 1u);
    ASSERT_TRUE(WaitUntil([&] { return PLAY_GetPlayedFrames(port) > 5; }, 5000));
    ASSERT_EQ(PLAY_Pause(port, 1), 1u);

    ASSERT_EQ(PLAY_CatchPic(port, bmp.c_str()), 1u);
    const std::vector<std::uint8_t> written = ReadWholeFile(bmp);
    ASSERT_GE(written.size(), 54u);
    EXPECT_EQ(written[0], 'B');
    EXPECT_EQ(written[1], 'M');
    EXPECT_EQ(LittleEndianAt(written, 18), kFixtureWidth);
    EXPECT_EQ(LittleEndianAt(written, 22), kFixtureHeight);
    EXPECT_EQ(written.size(), 54u + kFixtureWidth * kFixtureHeight * 4);
    EXPECT_EQ(PLAY_CatchPic(port, nullptr), 0u);

    EXPECT_EQ(PLAY_Stop(port), 1u);
    EXPECT_EQ(PLAY_CloseFile(port), 1u);
    DeleteFileA(bmp.c_str());
    DeleteFileA(path.c_str());
}

HANDLE g_release_decode = nullptr;
std::atomic<std::uint32_t> g_held_decodes{0};
// An export the held callback calls once released, and what it answered.
std::atomic<std::uint32_t(__stdcall*)()> g_call_when_released{nullptr};
std::atomic<std::uint32_t> g_released_answer{0};

// A caller's decode callback that does not return until released: it holds
// the play thread, which delivers pictures itself in no-render mode.
void __stdcall HoldDecode(std::uint32_t, const std::uint8_t*, std::uint32_t, const PLAY_FRAME_INFO*, std::uint32_t,
                          void*)
{
    ++g_held_decodes;
    WaitForSingleObject(g_release_decode, 30000);
    if (auto call = g_call_when_released.exchange(nullptr))
        g_released_answer = call();
}

// Opens the recording on the port and plays it with HoldDecode; true once
// the play thread is held (until g_release_decode is set).
bool PlayHeld(std::uint32_t port, const std::string& path, HWND window)
{
    const std::uint32_t held_before = g_held_decodes.load();
    g_release_decode = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    return PLAY_OpenFile(port, path.c_str()) == 1 && PLAY_SetDecCallBack(port, &HoldDecode) == 1 &&
           PLAY_Play(port, window) == 1 &&
           WaitUntil([&] { return g_held_decodes.load() > held_before; }, 10000);
}

TEST(PlayerPlay, AStopThatCannotEndThePlayThreadFailsUntilTheThreadIsFree)
{
    const std::string path = WriteRecording("kestrin_player_held.tqv");
    TestWindow window(0, 0, kFixtureWidth, kFixtureHeight);
    constexpr std::uint32_t port = 105;
    ASSERT_TRUE(PlayHeld(port, path, window.handle()));

    const auto asked = Clock::now();
    EXPECT_EQ(PLAY_Stop(port), 0u);
    EXPECT_LT(Clock::now() - asked, std::chrono::seconds(20)) << "a stop must not wait for ever";
    EXPECT_EQ(PLAY_CloseFile(port), 0u) << "the held thread still uses the port";

    SetEvent(g_release_decode);
    EXPECT_EQ(PLAY_Stop(port), 1u);
    EXPECT_EQ(PLAY_CloseFile(port), 1u);
    CloseHandle(g_release_decode);
    DeleteFileA(path.c_str());
}

TEST(PlayerPlay, PlayAfterAStopThatTimedOutWaitsForTheOldPlayThread)
{
    const std::string path = WriteRecording("kestrin_player_replay.tqv");
    TestWindow window(0, 0, kFixtureWidth, kFixtureHeight);
    constexpr std::uint32_t port = 106;
    ASSERT_TRUE(PlayHeld(port, path, window.handle()));
    EXPECT_EQ(PLAY_Stop(port), 0u);

    EXPECT_EQ(PLAY_Play(port, window.handle()), 0u) << "the old play thread still runs";
    EXPECT_EQ(PLAY_GetLastError(port), 8u);
    SetEvent(g_release_decode);
    DisplayCount count;
    ASSERT_EQ(PLAY_SetDisplayCallBack(port, &CountPicture, &count), 1u);
    EXPECT_TRUE(WaitUntil([&] { return PLAY_Play(port, window.handle()) == 1; }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return count.pictures.load() > 5; }, 5000)) << "the new play shows pictures";

    EXPECT_EQ(PLAY_Stop(port), 1u);
    EXPECT_EQ(PLAY_CloseFile(port), 1u);
    PLAY_SetDisplayCallBack(port, nullptr, nullptr);
    CloseHandle(g_release_decode);
    DeleteFileA(path.c_str());
}

void PLAY_CALLBACK IgnoreRecordedSound(const std::uint8_t*, std::uint32_t, void*)
{
}

std::uint32_t __stdcall OpenAudioRecord()
{
    return PLAY_OpenAudioRecord(&IgnoreRecordedSound, 16, 8000, 640, 0, nullptr);
}

// The audio capture is kept under port 0's lock. A callback of port 0 that
// opens or closes it while another thread stops the port runs on the thread
// that the stop waits for: it answers 0 at once, and the stop goes on.
TEST(PlayerPlay, ACallbackOfPortZeroThatOpensOrClosesTheAudioCaptureWhileItsPortStopsIsRefusedAtOnce)
{
    const std::string path = WriteRecording("kestrin_player_capture_in_callback.tqv");
    TestWindow window(0, 0, kFixtureWidth, kFixtureHeight);
    constexpr std::uint32_t port = 0;
    struct Case
    {
        const char* name;
        std::uint32_t(__stdcall* call)();
    };
    for (const Case& c : {Case{"open", &OpenAudioRecord}, Case{"close", &PLAY_CloseAudioRecord}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PlayHeld(port, path, window.handle()));
        g_released_answer = 7;
        g_call_when_released = c.call;
        std::atomic<std::uint32_t> stopped{7};
        std::thread stop([&] { stopped = PLAY_Stop(port); });
        Sleep(300); // the stop holds the port's lock and waits for the play thread
        SetEvent(g_release_decode);
        stop.join();
        EXPECT_EQ(stopped.load(), 1u);
        EXPECT_EQ(g_released_answer.load(), 0u);
        EXPECT_EQ(PLAY_GetLastError(port), 2u);
        EXPECT_EQ(PLAY_CloseFile(port), 1u);
        PLAY_CloseAudioRecord();
        CloseHandle(g_release_decode);
    }
    DeleteFileA(path.c_str());
}

TEST(PlayerPlay, PlayAfterPauseAndStopStartsAnew)
{
    const std::string path = WriteRecording("kestrin_player_pause_stop.tqv");
    TestWindow window(0, 0, kFixtureWidth, kFixtureHeight);
    constexpr std::uint32_t port = 107;
    DisplayCount first;
    ASSERT_EQ(PLAY_SetDisplayCallBack(port, &CountPicture, &first), 1u);
    ASSERT_EQ(PLAY_OpenFile(port, path.c_str()), 1u);
    ASSERT_EQ(PLAY_Play(port, window.handle()), 1u);
    ASSERT_TRUE(WaitUntil([&] { return first.pictures.load() > 5; }, 5000));
    ASSERT_EQ(PLAY_Pause(port, 1), 1u);
    ASSERT_EQ(PLAY_Stop(port), 1u);

    DisplayCount again;
    ASSERT_EQ(PLAY_SetDisplayCallBack(port, &CountPicture, &again), 1u);
    ASSERT_EQ(PLAY_Play(port, window.handle()), 1u);
    EXPECT_TRUE(WaitUntil([&] { return again.pictures.load() > 5; }, 5000)) << again.pictures.load();

    EXPECT_EQ(PLAY_Stop(port), 1u);
    EXPECT_EQ(PLAY_CloseFile(port), 1u);
    PLAY_SetDisplayCallBack(port, nullptr, nullptr);
    DeleteFileA(path.c_str());
}

TEST(PlayerPlay, DataRecordIsAByteCopyOfThePlayedInput)
{
    const std::string path = WriteRecording("kestrin_player_record.tqv");
    const std::string copy = TempPath("kestrin_records\\sub\\copy.tqv");
    TestWindow window(0, 0, kFixtureWidth, kFixtureHeight);
    constexpr std::uint32_t port = 102;
    ASSERT_EQ(PLAY_OpenFile(port, path.c_str()), 1u);
    ASSERT_EQ(PLAY_StartDataRecord(port, copy.c_str(), 0), 1u); // folders made on the way
    ASSERT_EQ(PLAY_Play(port, window.handle()), 1u);
    const std::vector<std::uint8_t> original = ReadWholeFile(path);
    // The input is copied as it is read, well ahead of the pictures shown.
    EXPECT_TRUE(WaitUntil([&] { return ReadWholeFile(copy).size() >= original.size(); }, 15000));
    EXPECT_EQ(PLAY_StopDataRecord(port), 1u);
    EXPECT_EQ(ReadWholeFile(copy), original);
    PLAY_Stop(port);
    PLAY_CloseFile(port);
    DeleteFileA(copy.c_str());
    DeleteFileA(path.c_str());
}

using PlayerPlayFullDrive = test_support::FullDriveRows<::testing::Test>;

// A copy onto a drive with room for 8 KiB: the play goes on, and the stop
// says the copy is not whole.
TEST_F(PlayerPlayFullDrive, ADataRecordTheDriveCannotHoldFailsItsStop)
{
    const std::string path = WriteRecording("kestrin_player_full_record.tqv");
    ASSERT_GT(ReadWholeFile(path).size(), 8192u);
    const std::string copy = test_support::SmallDrive() + "\\copy.tqv";
    TestWindow window(0, 0, kFixtureWidth, kFixtureHeight);
    constexpr std::uint32_t port = 103;
    ASSERT_EQ(PLAY_OpenFile(port, path.c_str()), 1u);
    ASSERT_EQ(PLAY_StartDataRecord(port, copy.c_str(), 0), 1u);
    ASSERT_EQ(PLAY_Play(port, window.handle()), 1u);
    // The play goes on past its first chunk, whose copy found no room.
    EXPECT_TRUE(WaitUntil([&] { return PLAY_GetPlayedFrames(port) > 0; }, 15000));
    EXPECT_EQ(PLAY_StopDataRecord(port), 0u);
    PLAY_Stop(port);
    PLAY_CloseFile(port);
    DeleteFileA(copy.c_str());
    DeleteFileA(path.c_str());
}

// The frame count of the AVI file's main header ("avih", at its fixed place
// behind "RIFF", "AVI " and the header list).
std::uint32_t AviTotalFrames(const std::vector<std::uint8_t>& avi)
{
    constexpr std::size_t kTotalFramesAt = 48;
    if (avi.size() < kTotalFramesAt + 4 || std::string(avi.begin() + 24, avi.begin() + 28) != "avih")
        return 0;
    std::uint32_t frames = 0;
    std::memcpy(&frames, avi.data() + kTotalFramesAt, sizeof frames);
    return frames;
}

bool Contains(const std::vector<std::uint8_t>& bytes, const std::string& text)
{
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

enum class StopOrder {
    kRecordFirst, // as the disk-access library stops a conversion
    kPortFirst,
};

// Converts a recording to AVI as the disk-access library does: a stream
// port playing, the AVI file started, the recording's bytes pushed in. The
// answer of PLAY_StopDataRecord goes to *written.
void ConvertOnStreamPort(std::uint32_t port, const std::string& recording_path, const std::string& avi,
                         PlayAviFileNameCallBack name_callback, void* user, StopOrder order,
                         std::uint32_t* written)
{
    ASSERT_EQ(PLAY_SetStreamOpenMode(port, 1), 1u);
    ASSERT_EQ(PLAY_OpenStream(port, 0, 0, 102400), 1u);
    ASSERT_EQ(PLAY_Play(port, nullptr), 1u);
    ASSERT_EQ(PLAY_StartAVIConvert(port, avi.c_str(), name_callback, user), 1u);
    const std::vector<std::uint8_t> recording = ReadWholeFile(recording_path);
    constexpr std::size_t kChunk = 32768;
    for (std::size_t at = 0; at < recording.size();) {
        const auto n = static_cast<std::uint32_t>(std::min(kChunk, recording.size() - at));
        ASSERT_TRUE(WaitUntil([&] { return PLAY_InputData(port, recording.data() + at, n) == 1; }, 5000))
            << at;
        at += n;
    }
    EXPECT_TRUE(WaitUntil(
        [&] { return PLAY_GetSourceBufferRemain(port) == 0 && PLAY_GetBufferValue(port, 3) == 0; }, 10000));
    Sleep(200);
    if (order == StopOrder::kPortFirst) {
        EXPECT_EQ(PLAY_Stop(port), 1u);
    }
    *written = PLAY_StopDataRecord(port);
    if (order == StopOrder::kRecordFirst) {
        EXPECT_EQ(PLAY_Stop(port), 1u);
    }
    EXPECT_EQ(PLAY_CloseStream(port), 1u);
}

TEST(PlayerPlay, AviConversionOfAStreamCopiesEveryPicture)
{
    const std::string path = WriteRecording("kestrin_player_avi.tqv");
    const std::string avi = AviPath("player_copy.avi");
    std::uint32_t stopped = 0;
    ConvertOnStreamPort(90, path, avi, nullptr, nullptr, StopOrder::kRecordFirst, &stopped);
    EXPECT_EQ(stopped, 1u);
    const std::vector<std::uint8_t> written = ReadWholeFile(avi);
    ASSERT_GT(written.size(), 12u);
    EXPECT_EQ(std::string(written.begin(), written.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(written.begin() + 8, written.begin() + 12), "AVI ");
    EXPECT_EQ(AviTotalFrames(written), kFixtureFrames);
    EXPECT_TRUE(Contains(written, "vidsh264")) << "an H.264 video stream, copied as it came";
    DeleteFileA(path.c_str());
}

// A data record into a pipe that nobody reads yet holds the play thread
// between taking a chunk out of the stream buffer and parsing it: a caller
// that drains the port must still see the chunk as remaining.
TEST(PlayerPlay, AChunkTakenOutOfTheStreamBufferCountsAsRemainingUntilParsed)
{
    constexpr std::uint32_t port = 93;
    const char* const pipe_name = "\\\\.\\pipe\\kestrin_player_held_record";
    // Far smaller than the chunk: the copy's write waits for this reader.
    constexpr DWORD kPipeBuffer = 1024;
    const HANDLE pipe = CreateNamedPipeA(pipe_name, PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0,
                                         kPipeBuffer, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    const std::string path = WriteRecording("kestrin_player_in_flight.tqv");
    const std::vector<std::uint8_t> recording = ReadWholeFile(path);
    const auto chunk = static_cast<std::uint32_t>(std::min<std::size_t>(recording.size(), 4096));
    ASSERT_GT(chunk, kPipeBuffer);
    ASSERT_EQ(PLAY_SetStreamOpenMode(port, 1), 1u);
    ASSERT_EQ(PLAY_OpenStream(port, 0, 0, 102400), 1u);
    ASSERT_EQ(PLAY_Play(port, nullptr), 1u);
    ASSERT_EQ(PLAY_StartDataRecord(port, pipe_name, 0), 1u);
    ASSERT_EQ(PLAY_InputData(port, recording.data(), chunk), 1u);

    DWORD waiting = 0;
    const auto copy_waiting = [&] {
        return PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0;
    };
    ASSERT_TRUE(WaitUntil(copy_waiting, 5000)) << "the play thread took the chunk";
    EXPECT_EQ(PLAY_GetSourceBufferRemain(port), chunk);

    std::vector<std::uint8_t> copy;
    EXPECT_TRUE(WaitUntil(
        [&] {
            std::uint8_t buffer[4096];
            DWORD got = 0;
            if (copy_waiting() &&
                ReadFile(pipe, buffer, std::min<DWORD>(waiting, sizeof buffer), &got, nullptr))
                copy.insert(copy.end(), buffer, buffer + got);
            return copy.size() >= chunk;
        },
        5000));
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), recording.begin()));
    EXPECT_TRUE(WaitUntil([&] { return PLAY_GetSourceBufferRemain(port) == 0; }, 5000));

    PLAY_StopDataRecord(port);
    EXPECT_EQ(PLAY_Stop(port), 1u);
    EXPECT_EQ(PLAY_CloseStream(port), 1u);
    CloseHandle(pipe);
    DeleteFileA(path.c_str());
}

struct NameRequests
{
    std::atomic<int> calls{0};
    std::atomic<std::uint32_t> reason{0};
    std::string next;
};

void __stdcall NameNextFile(std::uint32_t, std::uint32_t reason, void* user, std::uint32_t* accept,
                            char name[260])
{
    auto* requests = static_cast<NameRequests*>(user);
    requests->reason = reason;
    ++requests->calls;
    lstrcpynA(name, requests->next.c_str(), 260);
    *accept = 1;
}

TEST(PlayerPlay, APictureSizeChangeAsksForTheNextFileOnce)
{
    const std::string path = WriteResizingRecording("kestrin_player_resize.tqv");
    const std::string first = AviPath("player_small.avi");
    NameRequests requests;
    requests.next = AviPath("player_large.avi");
    std::uint32_t stopped = 0;
    ConvertOnStreamPort(91, path, first, &NameNextFile, &requests, StopOrder::kRecordFirst, &stopped);
    EXPECT_EQ(stopped, 1u);
    EXPECT_EQ(requests.calls.load(), 1);
    EXPECT_EQ(requests.reason.load(), 2u);
    EXPECT_EQ(AviTotalFrames(ReadWholeFile(first)), 125u);
    EXPECT_EQ(AviTotalFrames(ReadWholeFile(requests.next)), 125u);
    DeleteFileA(path.c_str());
}

// The next file lies in a folder that does not exist: the conversion has
// lost its second half, also when the port is stopped before the record.
TEST(PlayerPlay, AConversionWithoutItsNextFileFailsAlsoWhenThePortIsStoppedFirst)
{
    const std::string path = WriteResizingRecording("kestrin_player_lost_half.tqv");
    const std::string first = TempPath("kestrin_player_half.avi");
    NameRequests requests;
    requests.next = TempPath("kestrin_no_such_folder\\next.avi");
    RemoveDirectoryA(TempPath("kestrin_no_such_folder").c_str());
    std::uint32_t stopped = 1;
    ConvertOnStreamPort(92, path, first, &NameNextFile, &requests, StopOrder::kPortFirst, &stopped);
    EXPECT_EQ(stopped, 0u);
    EXPECT_EQ(requests.calls.load(), 1);
    DeleteFileA(first.c_str());
    DeleteFileA(path.c_str());
}

} // namespace
} // namespace player_test
