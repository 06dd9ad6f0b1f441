/*
 * Provides test helpers that act from inside whatever message loop the thread is running, modal
 * loops included. BoxAnswerer, ModalDriver and InsideWindow each start a thread timer with no
 * window, and any loop that dispatches messages reaches its callback. Such callbacks carry no
 * object, so the latest BoxAnswerer and ModalDriver live in globals, and each live InsideWindow
 * sits in a list searched by timer id. Each helper enumerates the thread's windows to find its
 * target and marks its step as taken before running it. Pump dispatches through the ui layer's
 * pre-translation.
 */
#include "main_window_support.h"

#include "app/core/crash_dump.h"
#include "app/core/info_dlg.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <commctrl.h>

namespace main_window_test {

namespace {

BoxAnswerer* g_answerer = nullptr;
ModalDriver* g_driver = nullptr;

BOOL CALLBACK AnswerBox(HWND hwnd, LPARAM)
{
    auto* box = dynamic_cast<kestrin::CInfoDlg*>(ui::Window::FromHandle(hwnd));
    // Only shown CInfoDlg boxes are answered; a box handed to a step is kept in leftOpen and
    // skipped on later ticks.
    if (!box || !IsWindowVisible(hwnd) || g_answerer->leftOpen.count(hwnd))
        return TRUE;
    const std::wstring text = box->m_strText.str();
    const auto step = g_answerer->steps.find(text);
    if (step != g_answerer->steps.end()) {
        // The step is moved out and erased before it runs, so a box with the same text opened from
        // inside the step gets the plain answer instead of the step again.
        const std::function<void(HWND)> run = std::move(step->second);
        g_answerer->steps.erase(step);
        g_answerer->texts.push_back(text);
        g_answerer->leftOpen.insert(hwnd);
        run(hwnd);
        return FALSE; // the step may have changed every window
    }
    g_answerer->texts.push_back(text);
    // Hidden at once, so a box is counted once however long its loop takes.
    ShowWindow(hwnd, SW_HIDE);
    // The answer is posted rather than sent, so the box closes from its own loop after this
    // enumeration has returned.
    PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(g_answerer->cancel ? IDCANCEL : IDOK, BN_CLICKED), 0);
    return TRUE;
}

struct TipSearch
{
    HWND tool;
    std::wstring text;
};

BOOL CALLBACK FindTip(HWND window, LPARAM lp)
{
    auto* search = reinterpret_cast<TipSearch*>(lp);
    wchar_t class_name[64] = {};
    GetClassNameW(window, class_name, 64);
    if (std::wstring(class_name) != TOOLTIPS_CLASSW)
        return TRUE;
    wchar_t text[80] = {};
    TOOLINFOW info{};
    // With TTF_IDISHWND the tool is looked up by its window handle in uId under its parent;
    // tooltips that do not hold it fail the lookup, and the search moves on.
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.uFlags = TTF_IDISHWND;
    info.hwnd = GetParent(search->tool);
    info.uId = reinterpret_cast<UINT_PTR>(search->tool);
    info.lpszText = text;
    if (!SendMessageW(window, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)))
        return TRUE;
    // wParam gives the buffer's size, 80 characters, the size of text above.
    SendMessageW(window, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&info));
    search->text = text;
    return FALSE;
}

} // namespace

BoxAnswerer::BoxAnswerer() : m_timer(SetTimer(nullptr, 0, 50, &BoxAnswerer::OnTimer))
{
    g_answerer = this;
}

BoxAnswerer::~BoxAnswerer()
{
    KillTimer(nullptr, m_timer);
    g_answerer = nullptr;
}

void CALLBACK BoxAnswerer::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_answerer)
        EnumThreadWindows(GetCurrentThreadId(), &AnswerBox, 0);
}

Watchdog::Watchdog(DWORD ms) : m_done(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_ms(ms)
{
    // The thread starts last because Run reads m_done and m_ms.
    m_thread = CreateThread(nullptr, 0, &Watchdog::Run, this, 0, nullptr);
}

Watchdog::~Watchdog()
{
    SetEvent(m_done);
    // Setting the event wakes Run at once, and waiting for the thread before closing the handles
    // keeps Run from using a closed event.
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    CloseHandle(m_done);
}

DWORD WINAPI Watchdog::Run(void* self)
{
    auto* dog = static_cast<Watchdog*>(self);
    if (WaitForSingleObject(dog->m_done, dog->m_ms) == WAIT_TIMEOUT) {
        std::fprintf(stderr, "watchdog: the test did not end within %lu ms\n", dog->m_ms);
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 99);
    }
    return 0;
}

ModalDriver::ModalDriver(ui::Dialog& dialog, std::function<void()> steps)
    : dialog_(dialog), steps_(std::move(steps)), timer_(SetTimer(nullptr, 0, 100, &ModalDriver::OnTimer))
{
    g_driver = this;
}

ModalDriver::~ModalDriver()
{
    KillTimer(nullptr, timer_);
    g_driver = nullptr;
}

void CALLBACK ModalDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ModalDriver* self = g_driver;
    if (!self || self->done_ || !self->dialog_.IsWindowVisible())
        return;
    // The driver is marked done before the steps run, since the steps and the pump below may enter
    // loops that fire this timer again.
    self->done_ = true;
    self->steps_();
    self->dialog_.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
    Pump(300); // the box answerer ends any box
    self->stayed_open_after_ok = self->dialog_.IsWindowVisible();
    // If OK leaves the dialog shown, Cancel ends it so that its modal loop returns.
    if (self->stayed_open_after_ok)
        self->dialog_.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
}

namespace {

std::vector<InsideWindow*> g_insides;

} // namespace

InsideWindow::InsideWindow(std::function<bool(HWND)> match, std::function<void(HWND)> step)
    : match_(std::move(match)), step_(std::move(step)),
      timer_(SetTimer(nullptr, 0, 50, &InsideWindow::OnTimer))
{
    g_insides.push_back(this);
}

InsideWindow::~InsideWindow()
{
    KillTimer(nullptr, timer_);
    // The object is erased by address, so the list holds only live objects when a timer fires.
    g_insides.erase(std::find(g_insides.begin(), g_insides.end(), this));
}

BOOL CALLBACK InsideWindow::Find(HWND hwnd, LPARAM self)
{
    auto* inside = reinterpret_cast<InsideWindow*>(self);
    if (inside->ran || !IsWindowVisible(hwnd) || !inside->match_(hwnd))
        return TRUE;
    inside->ran = true;
    inside->step_(hwnd);
    return FALSE; // the step may have changed every window
}

void CALLBACK InsideWindow::OnTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    // The timer id tells which waiter this tick belongs to, since each InsideWindow starts its own
    // timer.
    for (InsideWindow* inside : g_insides)
        if (inside->timer_ == id && !inside->ran) {
            EnumThreadWindows(GetCurrentThreadId(), &InsideWindow::Find, reinterpret_cast<LPARAM>(inside));
            return;
        }
}

void Press(HWND window, int id)
{
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

bool IsSystemDialog(HWND hwnd)
{
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    // A #32770 window with no ui::Window behind it is one the system runs, not one of the
    // program's own dialogs.
    return lstrcmpW(name, L"#32770") == 0 && !ui::Window::FromHandle(hwnd);
}

namespace {

[[noreturn]] void RunAsTheProgram(const std::function<bool()>& steps)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(&kestrin::CrashExceptionFilter);
    const int code = steps() ? 0 : 2;
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit skips static destructors and atexit handlers, so the streams are flushed first.
    std::_Exit(code);
}

} // namespace

void ExpectACleanEnd(const std::function<bool()>& steps)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring dump = std::wstring(path) + L".dmp";
    // A dump left by an earlier run is deleted first, so only one written by this child fails the
    // check.
    DeleteFileW(dump.c_str());
    EXPECT_EXIT(RunAsTheProgram(steps), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(GetFileAttributesW(dump.c_str()), INVALID_FILE_ATTRIBUTES) << "a dump was written";
    DeleteFileW(dump.c_str());
}

void Pump(DWORD ms)
{
    const DWORD start = GetTickCount();
    MSG msg;
    // Unsigned subtraction survives the tick count wrapping: a start of 0xFFFFFFF0 and a current
    // tick of 0x10 give 0x20, which is 32 ms.
    while (GetTickCount() - start < ms) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ui::Window::DispatchWithPreTranslate(&msg);
        Sleep(5);
    }
}

bool PumpUntil(const std::function<bool()>& done)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        // done is checked before each 10 ms pump, so a condition that already holds returns at
        // once; once more than 10000 ms have passed, the result is false.
        if (GetTickCount() - start > 10000)
            return false;
        Pump(10);
    }
    return true;
}

std::wstring TipOf(HWND tool)
{
    TipSearch search{tool, L""};
    EnumThreadWindows(GetCurrentThreadId(), &FindTip, reinterpret_cast<LPARAM>(&search));
    return search.text;
}

} // namespace main_window_test
