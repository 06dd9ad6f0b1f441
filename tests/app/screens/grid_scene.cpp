// The video-window control hosted in a dialog, set up as the player's grid
// is: each pane layout on screen (pane frames on their grid cells, the
// background between them, the selection frame, the drawn strips), then a
// disk-image recording played into pane 0's video window in the 4-pane
// layout, which only pane 0 may show. After the dialog closes, the control
// library must be free to unload.
#include "disk_recording.h"
#include "engine/core/api/play_api.h"
#include "harness_resources.h"
#include "platform/casement/casement_ids.h"
#include "platform/casement/pane_layout.h"
#include "platform/ui/control_host.h"
#include "platform/ui/dialog.h"
#include "scenes.h"

#include <cstdio>
#include <fstream>

namespace screens {
namespace {

constexpr std::uint32_t kPort = 101;
constexpr int kGridWidth = 640, kGridHeight = 480;
constexpr int kFrame = 3; // dispid 34
constexpr COLORREF kBackground = 0x7E5943; // property 1, as the player sets it
constexpr COLORREF kSelection = RGB(255, 200, 0);
constexpr COLORREF kStrip = RGB(36, 36, 40);
constexpr COLORREF kIdle = RGB(16, 16, 20);
constexpr COLORREF kButton = RGB(70, 70, 76);

class GridDlg : public ui::Dialog
{
  public:
    GridDlg() : Dialog(IDD_HARNESS_GRID) {}
    ui::ControlHost video;

    long Call(DISPID id, ui::DispatchArgs& args)
    {
        ui::DispatchResult result;
        video.CallMethod(id, args, &result);
        return result.I4();
    }

  protected:
    BOOL OnInitDialog() override
    {
        video.Bind(Handle(), IDC_HARNESS_VIDEO);
        ::MoveWindow(video.Handle(), 0, 0, kGridWidth, kGridHeight, TRUE);
        return TRUE;
    }
};

// The control's texts, as the language file gives them.
std::wstring WriteLanguageFile(const char* folder)
{
    const std::string path = std::string(folder) + "\\grid-lang.ini";
    // UTF-16 with its byte-order mark, as the profile functions read it.
    const wchar_t content[] = L"\xFEFF[VideoWindow]\r\nPaneTitle=\x7A97\x53E3 %d\r\n";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(content), sizeof content - sizeof(wchar_t));
    return std::wstring(path.begin(), path.end());
}

void SetUp(GridDlg& dialog, const std::wstring& language)
{
    ui::DispatchArgs path, none, frame, colour;
    path.Bstr(language.c_str());
    dialog.Call(casement::kSetLanguageFile, path);
    dialog.Call(casement::kInitialise, none);
    frame.I2(kFrame);
    dialog.Call(casement::kSetFrameWidth, frame);
    for (long id : {0, 1, 8, 10, 11, 12}) {
        ui::DispatchArgs option;
        option.I4(id).Bool(false);
        dialog.Call(casement::kSetOption, option);
    }
    colour.UI4(kBackground);
    ui::DispatchResult result;
    dialog.video.SetProperty(casement::kBackColor, colour, &result);
}

HWND PaneVideo(GridDlg& dialog, int pane)
{
    ui::DispatchArgs args;
    args.I4(pane);
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(dialog.Call(casement::kGetPaneWindow, args)));
}

void ProbeLayout(Phases& phases, HWND grid, int count)
{
    const auto cells = casement::LayoutPanes(count, false, 0, kGridWidth, kGridHeight);
    for (int pane = 0; pane < count; ++pane) {
        const casement::PaneRect& c = cells[pane];
        const std::string name = std::to_string(count) + "-pane" + std::to_string(pane);
        const int middle = (c.top + c.bottom) / 2;
        // The frame ring around the pane: the selection colour for pane 0,
        // else the grid's background.
        phases.Colour(name + "-frame", ScreenPoint(grid, c.left + 1, middle), pane == 0 ? kSelection : kBackground);
        phases.Colour(name + "-strip", ScreenPoint(grid, c.left + kFrame + 1, c.top + kFrame + 1), kStrip);
        phases.Colour(name + "-video", ScreenPoint(grid, c.left + kFrame + 2, c.top + kFrame + casement::kStripHeight + 2),
                      kIdle);
        // The close button at the strip's right end, wherever the pane was before.
        const casement::PaneRect close = casement::StripButtonRect(3, c.right - c.left - 2 * kFrame);
        phases.Colour(name + "-close",
                      ScreenPoint(grid, c.left + kFrame + close.left + 1, c.top + kFrame + close.top + 1), kButton);
        // The title is drawn.
        const POINT title = ScreenPoint(grid, c.left + kFrame, c.top + kFrame);
        phases.Varied(name + "-title", RECT{title.x, title.y, title.x + 60, title.y + casement::kStripHeight}, 2);
    }
}

} // namespace

int GridScene(Phases& phases, const char* folder, const char* image)
{
    std::string error, path;
    if (!PrepareDiskRecording(KESTRIN_HARNESS_STREAM, image, &path, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (FAILED(ui::InitControlHosting()))
        return 2;
    HMODULE module = nullptr;
    int failures = 0;
    {
        GridDlg dialog;
        if (!dialog.Create() || !dialog.video.Dispatch()) {
            std::fprintf(stderr, "the video window control was not created: 0x%08lX\n",
                         static_cast<unsigned long>(dialog.video.CreationResult()));
            return 2;
        }
        dialog.SetWindowPos(nullptr, 60, 40, kGridWidth + 40, kGridHeight + 80, SWP_NOZORDER);
        dialog.ShowWindow(SW_SHOW);
        SetUp(dialog, WriteLanguageFile(folder));
        HWND grid = dialog.video.ControlWindow();
        for (int count : {1, 4, 6, 8, 9, 16}) {
            ui::DispatchArgs args;
            args.I4(count);
            dialog.Call(casement::kSetWindowCount, args);
            ProbeLayout(phases, grid, count);
            if (!phases.Shoot())
                ++failures;
        }

        ui::DispatchArgs four;
        four.I4(4);
        dialog.Call(casement::kSetWindowCount, four);
        HWND pane0 = PaneVideo(dialog, 0);
        ui::DispatchArgs busy;
        busy.I4(0).Bool(false);
        dialog.Call(casement::kSetPaneIdle, busy);
        if (!PLAY_OpenFile(kPort, path.c_str()) || !PLAY_Play(kPort, pane0)) {
            std::fprintf(stderr, "cannot play %s: error %u\n", path.c_str(), PLAY_GetLastError(kPort));
            return 2;
        }
        for (int waited = 0; waited < 5000 && PLAY_GetPlayedFrames(kPort) < 12; waited += 50)
            Pump(50);
        RECT video;
        GetClientRect(pane0, &video);
        const POINT corner = ScreenPoint(pane0, 0, 0);
        phases.Varied("playing-pane0", RECT{corner.x, corner.y, corner.x + video.right, corner.y + video.bottom}, 8);
        for (int pane = 1; pane < 4; ++pane)
            phases.Colour("idle-pane" + std::to_string(pane), ScreenPoint(PaneVideo(dialog, pane), 2, 2), kIdle);
        if (!phases.Shoot())
            ++failures;
        PLAY_Stop(kPort);
        PLAY_CloseFile(kPort);
        module = GetModuleHandleW(L"Casement.ocx");
        dialog.DestroyWindow();
    }
    auto can_unload =
        module ? reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(module, "DllCanUnloadNow")) : nullptr;
    const HRESULT unload = can_unload ? can_unload() : E_FAIL;
    std::fprintf(stderr, "DllCanUnloadNow after the dialog: 0x%08lX\n", static_cast<unsigned long>(unload));
    ui::EndControlHosting();
    return failures || unload != S_OK ? 1 : 0;
}

} // namespace screens
