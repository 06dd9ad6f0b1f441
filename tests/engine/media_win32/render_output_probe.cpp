// Shows pictures and plays sound through the renders for checks made from
// outside Wine (a screenshot of the X display, a recording of the null sink):
//   render_output_probe bars <ready-file> <done-file>
//     draws colour bars through the GDI render at 1:1 and writes the client
//     area's screen origin to <ready-file>; redraws until <done-file> exists.
//   render_output_probe tone
//     plays two seconds of a 1 kHz tone through the render manager.
#include "engine/media/gdi_render.h"
#include "engine/media/render_manager.h"
#include "test_picture.h"
#include "test_window.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The bars of the colour conversion's reference vectors.
const std::vector<YuvColour> kBars = {{235, 128, 128}, {16, 128, 128}, {81, 90, 240}, {145, 54, 34},
                                      {41, 240, 110},  {81, 90, 240},  {145, 54, 34}, {235, 128, 128}};

bool FileExists(const char* path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

int ShowBars(const char* ready_file, const char* done_file)
{
    TestWindow window(200, 150, 352, 288);
    media::GDIRender render;
    render.Init(101, window.handle(), 352, 288, nullptr);
    const TestPicture bars = ColourBars(352, 288, kBars);
    POINT origin{0, 0};
    ClientToScreen(window.handle(), &origin);
    bool announced = false;
    for (int waited = 0; waited < 60000 && !FileExists(done_file); waited += 50) {
        if (render.Render(bars.y.data(), bars.u.data(), bars.v.data(), 352, 288, nullptr) != 0)
            return 1;
        GdiFlush();
        window.Pump();
        if (!announced) {
            FILE* ready = std::fopen(ready_file, "w");
            if (!ready)
                return 1;
            std::fprintf(ready, "%ld %ld\n", origin.x, origin.y);
            std::fclose(ready);
            announced = true;
        }
        Sleep(50);
    }
    return 0;
}

int PlayTone()
{
    constexpr int kRate = 48000;
    constexpr double kPi = 3.14159265358979;
    std::vector<int16_t> tone(kRate / 10);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(12000 * std::sin(2 * kPi * 1000 * i / kRate));
    media::TqRenderManager manager;
    if (manager.OpenAudio(1, kRate, 16) != 0)
        return 1;
    const int32_t bytes = static_cast<int32_t>(tone.size() * sizeof(int16_t));
    for (int block = 0; block < 20; ++block) {
        if (manager.PlayAudio(reinterpret_cast<const uint8_t*>(tone.data()), bytes, 1, 16, kRate) != 0)
            return 1;
    }
    Sleep(2500);
    manager.Close();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "bars") == 0)
        return ShowBars(argv[2], argv[3]);
    if (argc == 2 && std::strcmp(argv[1], "tone") == 0)
        return PlayTone();
    std::fprintf(stderr, "usage: render_output_probe bars <ready-file> <done-file> | tone\n");
    return 2;
}
