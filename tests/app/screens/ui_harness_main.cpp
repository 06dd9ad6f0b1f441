// The GUI harness: shows one scene of the class layer's windows and lets a
// script outside Wine take a screenshot at each of its phases.
//   kestrin_ui_harness SCENE FOLDER [IMAGE]
//   kestrin_ui_harness --list     the scenes, one a line, "image" after those that need one
// FOLDER receives <scene>-<n>.probes and waits for <scene>-<n>.shot.
#include "scenes.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>

namespace {

// Maps a scene name from the command line to a function that builds that scene's windows and
// probes and returns the exit code. main prints the table for --list. Otherwise it finds the named
// scene and checks whether an image argument was given, as the scene requires. It then initialises
// the common controls and creates a Phases for the folder and scene name before running the scene.
// An unknown scene, too few arguments, or an image given or missing against the scene's need all
// give exit code 2.
struct Scene
{
    const char* name;
    bool needs_image;
    // Every entry receives the folder and image, but only grid uses the folder, and only the
    // entries marked true use the image.
    int (*run)(screens::Phases& phases, const char* folder, const char* image);
};

// Names are matched with strcmp in table order, so the first entry with a given name wins. The
// lambdas adapt each scene's own signature to run's.
const Scene kScenes[] = {
    {"buttons", false, [](screens::Phases& p, const char*, const char*) { return screens::ButtonScene(p); }},
    {"caption", false, [](screens::Phases& p, const char*, const char*) { return screens::CaptionScene(p); }},
    {"sliders", false, [](screens::Phases& p, const char*, const char*) { return screens::SliderScene(p); }},
    {"bars", false, [](screens::Phases& p, const char*, const char*) { return screens::BarScene(p); }},
    {"lists", false, [](screens::Phases& p, const char*, const char*) { return screens::ListScene(p); }},
    {"infobox", false, [](screens::Phases& p, const char*, const char*) { return screens::InfoBoxScene(p); }},
    {"progress", false,
     [](screens::Phases& p, const char*, const char*) { return screens::ProgressScene(p); }},
    {"searchdialogs", false,
     [](screens::Phases& p, const char*, const char*) { return screens::SearchDialogsScene(p); }},
    {"popups", false, [](screens::Phases& p, const char*, const char*) { return screens::PopUpsScene(p); }},
    {"splash", false, [](screens::Phases& p, const char*, const char*) { return screens::SplashScene(p); }},
    {"pickers", false, [](screens::Phases& p, const char*, const char*) { return screens::PickersScene(p); }},
    {"videogroup", false,
     [](screens::Phases& p, const char*, const char*) { return screens::VideoGroupScene(p); }},
    {"playback", true,
     [](screens::Phases& p, const char*, const char* image) { return screens::PlaybackScene(p, image); }},
    {"grid", true,
     [](screens::Phases& p, const char* folder, const char* image) {
         return screens::GridScene(p, folder, image);
     }},
    {"downloads", false,
     [](screens::Phases& p, const char*, const char*) { return screens::DownloadListScene(p); }},
    {"watermark", false,
     [](screens::Phases& p, const char*, const char*) { return screens::WaterMarkListScene(p); }},
    {"detail", false,
     [](screens::Phases& p, const char*, const char*) { return screens::DetailListScene(p); }},
    {"devicelog", false,
     [](screens::Phases& p, const char*, const char*) { return screens::DeviceLogScene(p); }},
    {"quicklocate", false,
     [](screens::Phases& p, const char*, const char*) { return screens::QuickLocateScene(p); }},
    {"config", false, [](screens::Phases& p, const char*, const char*) { return screens::ConfigScene(p); }},
    {"timeline", false,
     [](screens::Phases& p, const char*, const char*) { return screens::TimeLineScene(p); }},
    {"mainwindow", true,
     [](screens::Phases& p, const char*, const char* image) { return screens::MainWindowScene(p, image); }},
};

} // namespace

int main(int argc, char** argv)
{
    // --list is honoured only as the sole argument; followed by anything else, it is looked up as
    // a scene name and reported unknown.
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const Scene& scene : kScenes)
            std::printf("%s%s\n", scene.name, scene.needs_image ? " image" : "");
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: kestrin_ui_harness SCENE FOLDER [IMAGE] | --list\n");
        return 2;
    }
    for (const Scene& scene : kScenes) {
        if (std::strcmp(argv[1], scene.name) != 0)
            continue;
        // An image scene needs exactly four arguments. A scene without an image is refused only at
        // exactly four, so any arguments past the folder beyond that are ignored for it.
        if (scene.needs_image != (argc == 4)) {
            std::fprintf(stderr, "scene %s %s an image\n", scene.name,
                         scene.needs_image ? "needs" : "takes no");
            return 2;
        }
        // ICC_WIN95_CLASSES registers the list view, trackbar, progress and other common control
        // classes. This must happen before any scene creates its windows.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        screens::Phases phases(argv[2], argv[1]);
        // The image argument is passed only when the scene needs one, and null otherwise.
        return scene.run(phases, argv[2], scene.needs_image ? argv[3] : nullptr);
    }
    std::fprintf(stderr, "unknown scene %s\n", argv[1]);
    return 2;
}
