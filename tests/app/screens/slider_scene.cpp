// Skinned sliders: a horizontal one at half, a vertical one near the
// bottom and a disabled one; then the pointer over the first one's thumb,
// and a track press that jumps.
#include "app/controls/skin_slider.h"
#include "scenes.h"

namespace screens {
namespace {

const RECT kHorizontalCells[8] = {{0, 0, 9, 19},   {9, 0, 18, 19},  {18, 0, 27, 19}, {27, 0, 36, 19},
                                  {36, 0, 39, 19}, {39, 0, 42, 19}, {42, 0, 43, 19}, {43, 0, 44, 19}};
const RECT kVerticalCells[8] = {{0, 0, 18, 8},   {0, 8, 18, 16},  {0, 16, 18, 24}, {0, 24, 18, 32},
                                {0, 32, 18, 36}, {0, 36, 18, 40}, {0, 40, 18, 41}, {0, 41, 18, 42}};

// The top colour of a cell; the thumb and fills are two-tone strips.
constexpr COLORREF kThumbNormal = RGB(0xF0, 0xF4, 0xFA), kThumbHover = RGB(0xFF, 0xF0, 0xC8),
                   kThumbDisabled = RGB(0xD7, 0xD7, 0xD7), kFillBefore = RGB(0x4A, 0x8C, 0xDC),
                   kFillAfter = RGB(0x9A, 0xA5, 0xB5), kStartCap = RGB(0x46, 0x68, 0x9C);
// The vertical strip's fills are one row high: its lower colour.
constexpr COLORREF kVerticalFillBefore = RGB(0x2C, 0x6E, 0xBE), kVerticalFillAfter = RGB(0x8A, 0x95, 0xA5);

} // namespace

int SliderScene(Phases& phases)
{
    kestrin::WM_SLIDER_POSCHANGED = 0x470;
    ScenePanel panel;
    if (!panel.Create(L"sliders", RECT{100, 100, 500, 300}))
        return 2;
    kestrin::CSkinSlider picture, volume, off;
    // 209 wide: a travel of 200 for 0..100, so the thumb of 50 stands at 100.
    if (!picture.Create(WS_CHILD | WS_VISIBLE, RECT{20, 30, 229, 49}, panel, 1) ||
        !volume.Create(WS_CHILD | WS_VISIBLE, RECT{300, 20, 318, 128}, panel, 2) ||
        !off.Create(WS_CHILD | WS_VISIBLE, RECT{20, 90, 229, 109}, panel, 3))
        return 2;
    picture.SetBitmaps(kHorizontalCells, 289);
    off.SetBitmaps(kHorizontalCells, 289);
    volume.SetBitmaps(kVerticalCells, 281);
    volume.m_nStyle |= kestrin::kSliderVertical;
    picture.SetPos(50);
    volume.SetPos(10); // 108 high, thumb 8: at 100 - 10 = 90
    off.SetPos(100);
    off.EnableWindow(false);

    phases.Colour("thumb", ScreenPoint(picture, 104, 2), kThumbNormal);
    phases.Colour("fill-before", ScreenPoint(picture, 50, 2), kFillBefore);
    phases.Colour("fill-after", ScreenPoint(picture, 150, 2), kFillAfter);
    phases.Colour("start-cap", ScreenPoint(picture, 1, 2), kStartCap);
    phases.Colour("vertical-thumb", ScreenPoint(volume, 9, 91), kThumbNormal);
    phases.Colour("vertical-fill-before", ScreenPoint(volume, 9, 100), kVerticalFillBefore);
    phases.Colour("vertical-fill-after", ScreenPoint(volume, 9, 40), kVerticalFillAfter);
    phases.Colour("disabled-thumb", ScreenPoint(off, 204, 2), kThumbDisabled);
    if (!phases.Shoot())
        return 1;

    const POINT over = ScreenPoint(picture, 104, 9);
    SetCursorPos(over.x, over.y);
    SendMessageW(picture, WM_MOUSEMOVE, 0, MAKELPARAM(104, 9));
    phases.Colour("hover-thumb", ScreenPoint(picture, 104, 2), kThumbHover);
    if (!phases.Shoot())
        return 1;

    SendMessageW(picture, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 9));
    SendMessageW(picture, WM_LBUTTONUP, 0, MAKELPARAM(20, 9));
    phases.Colour("jumped-thumb", ScreenPoint(picture, 24, 2), kThumbHover); // until the next move
    phases.Colour("jumped-fill-after", ScreenPoint(picture, 104, 2), kFillAfter);
    return phases.Shoot() ? 0 : 1;
}

} // namespace screens
