// 16 ports playing 16 CIF H.264 recordings at normal speed for 30 s: the
// process's CPU time, beside decoding the same 16 streams with libavcodec
// alone, in two configurations: into a window (the render the engine picks)
// and to a display callback without a window (the engine's own work apart
// from the platform's drawing). Each configuration is broken down by thread
// role, and the stages that run on those threads are timed alone on the same
// data. A Windows program (run under Wine), not a Google Benchmark: the
// engine's playback needs Morvant.dll, its decoders and a window.
#include "bench/message_pump.h"
#include "engine/core/api/play_api.h"
#include "engine/core/parse/tq_std_stream.h"
#include "engine/media/yuv_to_rgb.h"
#include "fs/packed_time.h"
#include "platform/kavrin/av_picture_decoder.h"
#include "tests/engine/decoders_win32/access_units.h"
#include "tools/mkstream/tqav_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <tlhelp32.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Each configuration plays this many ports at once, numbered upward from its first port.
constexpr int kPorts = 16;
// The window run and the callback run use separate port ranges, 101 to 116 and 201 to 216.
constexpr std::uint32_t kWindowPorts = 101;
constexpr std::uint32_t kCallbackPorts = 201;
// Length of the measured play, spent pumping messages on the main thread.
constexpr DWORD kPlayMs = 30000;
constexpr std::uint32_t kWidth = 352;
constexpr std::uint32_t kHeight = 288;
// Pictures a second. The same value sets the key-frame interval in MakeRecording and the 40 ms
// pacing in DecodePaced.
constexpr std::uint8_t kFrameRate = 25;
// Read size in ReadCpuSeconds, and the slice size fed to the parser in ParseCpuSeconds.
constexpr DWORD kReadChunk = 256 * 1024;

// A FILETIME counts 100 ns ticks in two 32-bit halves. The high half is scaled by 2^32 and the
// total is divided by 10^7; for example, 15,000,000 ticks give 1.5 s.
double Seconds(const FILETIME& t)
{
    return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 1e7;
}

// Kernel plus user time of the whole process, including threads that have already ended.
double ProcessCpuSeconds()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    return Seconds(kernel) + Seconds(user);
}

// The CPU time of every live thread of this process, by thread id.
std::map<DWORD, double> ThreadCpuSeconds()
{
    std::map<DWORD, double> times;
    // The snapshot lists the threads of every process, so the entries are filtered by owner below.
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return times;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != GetCurrentProcessId())
            continue;
        const HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
        // A thread that exited after the snapshot, or that cannot be opened, is left out.
        if (!thread)
            continue;
        FILETIME created, exited, kernel, user;
        if (GetThreadTimes(thread, &created, &exited, &kernel, &user))
            times[entry.th32ThreadID] = Seconds(kernel) + Seconds(user);
        CloseHandle(thread);
    }
    CloseHandle(snapshot);
    return times;
}

std::set<DWORD> ThreadIds()
{
    std::set<DWORD> ids;
    // Only the ids are kept, to record which threads exist at a given stage.
    for (const auto& [id, seconds] : ThreadCpuSeconds())
        ids.insert(id);
    return ids;
}

// The module a thread started in: the engine's own threads start in
// Morvant.dll (std::thread's in the C runtime), the platform's (Direct3D
// under DirectDraw, sound, the window system) in their own modules.
std::string StartModule(DWORD id)
{
    using QueryThread = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    // Information class that returns the thread's start address.
    constexpr int kThreadStartAddress = 9;
    // Looked up once. If the export is missing, start stays null and the module reads as "?".
    static const auto query = reinterpret_cast<QueryThread>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationThread")));
    const HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, id);
    void* start = nullptr;
    if (thread && query)
        query(thread, kThreadStartAddress, &start, sizeof start, nullptr);
    if (thread)
        CloseHandle(thread);
    HMODULE module = nullptr;
    char path[MAX_PATH] = "?";
    // With UNCHANGED_REFCOUNT the lookup takes no reference on the module, so nothing has to be
    // freed.
    if (start && GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                        GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                    static_cast<const char*>(start), &module))
        GetModuleFileNameA(module, path, MAX_PATH);
    // Keeps only the name after the last backslash, or the whole string (such as "?") when there
    // is none.
    const char* name = std::strrchr(path, '\\');
    return name ? name + 1 : path;
}

// The engine's threads are told apart by when they appeared: the timer
// workers come with the library, the index threads with the files, the play
// threads with play. The platform's threads go by the module they started in.
struct ThreadRoles
{
    // Threads alive before any file is opened.
    std::set<DWORD> before_open;
    // Threads alive after the files are opened but before play.
    std::set<DWORD> before_play;
};

std::string RoleOf(DWORD id, const ThreadRoles& roles)
{
    if (id == GetCurrentThreadId())
        return "main thread: message pump, window";
    const std::string module = StartModule(id);
    bool engine = false;
    // The three module names are compared without regard to case.
    for (const char* own : {"Morvant.dll", "msvcrt.dll", "ucrtbase.dll"})
        engine = engine || _stricmp(module.c_str(), own) == 0;
    if (!engine)
        return "platform threads started in " + module;
    // The order matters: a thread that was already there before open is also in before_play, and
    // it must be named a timer worker.
    if (roles.before_open.count(id))
        return "timer workers: queues, picture hand-over, colour conversion, drawing";
    if (roles.before_play.count(id))
        return "index threads: file read and index";
    // Any other engine thread appeared after play began.
    return "play threads: file read, parse, decode, post-processing";
}

// CPU seconds and busy threads by role, read while the threads still live.
using RoleTotals = std::map<std::string, std::pair<double, int>>;

RoleTotals TotalsByRole(const std::map<DWORD, double>& start, const std::map<DWORD, double>& end,
                        const ThreadRoles& roles)
{
    RoleTotals by_role;
    for (const auto& [id, seconds] : end) {
        const auto before = start.find(id);
        // A thread born during play has no start entry, so its whole time counts.
        const double used = seconds - (before == start.end() ? 0.0 : before->second);
        auto& role = by_role[RoleOf(id, roles)];
        role.first += used;
        // A thread counts as busy only above 1 ms of CPU.
        role.second += used > 0.001 ? 1 : 0;
    }
    return by_role;
}

// Threads that ended before the end snapshot are absent from by_role, so their share is taken as
// what remains of the process total.
void PrintBreakdown(const RoleTotals& by_role, double process)
{
    double live = 0;
    for (const auto& [role, figures] : by_role) {
        std::printf("  %6.2f s  %2d busy threads  %s\n", figures.first, figures.second, role.c_str());
        live += figures.first;
    }
    std::printf("  %6.2f s              threads that ended during the run\n", process - live);
}

std::string WriteRecording(const mkstream::Bytes& recording)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // Written to the temp folder and deleted at the end of main. If the open fails, no file is
    // written but the path is still returned.
    const std::string path = std::string(folder) + "kestrin_bench_cif.tqv";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(recording.data(), 1, recording.size(), f);
        std::fclose(f);
    }
    return path;
}

mkstream::Bytes MakeRecording(const std::vector<decoder_test::Bytes>& units)
{
    mkstream::Bytes recording;
    // Every frame's time is counted from this fixed start.
    riri::PackedFields start{2026, 3, 14, 9, 30, 0};
    for (std::uint32_t i = 0; i < units.size(); ++i) {
        mkstream::TqavFrameSpec spec;
        // A key frame every 25 units: units 0, 25, 50 and so on.
        const bool key = i % kFrameRate == 0;
        spec.type = key ? mkstream::kTqavKey : mkstream::kTqavP;
        // Sequence numbers start at 1.
        spec.sequence = i + 1;
        // Adds i / 25 to the start, so units 25 to 49 all add 1; for example, unit 37 adds 37 / 25
        // = 1.
        spec.packed_time = riri::packed_time_add(riri::packed_time_make(start), i / kFrameRate);
        if (key) {
            // Only key frames carry extensions: the picture size, followed by the codec item with
            // the frame rate.
            spec.extensions = mkstream::TqavPictureItem(2, kWidth, kHeight);
            mkstream::PutBytes(spec.extensions, mkstream::TqavCodecItem(2, kFrameRate));
        }
        spec.content = units[i];
        mkstream::PutBytes(recording, mkstream::TqavFrame(spec));
    }
    return recording;
}

HWND MakeWindow()
{
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = "KestrinPlaybackBench";
    RegisterClassA(&window_class);
    // The window is the picture's own size, and all 16 window ports are given this one window.
    return CreateWindowExA(0, window_class.lpszClassName, "bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                           kHeight, nullptr, nullptr, window_class.hInstance, nullptr);
}

// Total pictures that reach CountPicture over all callback ports. It is atomic so that concurrent
// increments are not lost.
std::atomic<std::uint32_t> g_displayed{0};

void PLAY_CALLBACK CountPicture(std::uint32_t, const std::uint8_t*, std::uint32_t, std::uint32_t,
                                std::uint32_t, std::uint32_t, std::uint32_t, void*)
{
    g_displayed.fetch_add(1);
}

// Plays kPorts ports from first_port into the window (or none), printing the
// breakdown; returns the process CPU time.
double PlaybackCpuSeconds(const char* title, const std::string& path, std::uint32_t first_port, HWND window)
{
    ThreadRoles roles;
    // The thread sets are taken before open and again before play, so RoleOf can tell the engine's
    // threads apart by when they appeared.
    roles.before_open = ThreadIds();
    for (int p = 0; p < kPorts; ++p)
        PLAY_OpenFile(first_port + p, path.c_str());
    roles.before_play = ThreadIds();
    for (int p = 0; p < kPorts; ++p) {
        // With no window, each port gets the counting callback before it plays.
        if (!window)
            PLAY_SetDisplayCallBack(first_port + p, CountPicture, nullptr);
        PLAY_Play(first_port + p, window);
    }
    // Both baselines are read after every port has started, so starting play falls outside the
    // measured span.
    const std::map<DWORD, double> threads_before = ThreadCpuSeconds();
    const double before = ProcessCpuSeconds();
    // Lets a profiler or a system-call count outside cover the measured span.
    std::printf("measuring %s for %lu s\n", title, kPlayMs / 1000);
    std::fflush(stdout);
    Pump(kPlayMs);
    const double used = ProcessCpuSeconds() - before;
    // Thread times are read before the ports stop, while the play threads still live and can be
    // given a role.
    const RoleTotals totals = TotalsByRole(threads_before, ThreadCpuSeconds(), roles);
    for (int p = 0; p < kPorts; ++p) {
        PLAY_Stop(first_port + p);
        PLAY_CloseFile(first_port + p);
    }
    std::printf("%s: %.2f s process CPU\n", title, used);
    PrintBreakdown(totals, used);
    return used;
}

// Decodes every unit on 16 decoders back to back on this thread, with no pacing. The output lands
// in *picture, which ConversionCpuSeconds later converts.
double DecodeCpuSeconds(const std::vector<decoder_test::Bytes>& units, std::vector<std::uint8_t>* picture)
{
    std::vector<std::unique_ptr<standin::AvPictureDecoder>> decoders;
    for (int s = 0; s < kPorts; ++s) {
        decoders.emplace_back(new standin::AvPictureDecoder);
        decoders.back()->Open(AV_CODEC_ID_H264);
    }
    // Sized for one I420 CIF picture and zeroed.
    picture->assign(kWidth * kHeight * 3 / 2, 0);
    // Only the decode loop is timed; opening the decoders is not.
    const double before = ProcessCpuSeconds();
    for (const decoder_test::Bytes& unit : units)
        for (auto& decoder : decoders) {
            std::int32_t width = kWidth, height = kHeight;
            decoder->Decode(unit.data(), static_cast<std::int32_t>(unit.size()), picture->data(), &width,
                            &height);
        }
    return ProcessCpuSeconds() - before;
}

struct PacedDecoder
{
    const std::vector<decoder_test::Bytes>* units;
    double started_ms;
};

// One stream as a play thread meets it: a picture every 40 ms, the thread
// asleep in between.
DWORD WINAPI DecodePaced(LPVOID param)
{
    // All threads read one shared PacedDecoder and never write to it.
    const auto* paced = static_cast<const PacedDecoder*>(param);
    standin::AvPictureDecoder decoder;
    decoder.Open(AV_CODEC_ID_H264);
    std::vector<std::uint8_t> picture(kWidth * kHeight * 3 / 2);
    // 1000 / 25 = 40 ms.
    const double period_ms = 1000.0 / kFrameRate;
    for (std::size_t i = 0; i < paced->units->size(); ++i) {
        const decoder_test::Bytes& unit = (*paced->units)[i];
        std::int32_t width = kWidth, height = kHeight;
        decoder.Decode(unit.data(), static_cast<std::int32_t>(unit.size()), picture.data(), &width, &height);
        // Due times are fixed from the shared start, so a late picture shortens the next sleep
        // instead of shifting the schedule. Picture 0 is due at start + 40 ms and picture 9 at
        // start + 400 ms.
        const double due = paced->started_ms + (i + 1) * period_ms;
        const double now = GetTickCount();
        if (due > now)
            Sleep(static_cast<DWORD>(due - now));
    }
    return 0;
}

// 16 threads decoding their streams in real time: what decoding alone costs
// when each decoder wakes cold 25 times a second, the floor under playback.
double PacedDecodeCpuSeconds(const std::vector<decoder_test::Bytes>& units)
{
    // The start is taken once, before any thread exists, so all 16 threads share one schedule.
    PacedDecoder paced{&units, static_cast<double>(GetTickCount())};
    const double before = ProcessCpuSeconds();
    HANDLE threads[kPorts];
    for (HANDLE& thread : threads)
        thread = CreateThread(nullptr, 0, DecodePaced, &paced, 0, nullptr);
    // Waits for all 16 threads; since each is paced, this lasts about the stream's length.
    WaitForMultipleObjects(kPorts, threads, TRUE, INFINITE);
    for (HANDLE thread : threads)
        CloseHandle(thread);
    return ProcessCpuSeconds() - before;
}

// The stages alone, on the same data and as often as the 16 ports run them.
double ReadCpuSeconds(const std::string& path)
{
    std::vector<std::uint8_t> chunk(kReadChunk);
    const double before = ProcessCpuSeconds();
    // Each of the 16 passes reads the whole file. A pass ends on a failed read or on a read of
    // zero bytes at end of file.
    for (int p = 0; p < kPorts; ++p) {
        const HANDLE file =
            CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        DWORD got = 0;
        while (ReadFile(file, chunk.data(), kReadChunk, &got, nullptr) && got > 0) {
        }
        CloseHandle(file);
    }
    return ProcessCpuSeconds() - before;
}

double ParseCpuSeconds(mkstream::Bytes recording)
{
    // One parser-sized buffer is reused by the 16 parsers in turn.
    std::vector<std::uint8_t> buffer(engine::StreamParser::kBufferSize);
    std::size_t frames = 0;
    const double before = ProcessCpuSeconds();
    for (int p = 0; p < kPorts; ++p) {
        engine::TqStdStream parser(buffer.data());
        // Feeds the recording in 256 KiB slices and drains every complete frame after each slice.
        for (std::size_t at = 0; at < recording.size(); at += kReadChunk) {
            const std::size_t size = std::min<std::size_t>(kReadChunk, recording.size() - at);
            parser.InputData(recording.data() + at, static_cast<int>(size));
            while (parser.GetNextFrame())
                ++frames;
        }
    }
    // Gives 0 when no frame was parsed, so a recording the parser rejects shows no cost.
    return frames > 0 ? ProcessCpuSeconds() - before : 0.0;
}

double ConversionCpuSeconds(const std::vector<std::uint8_t>& picture, std::size_t pictures)
{
    // Each BGR line is padded to a multiple of 4 bytes; 352 * 3 = 1056 is already one.
    const int line = (kWidth * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(line) * kHeight);
    const std::uint8_t* y = picture.data();
    // The planes follow I420 order: 101,376 bytes of Y, then U and V of 25,344 bytes each.
    const std::uint8_t* u = y + kWidth * kHeight;
    const std::uint8_t* v = u + kWidth * kHeight / 4;
    const double before = ProcessCpuSeconds();
    for (std::size_t i = 0; i < pictures; ++i)
        media::ConvertYuv420ToBgr24(y, u, v, kWidth, kWidth / 2, bgr.data(), kWidth, -int(kHeight), line);
    return ProcessCpuSeconds() - before;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: port_playback_cpu <30 s CIF H.264 stream>\n");
        return 2;
    }
    const std::vector<decoder_test::Bytes> units =
        decoder_test::h264_access_units(decoder_test::read_file(argv[1]));
    const mkstream::Bytes recording = MakeRecording(units);
    const std::string path = WriteRecording(recording);
    // The total pictures the 16 ports show, used to repeat the colour conversion that many times.
    const std::size_t pictures = units.size() * kPorts;
    std::printf("16 ports, %u CIF frames each, 30 s of play\n", static_cast<unsigned>(units.size()));

    const HWND window = MakeWindow();
    // The window run goes first, and its window is destroyed before the callback run.
    const double windowed = PlaybackCpuSeconds("into a window", path, kWindowPorts, window);
    DestroyWindow(window);
    const double callback =
        PlaybackCpuSeconds("to a display callback, no window", path, kCallbackPorts, nullptr);
    std::printf("  %u pictures reached the display callbacks\n", g_displayed.load());

    std::vector<std::uint8_t> picture;
    // Must run before ConversionCpuSeconds, which converts the picture this call leaves behind.
    const double decoding = DecodeCpuSeconds(units, &picture);
    std::printf("stages alone, as often as the 16 ports run them:\n");
    std::printf("  %6.2f s  libavcodec decoding\n", decoding);
    const double real_time = PacedDecodeCpuSeconds(units);
    std::printf("  %6.2f s  libavcodec decoding on 16 threads in real time\n", real_time);
    std::printf("  %6.3f s  file read in 256 KiB chunks\n", ReadCpuSeconds(path));
    std::printf("  %6.3f s  TQAV parsing\n", ParseCpuSeconds(recording));
    std::printf("  %6.2f s  colour conversion to 24-bit BGR\n", ConversionCpuSeconds(picture, pictures));
    // When a decode time is zero, its ratio is printed as 0.
    std::printf("ratio to libavcodec alone: window %.2f, display callback %.2f\n",
                decoding > 0 ? windowed / decoding : 0.0, decoding > 0 ? callback / decoding : 0.0);
    std::printf("ratio to libavcodec in real time: window %.2f, display callback %.2f\n",
                real_time > 0 ? windowed / real_time : 0.0, real_time > 0 ? callback / real_time : 0.0);
    DeleteFileA(path.c_str());
    return 0;
}
