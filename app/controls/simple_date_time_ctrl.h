// The drawn date or time field: three numbers with separators, typed into
// with digits and stepped with the arrow keys; a drop button (date mode) that
// asks the parent for a calendar with DTN_DROPDOWN, or a spin button (time
// mode) with auto-repeat. A committed change reaches the parent as
// DTN_DATETIMECHANGE. The owner sets the mode and the separators' language
// before Create and reads m_dtValue.
#pragma once

#include "platform/ui/date_time_value.h"
#include "platform/ui/gdi.h"
#include "platform/ui/window.h"

#include <commctrl.h>

namespace kestrin {

class CSimpleDateTimeCtrl : public ui::Window
{
  public:
    CSimpleDateTimeCtrl();

    BOOL Create(const RECT& rect, HWND parent, UINT id);
    // FALSE, with nothing changed, for an invalid value.
    BOOL SetDate(const ui::DateTimeValue& value);
    BOOL SetTime(const ui::DateTimeValue& value);
    void RecalcLayout(const RECT& rect);

    bool m_bDateMode = true;
    bool m_bChinese = true;
    ui::DateTimeValue m_dtValue;

    // The auto-repeat timers of the spin button's halves.
    enum : UINT_PTR {
        kDownTimer = 1,
        kUpTimer = 2,
    };

  protected:
    void PreSubclassWindow() override;
    bool PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

  private:
    void OnPaint();
    void OnSize(int cx, int cy);
    void OnLButtonDown(POINT point);
    void OnLButtonUp(POINT point);
    void OnCaptureLost();
    void OnMouseMove(POINT point);
    void OnMouseLeave();
    void OnKillFocus();
    void OnKeyDown(UINT key);
    void OnTimer(UINT_PTR id);
    bool OnArrowKey(UINT key);
    void SelectField(int field);
    // Commits the shown fields; only a field change notifies the parent.
    void CheckAndCommit(bool notify);
    void StepUp();
    void StepDown();
    void StartRepeat(UINT_PTR id, UINT_PTR& running);
    void KillRepeatTimers();
    void SetButtonState(int& state, int& previous, int next, const RECT& rect);
    RECT FieldRect(int field) const { return m_rcField[field - 1]; }

    RECT m_rcClient{0, 0, 100, 20};
    RECT m_rcButton{0, 0, 18, 20};
    RECT m_rcUpButton{0, 0, 18, 10};
    ui::Bitmap m_bmpDate, m_bmpTime;
    ui::Bitmap m_bmpButton[4];
    ui::Bitmap m_bmpUpButton[4];
    int m_nButtonState = 0, m_nButtonPrevState = 0;
    int m_nUpState = 0, m_nUpPrevState = 0;
    COLORREF m_crBack;
    COLORREF m_crFrame;
    bool m_bMouseDown = false;
    RECT m_rcField[3]{};
    RECT m_rcSep[3]{};
    HFONT m_Font;
    int m_nSel = 0;
    int m_nPrevSel = 1;
    int m_nField[3]{};
    UINT_PTR m_nUpTimer = 0, m_nDownTimer = 0;
    bool m_bRefocus = false;
    NMHDR m_nmDropDown{};
};

} // namespace kestrin
