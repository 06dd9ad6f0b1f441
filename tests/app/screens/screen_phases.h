// The harness's side of a screenshot check: at each phase it writes the
// probes of what the screen should show and waits (handling its messages)
// until the checking script has taken the screenshot.
#pragma once

#include "platform/ui/window.h"

#include <windows.h>

#include <string>

namespace screens {

class Phases
{
  public:
    Phases(std::string folder, std::string scene) : folder_(std::move(folder)), scene_(std::move(scene)) {}

    // Probe lines, in screen coordinates:
    //   skin LABEL X Y ID top|bottom   the colour of a skin bitmap's half
    //   colour LABEL X Y RRGGBB
    //   near LABEL X Y RRGGBB TOL      each channel within TOL of that colour
    //   varied LABEL X Y W H MIN       at least MIN colours in the rectangle
    void Skin(const std::string& label, POINT at, int id, bool top);
    void Colour(const std::string& label, POINT at, COLORREF colour);
    void Near(const std::string& label, POINT at, COLORREF colour, int tolerance);
    void Varied(const std::string& label, const RECT& screen_rect, int min_colours);

    // Writes the probes of this phase; false when no screenshot came.
    bool Shoot();

  private:
    std::string Path(const char* suffix) const;
    std::string folder_, scene_, probes_;
    int phase_ = 0;
};

// Handles this thread's messages for a while, through the PreTranslateMessage chain.
void Pump(DWORD ms);

// A white pop-up window that hosts a scene's controls.
class ScenePanel : public ui::Window
{
  public:
    bool Create(const wchar_t* title, const RECT& rect);
};

// A window point in screen coordinates.
POINT ScreenPoint(HWND window, int x, int y);

} // namespace screens
