// The application object with a stand-in main window: a top-level window
// marked as the program's, ended by WM_CLOSE. When "restart.flag" lies
// beside the probe, closing it restarts the program (the flag is used up).
#include "app/core/application/instance_guard.h"
#include "app/core/application/kestrin_app.h"
#include "app/core/application/restart.h"
#include "app/core/settings.h"

#include <windows.h>

namespace {

LRESULT CALLBACK ProbeWindowProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_CLOSE:
        RemovePropW(hwnd, kestrin::kInstanceName);
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY: {
        const ui::WideString flag = kestrin::GetModuleFolder() + L"restart.flag";
        if (DeleteFileW(flag))
            kestrin::RestartProgram(kestrin::theApp);
        PostQuitMessage(1);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, message, wp, lp);
    }
}

} // namespace

namespace kestrin {

INT_PTR RunMainWindow(CKestrinApp& app)
{
    WNDCLASSW type = {};
    type.lpfnWndProc = &ProbeWindowProc;
    type.hInstance = app.m_hInstance;
    type.lpszClassName = L"KestrinApplicationProbe";
    RegisterClassW(&type);
    HWND hwnd = CreateWindowExW(WS_EX_APPWINDOW, type.lpszClassName, L"Kestrin application probe",
                                WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr, app.m_hInstance,
                                nullptr);
    SetPropW(hwnd, kInstanceName, reinterpret_cast<HANDLE>(1));
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return static_cast<INT_PTR>(msg.wParam);
}

} // namespace kestrin

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    kestrin::theApp.m_hInstance = instance;
    kestrin::theApp.InitInstance();
    return 0;
}
