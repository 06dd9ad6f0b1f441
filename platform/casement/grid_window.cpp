// The windows of the video-window control: the grid (the control's own
// window), its 16 panes and their video areas; painting and mouse input.
#include "platform/casement/casement_ids.h"
#include "platform/casement/video_window.h"

#include <windowsx.h>

namespace casement {
namespace {

constexpr wchar_t kGridClass[] = L"CasementGrid";
constexpr wchar_t kPaneClass[] = L"CasementPane";
constexpr wchar_t kVideoClass[] = L"CasementVideo";
// These are button ids in strip order: strip button i shows kButtons[i], and ButtonAt reports
// index i as i + 1.
constexpr long kButtons[4] = {kSoundButton, kSnapshotButton, kZoomButton, kCloseButton};
constexpr COLORREF kSelectionColour = RGB(255, 200, 0);
constexpr COLORREF kStripColour = RGB(36, 36, 40);
constexpr COLORREF kIdleColour = RGB(16, 16, 20);
constexpr COLORREF kTextColour = RGB(220, 220, 220);

} // namespace

// Classes belong to the module instance: a module loaded again at another
// address registers its own.
bool VideoWindow::RegisterClasses()
{
    // The pane and video classes share PaneProc, which tells the two apart by handle; CS_DBLCLKS
    // is what lets them receive WM_LBUTTONDBLCLK.
    const struct
    {
        const wchar_t* name;
        WNDPROC proc;
        UINT style;
    } classes[] = {{kGridClass, &VideoWindow::GridProc, 0},
                   {kPaneClass, &VideoWindow::PaneProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW},
                   {kVideoClass, &VideoWindow::PaneProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW}};
    for (const auto& entry : classes) {
        WNDCLASSW wc{};
        wc.style = entry.style;
        wc.lpfnWndProc = entry.proc;
        wc.hInstance = com::ModuleInstance();
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = entry.name;
        // A class already registered by an earlier control of this module counts as success.
        if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            return false;
    }
    return true;
}

namespace {

RECT ButtonRect(int index, int strip_width)
{
    const PaneRect r = StripButtonRect(index, strip_width);
    return RECT{r.left, r.top, r.right, r.bottom};
}

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    SetBkColor(dc, colour);
    // ETO_OPAQUE with no text fills the rectangle in the background colour without creating a
    // brush, and the DC keeps that background colour afterwards.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

template <class Paint>
void PaintWindow(HWND hwnd, Paint paint)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    paint(dc);
    EndPaint(hwnd, &ps);
}

// Draws an outline glyph for a strip button, centred in r; the close button and any unknown id get
// a cross.
void DrawButtonGlyph(HDC dc, long button, const RECT& r, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    switch (button) {
    case kSoundButton: {
        const POINT speaker[] = {{cx - 5, cy - 2}, {cx - 2, cy - 2}, {cx + 2, cy - 5}, {cx + 2, cy + 5},
                                 {cx - 2, cy + 2}, {cx - 5, cy + 2}};
        Polygon(dc, speaker, 6);
        break;
    }
    case kSnapshotButton:
        Rectangle(dc, cx - 6, cy - 4, cx + 6, cy + 5);
        Ellipse(dc, cx - 3, cy - 2, cx + 3, cy + 4);
        break;
    case kZoomButton:
        Ellipse(dc, cx - 5, cy - 5, cx + 2, cy + 2);
        MoveToEx(dc, cx + 1, cy + 1, nullptr);
        LineTo(dc, cx + 5, cy + 5);
        break;
    default:
        MoveToEx(dc, cx - 4, cy - 4, nullptr);
        LineTo(dc, cx + 5, cy + 5);
        MoveToEx(dc, cx + 4, cy - 4, nullptr);
        LineTo(dc, cx - 5, cy + 5);
        break;
    }
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
}

} // namespace
} // namespace casement

namespace casement {

HWND VideoWindow::CreateControlWindow(HWND parent, const RECT& rect)
{
    if (!RegisterClasses())
        return nullptr;
    // The grid clips its children so that its fill and the selection frame never paint over the
    // panes.
    HWND grid = CreateWindowExW(0, kGridClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                                com::ModuleInstance(), this);
    if (!grid)
        return nullptr;
    for (int i = 0; i < kPaneCount; ++i) {
        Pane& pane = panes_[i];
        // Panes start hidden and zero-sized, and Layout places and shows the ones the current
        // layout uses.
        pane.window = CreateWindowExW(0, kPaneClass, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0,
                                      0, grid, nullptr, com::ModuleInstance(), nullptr);
        // Each pane and its video area carry the pane's index, which FromPaneWindow reads back.
        SetWindowLongPtrW(pane.window, GWLP_USERDATA, i);
        // The video area sits below the pane's strip, and PaneProc resizes it whenever the pane is
        // sized.
        pane.video = CreateWindowExW(0, kVideoClass, L"", WS_CHILD | WS_VISIBLE, 0, kStripHeight, 0, 0,
                                     pane.window, nullptr, com::ModuleInstance(), nullptr);
        SetWindowLongPtrW(pane.video, GWLP_USERDATA, i);
    }
    // The base keeps the handle once this returns; Layout needs it now.
    SetWindowLongPtrW(grid, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return grid;
}

void VideoWindow::DrawTo(HDC dc, const RECT& bounds)
{
    // Draws the layout into a caller's DC without the child windows: first the back colour, then
    // each pane in use as an idle rectangle inset by frame_width_, all offset by the bounds'
    // origin.
    Fill(dc, bounds, back_colour_);
    const auto rects =
        LayoutPanes(count_, single_, selected_, bounds.right - bounds.left, bounds.bottom - bounds.top);
    for (const PaneRect& r : rects) {
        if (r.Empty())
            continue;
        const RECT pane{bounds.left + r.left + frame_width_, bounds.top + r.top + frame_width_,
                        bounds.left + r.right - frame_width_, bounds.top + r.bottom - frame_width_};
        Fill(dc, pane, kIdleColour);
    }
}

VideoWindow* VideoWindow::FromPaneWindow(HWND hwnd, int* pane)
{
    *pane = static_cast<int>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // A pane's parent is the grid, while a video area's parent is its pane, so a video area takes
    // one more step up to reach the grid whose user data holds the object.
    HWND grid = GetParent(hwnd);
    wchar_t name[32];
    if (GetClassNameW(grid, name, 32) && lstrcmpW(name, kPaneClass) == 0)
        grid = GetParent(grid);
    return reinterpret_cast<VideoWindow*>(GetWindowLongPtrW(grid, GWLP_USERDATA));
}

void VideoWindow::Layout()
{
    HWND grid = Window();
    if (!grid)
        return;
    RECT client;
    GetClientRect(grid, &client);
    // rects is indexed by pane number; panes the layout leaves out come back empty and are hidden.
    const auto rects = LayoutPanes(count_, single_, selected_, client.right, client.bottom);
    for (int i = 0; i < kPaneCount; ++i) {
        const PaneRect& r = rects[i];
        if (r.Empty()) {
            ShowWindow(panes_[i].window, SW_HIDE);
            continue;
        }
        // Each pane is inset by frame_width_ on every side, so a rectangle from 0 to 200 with a
        // width of 2 puts the pane at 2 with width 196. The margin shows the grid's fill, or the
        // selection colour for the selected pane.
        SetWindowPos(panes_[i].window, nullptr, r.left + frame_width_, r.top + frame_width_,
                     r.right - r.left - 2 * frame_width_, r.bottom - r.top - 2 * frame_width_,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    InvalidateRect(grid, nullptr, TRUE);
}

// Returns the pane's full layout rectangle without the frame_width_ inset, so the margin around
// the pane window is what shows as its frame.
RECT VideoWindow::FrameRect(int pane) const
{
    RECT client{};
    GetClientRect(Window(), &client);
    const PaneRect r = LayoutPanes(count_, single_, selected_, client.right, client.bottom)[pane];
    return RECT{r.left, r.top, r.right, r.bottom};
}

void VideoWindow::Select(int pane)
{
    if (pane == selected_)
        return;
    // Only the old frame and the new frame are repainted, not the whole grid.
    const RECT old_frame = FrameRect(selected_);
    InvalidateRect(Window(), &old_frame, TRUE);
    selected_ = pane;
    const RECT new_frame = FrameRect(selected_);
    InvalidateRect(Window(), &new_frame, TRUE);
}

// Painted with the window's next paint, not at once: a host that changes
// all 16 panes in one step (a new section) gets one paint of each.
void VideoWindow::RepaintPane(int pane)
{
    if (panes_[pane].window)
        RedrawWindow(panes_[pane].window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void VideoWindow::PaintGrid(HDC dc, const RECT& client)
{
    Fill(dc, client, back_colour_);
    const RECT frame = FrameRect(selected_);
    // The frame is empty when the selected pane is not in the current layout, and then no frame is
    // drawn.
    if (!IsRectEmpty(&frame))
        Fill(dc, frame, kSelectionColour);
}

void VideoWindow::PaintStrip(int pane, HDC dc)
{
    RECT client;
    GetClientRect(panes_[pane].window, &client);
    const RECT strip{0, 0, client.right, kStripHeight};
    Fill(dc, strip, kStripColour);
    HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kTextColour);
    const std::wstring title = FormatNumber(texts_.pane_title, pane + 1);
    // The title stops 2 pixels short of the first button and ends in an ellipsis when it is too
    // long.
    RECT text{4, 0, ButtonRect(0, client.right).left - 2, kStripHeight};
    DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(dc, old_font);
    for (int i = 0; i < 4; ++i) {
        const RECT button = ButtonRect(i, client.right);
        // A button that is on is drawn in the selection colour with a black glyph.
        const bool on = panes_[pane].buttons[i] != 0;
        Fill(dc, button, on ? kSelectionColour : RGB(70, 70, 76));
        DrawButtonGlyph(dc, kButtons[i], button, on ? RGB(0, 0, 0) : kTextColour);
    }
}

void VideoWindow::PaintVideo(int pane, HDC dc)
{
    RECT client;
    GetClientRect(panes_[pane].video, &client);
    // An idle pane is dark grey with its number, counted from 1, centred on it; a pane in use is
    // plain black.
    Fill(dc, client, panes_[pane].idle ? kIdleColour : RGB(0, 0, 0));
    if (!panes_[pane].idle)
        return;
    HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(90, 90, 100));
    const std::wstring number = std::to_wstring(pane + 1);
    DrawTextW(dc, number.c_str(), static_cast<int>(number.size()), &client,
              DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    SelectObject(dc, old_font);
}

// Returns 1 to 4 for the button hit, so that 0 can mean none.
int VideoWindow::ButtonAt(int pane, int x, int y) const
{
    RECT client;
    GetClientRect(panes_[pane].window, &client);
    const POINT at{x, y};
    for (int i = 0; i < 4; ++i) {
        const RECT button = ButtonRect(i, client.right);
        if (PtInRect(&button, at))
            return i + 1;
    }
    return 0;
}

bool VideoWindow::OnStripButton(int pane, int x, int y)
{
    const int hit = ButtonAt(pane, x, y);
    if (!hit)
        return false;
    // The host decides the new state and sets it (dispid 14).
    com::EventArgs args;
    // The arguments are the pane index, the button id and the state asked for, which is the
    // opposite of the current one; buttons[] changes only when the host sets it.
    args.I4(pane).I4(kButtons[hit - 1]).I2(panes_[pane].buttons[hit - 1] ? 0 : 1);
    FireEvent(kPaneButton, args);
    return true;
}

void VideoWindow::OnStripMouse(int pane, UINT message, int x, int y)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        // A press selects the pane even when it also hits a button.
        Select(pane);
        OnStripButton(pane, x, y);
        break;
    case WM_LBUTTONDBLCLK:
        // The second press of a button is a press too.
        if (!OnStripButton(pane, x, y))
            FireStockEvent(kDblClick);
        break;
    case WM_LBUTTONUP:
        // A release over a button is not a click, because the press already fired the button
        // event.
        if (!ButtonAt(pane, x, y))
            FireStockEvent(kClick);
        break;
    default:
        break;
    }
}

void VideoWindow::FireStockEvent(DISPID id)
{
    com::EventArgs none;
    FireEvent(id, none);
}

void VideoWindow::OnVideoMouse(int pane, UINT message, int x, int y)
{
    HWND video = panes_[pane].video;
    RECT client;
    GetClientRect(video, &client);
    // The point is clamped to the video area, because while the mouse is captured during a drag,
    // points can lie outside it.
    const POINT at{x < 0 ? 0 : (x > client.right ? client.right : x),
                   y < 0 ? 0 : (y > client.bottom ? client.bottom : y)};
    // DrawFocusRect draws by XOR, so drawing the same band twice removes it. Each move therefore
    // erases the old band, updates the corner and then draws the new band.
    const auto draw_band = [&] {
        HDC dc = GetDC(video);
        RECT band{drag_from_.x, drag_from_.y, drag_to_.x, drag_to_.y};
        if (band.left > band.right)
            std::swap(band.left, band.right);
        if (band.top > band.bottom)
            std::swap(band.top, band.bottom);
        DrawFocusRect(dc, &band);
        ReleaseDC(video, dc);
    };
    switch (message) {
    case WM_LBUTTONDOWN:
        Select(pane);
        // A drag starts only in zoom mode; a drag_pane_ of -1 means no drag is under way.
        if (panes_[pane].zoom_mode) {
            drag_pane_ = pane;
            drag_from_ = drag_to_ = at;
            SetCapture(video);
            draw_band();
        }
        break;
    case WM_MOUSEMOVE:
        if (drag_pane_ == pane) {
            draw_band();
            drag_to_ = at;
            draw_band();
        }
        break;
    case WM_LBUTTONUP: {
        // A release with no drag in this pane is a plain click.
        if (drag_pane_ != pane) {
            FireStockEvent(kClick);
            break;
        }
        draw_band();
        drag_to_ = at;
        // The drag ends before ReleaseCapture, so the WM_CAPTURECHANGED that ReleaseCapture sends
        // finds no drag to cancel.
        drag_pane_ = -1;
        ReleaseCapture();
        // A press and release at the same point zooms nothing and counts as a click.
        if (drag_from_.x == drag_to_.x && drag_from_.y == drag_to_.y) {
            FireStockEvent(kClick);
            break;
        }
        com::EventArgs args;
        // The arguments are the pane, then the start and end corners in video-area pixels as
        // dragged (not ordered), then 0.
        args.I4(pane).I4(drag_from_.x).I4(drag_from_.y).I4(drag_to_.x).I4(drag_to_.y).I2(0);
        FireEvent(kZoomRect, args);
        break;
    }
    case WM_LBUTTONDBLCLK:
        Select(pane);
        FireStockEvent(kDblClick);
        break;
    default:
        break;
    }
}

void VideoWindow::OnCommand(UINT command)
{
    com::EventArgs args;
    // A layout command lies above kLayoutCommand by at most kPaneCount, and only counts that
    // IsLayoutCount accepts fire. Any other command, including 0 from a dismissed menu, fires
    // nothing.
    if (command > kLayoutCommand && command <= kLayoutCommand + kPaneCount &&
        IsLayoutCount(static_cast<int>(command - kLayoutCommand))) {
        args.I2(static_cast<short>(command - kLayoutCommand)).I4(0);
        FireEvent(kWindowCountChanged, args);
    } else if (command == kFullScreenCommand) {
        args.Bool(true);
        FireEvent(kFullScreen, args);
    } else if (command == kResetZoomCommand) {
        args.I4(selected_).I4(0).I4(0);
        FireEvent(kZoomReset, args);
    }
}

void VideoWindow::ShowMenu(HWND from, int x, int y)
{
    HMENU menu = CreatePopupMenu();
    for (int count : {1, 4, 6, 8, 9, 16}) {
        const std::wstring item = FormatNumber(texts_.layout_item, count);
        // A count is checked only in grid display; in single-pane display no count is checked.
        const UINT checked = !single_ && count == count_ ? MF_CHECKED : 0;
        AppendMenuW(menu, MF_STRING | checked, kLayoutCommand + count, item.c_str());
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kFullScreenCommand, texts_.full_screen.c_str());
    // Resetting the zoom is offered only when the selected pane is in zoom mode.
    AppendMenuW(menu, MF_STRING | (panes_[selected_].zoom_mode ? 0 : MF_GRAYED), kResetZoomCommand,
                texts_.reset_zoom.c_str());
    POINT at{x, y};
    ClientToScreen(from, &at);
    // TPM_RETURNCMD makes the call return the chosen command, or 0 when the menu is dismissed,
    // instead of posting WM_COMMAND, so OnCommand handles it right here.
    const UINT command = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, Window(), nullptr));
    DestroyMenu(menu);
    OnCommand(command);
}

// The system calls both procedures, and no exception may unwind through its
// frames: what a message's handling throws (no memory) leaves the message to
// the default.
LRESULT CALLBACK VideoWindow::GridProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
try {
    auto* self = reinterpret_cast<VideoWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, message, wp, lp);
    switch (message) {
    case WM_SIZE:
        // Every resize lays the panes out again for the new client size.
        self->Layout();
        return 0;
    case WM_ERASEBKGND:
        // PaintGrid fills the whole client, so an erase would only flicker.
        return 1;
    case WM_PAINT:
        PaintWindow(hwnd, [&](HDC dc) {
            RECT client;
            GetClientRect(hwnd, &client);
            self->PaintGrid(dc, client);
        });
        return 0;
    case WM_COMMAND:
        // Menu commands that arrive as WM_COMMAND take the same path as the context menu's
        // commands.
        self->OnCommand(LOWORD(wp));
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wp, lp);
    }
} catch (...) {
    OutputDebugStringA("Casement: the grid's window procedure stopped an exception\n");
    return DefWindowProcW(hwnd, message, wp, lp);
}

// The procedure of a pane and of its video area.
LRESULT CALLBACK VideoWindow::PaneProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
try {
    int pane = 0;
    // While the panes are being created the grid's user data is not yet set, so every message of
    // that time falls to the default.
    VideoWindow* self = message == WM_NCCREATE ? nullptr : FromPaneWindow(hwnd, &pane);
    if (!self || pane < 0 || pane >= kPaneCount)
        return DefWindowProcW(hwnd, message, wp, lp);
    // One procedure serves both a pane and its video area, and comparing handles tells which one
    // this is.
    const bool video = hwnd == self->panes_[pane].video;
    const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    switch (message) {
    case WM_SIZE:
        if (!video)
            MoveWindow(self->panes_[pane].video, 0, kStripHeight, LOWORD(lp), HIWORD(lp) - kStripHeight, TRUE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintWindow(hwnd, [&](HDC dc) {
            if (video)
                self->PaintVideo(pane, dc);
            else
                self->PaintStrip(pane, dc);
        });
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
        if (video)
            self->OnVideoMouse(pane, message, x, y);
        else
            self->OnStripMouse(pane, message, x, y);
        return 0;
    case WM_CAPTURECHANGED:
        // If the capture goes to another window in the middle of a drag, the drag ends.
        if (self->drag_pane_ == pane && reinterpret_cast<HWND>(lp) != hwnd)
            self->drag_pane_ = -1;
        return 0;
    case WM_RBUTTONUP:
        // A right-button release on either the strip or the video area opens the context menu.
        self->ShowMenu(hwnd, x, y);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wp, lp);
    }
} catch (...) {
    OutputDebugStringA("Casement: a pane's window procedure stopped an exception\n");
    return DefWindowProcW(hwnd, message, wp, lp);
}

} // namespace casement
