/*
 * Implements the harness side of the screenshot handshake. Skin, Colour, Near and Varied each
 * append one text line to probes_. Shoot writes those lines to a numbered .probes file, clears
 * them, moves on to the next phase and waits for the matching .shot file to appear. Pump keeps
 * this thread's windows handling messages during every wait. ScreenPoint gives the screen
 * coordinates that every probe line uses.
 */
#include "screen_phases.h"

#include "platform/ui/window_class.h"

#include <cstdio>

namespace screens {

// Drains the queue at least once even for 0 ms, then sleeps 10 ms per pass. The unsigned
// subtraction keeps the elapsed time right across a GetTickCount wraparound.
void Pump(DWORD ms)
{
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ui::Window::DispatchWithPreTranslate(&msg);
        Sleep(10);
    } while (GetTickCount() - start < ms);
}

bool ScenePanel::Create(const wchar_t* title, const RECT& rect)
{
    return CreateEx(0, ui::RegisterPlainClass(0, LoadCursor(nullptr, IDC_ARROW),
                                              static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))),
                    title, WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
}

POINT ScreenPoint(HWND window, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
}

std::string Phases::Path(const char* suffix) const
{
    // For folder "out", scene "popups", phase 0 and ".probes", this gives out\popups-0.probes.
    return folder_ + "\\" + scene_ + "-" + std::to_string(phase_) + suffix;
}

void Phases::Skin(const std::string& label, POINT at, int id, bool top)
{
    char line[160];
    std::snprintf(line, sizeof line, "skin %s %ld %ld %d %s\n", label.c_str(), at.x, at.y, id,
                  top ? "top" : "bottom");
    probes_ += line;
}

void Phases::Colour(const std::string& label, POINT at, COLORREF colour)
{
    char line[160];
    std::snprintf(line, sizeof line, "colour %s %ld %ld %02X%02X%02X\n", label.c_str(), at.x, at.y,
                  GetRValue(colour), GetGValue(colour), GetBValue(colour));
    probes_ += line;
}

void Phases::Near(const std::string& label, POINT at, COLORREF colour, int tolerance)
{
    char line[160];
    std::snprintf(line, sizeof line, "near %s %ld %ld %02X%02X%02X %d\n", label.c_str(), at.x, at.y,
                  GetRValue(colour), GetGValue(colour), GetBValue(colour), tolerance);
    probes_ += line;
}

void Phases::Varied(const std::string& label, const RECT& r, int min_colours)
{
    char line[160];
    std::snprintf(line, sizeof line, "varied %s %ld %ld %ld %ld %d\n", label.c_str(), r.left, r.top,
                  r.right - r.left, r.bottom - r.top, min_colours);
    probes_ += line;
}

bool Phases::Shoot()
{
    // Pending paints are handled and GDI's batch is flushed before the probes tell the script to
    // capture.
    Pump(300); // everything drawn
    GdiFlush();
    const std::string probes = Path(".probes"), shot = Path(".shot");
    // Written under a .part name and then renamed, so the script never sees a half-written probes
    // file.
    const std::string partial = probes + ".part";
    if (FILE* f = std::fopen(partial.c_str(), "w")) {
        std::fputs(probes_.c_str(), f);
        std::fclose(f);
    }
    MoveFileA(partial.c_str(), probes.c_str());
    probes_.clear();
    // The shot path was built before this increment, so the wait below still watches this phase's
    // file.
    ++phase_;
    // Waits up to 20 s in 50 ms steps, handling messages between checks.
    for (int waited = 0; waited < 20000; waited += 50) {
        if (GetFileAttributesA(shot.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
        Pump(50);
    }
    std::fprintf(stderr, "no screenshot for %s\n", probes.c_str());
    return false;
}

} // namespace screens
