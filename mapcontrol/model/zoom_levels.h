// The map host page's zoom scale: level 0 is the map's first view, each
// level halves the zoom width, up to level 10. The slider shows 10 - level.
#pragma once

namespace quillon {

constexpr int kMaxZoomLevel = 10;

double ZoomWidthForLevel(double initial_zoom, int level);
int SliderPositionForLevel(int level);

enum class WheelAction {
    kNothing,
    kSuppress, // the map's own wheel zoom is switched off
    kZoomedIn,
    kZoomedOut,
};

// The level a host asks for, brought onto the scale 0 to kMaxZoomLevel.
int ZoomLevelOnScale(int level);

struct ZoomLevels
{
    int level = 0;
    int applied = 0;
    double initial_zoom = 0;

    // Buttons: one level in or out unless at the end; false when nothing changed.
    bool StepIn();
    bool StepOut();
    // The wheel: a step toward a limit it already reached is suppressed.
    WheelAction OnWheel(int delta);
    // The view changed to zoom: takes the first positive zoom as the initial
    // one; true when the level differs from the applied one (now applied).
    bool TakeView(double zoom);
};

} // namespace quillon
