#include "platform/ui/dialog.h"

#include "platform/ui/creation_scope.h"
#include "platform/ui/exception_boundary.h"
#include "platform/ui/resources.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace ui {

namespace {

// The modal dialogs running on this thread, the innermost last.
thread_local std::vector<Dialog*> t_modal;

struct FoundWindows
{
    std::vector<HWND> windows;
    std::exception_ptr failure;
};

// No exception may cross the system's enumeration: one ends it and is
// thrown again once the system has returned.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lp)
{
    auto* found = reinterpret_cast<FoundWindows*>(lp);
    try {
        found->windows.push_back(hwnd);
        return TRUE;
    } catch (...) {
        found->failure = std::current_exception();
        return FALSE;
    }
}

std::vector<HWND> ThreadWindows()
{
    FoundWindows found;
    EnumThreadWindows(GetCurrentThreadId(), &CollectWindow, reinterpret_cast<LPARAM>(&found));
    if (found.failure)
        std::rethrow_exception(found.failure);
    return std::move(found.windows);
}

// The windows of this thread that took input before; now they take none.
// One that fails (no memory) fails before it has disabled any.
std::vector<HWND> DisableThreadWindows()
{
    const std::vector<HWND> windows = ThreadWindows();
    std::vector<HWND> disabled;
    disabled.reserve(windows.size());
    for (HWND hwnd : windows)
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

// A system dialog only hides when cancelled; its loop ends once the
// enumeration has returned.
BOOL CALLBACK CancelSystemDialog(HWND hwnd, LPARAM)
{
    if (IsSystemDialog(hwnd))
        SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return TRUE;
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

// Taken back by its end, or by an exception out of the loop (its
// PreTranslateMessage chain): the thread's windows take input again, the
// dialog leaves the running loops and its window goes.
class Dialog::ModalRun
{
  public:
    ModalRun(Dialog& dialog, HWND owner) : dialog_(dialog), owner_(owner), active_before_(GetActiveWindow())
    {
        // Room first: once windows are disabled nothing may fail.
        t_modal.reserve(t_modal.size() + 1);
        // Over a window of the program the whole program waits for the
        // choice, the modeless windows beside the owner too.
        if (owner)
            disabled_ = DisableThreadWindows();
        t_modal.push_back(&dialog);
        dialog.modal_ = true;
        dialog.end_requested_ = false;
        dialog.result_ = -1;
    }
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;
    ~ModalRun()
    {
        t_modal.erase(std::remove(t_modal.begin(), t_modal.end(), &dialog_), t_modal.end());
        dialog_.modal_ = false;
        EnableAgain(disabled_);
        if (!dialog_.Handle())
            return;
        // Back to the window the choice was made over, while it takes input.
        HWND back = active_before_ && ::IsWindow(active_before_) && ::IsWindowEnabled(active_before_)
                        ? active_before_
                        : owner_;
        if (back && GetActiveWindow() == dialog_.Handle())
            SetActiveWindow(back);
        HideWithoutActivating(dialog_.Handle());
        dialog_.DestroyWindow();
    }

  private:
    Dialog& dialog_;
    HWND owner_;
    HWND active_before_;
    std::vector<HWND> disabled_;
};

INT_PTR Dialog::DoModal()
{
    if (Handle())
        return -1;
    {
        HWND owner = parent_ ? GetAncestor(parent_, GA_ROOT) : nullptr;
        const ModalRun run(*this, owner);
        if (CreateFromTemplate(owner)) {
            if (!end_requested_ && !IsWindowVisible())
                ShowWindow(SW_SHOWNORMAL);
            RunModalLoop();
        }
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

// A close must get through even without memory: nothing here allocates.
void Dialog::EndModalLoops(INT_PTR result) noexcept
{
    EndMenu();
    EnumThreadWindows(GetCurrentThreadId(), &CancelSystemDialog, 0);
    // One that has ended already keeps its result. An end runs no loop, so
    // the list keeps its length; the bound guards all the same.
    for (std::size_t i = t_modal.size(); i-- > 0;)
        if (i < t_modal.size() && !t_modal[i]->end_requested_)
            t_modal[i]->EndDialog(result);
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
