/*
 * Runs the control registration script through ShellExecuteEx and limits its run with a wait on
 * the returned process handle.
 */
#include "app/core/application/ocx_registration.h"

#include "app/core/settings.h"
#include "platform/scrivel/scrivel.h"

#include <shellapi.h>

namespace kestrin {

namespace {

const char kLogFunction[] = "CKestrinApp::EnsureOcxRegistered";

} // namespace

bool RunOcxRegistrationScript(DWORD bound_ms)
{
    ui::WideString folder = GetModuleFolder();
    // GetModuleFolder's result ends in a backslash, which is dropped for the working directory.
    folder = folder.Left(folder.GetLength() - 1);
    SHELLEXECUTEINFOW run = {};
    run.cbSize = sizeof run;
    // NOCLOSEPROCESS yields the handle the wait needs; FLAG_NO_UI keeps error boxes from showing
    // at start-up; NOASYNC makes the call finish its work before it returns.
    run.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    run.lpVerb = L"open";
    run.lpFile = L"Regocx.bat";
    run.lpDirectory = folder;
    run.nShow = SW_HIDE;
    ShellExecuteExW(&run);
    const int result = static_cast<int>(reinterpret_cast<INT_PTR>(run.hInstApp));
    WriteLogA(3, "", kLogFunction, "脚本注册控件！----ShellExecute返回值=%d.", result);
    // hInstApp values of 32 and below are ShellExecute's error codes.
    if (result <= 32) {
        WriteLogA(3, "", kLogFunction, "相关控件注册失败！程序退出！----ShellExecute返回值=%d.", result);
        return false;
    }
    if (!run.hProcess)
        return true; // started through a document server; nothing to wait for
    const DWORD waited = WaitForSingleObject(run.hProcess, bound_ms);
    DWORD code = 0;
    GetExitCodeProcess(run.hProcess, &code);
    CloseHandle(run.hProcess);
    if (waited != WAIT_OBJECT_0) {
        WriteLogA(3, "", kLogFunction, "Regocx.bat did not end within %lu ms",
                  static_cast<unsigned long>(bound_ms));
        return false;
    }
    if (code != 0)
        WriteLogA(2, "", kLogFunction, "Regocx.bat ended with code %lu", static_cast<unsigned long>(code));
    return true;
}

} // namespace kestrin
