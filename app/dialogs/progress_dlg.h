// The progress of a new program version's download: a text, a bar and a
// Cancel button that tells the owner and hides the dialog. Created once and
// hidden; the owner shows it for every download.
#pragma once

#include "app/controls/simple_progress.h"
#include "app/controls/skin_button.h"
#include "app/core/common_dlg.h"

namespace kestrin {

class CProgressDlg : public CCommonDlg
{
  public:
    explicit CProgressDlg(HWND parent = nullptr) : CCommonDlg(IDD, parent) {}

    enum : UINT {
        IDD = 111,
        IDC_PROGRESS = 1070,
    };

    // UI thread, while hidden: the bar's range 0..total, the text and the
    // title, then shows the dialog.
    void ShowForDownload(int total, const wchar_t* text, const wchar_t* title);

    CxSkinButton m_btnCancel;
    CSimpleProgress m_progress;
    ui::WideString m_strText;
    HFONT m_font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    int m_margin = 20;

  protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnCommand(int id, int code, HWND control) override;

  private:
    void OnPaint();
    RECT TextArea() const;
};

} // namespace kestrin
