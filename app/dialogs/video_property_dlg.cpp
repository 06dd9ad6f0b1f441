/*
 * Builds the picture pop-up at run time: OnInitDialog creates four rows of label, value text and
 * slider plus a Reset button, and LayOut places them with LayOutPicturePopUp, also moving the icon
 * rectangles that OnPaint draws. A slider move reaches OnSliderMoved, which finds the row by
 * control id, shows the number and passes the row's PictureValue and the position to the apply
 * callback. Reset shows 64 on every row, then posts one slider-moved message per row so the
 * callback runs as it does for a drag.
 */
#include "app/dialogs/video_property_dlg.h"

#include "app/controls/mem_dc.h"
#include "app/core/app_messages.h"
#include "app/core/settings.h"
#include "platform/ui/window_class.h"

#include <string>

namespace kestrin {

namespace {

// Window size set in OnInitDialog; the control sizes below are only creation sizes, which LayOut
// replaces with those of LayOutPicturePopUp.
constexpr int kWidth = 280, kHeight = 150;
constexpr int kLabelWidth = 50, kValueWidth = 20, kTextHeight = 20;
constexpr int kSliderWidth = 120, kSliderHeight = 19;
constexpr int kResetWidth = 80, kResetHeight = 24;
// Position each slider gets on creation, and so the first number shown beside it.
constexpr int kStartPosition = 50;
constexpr wchar_t kSection[] = L"VideoPropertyDLG";
// Cells of the horizontal strip 289: thumbs normal, hover, pressed,
// disabled; the caps; the fill before and after the thumb.
const RECT kPictureSliderCells[8] = {{0, 0, 9, 19},   {9, 0, 18, 19},  {18, 0, 27, 19}, {27, 0, 36, 19},
                                     {36, 0, 39, 19}, {39, 0, 42, 19}, {42, 0, 43, 19}, {43, 0, 44, 19}};
constexpr UINT kPictureSliderStrip = 289;

void MoveTo(ui::Window& window, const Box& box)
{
    window.MoveWindow(box.x, box.y, box.width, box.height);
}

} // namespace

CVideoPropertyDlg::CVideoPropertyDlg(ApplyColour apply) : CPopUpDlg(IDD), m_apply(std::move(apply))
{
}

BOOL CVideoPropertyDlg::OnInitDialog()
{
    CPopUpDlg::OnInitDialog();
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ModifyStyle(0, WS_CLIPCHILDREN);

    // LoadBitmap is evaluated before the running flag, so every icon is tried even after one
    // fails; the rectangles are sized only if all loaded, otherwise they stay zero and LayOut
    // reserves no icon width.
    bool icons = true;
    for (int r = 0; r < kPictureRows; ++r)
        icons = m_icon[r].LoadBitmap(PictureRows()[static_cast<std::size_t>(r)].icon_bitmap) && icons;
    if (icons) {
        for (int r = 0; r < kPictureRows; ++r) {
            const SIZE size = m_icon[r].GetSize();
            m_iconRect[r] = RECT{0, 0, size.cx, size.cy};
        }
    }
    for (int r = 0; r < kPictureRows; ++r)
        if (!CreateRow(r))
            return FALSE;
    if (!m_btnReset.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{0, 0, kResetWidth, kResetHeight},
                           Handle(), IDC_RESET))
        return FALSE;
    m_btnReset.SetSkin(250, 249, 251, 248, 5);
    m_btnReset.SetText(GetLangString(kSection, L"Reset", L""));
    // Uses the same message id that OnReset posts, so a posted reset and a live drag arrive as the
    // same message.
    WM_SLIDER_POSCHANGED = kSliderPosChangedMessage;
    for (int r = 0; r < kPictureRows; ++r)
        ShowValue(r, m_slider[r].m_nPos);
    LayOut();
    return TRUE;
}

// Creates row r's three controls with the ids of PictureRows()[r]; it stops at the first failure
// and returns false, which makes OnInitDialog fail.
bool CVideoPropertyDlg::CreateRow(int r)
{
    const PictureRow& row = PictureRows()[static_cast<std::size_t>(r)];
    if (!m_label[r].Create(L"", WS_CHILD | WS_VISIBLE | SS_RIGHT, RECT{0, 0, kLabelWidth, kTextHeight},
                           Handle(), row.label_id) ||
        !m_valueText[r].Create(L"", WS_CHILD | WS_VISIBLE | SS_CENTER, RECT{0, 0, kValueWidth, kTextHeight},
                               Handle(), row.value_id) ||
        !m_slider[r].CreateEx(WS_EX_TOOLWINDOW, ui::RegisterPlainClass(0), L"",
                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP,
                              RECT{0, 0, kSliderWidth, kSliderHeight}, Handle(), row.slider_id))
        return false;
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    m_label[r].SetFont(font);
    m_valueText[r].SetFont(font);
    m_label[r].SetWindowText(GetLangString(kSection, row.label_key, L""));
    m_slider[r].SetBitmaps(kPictureSliderCells, kPictureSliderStrip);
    // Range 0..128 with the neutral 64 in the middle; the tips are off, and the value text beside
    // the slider shows the number instead.
    m_slider[r].m_nMin = 0;
    m_slider[r].m_nMax = kPictureValueMax;
    m_slider[r].SetPos(kStartPosition);
    m_slider[r].m_bPercentTip = false;
    m_slider[r].m_bShowTip = false;
    return true;
}

// Returns early while any row control is missing, so a WM_SIZE before creation does nothing; the
// icon size is read from row 0's rectangle, which earlier layouts rewrite with the same width and
// height.
void CVideoPropertyDlg::LayOut()
{
    for (int r = 0; r < kPictureRows; ++r)
        if (!m_label[r].IsWindow() || !m_valueText[r].IsWindow() || !m_slider[r].IsWindow())
            return;
    const RECT client = GetClientRect();
    const PicturePopUpLayout layout =
        LayOutPicturePopUp(client.right, client.bottom, m_iconRect[0].right - m_iconRect[0].left,
                           m_iconRect[0].bottom - m_iconRect[0].top);
    for (int r = 0; r < kPictureRows; ++r) {
        const PictureRowPlace& place = layout.rows[static_cast<std::size_t>(r)];
        MoveTo(m_label[r], place.label);
        m_iconRect[r] =
            RECT{place.icon.x, place.icon.y, place.icon.Right(), place.icon.y + place.icon.height};
        MoveTo(m_slider[r], place.slider);
        MoveTo(m_valueText[r], place.value);
    }
    if (m_btnReset.IsWindow())
        MoveTo(m_btnReset, layout.reset);
}

void CVideoPropertyDlg::SetValues(int brightness, int contrast, int hue, int saturation)
{
    const int values[kPictureRows] = {brightness, contrast, hue, saturation};
    for (int r = 0; r < kPictureRows; ++r) {
        ShowValue(r, values[r]);
        m_slider[r].SetPos(values[r]);
    }
}

void CVideoPropertyDlg::ShowValue(int row, int value)
{
    m_valueText[row].SetWindowText(std::to_wstring(value).c_str());
}

// Fills the client with the pop-up's brush and frames it in black, then copies each loaded icon to
// its laid-out rectangle; an icon that failed to load leaves its place filled.
void CVideoPropertyDlg::OnPaint()
{
    ui::PaintDc paint(Handle());
    const RECT client = GetClientRect();
    CMemDC dc(paint, client);
    dc.FillRect(client, m_brush);
    dc.FrameRect(client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ui::MemoryDc source(dc);
    for (int r = 0; r < kPictureRows; ++r) {
        if (m_icon[r].IsEmpty())
            continue;
        ui::SelectScope icon(source, m_icon[r]);
        const RECT& place = m_iconRect[r];
        dc.BitBlt(place.left, place.top, place.right - place.left, place.bottom - place.top, source, 0, 0);
    }
}

// Matches the sending slider's control id against the rows; a control with no matching row is
// ignored, and an empty callback leaves only the text updated.
void CVideoPropertyDlg::OnSliderMoved(HWND slider, int position)
{
    const int id = ::GetDlgCtrlID(slider);
    for (int r = 0; r < kPictureRows; ++r) {
        const PictureRow& row = PictureRows()[static_cast<std::size_t>(r)];
        if (static_cast<int>(row.slider_id) != id)
            continue;
        ShowValue(r, position);
        if (m_apply)
            m_apply(row.value, position);
        return;
    }
}

// Each value is applied as if its slider had moved, in row order.
void CVideoPropertyDlg::OnReset()
{
    // SetValues moves the texts and thumbs now; the posts are handled after this returns, each
    // carrying 64 in the low word of its position argument.
    SetValues(kPictureNeutral, kPictureNeutral, kPictureNeutral, kPictureNeutral);
    for (CSkinSlider& slider : m_slider)
        PostMessage(kSliderPosChangedMessage, reinterpret_cast<WPARAM>(slider.Handle()),
                    MAKELPARAM(kPictureNeutral, 1));
}

// The row texts run from the first row's label id to the last row's value id, 1117 to 1124, so
// labels and value texts match while the sliders, 1125 and up, do not.
bool CVideoPropertyDlg::IsRowText(HWND control) const
{
    const int id = ::GetDlgCtrlID(control);
    return id >= static_cast<int>(PictureRows().front().label_id) &&
           id <= static_cast<int>(PictureRows().back().value_id);
}

bool CVideoPropertyDlg::OnCommand(int id, int code, HWND control)
{
    if (id == IDC_RESET && code == BN_CLICKED) {
        OnReset();
        return true;
    }
    return CPopUpDlg::OnCommand(id, code, control);
}

LRESULT CVideoPropertyDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_SIZE: {
        // The base handles the size first; LayOut then reads the new client rectangle.
        const LRESULT result = CPopUpDlg::WindowProc(message, wp, lp);
        LayOut();
        return result;
    }
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_CTLCOLORSTATIC:
        // Transparent text on the pop-up's brush puts the labels and numbers on the same fill that
        // OnPaint uses; other statics keep the base colours.
        if (IsRowText(reinterpret_cast<HWND>(lp))) {
            SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
            return reinterpret_cast<LRESULT>(m_brush.Handle());
        }
        break;
    default:
        break;
    }
    return CPopUpDlg::WindowProc(message, wp, lp);
}

} // namespace kestrin
