// The search source dialog (empty template 111): an edit with the text of
// the vehicle disk, which a folder browser can replace by a folder of the
// PC. OK keeps the edit's text as the source the search starts from.
#pragma once

#include "app/controls/simple_edit.h"
#include "app/controls/skin_button.h"
#include "app/core/common_dlg.h"

namespace kestrin {

class CSerchDlg : public CCommonDlg
{
  public:
    enum : UINT {
        IDD = 111,
        IDC_BROWSE = 1030,
        IDC_SOURCE = 1031,
    };

    // Owned by the main window.
    CSerchDlg();

    CxSkinButton m_btnBrowse;
    CxSkinButton m_btnOK;
    CxSkinButton m_btnCancel;
    CSimpleEdit m_edtSource;
    ui::Button m_frame;
    // The edit's text at the last Browse or OK.
    ui::WideString m_strSource;
    ui::Brush m_brush;

  protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnCommand(int id, int code, HWND control) override;

  private:
    bool CreateControls();
    void SetFormattingRect();
    void OnBrowse();
};

// Runs the dialog; true, with the source text, after OK while the main
// window still runs.
bool AskSearchSource(ui::WideString* source);

} // namespace kestrin
