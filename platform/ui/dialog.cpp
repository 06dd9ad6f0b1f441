#include "platform/ui/dialog.h"

#include "platform/ui/creation_scope.h"
#include "platform/ui/exception_boundary.h"
#include "platform/ui/resources.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {

// The modal dialogs running on this thread, the innermost last.
thread_local std::vector<Dialog*> t_modal;

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lp)
{
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> ThreadWindows()
{
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), &CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// The windows of this thread that took input before; now they take none.
std::vector<HWND> DisableThreadWindows()
{
    std::vector<HWND> disabled;
    for (HWND hwnd : ThreadWindows())
        if (::IsWindowEnabled(hwnd)) {
            ::EnableWindow(hwnd, FALSE);
            disabled.push_back(hwnd);
        }
    return disabled;
}

void EnableAgain(const std::vector<HWND>& windows)
{
    for (HWND hwnd : windows)
        if (::IsWindow(hwnd))
            ::EnableWindow(hwnd, TRUE);
}

// A dialog box of this thread that the system runs, not this layer: a file
// or folder picker.
bool IsSystemDialog(HWND hwnd)
{
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    return lstrcmpW(name, L"#32770") == 0 && !Window::FromHandle(hwnd);
}

void HideWithoutActivating(HWND hwnd)
{
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
}

} // namespace

HWND Dialog::CreateFromTemplate(HWND owner)
{
    CreationScope scope(this);
    return CreateDialogParamW(ResourceModule(), MAKEINTRESOURCEW(template_id_), owner, &Dialog::DialogProc,
                              reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK Dialog::DialogProc(HWND hwnd, UINT message, WPARAM, LPARAM lp)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    try {
        return reinterpret_cast<Dialog*>(lp)->OnInitDialog();
    } catch (...) {
        ReportStoppedException(hwnd, L"dialog procedure");
        return FALSE;
    }
}

INT_PTR Dialog::DoModal()
{
    if (Handle())
        return -1;
    HWND owner = parent_ ? GetAncestor(parent_, GA_ROOT) : nullptr;
    HWND active_before = GetActiveWindow();
    // Over a window of the program the whole program waits for the choice,
    // the modeless windows beside the owner too.
    const std::vector<HWND> disabled = owner ? DisableThreadWindows() : std::vector<HWND>();
    modal_ = true;
    end_requested_ = false;
    result_ = -1;
    t_modal.push_back(this);
    if (CreateFromTemplate(owner)) {
        if (!end_requested_ && !IsWindowVisible())
            ShowWindow(SW_SHOWNORMAL);
        RunModalLoop();
    }
    t_modal.erase(std::remove(t_modal.begin(), t_modal.end(), this), t_modal.end());
    modal_ = false;
    EnableAgain(disabled);
    if (Handle()) {
        // Back to the window the choice was made over, while it takes input.
        HWND back = active_before && ::IsWindow(active_before) && ::IsWindowEnabled(active_before)
                        ? active_before
                        : owner;
        if (back && GetActiveWindow() == Handle())
            SetActiveWindow(back);
        HideWithoutActivating(Handle());
        DestroyWindow();
    }
    return result_;
}

void Dialog::RunModalLoop()
{
    while (!end_requested_ && Handle()) {
        MSG msg;
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0)
                PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        DispatchWithPreTranslate(&msg);
    }
}

bool Dialog::Create(HWND parent)
{
    if (Handle())
        return false;
    if (parent)
        parent_ = parent;
    return CreateFromTemplate(parent_) != nullptr;
}

// The system's EndDialog would enable the owner whatever its state: a box
// over a window that another modal has disabled would leave it usable.
void Dialog::EndDialog(INT_PTR result)
{
    result_ = result;
    if (modal_) {
        end_requested_ = true;
        if (Handle()) {
            HideWithoutActivating(Handle());
            // The loop may wait for a message.
            PostMessage(WM_NULL);
        }
        return;
    }
    if (!Handle())
        return;
    const bool was_active = GetActiveWindow() == Handle();
    HideWithoutActivating(Handle());
    HWND owner = GetWindow(Handle(), GW_OWNER);
    if (was_active && owner && ::IsWindowEnabled(owner))
        SetActiveWindow(owner);
}

void Dialog::EndModalLoops(INT_PTR result)
{
    EndMenu();
    for (HWND hwnd : ThreadWindows())
        if (IsSystemDialog(hwnd))
            SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // One that has ended already keeps its result.
    const std::vector<Dialog*> running = t_modal;
    for (auto dialog = running.rbegin(); dialog != running.rend(); ++dialog)
        if (!(*dialog)->end_requested_)
            (*dialog)->EndDialog(result);
}

BOOL Dialog::OnInitDialog()
{
    return TRUE;
}

void Dialog::OnOK()
{
    EndDialog(IDOK);
}

void Dialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

bool Dialog::OnCommand(int id, int code, HWND control)
{
    if (code == BN_CLICKED && id == IDOK) {
        OnOK();
        return true;
    }
    if (code == BN_CLICKED && id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return Window::OnCommand(id, code, control);
}

bool Dialog::PreTranslateMessage(MSG* msg)
{
    const bool keyboard = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
    const bool mouse = msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST;
    if (!keyboard && !mouse)
        return Window::PreTranslateMessage(msg);
    return IsDialogMessageW(Handle(), msg) != FALSE;
}

} // namespace ui
