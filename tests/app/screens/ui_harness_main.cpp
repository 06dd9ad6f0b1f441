// The GUI harness: shows one scene of the class layer's windows and lets a
// script outside Wine take a screenshot at each of its phases.
//   kestrin_ui_harness buttons|caption|sliders|bars|lists|infobox|splash|pickers|videogroup FOLDER
//   kestrin_ui_harness playback|grid FOLDER IMAGE
// FOLDER receives <scene>-<n>.probes and waits for <scene>-<n>.shot.
#include "scenes.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kestrin_ui_harness buttons|caption|sliders|bars|lists|infobox|splash|pickers|videogroup|playback|grid FOLDER [IMAGE]\n");
        return 2;
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    screens::Phases phases(argv[2], argv[1]);
    if (std::strcmp(argv[1], "buttons") == 0)
        return screens::ButtonScene(phases);
    if (std::strcmp(argv[1], "caption") == 0)
        return screens::CaptionScene(phases);
    if (std::strcmp(argv[1], "sliders") == 0)
        return screens::SliderScene(phases);
    if (std::strcmp(argv[1], "bars") == 0)
        return screens::BarScene(phases);
    if (std::strcmp(argv[1], "lists") == 0)
        return screens::ListScene(phases);
    if (std::strcmp(argv[1], "infobox") == 0)
        return screens::InfoBoxScene(phases);
    if (std::strcmp(argv[1], "splash") == 0)
        return screens::SplashScene(phases);
    if (std::strcmp(argv[1], "pickers") == 0)
        return screens::PickersScene(phases);
    if (std::strcmp(argv[1], "videogroup") == 0)
        return screens::VideoGroupScene(phases);
    if (std::strcmp(argv[1], "playback") == 0 && argc == 4)
        return screens::PlaybackScene(phases, argv[3]);
    if (std::strcmp(argv[1], "grid") == 0 && argc == 4)
        return screens::GridScene(phases, argv[2], argv[3]);
    std::fprintf(stderr, "unknown scene %s\n", argv[1]);
    return 2;
}
