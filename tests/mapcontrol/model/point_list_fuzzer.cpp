// Any bytes as a point-list text and as playback lists: a list of numbers
// and a distance, never a crash or a hang.
#include "mapcontrol/model/great_circle.h"
#include "mapcontrol/model/monitoring.h"
#include "mapcontrol/model/playback.h"
#include "mapcontrol/model/point_list_text.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring text(data, data + size);
    const std::vector<quillon::LngLat> line =
        quillon::ParsePointList(text, quillon::MinusSearch::FromSecondCharacter);
    const std::vector<quillon::LngLat> area =
        quillon::ParsePointList(text, quillon::MinusSearch::FromFirstCharacter);
    quillon::DistanceToPolyline(line, 39.5, 116.5);
    quillon::AreaState(area, 39.5, 116.5);
    // The same text as each of the playback lists, the longitudes cut short.
    quillon::ReadPlaybackPoints(std::wstring_view(text).substr(0, size / 2), text, text, text);
    return 0;
}
