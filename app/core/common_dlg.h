// The skinned base dialog: no system frame, a drawn caption with a bitmap
// and the title, skinned close / maximize / minimize buttons, a region with
// round lower corners, a flat background, dragging by the caption and, when
// enabled, resizing by the edges.
#pragma once

#include "app/controls/skin_button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi.h"

namespace kestrin {

class CCommonDlg : public ui::Dialog
{
  public:
    CCommonDlg(UINT template_id, HWND parent);

    enum : UINT
    {
        IDC_CAPTION_MAXIMIZE = 1004,
        IDC_CAPTION_MINIMIZE = 1005,
        IDC_CAPTION_CLOSE = 1006,
    };

  protected:
    // FALSE when the caption bitmap or a caption button could not be made.
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnCommand(int id, int code, HWND control) override;

    virtual BOOL OnEraseBkgnd(HDC dc);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnLButtonDown(UINT flags, POINT point);
    virtual void OnLButtonDblClk(UINT flags, POINT point);
    virtual LRESULT OnNcHitTest(POINT screen_point);
    virtual void OnNcLButtonDown(UINT hit, POINT screen_point);
    virtual void OnClose();
    virtual void OnShowWindow(BOOL show, UINT status);
    virtual void OnSysCommand(UINT id, LPARAM lp);
    void OnClose1006();
    void OnMinimize1005();
    void OnMaximize1004();

    bool CreateCaptionButtons();
    void LayoutCaptionButtons();

    int m_border = 2;
    int m_captionHeight = 29;
    int m_corner = 5;
    BOOL m_bCaption = 1;
    BOOL m_bCloseButton = 1;
    BOOL m_bMaxButton = 0;
    BOOL m_bMinButton = 0;
    BOOL m_bResizable = 0;
    COLORREF m_bkColor = 0xE6D2C8;
    ui::Brush m_bkBrush;
    ui::Bitmap m_captionBitmap;
    CxSkinButton m_btnClose, m_btnMax, m_btnMin;

  private:
    RECT CaptionRect() const;
    // The maximize button's two looks; only when it is enabled.
    void ShowMaximizeLook();
    void ShowRestoreLook();
};

} // namespace kestrin
