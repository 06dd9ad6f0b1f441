// The window of the stand-in's map: drawing of the layers and the events
// of mouse input.
#include "platform/mapx/map_control.h"

#include "platform/mapx/mapx_ids.h"

#include <windowsx.h>

namespace mapx {
namespace {

constexpr wchar_t kWindowClass[] = L"KestrinMapXStandIn";
constexpr COLORREF kBackground = RGB(236, 240, 226);
constexpr COLORREF kRegionFill = RGB(196, 222, 176);
constexpr COLORREF kRegionEdge = RGB(96, 128, 80);
constexpr COLORREF kGeosetLine = RGB(120, 120, 120);
constexpr COLORREF kSymbolFill = RGB(0, 64, 200);
// Custom tool types as CustomTool::type holds them.
constexpr short kPointTool = 0;
constexpr short kPolylineTool = 1;
constexpr short kRectangleTool = 3;

// The cast truncates towards zero.
POINT ToPixel(const MapView& view, MapPoint point)
{
    float x = 0, y = 0;
    view.ToScreen(point, &x, &y);
    return {static_cast<LONG>(x), static_cast<LONG>(y)};
}

std::vector<POINT> ToPixels(const MapView& view, const std::vector<MapPoint>& points)
{
    std::vector<POINT> pixels;
    for (const MapPoint& point : points)
        pixels.push_back(ToPixel(view, point));
    return pixels;
}

// Symbols: a filled diamond of the style's size with its name beside it.
void DrawSymbol(HDC dc, const MapView& view, const FeatureData& feature)
{
    const POINT at = ToPixel(view, feature.point);
    // Sizes of 4 or less fall back to 12; half runs from the centre to each tip, so size 20 draws
    // a diamond 20 pixels tall.
    const int half = static_cast<int>(feature.style.symbol_size > 4 ? feature.style.symbol_size : 12) / 2;
    const POINT diamond[] = {
        {at.x, at.y - half}, {at.x + half, at.y}, {at.x, at.y + half}, {at.x - half, at.y}};
    HBRUSH brush = CreateSolidBrush(kSymbolFill);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(WHITE_PEN));
    Polygon(dc, diamond, 4);
    // The old objects are selected back before the brush is deleted, because a GDI object should
    // not be deleted while it is still selected.
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(brush);
    if (!feature.key_value.empty())
        TextOutW(dc, at.x + half + 2, at.y - 7, feature.key_value.c_str(),
                 static_cast<int>(feature.key_value.size()));
}

void DrawFeature(HDC dc, const MapView& view, const FeatureData& feature, bool from_geoset)
{
    if (feature.type == kSymbolFeature) {
        DrawSymbol(dc, view, feature);
        return;
    }
    // Geoset features use fixed colours; features added in memory use their style's line colour.
    const COLORREF colour = from_geoset ? (feature.type == kRegionFeature ? kRegionEdge : kGeosetLine)
                                        : static_cast<COLORREF>(feature.style.line_colour);
    // Widths of 1 or less are drawn 2 pixels wide.
    HPEN pen = CreatePen(PS_SOLID, feature.style.line_width > 1 ? feature.style.line_width : 2, colour);
    HBRUSH brush = CreateSolidBrush(kRegionFill);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    for (const auto& part : feature.parts) {
        const std::vector<POINT> pixels = ToPixels(view, part);
        // A region with 3 or more points is filled; lines, and regions with too few points, are
        // drawn as polylines when they have at least 2.
        if (feature.type == kRegionFeature && pixels.size() >= 3)
            Polygon(dc, pixels.data(), static_cast<int>(pixels.size()));
        else if (pixels.size() >= 2)
            Polyline(dc, pixels.data(), static_cast<int>(pixels.size()));
    }
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(brush);
    DeleteObject(pen);
}

short ShiftState(WPARAM keys)
{
    // Shift sets bit 1 and Ctrl sets bit 2, so both held give 3.
    return static_cast<short>(((keys & MK_SHIFT) ? 1 : 0) | ((keys & MK_CONTROL) ? 2 : 0));
}

short ButtonState(WPARAM keys)
{
    // Left sets 1, right sets 2 and middle sets 4.
    return static_cast<short>(((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) |
                              ((keys & MK_MBUTTON) ? 4 : 0));
}

} // namespace

// Registers the window class once per module. CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive for
// OnDoubleClick. this is passed as the creation parameter so WindowProc can find the Map.
HWND Map::CreateControlWindow(HWND parent, const RECT& rect)
{
    WNDCLASSW wc{};
    if (!GetClassInfoW(com::ModuleInstance(), kWindowClass, &wc)) {
        wc = WNDCLASSW{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &Map::WindowProc;
        wc.hInstance = com::ModuleInstance();
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kWindowClass;
        if (!RegisterClassW(&wc))
            return nullptr;
    }
    HWND window = CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect.left,
                                  rect.top, rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                                  com::ModuleInstance(), this);
    // Kept in the shared state, where capture and redraws look for it.
    state_->window = window;
    return window;
}

// The system calls it, and no exception may unwind through its frames: what
// a message's handling throws (no memory) leaves the message to the default.
LRESULT CALLBACK Map::WindowProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
try {
    // WM_NCCREATE brings the creation parameter, so the Map pointer is stored here; a message that
    // comes before it finds no pointer and goes to the default.
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    Map* self = reinterpret_cast<Map*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, message, wp, lp);
    // An event handler may let go of the map.
    const Hold hold(*self);
    LRESULT result = 0;
    switch (message) {
    case WM_SIZE:
        // A zero size is clamped to 1, which keeps the view's scale finite.
        self->state_->view.width = LOWORD(lp) > 0 ? LOWORD(lp) : 1;
        self->state_->view.height = HIWORD(lp) > 0 ? HIWORD(lp) : 1;
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case WM_ERASEBKGND:
        // Returning 1 reports the background as erased; Paint fills the whole client area itself.
        result = 1;
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        self->Paint(dc, client);
        EndPaint(hwnd, &ps);
        break;
    }
    case WM_LBUTTONDOWN:
        self->OnButtonDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        break;
    case WM_LBUTTONUP:
        self->OnButtonUp(1, wp, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        break;
    case WM_RBUTTONUP:
        self->OnButtonUp(2, wp, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        break;
    case WM_LBUTTONDBLCLK:
        self->OnDoubleClick(wp);
        break;
    case WM_MOUSEMOVE: {
        com::EventArgs args;
        // Reports the button mask, the shift mask and the client pixel coordinates as floats.
        args.I2(ButtonState(wp))
            .I2(ShiftState(wp))
            .R4(static_cast<float>(GET_X_LPARAM(lp)))
            .R4(static_cast<float>(GET_Y_LPARAM(lp)));
        self->FireEvent(kMouseMoveEvent, args);
        break;
    }
    case WM_MOUSEWHEEL: {
        POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // Wheel messages carry screen coordinates; converting them gives handlers the same client
        // frame as the other mouse events.
        ScreenToClient(hwnd, &at);
        self->OnMouseWheel(wp, at.x, at.y);
        break;
    }
    default:
        result = DefWindowProcW(hwnd, message, wp, lp);
        break;
    }
    return result;
} catch (...) {
    OutputDebugStringA("MapX: the map's window procedure stopped an exception\n");
    return DefWindowProcW(hwnd, message, wp, lp);
}

void Map::Paint(HDC dc, const RECT& client) const
{
    // Draws into an off-screen bitmap the size of the client area, then copies it to the window in
    // one BitBlt.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
    HBRUSH back = CreateSolidBrush(kBackground);
    FillRect(memory, &client, back);
    DeleteObject(back);
    SetBkMode(memory, TRANSPARENT);
    SelectObject(memory, GetStockObject(DEFAULT_GUI_FONT));
    // Geoset layers first (the bottom), then the ones added in memory.
    const MapView& view = state_->view;
    // Draws in the order of layers, so later layers paint over earlier ones; hidden layers are
    // skipped.
    for (const auto& layer : state_->layers) {
        if (!layer->data.visible)
            continue;
        for (const FeatureData& feature : layer->data.Features())
            DrawFeature(memory, view, feature, layer->from_geoset);
    }
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

void Map::OnButtonDown(int x, int y)
{
    // The press point is the rectangle tool's first corner; capture makes the button-up arrive
    // even when the mouse is released outside the window.
    pressed_ = {x, y};
    SetCapture(state_->window);
}

void Map::OnButtonUp(short button, WPARAM keys, int x, int y)
{
    if (GetCapture() == state_->window)
        ReleaseCapture();
    com::EventArgs up;
    up.I2(button).I2(ShiftState(keys)).I4(x).I4(y);
    FireEvent(kMouseUpEvent, up);
    // A right button only fires mouse-up: it gives no tool event and no click.
    if (button != 1)
        return;
    // A current tool with no entry in tools fires no tool event.
    const auto tool = state_->tools.find(static_cast<short>(state_->current_tool));
    if (tool != state_->tools.end()) {
        const MapView& view = state_->view;
        const MapPoint at = view.ToMap(static_cast<float>(x), static_cast<float>(y));
        if (tool->second.type == kPointTool) {
            FireToolUsed(at, at, 0, keys);
        } else if (tool->second.type == kRectangleTool) {
            // Rectangle: from the press point to the release point, with distance 0.
            FireToolUsed(view.ToMap(static_cast<float>(pressed_.x), static_cast<float>(pressed_.y)), at, 0,
                         keys);
        } else if (tool->second.type == kPolylineTool) {
            // Each polyline click adds a vertex and reports the km from the previous one, or 0 for
            // the first; e.g. (0,0) then (1,0) gives about 111.3.
            const double step = poly_points_.empty()
                                    ? 0
                                    : DistanceKm(poly_points_.back().x, poly_points_.back().y, at.x, at.y);
            poly_points_.push_back(at);
            FireToolUsed(at, at, step, keys);
        }
    }
    com::EventArgs none;
    // The click event fires after any tool event.
    FireEvent(kClickEvent, none);
}

void Map::OnDoubleClick(WPARAM keys)
{
    const auto tool = state_->tools.find(static_cast<short>(state_->current_tool));
    // A double click with a polyline tool hands over the collected vertices as one polyline.
    if (tool != state_->tools.end() && tool->second.type == kPolylineTool)
        FirePolyToolUsed(keys);
    com::EventArgs none;
    FireEvent(kDblClickEvent, none);
}

void Map::OnMouseWheel(WPARAM wp, int x, int y)
{
    VARIANT_BOOL enable = VARIANT_TRUE;
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const short delta = GET_WHEEL_DELTA_WPARAM(wp);
    com::EventArgs args;
    // x, y and enable go by reference; a handler that sets enable to false stops the zoom.
    args.I4(GET_KEYSTATE_WPARAM(wp)).I2(delta).R4Ref(&fx).R4Ref(&fy).BoolRef(&enable);
    FireEvent(kMouseWheelEvent, args);
    if (enable == VARIANT_FALSE || delta == 0)
        return;
    // A positive delta halves the degrees across the window, zooming in twice as far; a negative
    // one doubles them.
    state_->view.zoom *= delta > 0 ? 0.5 : 2.0;
    ViewChanged();
}

void Map::FireToolUsed(MapPoint from, MapPoint to, double distance, WPARAM keys)
{
    VARIANT_BOOL enable = VARIANT_TRUE;
    com::EventArgs args;
    args.I2(static_cast<short>(state_->current_tool))
        .R8(from.x)
        .R8(from.y)
        .R8(to.x)
        .R8(to.y)
        .R8(distance)
        .Bool((keys & MK_SHIFT) != 0)
        .Bool((keys & MK_CONTROL) != 0)
        .BoolRef(&enable);
    FireEvent(kToolUsedEvent, args);
}

void Map::FirePolyToolUsed(WPARAM keys)
{
    // The collected vertices are handed to a Points object, and the list is cleared even if that
    // fails, so the next polyline starts empty.
    Points* points = Make<Points>(kPointsClass, poly_points_);
    poly_points_.clear();
    if (!points)
        return;
    IDispatch* dispatch = nullptr;
    // Takes the IDispatch for the event and drops the reference from creation.
    points->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    points->Release();
    VARIANT_BOOL enable = VARIANT_TRUE;
    com::EventArgs args;
    // Flags 1: the polyline is complete.
    args.I2(static_cast<short>(state_->current_tool))
        .I4(1)
        .Dispatch(dispatch)
        .Bool((keys & MK_SHIFT) != 0)
        .Bool((keys & MK_CONTROL) != 0)
        .BoolRef(&enable);
    dispatch->Release();
    FireEvent(kPolyToolUsedEvent, args);
}

} // namespace mapx
