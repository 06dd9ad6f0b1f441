// Skinned buttons in their states: normal, hover, disabled, a missing skin,
// no frame; then one press dragged off the button and back.
#include "app/controls/skin_button.h"
#include "platform/ui/window_class.h"
#include "scenes.h"

namespace screens {
namespace {

// Size of every button, used by Inside and the frame probes.
constexpr int kWidth = 100, kHeight = 24;

// A plain white 600 by 200 popup at (100, 100) that parents the buttons.
class Panel : public ui::Window
{
  public:
    bool Create()
    {
        const RECT rect{100, 100, 700, 300};
        return CreateEx(0, ui::RegisterPlainClass(0, LoadCursor(nullptr, IDC_ARROW),
                                                  static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))),
                        L"buttons", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    }
};

// Pairs a button with its left edge, so the creation loop places all five in one row, 120 pixels
// apart.
struct Button
{
    kestrin::CxSkinButton control;
    int x;
};

// A point inside a button away from its caption and frame.
POINT Inside(Button& b, bool top)
{
    // For the 24-pixel-high button these are rows 6 and 18, both at column 6.
    return ScreenPoint(b.control, 6, top ? 6 : kHeight - 6);
}

// Probes the upper and the lower point against the same skin id.
void ProbeSkin(Phases& phases, const std::string& label, Button& b, int id)
{
    phases.Skin(label + "-top", Inside(b, true), id, true);
    phases.Skin(label + "-bottom", Inside(b, false), id, false);
}

// Moves the real cursor and sends WM_MOUSEMOVE with the same client point, so the two agree.
void Move(Button& b, int x, int y)
{
    const POINT screen = ScreenPoint(b.control, x, y);
    SetCursorPos(screen.x, screen.y);
    SendMessageW(b.control, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

} // namespace

int ButtonScene(Phases& phases)
{
    Panel panel;
    if (!panel.Create())
        return 2;
    Button normal{{}, 20}, hover{{}, 140}, disabled{{}, 260}, missing{{}, 380}, square{{}, 500};
    Button* all[] = {&normal, &hover, &disabled, &missing, &square};
    const wchar_t* captions[] = {L"\x786e\x5b9a", L"Hover", L"Disabled", L"Missing", L"Square"};
    for (int i = 0; i < 5; ++i) {
        Button& b = *all[i];
        // Control ids run from 1100 to 1104 in creation order.
        if (!b.control.Create(L"", WS_CHILD | WS_VISIBLE, RECT{b.x, 40, b.x + kWidth, 40 + kHeight}, panel,
                              1100 + i))
            return 2;
        b.control.SetText(captions[i]);
    }
    // The probes read the skin ids in argument order: normal 250, pressed 249, hover 251, disabled
    // 248.
    normal.control.SetSkin(250, 249, 251, 248, 5);
    hover.control.SetSkin(250, 249, 251, 248, 5);
    disabled.control.SetSkin(250, 249, 251, 248, 5);
    disabled.control.EnableWindow(false);
    // No skin is expected from these ids. The probe expects the system button-face colour instead.
    missing.control.SetSkin(9990, 9991, 9992, 9993, 0);
    // Passes 0 as the last value, and skin 250 then shows even at the corner pixel (0, 0).
    square.control.SetSkin(250, 249, 251, 248, 0);
    // Only the hover button has the mouse over it before the first shot.
    Move(hover, 50, 12);

    ProbeSkin(phases, "normal", normal, 250);
    ProbeSkin(phases, "hover", hover, 251);
    ProbeSkin(phases, "disabled", disabled, 248);
    phases.Colour("missing", Inside(missing, true), GetSysColor(COLOR_BTNFACE));
    phases.Skin("square-corner", ScreenPoint(square.control, 0, 0), 250, true);
    phases.Colour("frame-outer", ScreenPoint(normal.control, kWidth / 2, 0), RGB(93, 106, 122));
    phases.Colour("frame-inner", ScreenPoint(normal.control, kWidth / 2, 1), RGB(240, 245, 250));
    for (Button* b : {&normal, &missing}) {
        const POINT from = ScreenPoint(b->control, 25, 4);
        phases.Varied(b == &normal ? "caption" : "missing-caption", RECT{from.x, from.y, from.x + 50, from.y + 16},
                      3);
    }
    if (!phases.Shoot())
        return 1;

    // Presses in the middle of the normal button, which draws skin 249 while the button is held.
    Move(normal, 50, 12);
    SendMessageW(normal.control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 12));
    ProbeSkin(phases, "pressed", normal, 249);
    if (!phases.Shoot())
        return 1;

    // y 120 is far below the 24-pixel button. The held press then draws normal skin 250.
    Move(normal, 50, 120);
    ProbeSkin(phases, "dragged-off", normal, 250);
    if (!phases.Shoot())
        return 1;

    Move(normal, 60, 10);
    ProbeSkin(phases, "dragged-back", normal, 249);
    if (!phases.Shoot())
        return 1;
    // The release comes after the last shot, so no probe sees the released state.
    SendMessageW(normal.control, WM_LBUTTONUP, 0, MAKELPARAM(60, 10));
    return 0;
}

} // namespace screens
