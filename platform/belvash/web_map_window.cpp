// The web map's window: the page's stand-in picture (a grid, the lines and
// the markers in the current view), the posted end of a page load and the
// test hook that raises a script error.
#include "platform/belvash/belvash_ids.h"
#include "platform/belvash/web_map.h"
#include "platform/com/event_args.h"

#include <algorithm>
#include <cmath>

namespace belvash {
namespace {

// The class is registered once per module instance; CreateControlWindow reuses it when
// GetClassInfoW already finds it.
constexpr wchar_t kWindowClass[] = L"BelvashWebMap";
// This private message ends a page load, and it is taken from the WM_APP range so that it never
// meets a system message.
constexpr UINT kPageLoaded = WM_APP + 1;
constexpr COLORREF kLand = RGB(236, 240, 226), kGrid = RGB(212, 218, 200), kTrack = RGB(214, 40, 40),
                   kCar = RGB(30, 90, 200), kLabel = RGB(90, 100, 90);

// Heading of a car icon "...normalcar_<n|ne|e|se|s|sw|w|nw>.<ext>" in
// degrees clockwise from north; -1 for none.
double IconHeading(const std::wstring& icon)
{
    static const struct
    {
        const wchar_t* name;
        double degrees;
    } kHeadings[] = {{L"n", 0},   {L"ne", 45},  {L"e", 90},  {L"se", 135},
                     {L"s", 180}, {L"sw", 225}, {L"w", 270}, {L"nw", 315}};
    // rfind takes the last occurrence of the prefix, and the 10 skipped characters are that
    // prefix's length. For "img/normalcar_se.png" the name is "se" and the heading is 135. With no
    // dot the rest of the string is the name, and an unlisted name gives -1.
    const std::size_t at = icon.rfind(L"normalcar_");
    if (at == std::wstring::npos)
        return -1;
    const std::size_t from = at + 10, dot = icon.find(L'.', from);
    const std::wstring name = icon.substr(from, dot == std::wstring::npos ? std::wstring::npos : dot - from);
    for (const auto& h : kHeadings) {
        if (name == h.name)
            return h.degrees;
    }
    return -1;
}

// Places the view's centre in the middle of the client and scales offsets by PixelsPerDegree of
// the view's level. Latitude is subtracted because screen y grows downward, so north is up. In a
// 400 by 300 client at 100 pixels per degree, a point half a degree east and north of the centre
// lands at (250, 100).
POINT ToPixel(const MapView& view, const RECT& client, const LonLat& at)
{
    const double ppd = PixelsPerDegree(view.level);
    const double x = (client.right + client.left) / 2.0 + (at.longitude - view.longitude) * ppd;
    const double y = (client.bottom + client.top) / 2.0 - (at.latitude - view.latitude) * ppd;
    // GDI coordinates stay within 16 bits on every system.
    return POINT{static_cast<LONG>(std::max(-30000.0, std::min(30000.0, x))),
                 static_cast<LONG>(std::max(-30000.0, std::min(30000.0, y)))};
}

// Draws a 17-pixel disc and, when a heading is known, a white arrowhead pointing that way; dx =
// sin and dy = -cos turn compass degrees into screen directions. At 90 degrees the tip is 7 pixels
// to the right, and the back corners are 4 pixels to the left and 4 above and below.
void DrawCar(HDC dc, POINT at, double heading)
{
    HBRUSH brush = CreateSolidBrush(kCar);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(WHITE_PEN));
    Ellipse(dc, at.x - 8, at.y - 8, at.x + 9, at.y + 9);
    if (heading >= 0) {
        const double r = heading * 3.14159265358979 / 180;
        const double dx = std::sin(r), dy = -std::cos(r);
        POINT arrow[3] = {
            {at.x + static_cast<LONG>(7 * dx), at.y + static_cast<LONG>(7 * dy)},
            {at.x + static_cast<LONG>(-4 * dx + 4 * dy), at.y + static_cast<LONG>(-4 * dy - 4 * dx)},
            {at.x + static_cast<LONG>(-4 * dx - 4 * dy), at.y + static_cast<LONG>(-4 * dy + 4 * dx)}};
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        Polygon(dc, arrow, 3);
    }
    // The old pen and brush go back before the brush is deleted, because a GDI object must not be
    // deleted while it is selected into a DC.
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(brush);
}

} // namespace

HWND WebMap::CreateControlWindow(HWND parent, const RECT& rect)
{
    WNDCLASSW wc = {};
    if (!GetClassInfoW(com::ModuleInstance(), kWindowClass, &wc)) {
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = &WebMap::WindowProc;
        wc.hInstance = com::ModuleInstance();
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        wc.lpszClassName = kWindowClass;
        if (!RegisterClassW(&wc))
            return nullptr;
    }
    HWND window = CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                                  com::ModuleInstance(), nullptr);
    if (!window)
        return nullptr;
    // WindowProc finds the object through this pointer; messages sent during creation arrive
    // before it is set and go to DefWindowProcW.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // A page named before the window existed ends its load now.
    if (load_pending_)
        PostMessageW(window, kPageLoaded, 0, 0);
    return window;
}

void WebMap::PostPageLoaded()
{
    // The flag is set even when there is no window yet, so CreateControlWindow can post the load's
    // end once the window exists.
    load_pending_ = true;
    if (Window())
        PostMessageW(Window(), kPageLoaded, 0, 0);
}

void WebMap::FirePageLoaded()
{
    // One event per load, however many posts it took.
    if (!load_pending_)
        return;
    load_pending_ = false;
    Journal("fire 1");
    com::EventArgs none;
    FireEvent(kOnGMHtmlinitfinished, none);
}

void WebMap::FireScriptError(const std::wstring& message)
{
    Journal("fire 16");
    com::EventArgs args;
    args.Bstr(message.c_str()).Bstr(L"0").I2(1);
    FireEvent(kOnGMHtmlError, args);
}

void WebMap::Redraw()
{
    // An erase is asked for, but WM_ERASEBKGND is answered without erasing; Paint fills the whole
    // client itself.
    if (Window())
        InvalidateRect(Window(), nullptr, TRUE);
}

void WebMap::DrawTo(HDC dc, const RECT& bounds)
{
    Paint(dc, bounds);
}

void WebMap::Paint(HDC dc, const RECT& client)
{
    HBRUSH land = CreateSolidBrush(kLand);
    FillRect(dc, &client, land);
    DeleteObject(land);

    HPEN grid = CreatePen(PS_SOLID, 1, kGrid);
    HGDIOBJ old_pen = SelectObject(dc, grid);
    // Grid lines fall every 64 pixels, the first 32 in from the edge, so a 200-wide client gets
    // lines at x = 32, 96 and 160.
    for (LONG x = client.left + 32; x < client.right; x += 64) {
        MoveToEx(dc, x, client.top, nullptr);
        LineTo(dc, x, client.bottom);
    }
    for (LONG y = client.top + 32; y < client.bottom; y += 64) {
        MoveToEx(dc, client.left, y, nullptr);
        LineTo(dc, client.right, y);
    }

    HPEN track = CreatePen(PS_SOLID, 3, kTrack);
    // Selecting the track pen swaps out the grid pen, so both pens can be deleted once old_pen is
    // restored.
    SelectObject(dc, track);
    for (const auto& line : lines_) {
        std::vector<POINT> pixels;
        for (const LonLat& p : line.second)
            pixels.push_back(ToPixel(view_, client, p));
        // A line of one point has no segment to draw, so it is skipped.
        if (pixels.size() > 1)
            Polyline(dc, pixels.data(), static_cast<int>(pixels.size()));
    }
    SelectObject(dc, old_pen);
    DeleteObject(track);
    DeleteObject(grid);

    // Markers are drawn after the lines so that the cars sit on top of the tracks.
    for (const auto& marker : markers_)
        DrawCar(dc, ToPixel(view_, client, marker.second.at), IconHeading(marker.second.icon));

    // The page's name, so a screen shows which page is "loaded".
    const std::size_t slash = page_.find_last_of(L"\\/");
    // Only the file name after the last slash or backslash is shown, and an empty page draws no
    // text.
    const std::wstring name = slash == std::wstring::npos ? page_ : page_.substr(slash + 1);
    HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kLabel);
    TextOutW(dc, client.left + 6, client.top + 4, name.c_str(), static_cast<int>(name.size()));
    SelectObject(dc, old_font);
}

// The system calls it, and no exception may unwind through its frames: what
// a message's handling throws (no memory) leaves the message to the default.
LRESULT CALLBACK WebMap::WindowProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
try {
    auto* self = reinterpret_cast<WebMap*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, message, wp, lp);
    switch (message) {
    case WM_ERASEBKGND:
        // Paint covers the whole client, so skipping the erase avoids flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        self->Paint(dc, client);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case kPageLoaded:
        self->FirePageLoaded();
        return 0;
    case WM_COPYDATA: {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
        // Only a copy tagged kFireScriptError is handled here; any other copy goes to the default.
        if (!data || data->dwData != kFireScriptError)
            break;
        const auto* text = static_cast<const wchar_t*>(data->lpData);
        // The length comes from cbData, so the text needs no terminator; an odd trailing byte is
        // dropped.
        self->FireScriptError(text ? std::wstring(text, data->cbData / sizeof(wchar_t)) : std::wstring());
        return TRUE;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wp, lp);
} catch (...) {
    OutputDebugStringA("Belvash: the web map's window procedure stopped an exception\n");
    return DefWindowProcW(hwnd, message, wp, lp);
}

} // namespace belvash
