// The stand-in's geoset: a small text file (UTF-8) of named regions, lines
// and symbols in layers, with the initial view.
//   # comment
//   centre <x> <y>
//   zoom <view width in degrees>
//   layer "<name>" key "<field>"
//   region "<name>" <x> <y>, <x> <y>, ...
//   line "<name>" <x> <y>, <x> <y>, ...
//   symbol "<name>" <x> <y>
// Names are quoted, a quote inside written twice. Features belong to the
// layer above them.
#pragma once

#include "platform/mapx/map_model.h"

#include <string>
#include <vector>

namespace mapx {

struct Geoset
{
    MapPoint centre;
    double zoom = 1;
    std::vector<LayerData> layers;
};

// False with "line N: reason" when the text is not a geoset.
bool ParseGeoset(const std::string& text, Geoset* geoset, std::string* error);

} // namespace mapx
