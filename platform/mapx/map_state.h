// What the stand-in's objects share: the map's layers, view and default
// style, and a feature either held by a layer (by id) or standing alone.
// Objects handed to a client keep what they point into alive.
#pragma once

#include "platform/mapx/map_model.h"
#include "platform/mapx/map_view.h"

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

namespace mapx {

struct MapState;

// How a layer labels its features (kept; the stand-in draws no labels).
struct LabelState
{
    FeatureStyle text_style;
    short line_type = 0;
    bool overlap = false;
    short position = 0;
};

struct LayerState
{
    LayerData data;
    LabelState label;
    bool selectable = true;
    bool auto_label = false;
    bool editable = false;
    std::weak_ptr<MapState> map;
    bool from_geoset = false; // else made in memory by a client
};

struct CustomTool
{
    short type = 0; // 0 point, 1 polyline, 3 rectangle
    short cursor = 0;
};

struct MapState
{
    std::vector<std::shared_ptr<LayerState>> layers;
    FeatureStyle default_style;
    MapView view;
    std::wstring geoset;
    std::wstring mouse_icon;
    long current_tool = 1001;
    std::map<short, CustomTool> tools;
    long settings_i4[3] = {}; // properties 25, 28, 51
    double setting_26 = 0;
    HWND window = nullptr;

    // Redraws the window after a change of content.
    void Changed() const;
};

// One feature as an object sees it.
struct FeatureRef
{
    std::shared_ptr<LayerState> layer; // null: the feature stands alone
    long id = 0;
    FeatureData own;

    // The layer's feature while it is there, else the object's own copy.
    FeatureData& Get();
    void Changed() const;
};

} // namespace mapx
