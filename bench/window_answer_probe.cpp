// How long Kestrin's main window does not answer its messages, measured from
// another process: every 50 ms a WM_NULL sent with a 5 s time-out. Run under
// Wine beside Kestrin.exe (same prefix and display; bench/measure-answering
// sets both up):
//   window_answer_probe SECONDS [--stop-at S] [--play-at S] [--pictures]
//                       [--enlarge] [--close]
// It waits up to 120 s for the main window (the dialog titled "Kestrin"
// that carries the "Drivewell" mark, set once the first search has ended),
// then measures for SECONDS. --stop-at and --play-at press the play bar's
// Stop and Play at S seconds; --pictures also counts, in every shown pane,
// how often the pane's centre column changes on the screen (sampled every
// 5 ms): the pictures drawn a second for panes whose picture moves in every
// frame (the demo disk's testsrc and testsrc2 channels; its still pictures
// count about 0). --enlarge first double-clicks the first pane, which the
// window then shows alone in the whole grid. --close posts WM_CLOSE to the
// window at the end.
#include "app/dialogs/play_bar_layout.h"
#include "tests/app/kestrin_end_to_end_win32/main_window_control.h"

#include <sys/timeb.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr DWORD kTimeOutMs = 5000;
constexpr double kPeriod = 0.05;
constexpr double kSlow = 0.2;
constexpr double kVerySlow = 1.0;
constexpr DWORD kFindBoundMs = 120000;
constexpr DWORD kSampleMs = 5;

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The time of day as the program's log writes it (the C runtime's local
// time, which under Wine may differ from the system's), to the millisecond.
std::string Clock()
{
    _timeb now;
    _ftime(&now);
    const std::tm local = *std::localtime(&now.time);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03u", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<unsigned>(now.millitm));
    return text;
}

BOOL CALLBACK FindMainWindow(HWND w, LPARAM lp)
{
    wchar_t window_class[16] = {}, title[16] = {};
    GetClassNameW(w, window_class, 16);
    GetWindowTextW(w, title, 16);
    if (lstrcmpW(window_class, L"#32770") || lstrcmpW(title, L"Kestrin") || !GetPropW(w, L"Drivewell"))
        return TRUE;
    *reinterpret_cast<HWND*>(lp) = w;
    return FALSE;
}

HWND WaitForMainWindow()
{
    for (DWORD waited = 0; waited < kFindBoundMs; waited += 100) {
        HWND found = nullptr;
        EnumWindows(&FindMainWindow, reinterpret_cast<LPARAM>(&found));
        if (found)
            return found;
        Sleep(100);
    }
    return nullptr;
}

// Presses a play bar button as the button tells the bar, without waiting.
void Press(HWND main, int id)
{
    if (HWND button = kestrin_window::Control(main, id))
        PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
}

struct ButtonPress
{
    double at;
    int id;
    const char* name;
    bool done;
};

// A span over 0.2 s in which the window did not answer: from the send of a
// WM_NULL to its answer, or, where sends timed out, to the answer of the
// first later one (time-outs in a row are one span).
struct Stall
{
    double begin, length;
    std::string clock;
    bool timed_out;
    bool open; // still unanswered when the measurement ended
};

struct Pane
{
    RECT rect; // on the screen
    std::vector<std::uint32_t> last;
    std::vector<int> changes; // in each second of the measurement
};

BOOL CALLBACK FindPanes(HWND w, LPARAM lp)
{
    wchar_t window_class[32] = {};
    GetClassNameW(w, window_class, 32);
    RECT r;
    if (!lstrcmpW(window_class, L"CasementVideo") && IsWindowVisible(w) && GetWindowRect(w, &r) &&
        r.bottom > r.top && r.right > r.left)
        reinterpret_cast<std::vector<Pane>*>(lp)->push_back({r, {}, {}});
    return TRUE;
}

// A double-click on the first pane, as the user enlarges a channel.
void EnlargeFirstPane(HWND main)
{
    std::vector<Pane> panes;
    EnumChildWindows(main, &FindPanes, reinterpret_cast<LPARAM>(&panes));
    if (panes.empty())
        return;
    HWND first = WindowFromPoint({panes.front().rect.left + 8, panes.front().rect.top + 8});
    const LPARAM at = MAKELPARAM(8, 8);
    PostMessageW(first, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(first, WM_LBUTTONUP, 0, at);
    PostMessageW(first, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(first, WM_LBUTTONUP, 0, at);
    Sleep(1000);
}

// The shown panes in reading order.
std::vector<Pane> ShownPanes(HWND main)
{
    std::vector<Pane> panes;
    EnumChildWindows(main, &FindPanes, reinterpret_cast<LPARAM>(&panes));
    std::sort(panes.begin(), panes.end(), [](const Pane& a, const Pane& b) {
        return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
    });
    return panes;
}

// Counts the changes of every pane's centre column on the screen, second by
// second from `start`, until `stop`.
void SamplePanes(std::vector<Pane>& panes, double start, const std::atomic<bool>& stop)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    LONG tallest = 1;
    for (const Pane& p : panes)
        tallest = std::max(tallest, p.rect.bottom - p.rect.top);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = -tallest;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP column = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, column);
    while (!stop) {
        for (Pane& p : panes) {
            const LONG height = p.rect.bottom - p.rect.top;
            BitBlt(memory, 0, 0, 1, height, screen, (p.rect.left + p.rect.right) / 2, p.rect.top, SRCCOPY);
            GdiFlush();
            const auto* first = static_cast<const std::uint32_t*>(bits);
            std::vector<std::uint32_t> now(first, first + height);
            const auto second = static_cast<std::size_t>(Now() - start);
            if (p.changes.size() <= second)
                p.changes.resize(second + 1);
            if (!p.last.empty() && now != p.last)
                ++p.changes[second];
            p.last.swap(now);
        }
        Sleep(kSampleMs);
    }
    SelectObject(memory, old);
    DeleteObject(column);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

void Report(const std::vector<Stall>& stalls, const std::vector<double>& answers, double seconds)
{
    double longest = answers.empty() ? 0 : *std::max_element(answers.begin(), answers.end());
    int slow = 0, very_slow = 0;
    for (const Stall& s : stalls) {
        longest = std::max(longest, s.length);
        slow += s.length > kSlow;
        very_slow += s.length > kVerySlow;
    }
    std::vector<double> sorted = answers;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    std::printf("answers: %zu in %.1f s, median %.1f ms\n", answers.size(), seconds, median * 1000);
    std::printf("longest without an answer: %.2f s\n", longest);
    std::printf("stalls over 0.2 s: %d, over 1 s: %d\n", slow, very_slow);
    for (const Stall& s : stalls)
        std::printf("  at %6.2f s (%s): %.2f s%s%s\n", s.begin, s.clock.c_str(), s.length,
                    s.timed_out ? ", through time-outs of 5 s" : "",
                    s.open ? ", and no answer yet when the measurement ended" : "");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::atof(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: window_answer_probe SECONDS [--stop-at S] [--play-at S] [--pictures] "
                             "[--enlarge] [--close]\n");
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    std::vector<ButtonPress> presses;
    bool pictures = false, enlarge = false, close = false;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--stop-at") && i + 1 < argc)
            presses.push_back({std::atof(argv[++i]), kestrin::IDC_STOP, "Stop", false});
        else if (!std::strcmp(argv[i], "--play-at") && i + 1 < argc)
            presses.push_back({std::atof(argv[++i]), kestrin::IDC_PLAY, "Play", false});
        else if (!std::strcmp(argv[i], "--pictures"))
            pictures = true;
        else if (!std::strcmp(argv[i], "--enlarge"))
            enlarge = true;
        else if (!std::strcmp(argv[i], "--close"))
            close = true;
        else {
            std::fprintf(stderr, "window_answer_probe: unknown argument %s\n", argv[i]);
            return 2;
        }
    }

    HWND main = WaitForMainWindow();
    if (!main) {
        std::fprintf(stderr, "window_answer_probe: no main window of Kestrin within 120 s\n");
        return 1;
    }
    if (enlarge)
        EnlargeFirstPane(main);
    const double start = Now();
    std::vector<Pane> panes = pictures ? ShownPanes(main) : std::vector<Pane>{};
    std::atomic<bool> stop_sampling{false};
    std::thread sampler;
    if (pictures)
        sampler = std::thread(SamplePanes, std::ref(panes), start, std::cref(stop_sampling));

    std::printf("measuring from %s for %.0f s\n", Clock().c_str(), seconds);
    std::fflush(stdout);
    std::vector<Stall> stalls;
    std::vector<double> answers;
    bool in_time_out = false;
    for (double next = start; Now() - start < seconds;) {
        for (ButtonPress& p : presses)
            if (!p.done && Now() - start >= p.at) {
                Press(main, p.id);
                p.done = true;
                std::printf("pressed %s at %.2f s (%s)\n", p.name, Now() - start, Clock().c_str());
                std::fflush(stdout);
            }
        const double sent = Now();
        const std::string clock = Clock();
        DWORD_PTR result = 0;
        const bool answered = SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, kTimeOutMs, &result) != 0;
        const double took = Now() - sent;
        if (!answered && !IsWindow(main)) {
            std::printf("the window went at %.2f s\n", sent - start);
            break;
        }
        if (answered)
            answers.push_back(took);
        if (in_time_out)
            stalls.back().length = Now() - start - stalls.back().begin;
        else if (!answered || took > kSlow)
            stalls.push_back({sent - start, took, clock, !answered, false});
        in_time_out = !answered;
        next += kPeriod;
        const double wait = next - Now();
        if (wait > 0)
            Sleep(static_cast<DWORD>(wait * 1000));
        else
            next = Now();
    }
    if (in_time_out)
        stalls.back().open = true;
    const double measured = Now() - start;
    if (pictures) {
        stop_sampling = true;
        sampler.join();
    }
    Report(stalls, answers, measured);
    for (std::size_t i = 0; i < panes.size(); ++i) {
        std::vector<int> per_second = panes[i].changes;
        const int all = std::accumulate(per_second.begin(), per_second.end(), 0);
        std::sort(per_second.begin(), per_second.end());
        std::printf("pane %zu: its centre column changed %.1f times a second, %d in the median second\n", i + 1,
                    all / measured, per_second.empty() ? 0 : per_second[per_second.size() / 2]);
    }
    if (close)
        PostMessageW(main, WM_CLOSE, 0, 0);
    return 0;
}
