// Attaches a window object to its window as the window is created: a
// thread's CBT hook catches the first window made while a scope is armed,
// before that window receives WM_NCCREATE. Scopes nest (a window may create
// its children while it is being created).
#pragma once

#include <windows.h>

namespace ui {

class Window;

class CreationScope
{
  public:
    explicit CreationScope(Window* window);
    ~CreationScope();
    CreationScope(const CreationScope&) = delete;
    CreationScope& operator=(const CreationScope&) = delete;

    // The innermost window of this thread whose creation has not returned,
    // once it has its handle; null otherwise.
    static Window* Creating();

  private:
    static LRESULT CALLBACK HookProc(int code, WPARAM wp, LPARAM lp);
    Window* outer_creating_;
    Window* outer_pending_;
};

} // namespace ui
