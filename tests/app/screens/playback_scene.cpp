// End to end: a skinned base dialog owns a child window into which the
// engine plays a recording of a vehicle-disk image. The screenshot must show
// the recording's test pattern in that window, and so must the device context
// that the draw callback gets. The engine's file-end callback posts the
// registered file-end message, as the main window's player listener does; the
// dialog's handler must see it exactly once.
#include "app/core/common_dlg.h"
#include "app/core/registered_messages.h"
#include "disk_recording.h"
#include "engine/core/api/play_api.h"
#include "harness_resources.h"
#include "platform/ui/window_class.h"
#include "scenes.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace screens {
namespace {

constexpr std::uint32_t kPort = 101;
// The pane shows the 176 x 144 recording at twice its size.
constexpr int kPaneWidth = 352, kPaneHeight = 288, kScale = 2;

// Parts of the recording's test pattern (ffmpeg's testsrc) that keep their
// colour in every picture, in picture pixels.
struct PatternSpot
{
    const char* name;
    int x, y;
    COLORREF colour;
};
constexpr PatternSpot kPatternSpots[] = {
    {"black", 4, 52, RGB(0, 0, 0)},        {"red", 144, 40, RGB(255, 0, 0)},
    {"magenta", 48, 60, RGB(255, 0, 255)}, {"blue", 76, 56, RGB(0, 0, 255)},
    {"yellow", 100, 56, RGB(255, 255, 0)}, {"green", 116, 60, RGB(0, 255, 0)},
    {"cyan", 36, 60, RGB(0, 255, 255)},    {"white", 168, 40, RGB(255, 255, 255)},
};
// Lossy coding and the studio-range conversion move a colour a little.
constexpr int kPatternTolerance = 40;
constexpr int kPictureColours = 8;

class PlaybackDlg : public kestrin::CCommonDlg
{
  public:
    PlaybackDlg() : CCommonDlg(IDD_HARNESS_COMMON, nullptr) {}
    ui::Window pane;
    int file_ends = 0;
    LPARAM ended_port = 0;

  protected:
    BOOL OnInitDialog() override
    {
        const BOOL made = CCommonDlg::OnInitDialog();
        const RECT place{20, 40, 20 + kPaneWidth, 40 + kPaneHeight};
        pane.CreateEx(0, ui::RegisterPlainClass(0, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))),
                      L"", WS_CHILD | WS_VISIBLE, place, Handle(), 1200);
        return made;
    }
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override
    {
        if (message == kestrin::WM_RETURNDATACALLBACK) {
            ++file_ends;
            ended_port = lp;
            return 0;
        }
        return CCommonDlg::WindowProc(message, wp, lp);
    }
};

// Pictures the engine's render drew into the pane, and the most colours seen
// in one of them, sampled on a grid of the device context of its draw hook
// (a context that cannot be read answers CLR_INVALID everywhere).
int g_draws = 0;
int g_picture_colours = 0;
void CALLBACK OnDraw(std::uint32_t, HDC dc, void*)
{
    ++g_draws;
    std::set<COLORREF> colours;
    for (int y = 4; y < kPaneHeight; y += 18)
        for (int x = 4; x < kPaneWidth; x += 22)
            colours.insert(GetPixel(dc, x, y));
    colours.erase(CLR_INVALID);
    g_picture_colours = (std::max)(g_picture_colours, static_cast<int>(colours.size()));
}

void CALLBACK OnFileEnd(std::uint32_t port, void* user)
{
    PostMessageW(static_cast<HWND>(user), kestrin::WM_RETURNDATACALLBACK, 0, static_cast<LPARAM>(port));
}

bool WaitFor(const PlaybackDlg& dialog, int ends, DWORD ms)
{
    for (DWORD waited = 0; waited < ms && dialog.file_ends < ends; waited += 50)
        Pump(50);
    return dialog.file_ends >= ends;
}

} // namespace

int PlaybackScene(Phases& phases, const char* image)
{
    std::string error, path;
    if (!PrepareDiskRecording(KESTRIN_HARNESS_STREAM, image, &path, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }

    PlaybackDlg dialog;
    if (!dialog.Create())
        return 2;
    dialog.SetWindowText(L"\x56de\x653e Playback");
    dialog.SetWindowPos(nullptr, 100, 100, 392, 350, SWP_NOZORDER);
    dialog.ShowWindow(SW_SHOW);
    PLAY_RigisterDrawFun(kPort, &OnDraw, nullptr);
    if (!PLAY_SetFileEndCallBack(kPort, &OnFileEnd, dialog.Handle()) || !PLAY_OpenFile(kPort, path.c_str()) ||
        !PLAY_Play(kPort, dialog.pane)) {
        std::fprintf(stderr, "cannot play %s: error %u\n", path.c_str(), PLAY_GetLastError(kPort));
        return 2;
    }
    for (int waited = 0; waited < 5000 && PLAY_GetPlayedFrames(kPort) < 12; waited += 50)
        Pump(50);
    phases.Skin("close", ScreenPoint(dialog, dialog.GetClientRect().right - 30, 5), 139, true);
    phases.Colour("background", ScreenPoint(dialog, 10, 200), RGB(200, 210, 230));
    for (const PatternSpot& spot : kPatternSpots)
        phases.Near(std::string("picture-") + spot.name,
                    ScreenPoint(dialog.pane, spot.x * kScale + 1, spot.y * kScale + 1), spot.colour,
                    kPatternTolerance);
    const POINT pane = ScreenPoint(dialog.pane, 0, 0);
    phases.Varied("picture", RECT{pane.x, pane.y, pane.x + kPaneWidth, pane.y + kPaneHeight},
                  kPictureColours);
    const bool shot = phases.Shoot();

    const bool ended = WaitFor(dialog, 1, 20000);
    Pump(1500); // a second message would come now
    PLAY_Stop(kPort);
    PLAY_CloseFile(kPort);
    std::fprintf(stderr, "file-end messages: %d, port %ld; pictures drawn: %d, up to %d colours\n",
                 dialog.file_ends, static_cast<long>(dialog.ended_port), g_draws, g_picture_colours);
    if (!shot || !ended || dialog.file_ends != 1 || dialog.ended_port != static_cast<LPARAM>(kPort) ||
        g_picture_colours < kPictureColours)
        return 1;
    return 0;
}

} // namespace screens
