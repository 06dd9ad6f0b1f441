/*
 * Builds the program's message box at run time. The constructor fills empty button texts from the
 * box type. OnInitDialog sets the font and title, measures the wrapped text at the box's fixed
 * width and sizes the window to fit it, then CreateButtons places the buttons centred along the
 * bottom. OnPaint draws the text between the caption and the first button, and WindowProc routes
 * painting and the close request.
 */
#include "app/core/info_dlg.h"

#include "app/core/app_messages.h"
#include "app/core/info_box.h"
#include "app/core/settings.h"
#include "app/core/window_placement.h"

#include <algorithm>

namespace kestrin {

namespace {

constexpr int kBoxWidth = 350;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 30;
constexpr int kTextInset = 20; // left and right of the text
constexpr int kMinButtonWidth = 80;
constexpr UINT kTextFormat = DT_WORDBREAK | DT_VCENTER;

struct ButtonTexts
{
    ui::WideString first, second;
};

// Any other type gives two empty texts, so a button keeps an empty caption unless the caller
// supplied one.
ButtonTexts DefaultTexts(int type)
{
    switch (type) {
    case kInfoBoxOk:
        return {LoadText(L"OK"), ui::WideString()};
    case kInfoBoxOkCancel:
        return {LoadText(L"OK"), LoadText(L"Cancel")};
    case kInfoBoxYesNo:
        return {LoadText(L"Yes"), LoadText(L"No")};
    default:
        return {};
    }
}

} // namespace

// A smaller button width is raised to the minimum: 60 becomes 80, while 120 stays 120.
CInfoDlg::CInfoDlg(HWND parent, const wchar_t* text, const wchar_t* title, int type, const wchar_t* button1,
                   const wchar_t* button2, int button_width)
    : CCommonDlg(IDD, parent), m_strText(text), m_strTitle(title), m_nType(type), m_strButton1(button1),
      m_strButton2(button2), m_nButtonWidth(std::max(button_width, kMinButtonWidth))
{
    const ButtonTexts defaults = DefaultTexts(type);
    if (m_strButton1.IsEmpty())
        m_strButton1 = defaults.first;
    if (m_strButton2.IsEmpty())
        m_strButton2 = defaults.second;
}

HFONT CInfoDlg::TextFont() const
{
    return GetFont();
}

BOOL CInfoDlg::OnInitDialog()
{
    CCommonDlg::OnInitDialog();
    // The stock GUI font is used only when InfoBoxMainWindow() gives a non-null handle; otherwise
    // no font is set, and measuring and painting fall back to SYSTEM_FONT when TextFont() is null.
    SetFont(InfoBoxMainWindow() ? static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)) : nullptr);
    SetWindowText(m_strTitle);

    // Measured in the width the text is drawn in, so that it fits its place.
    RECT text{0, 0, kBoxWidth - 2 * kTextInset, 0};
    {
        ui::ClientDc dc(Handle());
        ui::SelectScope font(dc, TextFont() ? TextFont() : GetStockObject(SYSTEM_FONT));
        dc.DrawText(m_strText, m_strText.GetLength(), &text, DT_CALCRECT | kTextFormat);
    }
    // The height covers three margins (above the text, below it and below the buttons), two
    // borders, the caption, the text and one button row. For example, margin 20, borders 3,
    // caption 30 and 40 px of text give 60 + 6 + 30 + 40 + 24 = 160.
    const int height = 3 * m_nMargin + 2 * m_border + m_captionHeight + (text.bottom - text.top) + kButtonHeight;
    SetWindowPos(nullptr, 0, 0, kBoxWidth, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CentreWindowOn(Handle(), parent_);

    if (!CreateButtons())
        return FALSE;
    ModifyStyle(0, WS_CLIPCHILDREN);
    return TRUE;
}

bool CInfoDlg::CreateButtons()
{
    const DWORD style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    const RECT size{0, 0, m_nButtonWidth, kButtonHeight};
    // Both buttons are created for every type, and kInfoBoxOk hides the second one below.
    if (!m_btn1.Create(L"", style, size, Handle(), IDOK) || !m_btn2.Create(L"", style, size, Handle(), IDCANCEL))
        return false;
    for (CxSkinButton* button : {&m_btn1, &m_btn2})
        button->SetSkin(250, 249, 251, 248, 5);
    int count = 1;
    if (m_nType == kInfoBoxOk)
        m_btn2.ShowWindow(SW_HIDE);
    else if (m_nType == kInfoBoxOkCancel || m_nType == kInfoBoxYesNo)
        count = 2;

    const RECT client = GetClientRect();
    // Centres count buttons with a gap between each pair. With client width 344, width 80 and two
    // buttons, x = (344 - 220 + 30) / 2 = 77, so the second button starts at 187 and ends at 267,
    // which leaves 77 px on each side.
    const int x = (client.right - count * (m_nButtonWidth + kButtonGap) + kButtonGap) / 2;
    const int y = client.bottom - m_nMargin - kButtonHeight;
    m_btn1.MoveWindow(x, y, m_nButtonWidth, kButtonHeight);
    m_btn2.MoveWindow(x + m_nButtonWidth + kButtonGap, y, m_nButtonWidth, kButtonHeight);
    m_btn1.SetText(m_strButton1);
    m_btn2.SetText(m_strButton2);
    return true;
}

RECT CInfoDlg::TextArea() const
{
    RECT area = GetClientRect();
    area.top = m_captionHeight;
    if (m_btn1.Handle()) {
        RECT button = m_btn1.GetWindowRect();
        MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&button), 2);
        area.bottom = button.top;
    }
    // Insets the area 20 px at each side and one margin above and below, so the text sits between
    // the caption and the button row.
    InflateRect(&area, -kTextInset, -m_nMargin);
    return area;
}

void CInfoDlg::OnPaint()
{
    ui::PaintDc dc(Handle());
    RECT area = TextArea();
    ui::SelectScope font(dc, TextFont() ? TextFont() : GetStockObject(SYSTEM_FONT));
    // DT_CALCRECT only sets area's bottom to the wrapped text's height, so the next call draws the
    // text from the top of the text area.
    dc.DrawText(m_strText, m_strText.GetLength(), &area, DT_CALCRECT | kTextFormat);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(m_strText, m_strText.GetLength(), &area, kTextFormat);
}

LRESULT CInfoDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_CLOSE_INFO_BOX:
        // Cancel: a caller that sees OK would act on a program that is closing.
        EndDialog(IDCANCEL);
        return 0;
    default:
        return CCommonDlg::WindowProc(message, wp, lp);
    }
}

} // namespace kestrin
