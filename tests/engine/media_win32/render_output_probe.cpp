// Shows pictures and plays sound through the renders for checks made from
// outside Wine (a screenshot of the X display, a recording of the null sink):
//   render_output_probe bars <ready-file> <done-file>
//     draws colour bars through the GDI render into windows at the picture's
//     size (CIF; 348 wide, off the groups of eight of the conversion), larger
//     (CIF at 704 x 576; part of it at 264 x 216), smaller (D1 at 176 x 144,
//     CIF at 173 x 97) and into a 352 x 288 child window that the offscreen
//     render was refused on first (as the port output tries it), writes a
//     line per window to <ready-file> (client origin on the screen, client
//     size, first bar shown, bars shown) and redraws until <done-file>
//     exists.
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

// A window and the GDI render that draws bars into it: the window itself, or
// a child window filling it on which the offscreen render failed its set-up
// twice before. The client area shows `bar_count` bars from `first_bar`.
struct BarsPane
{
    TestWindow window;
    HWND target = nullptr;
    media::GDIRender render;
    TestPicture bars;
    const RECT* source = nullptr;
    int first_bar = 0;
    int bar_count = 8;

    BarsPane(int x, int y, int width, int height, int picture_width, int picture_height,
             bool child_after_offscreen = false)
        : window(x, y, width, height), target(window.handle()),
          bars(ColourBars(picture_width, picture_height, kBars))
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
        render.Init(101, target, picture_width, picture_height, nullptr);
    }
    int Draw()
    {
        return render.Render(bars.y.data(), bars.u.data(), bars.v.data(), bars.width, bars.height, source);
    }
    // Client origin on the screen, client size, and the bars shown.
    void Describe(FILE* out) const
    {
        POINT origin{0, 0};
        ClientToScreen(target, &origin);
        RECT client{};
        GetClientRect(target, &client);
        std::fprintf(out, "%ld %ld %ld %ld %d %d\n", origin.x, origin.y, client.right, client.bottom,
                     first_bar, bar_count);
    }
};

int ShowBars(const char* ready_file, const char* done_file)
{
    // Bars 1 to 4 of the CIF picture, its lines 0 to 143.
    const RECT middle_bars{44, 0, 220, 144};
    BarsPane panes[] = {
        {200, 150, 352, 288, 352, 288}, {560, 150, 704, 576, 352, 288}, {200, 500, 352, 288, 352, 288, true},
        {10, 150, 176, 144, 704, 576},  {10, 320, 173, 97, 352, 288},   {200, 800, 348, 144, 348, 144},
        {560, 760, 264, 216, 352, 288},
    };
    panes[6].source = &middle_bars;
    panes[6].first_bar = 1;
    panes[6].bar_count = 4;
    bool announced = false;
    for (int waited = 0; waited < 60000 && !FileExists(done_file); waited += 50) {
        for (BarsPane& pane : panes) {
            if (pane.Draw() != 0)
                return 1;
            pane.window.Pump();
        }
        GdiFlush();
        if (!announced) {
            FILE* ready = std::fopen(ready_file, "w");
            if (!ready)
                return 1;
            for (const BarsPane& pane : panes)
                pane.Describe(ready);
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
