/*
 * Creates the control's window and routes its messages to the control instance.
 * CreateControlWindow passes this as the creation parameter, and WindowProc stores it in the
 * window's user data and forwards each message to OnMessage under a Hold. WM_CREATE makes the map
 * host page as a child filling the client area, and the map pointer is taken from that page.
 */
#include "mapcontrol/quillon_ctrl.h"

#include "mapcontrol/controls/link_posts.h"
#include "mapcontrol/quillon_app.h"
#include "mapcontrol/quillon_ids.h"
#include "platform/ui/exception_boundary.h"

namespace quillon {
namespace {

constexpr wchar_t kWindowClass[] = L"QuillonCtrl";

} // namespace

com::Control* CQuillonCtrl::Create()
{
    return new CQuillonCtrl();
}

CQuillonCtrl::CQuillonCtrl() : Control(kDispatchIid, kEventsIid, kMembers, kMemberCount)
{
    // Wired before any call can reach the safety tear-off or the page.
    safety_.owner = this;
    page_.SetOwner(this);
}

CQuillonCtrl::~CQuillonCtrl()
{
    // Released without Close the window is still there: it ends now, while
    // the control is whole, so that its end (and the page's, a child) runs.
    InPlaceDeactivate();
}

com::PageList CQuillonCtrl::PropertyPages() const
{
    // Static so that the returned list still points at it after return; it is the page that
    // ThisModule registers.
    static const CLSID pages[] = {kPageClassId};
    return {pages, 1};
}

HWND CQuillonCtrl::CreateControlWindow(HWND parent, const RECT& rect)
{
    WNDCLASSW wc{};
    if (!GetClassInfoW(com::ModuleInstance(), kWindowClass, &wc)) {
        wc = WNDCLASSW{};
        wc.lpfnWndProc = &CQuillonCtrl::WindowProc;
        wc.hInstance = com::ModuleInstance();
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kWindowClass;
        // Another thread may have registered it since.
        if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            return nullptr;
    }
    // this rides as the creation parameter for WindowProc to store.
    return CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                           com::ModuleInstance(), this);
}

LRESULT CALLBACK CQuillonCtrl::WindowProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    // Messages before WM_NCCREATE find no pointer and get default handling.
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    CQuillonCtrl* self = reinterpret_cast<CQuillonCtrl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, message, wp, lp);
    // A handler of an event the message fires may close the host.
    const Hold hold(*self);
    try {
        return self->OnMessage(hwnd, message, wp, lp);
    } catch (...) {
        ui::ReportStoppedException(hwnd, L"map control window");
        return DefWindowProcW(hwnd, message, wp, lp);
    }
}

LRESULT CQuillonCtrl::OnMessage(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate(hwnd);
    case WM_SIZE:
        OnSize(LOWORD(lp), HIWORD(lp));
        return 0;
    case WM_ERASEBKGND:
        // Nonzero tells Windows the background is erased, so nothing is painted under the page.
        return 1;
    case kTipLinkMessage:
        OnTipLinkMessage(hwnd, wp, lp);
        return 0;
    case WM_TIMER:
        OnTimer(wp);
        return 0;
    case WM_DESTROY:
        DropTipLinks(hwnd);
        OnDestroy();
        return DefWindowProcW(hwnd, message, wp, lp);
    case WM_SHOWWINDOW:
        OnShowWindow(wp != 0);
        return DefWindowProcW(hwnd, message, wp, lp);
    case WM_PAINT: {
        // The page covers the control; nothing of its own to draw.
        PAINTSTRUCT ps;
        // Validates the update region so that WM_PAINT is not sent again.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, message, wp, lp);
    }
}

int CQuillonCtrl::OnCreate(HWND hwnd)
{
    CQuillonApp::Instance().InitInstance();
    // When the page cannot be made, window creation still goes on and map_ stays null.
    if (!page_.Create(hwnd))
        return 0;
    RECT client;
    GetClientRect(hwnd, &client);
    // Fills the client area without repainting, then shows the page; map_ is set only once the
    // page exists.
    MoveWindow(page_.Handle(), 0, 0, client.right, client.bottom, FALSE);
    ShowWindow(page_.Handle(), SW_SHOW);
    map_ = &page_.Map();
    return 0;
}

void CQuillonCtrl::OnSize(int width, int height)
{
    // With no page yet, or none made, there is nothing to size.
    if (page_.Handle())
        MoveWindow(page_.Handle(), 0, 0, width, height, TRUE);
}

} // namespace quillon
