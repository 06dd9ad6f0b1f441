/*
 * Paints a static text control itself. The setters store the text, the colours and a font copy,
 * then invalidate without erasing. WindowProc sends WM_PAINT to OnPaint and swallows
 * WM_ERASEBKGND, so only OnPaint ever draws the box. On its first paint without a copied font,
 * OnPaint builds a font, then draws the text centred in one ExtTextOut call.
 */
#include "mapcontrol/controls/static_ex.h"

namespace quillon {

void CStaticEx::SetText(const std::wstring& text)
{
    text_ = text;
    if (Handle()) {
        // Kept as the window text too, for readers of the window.
        SetWindowTextW(Handle(), text.c_str());
        Invalidate(false);
    }
}

void CStaticEx::SetTextColor(COLORREF colour)
{
    text_colour_ = colour;
    if (Handle())
        Invalidate(false);
}

void CStaticEx::SetBackColor(COLORREF colour)
{
    back_colour_ = colour;
    opaque_ = true;
    if (Handle())
        Invalidate(false);
}

void CStaticEx::SetFontCopy(HFONT font)
{
    LOGFONTW description{};
    // The description is copied, so the caller keeps ownership of font; a null or unreadable font
    // leaves the current font as it is.
    if (font && GetObjectW(font, sizeof description, &description))
        font_.CreateFontIndirect(description);
}

void CStaticEx::OnPaint()
{
    ui::PaintDc dc(Handle());
    const RECT client = GetClientRect();
    if (font_.IsEmpty()) {
        HFONT parent_font = reinterpret_cast<HFONT>(::SendMessageW(GetParent(), WM_GETFONT, 0, 0));
        LOGFONTW description{};
        GetObjectW(parent_font ? parent_font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)),
                   sizeof description, &description);
        // The font height becomes the client height: a control 20 pixels high gets lfHeight 20, so
        // the text fills the box.
        description.lfHeight = client.bottom - client.top;
        font_.CreateFontIndirect(description);
    }
    ui::SelectScope font(dc, font_);
    dc.SetTextColor(text_colour_);
    UINT options = ETO_CLIPPED;
    if (opaque_) {
        dc.SetBkColor(back_colour_);
        dc.SetBkMode(OPAQUE);
        options |= ETO_OPAQUE; // the whole box, not only the glyph cells
    } else {
        dc.SetBkMode(TRANSPARENT);
    }
    const int length = static_cast<int>(text_.size());
    const SIZE extent = dc.GetTextExtent(text_.c_str(), length);
    const int width = client.right - client.left;
    // The text is centred when it fits: width 100 and extent 60 give x 20. Wider text starts at 0,
    // and ETO_CLIPPED cuts it at the client edge.
    const int x = extent.cx < width ? (width - extent.cx) / 2 : 0;
    dc.ExtTextOut(x, 0, options, &client, text_.c_str(), length);
}

LRESULT CStaticEx::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // Nonzero reports the background as erased, so nothing is painted before OnPaint.
        return 1;
    default:
        return ui::Static::WindowProc(message, wp, lp);
    }
}

} // namespace quillon
