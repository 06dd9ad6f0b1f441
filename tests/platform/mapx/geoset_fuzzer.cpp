// Any bytes as a geoset file and as a search condition: a clear answer,
// never a crash or a hang.
#include "platform/mapx/geoset.h"
#include "platform/mapx/search_condition.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    mapx::Geoset geoset;
    std::string error;
    if (mapx::ParseGeoset(text, &geoset, &error)) {
        std::vector<long> ids;
        for (const mapx::LayerData& layer : geoset.layers)
            layer.SearchKeyValues(L"Name like \"%a%\"", &ids);
    }
    const std::wstring condition(text.begin(), text.end());
    mapx::SearchCondition parsed;
    if (mapx::ParseSearchCondition(condition, &parsed))
        mapx::MatchesCondition(parsed, L"a \"quoted\" name of some length");
    return 0;
}
