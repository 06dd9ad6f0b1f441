// Shows pictures and plays sound through the renders for checks made from
// outside Wine (a screenshot of the X display, a recording of the null sink):
//   render_output_probe bars <ready-file> <done-file>
//     draws colour bars through the GDI render into a 352 x 288 window (1:1),
//     a 704 x 576 window (stretched) and a 352 x 288 child window that the
//     offscreen render was refused on first (as the port output tries it),
//     writes the three client areas' screen origins to <ready-file> and
//     redraws until <done-file> exists.
//   render_output_probe tone
//     plays two seconds of a 1 kHz tone through the render manager.
#include "engine/media/dd_offscreen_render.h"
#include "engine/media/ddraw_device_list.h"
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

bool NeverCapable(const DDCAPS&)
{
    return false;
}

// A window and the GDI render that draws into it: the window itself, or a
// child window filling it on which the offscreen render failed its set-up
// twice before.
struct BarsPane
{
    TestWindow window;
    HWND target = nullptr;
    media::GDIRender render;

    BarsPane(int x, int y, int width, int height, bool child_after_offscreen = false)
        : window(x, y, width, height), target(window.handle())
    {
        if (child_after_offscreen) {
            target = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                                     window.handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
            media::DDrawDeviceList devices;
            for (int attempt = 0; attempt < 2; ++attempt) {
                media::DDOffscreenRender offscreen(NeverCapable);
                offscreen.SetDeviceList(&devices);
                offscreen.Init(101, target, 352, 288, nullptr);
            }
        }
        render.Init(101, target, 352, 288, nullptr);
    }
    POINT Origin() const
    {
        POINT origin{0, 0};
        ClientToScreen(target, &origin);
        return origin;
    }
};

int ShowBars(const char* ready_file, const char* done_file)
{
    BarsPane panes[] = {{200, 150, 352, 288}, {560, 150, 704, 576}, {200, 500, 352, 288, true}};
    const TestPicture bars = ColourBars(352, 288, kBars);
    bool announced = false;
    for (int waited = 0; waited < 60000 && !FileExists(done_file); waited += 50) {
        for (BarsPane& pane : panes) {
            if (pane.render.Render(bars.y.data(), bars.u.data(), bars.v.data(), 352, 288, nullptr) != 0)
                return 1;
            pane.window.Pump();
        }
        GdiFlush();
        if (!announced) {
            FILE* ready = std::fopen(ready_file, "w");
            if (!ready)
                return 1;
            for (const BarsPane& pane : panes)
                std::fprintf(ready, "%ld %ld ", pane.Origin().x, pane.Origin().y);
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
