// A step of the host's that runs while the control's error box is open, as
// a host timer or a user at a window the box does not disable may run it:
// the first dialog box to come up that is not the host's own dialog gets a
// timer that runs the step and then ends the box, should it still be there.
// One at a time.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>

namespace quillon_test {

class WhileErrorBoxOpen
{
  public:
    WhileErrorBoxOpen(HWND host, std::function<void()> step) : host_(host), step_(std::move(step))
    {
        active_ = this;
        hook_ = SetWindowsHookExW(WH_CBT, &WhileErrorBoxOpen::OnCbt, nullptr, GetCurrentThreadId());
    }
    ~WhileErrorBoxOpen()
    {
        UnhookWindowsHookEx(hook_);
        active_ = nullptr;
    }
    WhileErrorBoxOpen(const WhileErrorBoxOpen&) = delete;
    WhileErrorBoxOpen& operator=(const WhileErrorBoxOpen&) = delete;

    // The box that came up, or null.
    HWND box() const { return box_; }

  private:
    static LRESULT CALLBACK OnCbt(int code, WPARAM wp, LPARAM lp)
    {
        HWND window = reinterpret_cast<HWND>(wp);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (code == HCBT_ACTIVATE && active_ && !active_->box_ && window != active_->host_ &&
            lstrcmpW(name, L"#32770") == 0) {
            active_->box_ = window;
            SetTimer(nullptr, 0, 0, &WhileErrorBoxOpen::RunStep);
        }
        return CallNextHookEx(nullptr, code, wp, lp);
    }
    static void CALLBACK RunStep(HWND, UINT, UINT_PTR timer, DWORD)
    {
        KillTimer(nullptr, timer);
        if (!active_)
            return;
        active_->step_();
        if (IsWindow(active_->box_))
            PostMessageW(active_->box_, WM_COMMAND, IDOK, 0);
    }

    static inline WhileErrorBoxOpen* active_ = nullptr;
    HWND host_;
    std::function<void()> step_;
    HWND box_ = nullptr;
    HHOOK hook_ = nullptr;
};

} // namespace quillon_test
