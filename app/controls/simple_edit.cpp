/*
 * Draws a single-line edit over the system edit's own behaviour. The window procedure lets the
 * system handle typing, caret and selection, then repaints the field, the two-tone frame, the
 * visible text, the caret position and the selection band itself. Subclassing drops the client
 * edge and fixes the text margins so the system's character positions match where the paint draws
 * them, and a font change puts those margins back. The context menu is built from kMenu with the
 * language's texts and greyed by EditMenuStatesFor; a chosen command is mapped back to an edit
 * message through the same table.
 */
#include "app/controls/simple_edit.h"

#include "app/controls/control_colours.h"
#include "app/controls/edit_menu_states.h"
#include "app/core/settings.h"
#include "platform/ui/gdi.h"

#include <windowsx.h>

#include <algorithm>

namespace kestrin {
namespace {

// One context-menu row: the language key of its text, the command id that Track returns, and the
// message sent to the edit when it is chosen.
struct MenuItem
{
    const wchar_t* key; // null: a separator
    UINT command;
    UINT message;
};

// The table's order is the menu's order. Separator rows also carry command 0, so matching a chosen
// command must skip them by their null key.
const MenuItem kMenu[] = {
    {L"MenuUndo", CSimpleEdit::ID_EDIT_UNDO, EM_UNDO},
    {nullptr, 0, 0},
    {L"MenuCut", CSimpleEdit::ID_EDIT_CUT, WM_CUT},
    {L"MenuCopy", CSimpleEdit::ID_EDIT_COPY, WM_COPY},
    {L"MenuPaste", CSimpleEdit::ID_EDIT_PASTE, WM_PASTE},
    {L"MenuDelete", CSimpleEdit::ID_EDIT_CLEAR, WM_CLEAR},
    {nullptr, 0, 0},
    {L"MenuAll", CSimpleEdit::ID_EDIT_SELECT_ALL, EM_SETSEL},
};

// Paths hold '&' (D:\R&D): drawn as they stand, where the system edit places
// its characters, caret and selection.
constexpr UINT kTextFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

} // namespace

void CSimpleEdit::PreSubclassWindow()
{
    // SWP_FRAMECHANGED below makes the system recompute the non-client area, so the removed border
    // takes effect at once.
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
    RECT format = GetClientRect();
    InflateRect(&format, -2, -2);
    SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
    KeepTextInset();
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A single-line edit ignores EM_SETRECT and insets its text by margins taken
// from the font: fixed margins put the system's characters (caret, highlight,
// mouse) where the paint draws them, whatever font the system found.
void CSimpleEdit::KeepTextInset()
{
    SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(kTextInset, kTextInset));
}

LRESULT CSimpleEdit::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_SETFONT: { // a new font brings the font's margins back
        // Default runs first so the system takes the new font and its margins, and only then are
        // the fixed margins applied over them.
        const LRESULT result = Default();
        KeepTextInset();
        return result;
    }
    case WM_PAINT:
        OnPaint();
        return 0;
    // The whole field is painted in OnPaint, so skipping the erase avoids a blank flash between
    // erase and paint.
    case WM_ERASEBKGND:
        return TRUE;
    // A typed character or the end of a mouse drag can change the text or the selection, so the
    // whole field is invalidated before the system handles it.
    case WM_CHAR:
    case WM_CAPTURECHANGED:
        Invalidate(true);
        return Default();
    // Focus decides whether the caret is placed, so the field is repainted after the system has
    // shown or hidden the caret.
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT result = Default();
        Invalidate();
        return result;
    }
    // During a drag the selection changes without a paint of ours. Repainting only when it differs
    // from the last stored selection keeps plain hovering from repainting.
    case WM_MOUSEMOVE: {
        int start = 0, end = 0;
        GetSel(&start, &end);
        if (start != m_nLastSelStart || end != m_nLastSelEnd) {
            m_nLastSelStart = start;
            m_nLastSelEnd = end;
            Invalidate();
        }
        return Default();
    }
    case WM_CONTEXTMENU:
        OnContextMenu(reinterpret_cast<HWND>(wp), POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    default:
        return Edit::WindowProc(message, wp, lp);
    }
}

// The edit repaints itself as it scrolls or changes; the parent hears
// nothing of these two.
bool CSimpleEdit::OnReflectedCommand(int code)
{
    // Returning true keeps these two notifications from the parent; every other code is passed on.
    if (code != EN_HSCROLL && code != EN_UPDATE)
        return false;
    Invalidate();
    return true;
}

int CSimpleEdit::CharLeft(int index) const
{
    const LRESULT pos = SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(index));
    // The low word is a signed x, so the cast keeps scrolled-out positions negative: 0xFFF6
    // becomes -10.
    return pos == -1 ? -1 : static_cast<short>(LOWORD(pos));
}

int CSimpleEdit::CharWidth(HDC dc, int index) const
{
    const ui::WideString text = GetWindowText();
    // An index outside the text has no width, so the caller's sum stays at CharLeft's value.
    if (index < 0 || index >= text.GetLength())
        return 0;
    const wchar_t c = text[index];
    SIZE size{};
    GetTextExtentPoint32W(dc, &c, 1, &size);
    return size.cx;
}

void CSimpleEdit::OnPaint()
{
    ui::PaintDc dc(Handle());
    Default(); // the system's paint finds its region validated already
    const bool enabled = IsWindowEnabled();
    const RECT client = GetClientRect();
    dc.FillSolidRect(client, enabled ? kFieldBackground : kDisabledFieldBackground);
    ui::Brush outer(kOuterFrame), inner(kInnerFrame);
    dc.FrameRect(client, outer);
    RECT area = client;
    InflateRect(&area, -kTextInset, -1);
    dc.FrameRect(area, inner);

    const ui::WideString text = GetWindowText();
    // The low word is the index of the first character at the left edge after horizontal
    // scrolling. The text is drawn from there, so the paint scrolls with the edit.
    const int first_visible = LOWORD(SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(0, 0)));
    // Falls back to the stock system font when the edit has none set.
    ui::SelectScope font(dc, GetFont() ? static_cast<HGDIOBJ>(GetFont()) : GetStockObject(SYSTEM_FONT));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(enabled ? kFieldText : kDisabledText);
    RECT text_rect = area;
    const ui::WideString shown = text.Mid(first_visible);
    dc.DrawText(shown.c_str(), shown.GetLength(), &text_rect, kTextFormat);

    int start = 0, end = 0;
    GetSel(&start, &end);
    // With no selection, only the caret is placed. At the end of the text EM_POSFROMCHAR gives -1,
    // so x is the last character's left plus its width: for "ab" with end 2, x = CharLeft(1) +
    // width of 'b'.
    if (start == end) {
        int x = kTextInset;
        if (end != 0) {
            x = CharLeft(end);
            if (x == -1)
                x = CharLeft(end - 1) + CharWidth(dc, end - 1);
        }
        // The caret moves only while this edit has focus and x lies inside the inner frame. It is
        // centred vertically: an area 18 high with tmHeight 14 gives y = 3.
        if (GetFocus() == Handle() && x <= area.right) {
            const TEXTMETRICW metrics = dc.GetTextMetrics();
            SetCaretPos(x, (area.bottom - area.top - metrics.tmHeight) / 2 + 1);
        }
        return;
    }
    // The start is clamped to the first visible character, so a selection beginning out of view
    // draws from the left edge. When the whole selection lies to the left, first reaches end and
    // nothing is drawn.
    const int first =
        std::max(start, static_cast<int>(LOWORD(SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(2, 2)))));
    if (first >= end)
        return;
    // The band runs from the first drawn character's left to the last selected character's right,
    // clipped at the inner frame. The selected text is redrawn there, opaque in the highlight
    // colours, over the normal text.
    RECT band{CharLeft(first), area.top,
              std::min<LONG>(CharLeft(end - 1) + CharWidth(dc, end - 1), area.right), area.bottom};
    const ui::WideString selected = text.Mid(first, end - first);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kSelectedTextBackground);
    dc.SetTextColor(kSelectedText);
    dc.DrawText(selected.c_str(), selected.GetLength(), &band, kTextFormat);
}

bool CSimpleEdit::BuildContextMenu(ui::DrawnMenu& menu)
{
    if (!menu.CreatePopupMenu())
        return false;
    for (const MenuItem& item : kMenu) {
        if (!item.key) {
            menu.AppendSeparator();
            continue;
        }
        ui::WideString text = GetLangString(L"KestrinDLG", item.key, L"");
        // The language texts hold a literal backslash-t, turned into a real tab so the menu shows
        // the shortcut in its own column.
        text.Replace(L"\\t", L"\t");
        menu.AppendItem(item.command, text.c_str());
    }
    int start = 0, end = 0;
    GetSel(&start, &end);
    const EditMenuStates states =
        EditMenuStatesFor(start, end, GetWindowTextLengthW(Handle()), SendMessage(EM_CANUNDO) != 0,
                          IsClipboardFormatAvailable(CF_TEXT) != FALSE);
    menu.EnableItem(ID_EDIT_UNDO, states.undo);
    menu.EnableItem(ID_EDIT_CUT, states.cut);
    menu.EnableItem(ID_EDIT_COPY, states.copy);
    menu.EnableItem(ID_EDIT_PASTE, states.paste);
    menu.EnableItem(ID_EDIT_CLEAR, states.clear);
    menu.EnableItem(ID_EDIT_SELECT_ALL, states.select_all);
    return true;
}

void CSimpleEdit::OnContextMenu(HWND, POINT screen_point)
{
    ui::DrawnMenu menu;
    if (!BuildContextMenu(menu))
        return;
    // Track gives 0 when the menu is dismissed. No row matches 0, because the separator rows, the
    // only ones with command 0, are skipped.
    const UINT command = menu.Track(Handle(), screen_point.x, screen_point.y, TPM_LEFTALIGN | TPM_LEFTBUTTON);
    for (const MenuItem& item : kMenu) {
        if (!item.key || item.command != command)
            continue;
        if (command == ID_EDIT_SELECT_ALL) {
            // Select all is done directly rather than through the table's message. EM_SCROLLCARET
            // then brings the caret into view.
            SetSel(0, -1);
            SendMessage(EM_SCROLLCARET);
        } else {
            SendMessage(item.message);
        }
    }
}

} // namespace kestrin
