// What the main window's tests share with any engine: the message boxes
// answered and recorded, a watchdog that ends a test that would hang, a
// modal dialog driven from inside its loop, the thread's messages run and
// the tooltips read.
#pragma once

#include "platform/ui/dialog.h"

#include <windows.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace main_window_test {

// Answers every message box with its first button (or Cancel when asked)
// and keeps its text; runs inside any modal loop of the thread. A box whose
// text has a step runs that step once instead of an answer (a close in the
// middle of the box, say) and is left to the step and the program.
class BoxAnswerer
{
  public:
    BoxAnswerer();
    ~BoxAnswerer();
    std::vector<std::wstring> texts;
    bool cancel = false;
    std::map<std::wstring, std::function<void(HWND box)>> steps;
    std::set<HWND> leftOpen;

  private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    UINT_PTR m_timer;
};

// Ends the process with a failure when a test runs longer than its bound.
class Watchdog
{
  public:
    explicit Watchdog(DWORD ms);
    ~Watchdog();

  private:
    static DWORD WINAPI Run(void* self);
    HANDLE m_done, m_thread;
    DWORD m_ms;
};

// Runs `steps` once from inside a modal dialog's loop, then presses OK and,
// should the dialog stay open, Cancel.
class ModalDriver
{
  public:
    ModalDriver(ui::Dialog& dialog, std::function<void()> steps);
    ~ModalDriver();
    bool stayed_open_after_ok = false;

  private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    ui::Dialog& dialog_;
    std::function<void()> steps_;
    UINT_PTR timer_;
    bool done_ = false;
};

// Runs step once, from inside the modal loop of the first shown window of
// this thread that match accepts (a dialog that what the test does next
// opens), with that window. Several may wait at once: a step may open the
// window that the next one waits for.
class InsideWindow
{
  public:
    InsideWindow(std::function<bool(HWND)> match, std::function<void(HWND)> step);
    ~InsideWindow();
    bool ran = false;

  private:
    static BOOL CALLBACK Find(HWND hwnd, LPARAM self);
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD);
    std::function<bool(HWND)> match_;
    std::function<void(HWND)> step_;
    UINT_PTR timer_;
};

// A dialog box of this thread that the system runs: a file or folder picker.
bool IsSystemDialog(HWND hwnd);

// The window is a ui::Window of type T.
template <typename T> bool Is(HWND window)
{
    return dynamic_cast<T*>(ui::Window::FromHandle(window)) != nullptr;
}

// A window of this thread of type T, a shown one unless hidden ones count
// too; null when there is none.
template <typename T> HWND WindowOfType(bool hidden_too = false)
{
    struct Search
    {
        bool hidden_too;
        HWND found;
        static BOOL CALLBACK Find(HWND hwnd, LPARAM lp)
        {
            auto* search = reinterpret_cast<Search*>(lp);
            if ((search->hidden_too || IsWindowVisible(hwnd)) && Is<T>(hwnd))
                search->found = hwnd;
            return TRUE;
        }
    } search{hidden_too, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &Search::Find, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A click of the window's button, as the button tells the window.
void Press(HWND window, int id);

// Runs the steps in a process of their own as the program runs, with its
// crash filter, and expects it to end with code 0 (the steps succeeded) and
// no dump (a fault ends it with code 1 and a dump, failed steps with 2).
void ExpectACleanEnd(const std::function<bool()>& steps);

// Runs the thread's messages for ms milliseconds.
void Pump(DWORD ms);
// Pumps until done() or 10 s.
bool PumpUntil(const std::function<bool()>& done);

// The tooltip text of a window, from whichever tooltip of the thread holds it.
std::wstring TipOf(HWND tool);

} // namespace main_window_test
