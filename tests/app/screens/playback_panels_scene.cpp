// The play bar's two pop-ups in English, shown side by side without taking
// the activation (which would hide the other): the picture pop-up with four
// different values and the volume pop-up at its starting 40.
#include "app/core/language.h"
#include "app/dialogs/video_property_dlg.h"
#include "app/dialogs/volume_adjust_dlg.h"
#include "scenes.h"

namespace screens {
namespace {

// The pop-ups' background colour, checked inside the picture pop-up's frame, on both sides of each
// slider, left of the reset button and inside the volume pop-up.
constexpr COLORREF kPopUp = RGB(0xC9, 0xDB, 0xFF);
// Top colours of the horizontal strip's cells, the vertical strip's fills.
constexpr COLORREF kStartCap = RGB(0x46, 0x68, 0x9C), kEndCap = RGB(0x5A, 0x64, 0x78);
constexpr COLORREF kVerticalFillBefore = RGB(0x2C, 0x6E, 0xBE), kVerticalFillAfter = RGB(0x8A, 0x95, 0xA5);

// Converts only the top-left corner to screen coordinates and adds the size unchanged, so (9, 16,
// 60, 20) yields a rectangle exactly 60 wide and 20 high starting at the converted corner.
RECT ScreenRect(HWND window, int x, int y, int width, int height)
{
    const POINT at = ScreenPoint(window, x, y);
    return RECT{at.x, at.y, at.x + width, at.y + height};
}

} // namespace

// Returns 2 when either pop-up cannot be created, 1 when no screenshot arrives, and 0 otherwise.
int PopUpsScene(Phases& phases)
{
    // Set before either pop-up exists, so whatever texts they load when created are English.
    kestrin::SetCurrentLanguage(kestrin::kLanguageEnglish);
    kestrin::CVideoPropertyDlg picture(nullptr);
    kestrin::CVolumeAdjustDlg volume;
    if (!picture.Create(nullptr) || !volume.Create(nullptr))
        return 2;
    // SWP_NOACTIVATE raises and shows each pop-up without activating it; activating one would hide
    // the other.
    picture.SetWindowPos(HWND_TOP, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    volume.SetWindowPos(HWND_TOP, 650, 200, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    picture.SetValues(64, 90, 30, 120);
    Pump(300);

    phases.Colour("frame", ScreenPoint(picture, 0, 0), RGB(0, 0, 0));
    phases.Colour("background", ScreenPoint(picture, 4, 4), kPopUp);
    // Rows sit 25 pixels apart from y 13, so row 2 is at y 63. The slider's caps are probed at x
    // 97 and 244, with pop-up colour at 94 and 247 marking where the slider ends.
    for (int row = 0; row < 4; ++row) {
        const int y = 13 + 25 * row;
        const std::string n = std::to_string(row);
        phases.Varied("label-" + n, ScreenRect(picture, 9, y + 3, 60, 20), 2);
        phases.Varied("icon-" + n, ScreenRect(picture, 69, y, 22, 22), 2);
        phases.Colour("left-of-slider-" + n, ScreenPoint(picture, 94, y + 2), kPopUp);
        phases.Colour("slider-start-" + n, ScreenPoint(picture, 97, y + 2), kStartCap);
        phases.Colour("slider-end-" + n, ScreenPoint(picture, 244, y + 2), kEndCap);
        phases.Colour("right-of-slider-" + n, ScreenPoint(picture, 247, y + 2), kPopUp);
        phases.Varied("value-" + n, ScreenRect(picture, 251, y + 3, 20, 20), 2);
    }
    // Skin 250's top half inside the reset button, with pop-up colour just left of it.
    phases.Skin("reset", ScreenPoint(picture, 180, 118), 250, true);
    phases.Colour("left-of-reset", ScreenPoint(picture, 174, 120), kPopUp);
    phases.Varied("reset-text", ScreenRect(picture, 186, 120, 50, 16), 3);

    phases.Colour("volume-background", ScreenPoint(volume, 1, 1), kPopUp);
    // The point at y 72 is below the thumb at the starting 40 and shows the fill; y 20 is above it
    // and shows the other fill.
    phases.Colour("volume-fill-before", ScreenPoint(volume, 12, 72), kVerticalFillBefore);
    phases.Colour("volume-fill-after", ScreenPoint(volume, 12, 20), kVerticalFillAfter);
    return phases.Shoot() ? 0 : 1;
}

} // namespace screens
