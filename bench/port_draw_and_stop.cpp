// Ports of Morvant.dll playing PC recordings into the panes of one window
// of this thread, as the main program plays its channels, then stopped one
// after another from this thread without pumping messages, as its close of
// the panes does. For each set of ports: the pictures drawn per second (the
// draw hook runs once per picture drawn) as a share of the 25 each port
// should show, each stop's time and answer, and all the stops together as a
// multiple of a single port's stop; then rounds of play and stop of 16
// ports. A Windows program (run under Wine), not a Google Benchmark: the
// ports need Morvant.dll, its decoders and windows.
#include "bench/message_pump.h"
#include "engine/core/api/play_api.h"
#include "tests/engine/decoders_win32/access_units.h"
#include "tools/mkdisk/demo_disk.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kMostPorts = 16;
// Each set of ports has ports of its own: a stop that fails leaves its port
// unusable until it has ended.
constexpr std::uint32_t kPortsApart = 20;
constexpr int kFrameRate = 25;
constexpr DWORD kSettleMs = 2000;
constexpr DWORD kMeasureMs = 10000;
constexpr int kRounds = 20;
constexpr DWORD kRoundPlayMs = 3000;
// A round that takes longer has hung.
constexpr DWORD kRoundHangMs = 60000;

struct Recording
{
    const char* name;
    std::string path;
};

struct PortSet
{
    std::uint32_t first_port;
    int ports;
    const Recording* recording;
    int pane_width, pane_height;
};

struct StopFigures
{
    double total_ms = 0;
    double longest_ms = 0;
    int answered_one = 0;
};

std::array<std::atomic<int>, kMostPorts> g_drawn{};

void PLAY_CALLBACK CountDraw(std::uint32_t, HDC, void* drawn)
{
    ++*static_cast<std::atomic<int>*>(drawn);
}

int DrawnInAll()
{
    int all = 0;
    for (const std::atomic<int>& drawn : g_drawn)
        all += drawn;
    return all;
}

double NowMs()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::string WriteRecording(const char* stream, std::uint32_t width, std::uint32_t height, const char* name)
{
    const std::vector<decoder_test::Bytes> pictures = decoder_test::h264_access_units(decoder_test::read_file(stream));
    const mkstream::Bytes recording =
        mkdisk::h264_tqav_recording(pictures, mkdisk::packed(2026, 12, 17, 9, 0, 0), -1, -1, width, height);
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(recording.data(), 1, recording.size(), f);
        std::fclose(f);
    }
    std::printf("%s: %u pictures of %ux%u\n", name, static_cast<unsigned>(pictures.size()), width, height);
    return path;
}

// A top-level window of four panes a row.
struct Panes
{
    HWND top = nullptr;
    std::vector<HWND> panes;

    Panes(int count, int width, int height)
    {
        WNDCLASSA window_class{};
        window_class.lpfnWndProc = DefWindowProcA;
        window_class.hInstance = GetModuleHandleA(nullptr);
        window_class.lpszClassName = "KestrinDrawBench";
        window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        RegisterClassA(&window_class);
        const int columns = std::min(count, 4);
        const int rows = (count + columns - 1) / columns;
        top = CreateWindowExA(0, window_class.lpszClassName, "bench", WS_POPUP | WS_VISIBLE, 0, 0,
                              columns * width, rows * height, nullptr, nullptr, window_class.hInstance, nullptr);
        for (int i = 0; i < count; ++i)
            panes.push_back(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, i % columns * width,
                                            i / columns * height, width, height, top, nullptr,
                                            window_class.hInstance, nullptr));
        Pump(100);
    }
    ~Panes() { DestroyWindow(top); }
};

// The ports that would not play are counted, and left out of the figures.
int PlayAll(const PortSet& set, const Panes& panes)
{
    int refused = 0;
    for (int i = 0; i < set.ports; ++i) {
        const std::uint32_t port = set.first_port + i;
        g_drawn[i] = 0;
        PLAY_RigisterDrawFun(port, CountDraw, &g_drawn[i]);
        if (PLAY_OpenFile(port, set.recording->path.c_str()) != 1 || PLAY_Play(port, panes.panes[i]) != 1)
            ++refused;
    }
    return refused;
}

// Every port stopped from this thread, which pumps no messages meanwhile,
// then closed.
StopFigures StopAll(const PortSet& set)
{
    StopFigures figures;
    const double started = NowMs();
    for (int i = 0; i < set.ports; ++i) {
        const double before = NowMs();
        figures.answered_one += PLAY_Stop(set.first_port + i) == 1 ? 1 : 0;
        figures.longest_ms = std::max(figures.longest_ms, NowMs() - before);
    }
    figures.total_ms = NowMs() - started;
    for (int i = 0; i < set.ports; ++i) {
        PLAY_CloseFile(set.first_port + i);
        PLAY_RigisterDrawFun(set.first_port + i, nullptr, nullptr);
    }
    return figures;
}

struct SetFigures
{
    double drawn_share = 0;
    StopFigures stops;
};

SetFigures MeasureSet(const PortSet& set)
{
    Panes panes(set.ports, set.pane_width, set.pane_height);
    SetFigures figures;
    if (const int refused = PlayAll(set, panes))
        std::printf("%d of %d ports did not play\n", refused, set.ports);
    Pump(kSettleMs);
    const int drawn_before = DrawnInAll();
    std::array<int, kMostPorts> each_before{};
    for (int i = 0; i < set.ports; ++i)
        each_before[i] = g_drawn[i];
    const double started = NowMs();
    Pump(kMeasureMs);
    const double seconds = (NowMs() - started) / 1000.0;
    const double per_second = (DrawnInAll() - drawn_before) / seconds;
    int fewest = INT32_MAX;
    for (int i = 0; i < set.ports; ++i)
        fewest = std::min(fewest, g_drawn[i] - each_before[i]);
    figures.drawn_share = per_second / (set.ports * kFrameRate);
    figures.stops = StopAll(set);
    std::printf("%2d %s ports in %dx%d panes: %6.1f pictures drawn a second, %.2f of the %d needed; "
                "slowest port %.1f a second\n",
                set.ports, set.recording->name, set.pane_width, set.pane_height, per_second, figures.drawn_share,
                set.ports * kFrameRate, fewest / seconds);
    std::printf("   stopping every port: %.0f ms in all, longest stop %.0f ms, %d of %d answered 1\n",
                figures.stops.total_ms, figures.stops.longest_ms, figures.stops.answered_one, set.ports);
    std::fflush(stdout);
    return figures;
}

// Ends the process when a round hangs: the figures so far are printed.
DWORD WINAPI Watchdog(LPVOID param)
{
    auto* round_started = static_cast<std::atomic<DWORD>*>(param);
    for (;;) {
        Sleep(1000);
        const DWORD started = *round_started;
        if (started != 0 && GetTickCount() - started > kRoundHangMs) {
            std::printf("a round hung for more than %lu s\n", kRoundHangMs / 1000);
            std::fflush(stdout);
            ExitProcess(3);
        }
    }
}

void PlayAndStopRounds(const PortSet& set)
{
    static std::atomic<DWORD> round_started{0};
    CloseHandle(CreateThread(nullptr, 0, Watchdog, &round_started, 0, nullptr));
    double slowest_ms = 0;
    int answered_one = 0;
    int refused = 0;
    for (int round = 0; round < kRounds; ++round) {
        round_started = GetTickCount();
        const double started = NowMs();
        Panes panes(set.ports, set.pane_width, set.pane_height);
        refused += PlayAll(set, panes);
        Pump(kRoundPlayMs);
        answered_one += StopAll(set).answered_one;
        slowest_ms = std::max(slowest_ms, NowMs() - started);
    }
    round_started = 0;
    std::printf("%d rounds of %d %s ports (play %lu s, stop, close): none hung, the slowest %.1f s, "
                "%d of %d stops answered 1, %d plays refused\n",
                kRounds, set.ports, set.recording->name, kRoundPlayMs / 1000, slowest_ms / 1000.0, answered_one,
                kRounds * set.ports, refused);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: port_draw_and_stop <CIF H.264 stream> <D1 H.264 stream>\n");
        return 2;
    }
    const Recording cif{"CIF", WriteRecording(argv[1], 352, 288, "kestrin_bench_draw_cif.tqv")};
    const Recording d1{"D1", WriteRecording(argv[2], 704, 576, "kestrin_bench_draw_d1.tqv")};
    std::uint32_t next_port = 101;
    const auto ports_of = [&next_port] { return (next_port += kPortsApart) - kPortsApart; };
    const SetFigures one = MeasureSet({ports_of(), 1, &cif, 704, 576});
    MeasureSet({ports_of(), 4, &cif, 352, 288});
    const SetFigures sixteen = MeasureSet({ports_of(), 16, &cif, 176, 144});
    MeasureSet({ports_of(), 4, &d1, 352, 288});
    MeasureSet({ports_of(), 16, &d1, 176, 144});
    if (one.stops.total_ms > 0)
        std::printf("stopping 16 CIF ports took %.1f times one port's stop\n",
                    sixteen.stops.total_ms / one.stops.total_ms);
    PlayAndStopRounds({ports_of(), kMostPorts, &cif, 176, 144});
    DeleteFileA(cif.path.c_str());
    DeleteFileA(d1.path.c_str());
    return 0;
}
