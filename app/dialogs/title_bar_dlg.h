// The caption of the borderless main window: the window's caption buttons
// and the row of tools (quick locate, find, map, device log, format,
// settings, update check). Dragging the bar moves the main window, a double
// click maximises or restores it.
#pragma once

#include "app/controls/skin_button.h"
#include "app/dialogs/title_bar_host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi.h"

namespace kestrin {

class CTitleBarDlg : public ui::Dialog
{
  public:
    enum : UINT {
        IDD = 103,
        IDC_MAXIMIZE = 1004,
        IDC_MINIMIZE = 1005,
        IDC_CLOSE = 1006,
        IDC_QUICK_LOCATE = 1008,
        IDC_FIND_VIDEO = 1010,
        IDC_MAP = 1012,
        IDC_LOG_INFO = 1013,
        IDC_FORMAT = 1014,
        IDC_CONFIG = 1015,
        IDC_UPDATE = 1116,
    };

    explicit CTitleBarDlg(TitleBarHost& host);

    CxSkinButton& Button(int id);

    ui::Bitmap m_bmpBackground, m_bmpLeft, m_bmpRight, m_bmpLeftInset;
    CxSkinButton m_btnClose, m_btnMaximize, m_btnMinimize;
    CxSkinButton m_btnQuickLocate, m_btnFindVideo, m_btnMap, m_btnLogInfo, m_btnFormat, m_btnConfig,
        m_btnUpdate;

  protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnCommand(int id, int code, HWND control) override;
    // Esc and Enter in the bar must not end it.
    void OnOK() override {}
    void OnCancel() override {}

  private:
    bool CreateButtons();
    void LayOut(int width);
    void OnPaint();
    void OnLButtonDown(LPARAM lp);
    void ToggleMaximized();
    void ToggleLiveMap();

    TitleBarHost& m_host;
};

} // namespace kestrin
