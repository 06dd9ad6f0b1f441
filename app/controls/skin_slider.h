// The slider drawn from one bitmap strip: two end caps, the fill before and
// after the thumb and four thumb images. It tells its parent of every move
// with the posted WM_SLIDER_POSCHANGED (wParam: the slider, lParam:
// MAKELPARAM(position, 1)).
#pragma once

#include "app/controls/slider_geometry.h"
#include "platform/ui/controls.h"
#include "platform/ui/gdi.h"

namespace kestrin {

// The id the sliders post, read at every post: 0 until a hosting dialog
// stores the message's id here while it sets its sliders up.
extern UINT WM_SLIDER_POSCHANGED;

// Bits of CSkinSlider::m_nStyle.
constexpr int kSliderShowsThumb = 1; // the thumb is drawn and presses are taken
constexpr int kSliderVertical = 4;
constexpr int kSliderJumps = 8; // a track press jumps there instead of one step toward it

// The system's hand cursor, else the one of the old help program; null
// when neither is there.
HCURSOR LoadHandCursor();

class CSkinSlider : public ui::Window
{
  public:
    CSkinSlider();
    ~CSkinSlider() override;

    // A child window of a plain class (no cursor, no background).
    bool Create(DWORD style, const RECT& rect, HWND parent, UINT id);
    // Cuts the strip's cells: normal, hover, pressed and disabled thumb,
    // start cap, end cap, fill before and after the thumb. Loads the hand
    // cursor either way.
    void SetBitmaps(const RECT cells[8], UINT bitmap_id);
    // Ignored outside the range, at the present value and during a press.
    void SetPos(int pos);

    // Set and read by owners directly.
    int m_nStyle = kSliderShowsThumb | kSliderJumps;
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nPos = 0;
    int m_nStep = 1;
    bool m_bPercentTip = true;
    bool m_bShowTip = true;

  protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

  private:
    enum ThumbState
    {
        normal = 0,
        pressed = 1,
        hover = 2,
        disabled = 3,
    };

    void OnPaint();
    void OnMouseMove(POINT point);
    void OnLButtonDown(POINT point);
    void OnLButtonUp(POINT point);
    void OnCaptureLost();
    void RelayToTip(UINT message, POINT point);
    void UpdateTip();
    void PostPosition();

    SliderFrame Frame() const;
    SIZE ThumbSize() const { return m_bmpThumb[m_nThumbState].GetSize(); }
    SliderPoint ThumbPlace() const;
    // The value at the present thumb place with the point's coordinate along the axis.
    int ValueAtPointer(POINT point) const;
    bool InThumb(POINT point) const;
    bool HoldsCapture() const { return GetCapture() == Handle(); }

    ui::Bitmap m_bmpFillAfter, m_bmpFillBefore, m_bmpStartCap, m_bmpEndCap;
    ui::Bitmap m_bmpThumb[4];
    int m_nThumbState = normal;
    ui::Region m_rgnThumb;
    bool m_bPressed = false;
    bool m_bReleased = false;
    HCURSOR m_hCursor = nullptr;
    ui::ToolTipCtrl m_ToolTip;
};

} // namespace kestrin
