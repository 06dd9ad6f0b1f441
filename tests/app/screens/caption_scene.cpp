// Two skinned base dialogs side by side: one with the defaults (only the
// close button), one with the maximize button alone; Chinese titles.
#include "app/core/common_dlg.h"
#include "harness_resources.h"
#include "scenes.h"

namespace screens {
namespace {

// A dialog whose maximize setting is chosen per instance. OnInitDialog stores it after the base
// has run, overwriting the base's own setting.
class Shown : public kestrin::CCommonDlg
{
  public:
    Shown(BOOL maximize) : CCommonDlg(IDD_HARNESS_COMMON, nullptr), maximize_(maximize) {}

  protected:
    BOOL OnInitDialog() override
    {
        // The base runs first, and its return value is passed on unchanged.
        const BOOL made = CCommonDlg::OnInitDialog();
        m_bMaxButton = maximize_;
        return made;
    }

  private:
    BOOL maximize_;
};

constexpr int kWidth = 400, kHeight = 240;

void ProbeCaption(Phases& phases, const std::string& name, Shown& d, bool maximize)
{
    // Each caption place is 30 wide, ending 2 pixels from the right. Close is probed at w - 30 and
    // the place to its left at w - 60.
    const int w = d.GetClientRect().right;
    // Inside each 30-pixel place, 3 pixels down: button skin or bare caption.
    phases.Skin(name + "-close", ScreenPoint(d, w - 32 + 2, 2 + 3), 139, true);
    if (maximize)
        phases.Skin(name + "-maximize", ScreenPoint(d, w - 62 + 2, 2 + 3), 284, true);
    else
        phases.Skin(name + "-no-maximize", ScreenPoint(d, w - 62 + 2, 2 + 3), 247, true);
    // Minimize would sit one place further left: w - 98 when maximize is shown, w - 68 otherwise.
    // Both points must show the bare caption skin 247.
    phases.Skin(name + "-no-minimize", ScreenPoint(d, w - (maximize ? 92 : 62) - 6, 2 + 3), 247, true);
    phases.Colour(name + "-background", ScreenPoint(d, 100, 120), RGB(200, 210, 230));
    // kHeight - 1 is the bottom row of the 240-pixel-high window.
    phases.Colour(name + "-outline", ScreenPoint(d, 100, kHeight - 1), RGB(0, 0, 0));
    const POINT title = ScreenPoint(d, 8, 5);
    phases.Varied(name + "-title", RECT{title.x, title.y, title.x + 120, title.y + 16}, 3);
}

} // namespace

int CaptionScene(Phases& phases)
{
    Shown defaults(0), maximize_only(1);
    if (!defaults.Create() || !maximize_only.Create())
        return 2;
    defaults.SetWindowText(L"\x8bbe\x7f6e Settings");
    maximize_only.SetWindowText(L"\x5730\x56fe Map");
    // Sizes are set after Create, and the probes below read these 400 by 240 places.
    defaults.SetWindowPos(nullptr, 60, 400, kWidth, kHeight, SWP_NOZORDER);
    maximize_only.SetWindowPos(nullptr, 520, 400, kWidth, kHeight, SWP_NOZORDER);
    defaults.ShowWindow(SW_SHOW);
    maximize_only.ShowWindow(SW_SHOW);
    ProbeCaption(phases, "defaults", defaults, false);
    ProbeCaption(phases, "maximize-only", maximize_only, true);
    return phases.Shoot() ? 0 : 1;
}

} // namespace screens
