// What the list's two bitmap scroll bars share: static controls in the
// list's parent that scroll the list with WM_HSCROLL / WM_VSCROLL and
// LVM_SCROLL, repeat while an arrow is held (timer 2 waits 250 ms, then
// timer 1 repeats every 50 ms), page on a channel click and follow the
// list's scroll position. Each bar gives its axis, images and the few ways
// in which the two differ.
#pragma once

#include "app/controls/scroll_axis.h"
#include "platform/ui/controls.h"

namespace kestrin {

// The scroll limit as the class library reads it: the range's maximum less
// the page (less one).
int GetScrollLimit(HWND window, int bar);

class SkinScrollbar : public ui::Static
{
  public:
    // Recomputes the thumb from the list's scroll position and redraws;
    // nothing when the list cannot scroll that way.
    void UpdateThumb();
    // Draws the whole bar through a client DC.
    void Draw();

    // Set by the list right after it creates the bar.
    ui::ListCtrl* m_pList = nullptr;

  protected:
    explicit SkinScrollbar(int thumb_place) : m_nThumb(thumb_place) {}

    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

    // The list's scroll bar, SB_HORZ or SB_VERT.
    virtual int Bar() const = 0;
    virtual ScrollAxis Axis() const = 0;
    // A point's coordinates along and across the bar.
    virtual int Along(POINT point) const = 0;
    virtual int Across(POINT point) const = 0;
    virtual void DrawImages(HDC dc, const RECT& client, bool thumb) = 0;
    // Scrolls the list to a position read off the thumb.
    virtual void ScrollTo(int target, int pos) = 0;
    // The vertical bar leaves its thumb alone while its button is down and
    // scrolls at an arrow's release only when that arrow was pressed.
    virtual bool FollowsDuringPress() const = 0;
    virtual bool ReleaseNeedsArrowPress() const = 0;

    int ScrollPos() const { return GetScrollPos(m_pList->Handle(), Bar()); }
    int ScrollLimit() const { return GetScrollLimit(m_pList->Handle(), Bar()); }

    int m_nThumb;     // the thumb's left or top edge, client coordinates
    int m_nThickness; // drawing height (horizontal) or width (vertical) of every image

  private:
    enum Timer : UINT_PTR
    {
        kRepeat = 1,
        kFirstDelay = 2,
    };

    void OnLButtonDown(POINT point);
    void OnLButtonUp(POINT point);
    void OnCaptureLost();
    void OnMouseMove(POINT point);
    void OnTimer(UINT_PTR id);
    void StopRepeat();
    // Clears the held arrows and the thumb drag.
    void ForgetPress();
    // SB_LINEUP / SB_LINELEFT and the rest share their values.
    void Scroll(int code);

    bool m_bLeadHeld = false;  // the left or up arrow
    bool m_bTrailHeld = false; // the right or down arrow
    bool m_bMouseDown = false;
    bool m_bThumbDrag = false;
};

} // namespace kestrin
