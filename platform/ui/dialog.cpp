#include "platform/ui/dialog.h"

#include "platform/ui/creation_scope.h"
#include "platform/ui/exception_boundary.h"
#include "platform/ui/resources.h"

namespace ui {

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
    const bool disable_owner = owner && ::IsWindowEnabled(owner);
    if (disable_owner)
        ::EnableWindow(owner, FALSE);
    end_requested_ = false;
    result_ = -1;
    if (CreateFromTemplate(owner)) {
        if (!end_requested_ && !IsWindowVisible())
            ShowWindow(SW_SHOWNORMAL);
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
    if (disable_owner)
        ::EnableWindow(owner, TRUE);
    if (Handle()) {
        if (owner && GetActiveWindow() == Handle())
            SetActiveWindow(owner);
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        DestroyWindow();
    }
    return result_;
}

bool Dialog::Create(HWND parent)
{
    if (Handle())
        return false;
    if (parent)
        parent_ = parent;
    return CreateFromTemplate(parent_) != nullptr;
}

void Dialog::EndDialog(INT_PTR result)
{
    result_ = result;
    end_requested_ = true;
    ::EndDialog(Handle(), result);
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
