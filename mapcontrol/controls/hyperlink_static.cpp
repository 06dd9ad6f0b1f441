/*
 * Draws one line of text parts, each plain or a link, on a fixed background, and turns a click on
 * a link into a posted message. Layout places the parts left to right, and hit testing, painting
 * and hovering all use those places. TakeFonts runs at subclassing and on each resize, and sets
 * the client size and the plain and underlined fonts. Hover follows the first part the pointer
 * enters until it leaves, and a reflected click acts on that part.
 */
#include "mapcontrol/controls/hyperlink_static.h"

#include "mapcontrol/controls/link_posts.h"

#include <algorithm>

namespace quillon {

void CHyperlinkStatic::PreSubclassWindow()
{
    TakeFonts();
}

void CHyperlinkStatic::TakeFonts()
{
    const RECT window = GetWindowRect();
    // Sized from the window rectangle, so any border counts as part of the area that is painted
    // and hit-tested.
    client_ = RECT{0, 0, window.right - window.left, window.bottom - window.top};
    HFONT font = GetFont();
    LOGFONTW description{};
    // With no font set on the control, the default GUI font is copied.
    GetObjectW(font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), sizeof description,
               &description);
    normal_font_.CreateFontIndirect(description);
    description.lfUnderline = TRUE;
    underlined_font_.CreateFontIndirect(description);
}

void CHyperlinkStatic::AddPart(const std::wstring& shown, const std::wstring& link)
{
    parts_.push_back(std::make_unique<CTextFrame>(shown, link));
}

void CHyperlinkStatic::Clear()
{
    parts_.clear();
    hovered_ = -1;
    hover_ = false;
}

void CHyperlinkStatic::Layout()
{
    ui::ClientDc dc(Handle());
    ui::SelectScope font(dc, normal_font_);
    int x = 0;
    for (auto& part : parts_) {
        // Every part is measured in the plain font and given one offset, the running x. The next
        // part starts its width plus kPartGap further on: widths 40 and 25 give lefts 0 and 50.
        part->Measure(dc.GetTextExtent(part->Shown().c_str(), static_cast<int>(part->Shown().size())));
        part->ClearOffsets();
        part->AddOffset(x);
        x += static_cast<int>(part->Size().cx) + kPartGap;
    }
}

int CHyperlinkStatic::HitTest(POINT point) const
{
    const int height = client_.bottom - client_.top;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const CTextFrame& part = *parts_[i];
        const int text_height = static_cast<int>(part.Size().cy);
        // Each box is clipped sideways to the client area and centred vertically: text 14 high in
        // a 20-pixel area spans 3 to 17. The first part containing the point wins.
        const RECT rect{
            std::max(part.Left(), static_cast<int>(client_.left)), (height - text_height) / 2,
            std::min(part.Left() + static_cast<int>(part.Size().cx), static_cast<int>(client_.right)),
            (height - text_height) / 2 + text_height};
        if (PtInRect(&rect, point))
            return static_cast<int>(i);
    }
    return -1;
}

void CHyperlinkStatic::OnPaint()
{
    ui::PaintDc dc(Handle());
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kBackground);
    // The whole area is filled before the parts are drawn, so no earlier text remains in the gaps.
    dc.FillSolidRect(client_, kBackground);
    for (const auto& part : parts_) {
        ui::SelectScope font(dc, part->IsLink() ? underlined_font_.Handle() : normal_font_.Handle());
        dc.SetTextColor(part->IsLink() ? kLinkColour : RGB(0, 0, 0));
        RECT rect{part->Left(), client_.top, part->Left() + part->Size().cx, client_.bottom};
        dc.DrawText(part->Shown().c_str(), static_cast<int>(part->Shown().size()), &rect,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

void CHyperlinkStatic::OnMouseMove(POINT point)
{
    const int hit = HitTest(point);
    // Leaving every part drops the hover; moving from one part straight onto another keeps the
    // first part as hovered_.
    if (hover_ && hit < 0) {
        DropHover();
        return;
    }
    if (hover_ || hit < 0)
        return;
    hover_ = true;
    hovered_ = hit;
    // Asks for WM_MOUSELEAVE so the hover also ends when the pointer leaves the window.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
    TrackMouseEvent(&track);
    const CTextFrame& part = *parts_[static_cast<std::size_t>(hit)];
    // Plain parts are tracked but get no cursor or colour change.
    if (!part.IsLink())
        return;
    hand_ = LoadCursor(nullptr, IDC_HAND);
    ::SetCursor(hand_);
    // The link is redrawn at once, in the hover colour and without underline, straight onto the
    // window up to the client's right edge. DropHover's repaint restores the normal look.
    ui::ClientDc dc(Handle());
    ui::SelectScope font(dc, normal_font_);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kBackground);
    dc.SetTextColor(kHoverColour);
    RECT rect{part.Left(), client_.top, client_.right, client_.bottom};
    dc.DrawText(part.Shown().c_str(), static_cast<int>(part.Shown().size()), &rect,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CHyperlinkStatic::DropHover()
{
    hover_ = false;
    hand_ = nullptr;
    Invalidate();
}

bool CHyperlinkStatic::OnReflectedCommand(int code)
{
    // A click acts only on a hovered part whose index is still in range. It counts as handled even
    // for a plain part, and it posts only while the target window still exists.
    if (code != STN_CLICKED || !hover_ || hovered_ < 0 || static_cast<std::size_t>(hovered_) >= parts_.size())
        return false;
    const CTextFrame& part = *parts_[static_cast<std::size_t>(hovered_)];
    if (part.IsLink() && target_ && ::IsWindow(target_))
        PostTipLink(target_, message_, part.Shown(), part.Link());
    return true;
}

LRESULT CHyperlinkStatic::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE:
        OnMouseMove(POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
        break;
    case WM_MOUSELEAVE:
        DropHover();
        return 0;
    case WM_SETCURSOR:
        // While a link is hovered, its hand cursor is kept, and TRUE stops the default cursor from
        // replacing it.
        if (hand_) {
            ::SetCursor(hand_);
            return TRUE;
        }
        break;
    case WM_SIZE: {
        // The base handles the resize first; the client size and fonts are then taken again.
        const LRESULT result = ui::Static::WindowProc(message, wp, lp);
        TakeFonts();
        return result;
    }
    default:
        break;
    }
    return ui::Static::WindowProc(message, wp, lp);
}

} // namespace quillon
