/*
 * Holds the application object and its start-up. InitInstance stops early when another instance
 * made the semaphore or when the controls cannot be registered. Otherwise it prepares the common
 * controls, control hosting, error handling, flat menus and the language, then caps the index
 * cache and runs the main window until it closes. EnsureOcxRegistered runs the registration
 * script, then writes the map settings, and fails at the first step that fails.
 */
#include "app/core/application/kestrin_app.h"

#include "app/core/application/flat_menu.h"
#include "app/core/application/index_cache.h"
#include "app/core/application/instance_guard.h"
#include "app/core/application/mapx_settings.h"
#include "app/core/application/ocx_registration.h"
#include "app/core/crash_dump.h"
#include "app/core/language.h"
#include "app/core/settings.h"
#include "platform/scrivel/scrivel.h"
#include "platform/ui/control_host.h"

#include <commctrl.h>

#include <cstdio>

namespace kestrin {

CKestrinApp theApp;

namespace {

const char kInitInstance[] = "CKestrinApp::InitInstance";

} // namespace

BOOL CKestrinApp::InitInstance()
{
    bool already_running = false;
    m_hInstanceSemaphore = CreateInstanceSemaphore(&already_running);
    // The second process only wakes the first and quits; it does not wait for it.
    if (already_running) {
        OutputDebugStringA("GetLastError() == ERROR_ALREADY_EXISTS**********************\n");
        BringMarkedWindowToFront();
        WriteLogA(2, "", kInitInstance, "已经存在一个进程，程序主动退出！");
        return FALSE;
    }
    // 0xFF sets ICC_ flags 0x01 through 0x80: list views, tree views, bars, tabs, up-downs,
    // progress bars, hot keys and animations.
    INITCOMMONCONTROLSEX controls = {sizeof controls, 0xFF};
    InitCommonControlsEx(&controls);
    // The ActiveX container: the panes' and the maps' controls.
    ui::InitControlHosting();

    std::printf("SEH Enabled\n");
    std::fflush(stdout);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(&CrashExceptionFilter);
    InstallFlatMenuHook(m_hInstance);

    m_nLanguage = GetConfigInt(L"Language", L"lang", kLanguageChinese);
    SetCurrentLanguage(m_nLanguage);

    if (!EnsureOcxRegistered()) {
        WriteLogA(3, "", kInitInstance, "相关控件注册失败！程序退出！");
        return FALSE;
    }
    CapIndexCache(GetModuleFolder() + L"Index");
    WriteLogA(0, "", kInitInstance, "环境配置完成！");

    const INT_PTR result = RunMainWindow(*this);
    ui::EndControlHosting();
    WriteLogA(0, "", kInitInstance, "程序正常退出！DoModal返回值为%d。", static_cast<int>(result));
    return FALSE;
}

BOOL CKestrinApp::EnsureOcxRegistered()
{
    if (!RunOcxRegistrationScript())
        return FALSE;
    if (!RegisterMapXSettings()) {
        WriteLogA(3, "", "CKestrinApp::EnsureOcxRegistered", "注册MapInfo相关信息失败！程序退出！");
        return FALSE;
    }
    return TRUE;
}

} // namespace kestrin
