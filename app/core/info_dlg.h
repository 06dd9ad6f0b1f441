// The program's message box: a skinned dialog with a word-wrapped text and
// one or two skinned buttons, made in code on the empty template 111.
#pragma once

#include "app/core/common_dlg.h"

namespace kestrin {

enum InfoBoxType : int
{
    kInfoBoxOk = 0,
    kInfoBoxOkCancel = 1,
    kInfoBoxYesNo = 4,
};

class CInfoDlg : public CCommonDlg
{
  public:
    // Empty button texts take the type's: "OK" / "Cancel" or "Yes" / "No".
    CInfoDlg(HWND parent, const wchar_t* text, const wchar_t* title, int type, const wchar_t* button1,
             const wchar_t* button2, int button_width);

    enum : UINT
    {
        IDD = 111,
    };

    ui::WideString m_strText;
    ui::WideString m_strTitle;
    int m_nType;
    ui::WideString m_strButton1, m_strButton2;
    int m_nButtonWidth; // at least 80
    int m_nMargin = 20;
    CxSkinButton m_btn1, m_btn2;

  protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

  private:
    void OnPaint();
    bool CreateButtons();
    // The rectangle the text is drawn in before it is fitted.
    RECT TextArea() const;
    HFONT TextFont() const;
};

} // namespace kestrin
