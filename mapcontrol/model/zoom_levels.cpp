/*
 * Maps zoom levels to map widths and slider positions, and steps the level within 0 to
 * kMaxZoomLevel.
 */
#include "mapcontrol/model/zoom_levels.h"

#include <cmath>

namespace quillon {

double ZoomWidthForLevel(double initial_zoom, int level)
{
    // Halves the width per level: 1000 at level 3 gives 125.
    return std::ldexp(initial_zoom, -level);
}

int SliderPositionForLevel(int level)
{
    return kMaxZoomLevel - level;
}

bool ZoomLevels::StepIn()
{
    if (level >= kMaxZoomLevel)
        return false;
    ++level;
    return true;
}

bool ZoomLevels::StepOut()
{
    if (level <= 0)
        return false;
    --level;
    return true;
}

WheelAction ZoomLevels::OnWheel(int delta)
{
    if (delta > 0)
        return StepIn() ? WheelAction::kZoomedIn : WheelAction::kSuppress;
    if (delta < 0)
        return StepOut() ? WheelAction::kZoomedOut : WheelAction::kSuppress;
    return WheelAction::kNothing;
}

int ZoomLevelOnScale(int level)
{
    // 12 gives 10, and -3 gives 0.
    return level > kMaxZoomLevel ? kMaxZoomLevel : level < 0 ? 0 : level;
}

bool ZoomLevels::TakeView(double zoom)
{
    // This test also rejects NaN; the first positive zoom becomes initial_zoom and is never
    // replaced.
    if (!(zoom > 0))
        return false;
    if (initial_zoom == 0)
        initial_zoom = zoom;
    if (level == applied)
        return false;
    applied = level;
    return true;
}

} // namespace quillon
