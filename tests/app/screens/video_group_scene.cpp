// The player's video grid dialog: the video-window control over the whole
// dialog and the status line at its foot, light text on black.
#include "app/core/language.h"
#include "app/core/settings.h"
#include "app/dialogs/video_group_dlg.h"
#include "platform/casement/pane_layout.h"
#include "player_scaffold.h"
#include "scenes.h"

#include <cstdio>

namespace screens {
namespace {

// Hosts the video grid dialog in a scene panel at 640 by 480 and sets its status line to the
// English "DefCreating" text. It then probes one pane's frame colour, the status control's
// background, and that its text varies. Control hosting is started first and ended last. The inner
// block makes the panel, the player objects and the dialog go out of scope before
// EndControlHosting runs. The scene returns 2 when hosting, the panel or the dialog fails, 1 when
// the shot fails and 0 otherwise.
constexpr int kWidth = 640, kHeight = 480;
constexpr COLORREF kBackground = 0x7E5943; // the grid's property 1
constexpr COLORREF kStatusBackground = RGB(0, 0, 0);

} // namespace

int VideoGroupScene(Phases& phases)
{
    if (FAILED(ui::InitControlHosting()))
        return 2;
    kestrin::SetCurrentLanguage(kestrin::kLanguageEnglish);
    int failures = 0;
    {
        ScenePanel panel;
        if (!panel.Create(L"Video grid", RECT{60, 40, 60 + kWidth + 40, 40 + kHeight + 40}))
            return 2;
        player_test::GridOwner owner;
        kestrin::CPlayer player(nullptr, nullptr);
        kestrin::CSliceUp slice(nullptr);
        kestrin::CVideoGroupDlg dialog(&owner, &player, &slice);
        // A dialog whose video window has no pane 0 counts as failed creation too, since the frame
        // probe needs the panes.
        if (!dialog.Create(panel.Handle()) || !dialog.VideoWindow().GetPaneWindow(0)) {
            std::fprintf(stderr, "the video grid dialog or its control was not created\n");
            return 2;
        }
        dialog.SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOZORDER);
        dialog.ShowWindow(SW_SHOW);
        dialog.SetStatusText(kestrin::LoadText(L"DefCreating"));
        Pump(300);

        // The grid is the first child of the video window. Its pane rectangles are recomputed with
        // LayoutPanes over the full dialog size, and pane 5 is probed one pixel inside its left
        // edge at mid-height.
        HWND grid = GetWindow(dialog.VideoWindow().Handle(), GW_CHILD);
        const auto cells = casement::LayoutPanes(16, false, 0, kWidth, kHeight);
        const casement::PaneRect& c = cells[5];
        phases.Colour("grid-frame", ScreenPoint(grid, c.left + 1, (c.top + c.bottom) / 2), kBackground);
        RECT status;
        // GetWindowRect already gives screen coordinates, so the status points need no ScreenPoint
        // conversion.
        GetWindowRect(dialog.GetDlgItem(kestrin::IDC_VIDEO_STATUS), &status);
        phases.Colour("status-background", POINT{status.left + 2, (status.top + status.bottom) / 2},
                      kStatusBackground);
        phases.Varied("status-text", status, 2);
        if (!phases.Shoot())
            ++failures;
        dialog.DestroyWindow();
    }
    ui::EndControlHosting();
    return failures ? 1 : 0;
}

} // namespace screens
