// 16 ports playing 16 CIF H.264 recordings at normal speed for 30 s: the
// process's CPU time, beside decoding the same 16 streams with libavcodec
// alone. A Windows program (run under Wine), not a Google Benchmark: the
// engine's playback needs Morvant.dll, its decoders and a window.
#include "engine/core/api/play_api.h"
#include "fs/packed_time.h"
#include "platform/kavrin/av_picture_decoder.h"
#include "tests/engine/decoders_win32/access_units.h"
#include "tools/mkstream/tqav_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPorts = 16;
constexpr std::uint32_t kFirstPort = 101;
constexpr DWORD kPlayMs = 30000;
constexpr std::uint32_t kWidth = 352;
constexpr std::uint32_t kHeight = 288;
constexpr std::uint8_t kFrameRate = 25;

double ProcessCpuSeconds()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto seconds = [](const FILETIME& t) {
        return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

std::string WriteRecording(const std::vector<decoder_test::Bytes>& units)
{
    mkstream::Bytes recording;
    riri::PackedFields start{2026, 3, 14, 9, 30, 0};
    for (std::uint32_t i = 0; i < units.size(); ++i) {
        mkstream::TqavFrameSpec spec;
        const bool key = i % kFrameRate == 0;
        spec.type = key ? mkstream::kTqavKey : mkstream::kTqavP;
        spec.sequence = i + 1;
        spec.packed_time = riri::packed_time_add(riri::packed_time_make(start), i / kFrameRate);
        if (key) {
            spec.extensions = mkstream::TqavPictureItem(2, kWidth, kHeight);
            mkstream::PutBytes(spec.extensions, mkstream::TqavCodecItem(2, kFrameRate));
        }
        spec.content = units[i];
        mkstream::PutBytes(recording, mkstream::TqavFrame(spec));
    }
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "kestrin_bench_cif.tqv";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(recording.data(), 1, recording.size(), f);
        std::fclose(f);
    }
    return path;
}

HWND MakeWindow()
{
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = "KestrinPlaybackBench";
    RegisterClassA(&window_class);
    return CreateWindowExA(0, window_class.lpszClassName, "bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                           kHeight, nullptr, nullptr, window_class.hInstance, nullptr);
}

void Pump(DWORD ms)
{
    const DWORD end = GetTickCount() + ms;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(10);
    }
}

double PlaybackCpuSeconds(const std::string& path)
{
    const HWND window = MakeWindow();
    for (int p = 0; p < kPorts; ++p)
        PLAY_OpenFile(kFirstPort + p, path.c_str());
    for (int p = 0; p < kPorts; ++p)
        PLAY_Play(kFirstPort + p, window);
    const double before = ProcessCpuSeconds();
    Pump(kPlayMs);
    const double used = ProcessCpuSeconds() - before;
    for (int p = 0; p < kPorts; ++p) {
        PLAY_Stop(kFirstPort + p);
        PLAY_CloseFile(kFirstPort + p);
    }
    DestroyWindow(window);
    return used;
}

double DecodeCpuSeconds(const std::vector<decoder_test::Bytes>& units)
{
    std::vector<std::unique_ptr<standin::AvPictureDecoder>> decoders;
    for (int s = 0; s < kPorts; ++s) {
        decoders.emplace_back(new standin::AvPictureDecoder);
        decoders.back()->Open(AV_CODEC_ID_H264);
    }
    std::vector<std::uint8_t> picture(kWidth * kHeight * 3 / 2);
    const double before = ProcessCpuSeconds();
    for (const decoder_test::Bytes& unit : units)
        for (auto& decoder : decoders) {
            std::int32_t width = kWidth, height = kHeight;
            decoder->Decode(unit.data(), static_cast<std::int32_t>(unit.size()), picture.data(), &width,
                            &height);
        }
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
    const std::string path = WriteRecording(units);
    const double playback = PlaybackCpuSeconds(path);
    const double decoding = DecodeCpuSeconds(units);
    std::printf("16 ports playing %u CIF frames each for 30 s: %.2f s CPU\n",
                static_cast<unsigned>(units.size()), playback);
    std::printf("libavcodec alone decoding the same 16 streams: %.2f s CPU\n", decoding);
    std::printf("ratio: %.2f\n", decoding > 0 ? playback / decoding : 0.0);
    DeleteFileA(path.c_str());
    return 0;
}
