// Geographic names of the loaded map: finding a name in the map's own
// layers, all the names that contain a text, and the names at a position.
#include "mapcontrol/mapx/map_error_box.h"
#include "mapcontrol/model/search_text.h"
#include "mapcontrol/quillon_args.h"
#include "mapcontrol/quillon_ctrl.h"
#include "mapcontrol/quillon_ids.h"
#include "platform/com/member_results.h"

namespace quillon {

// Returns false for ids it does not own, so Run goes on to the next handler. Results reach the
// host through events; the returned short is 1 only for kGMGeographytogeographys and 0 otherwise.
bool CQuillonCtrl::RunGeography(DISPID id, const com::CallArgs& args, VARIANT* result)
{
    short answer = 0;
    switch (id) {
    case kGMGeographychange:
    case kGMGetlnglatbygeography: {
        const std::wstring text(TextArg(args, 0));
        // Geographychange matches by substring and zooms to the hit, while Getlnglatbygeography
        // needs an exact match and reports coordinates.
        const bool contains = id == kGMGeographychange;
        try {
            double x = 0, y = 0;
            const bool found = FindNamedFeature(text, contains, &x, &y);
            com::EventArgs event;
            if (contains) {
                // Only the centre changes, and only on a hit; the zoom level is kept.
                if (found && map_)
                    map_->ZoomTo(map_->GetZoom(), x, y);
                event.Bstr(text.c_str()).I2(found ? 1 : 0);
                FireEvent(kOnGMGeographychange, event);
            } else {
                // When nothing is found, x and y are sent as their starting value of 0.
                event.Bstr(text.c_str()).I2(found ? 1 : 0).R8(x).R8(y);
                FireEvent(kOnGMGeographytolnglat, event);
            }
        } catch (const MapxError& error) {
            // The MapX error is shown here and swallowed, so the host gets a normal answer instead
            // of a dispatch exception.
            ShowMapErrorBox(Window(), error.Description().c_str());
        }
        break;
    }
    case kGMGetgeographybylnglat: {
        const std::wstring names = FindGeographyAt(args.R8(0), args.R8(1));
        com::EventArgs event;
        // The found flag is 1 whenever any name was found at the position.
        event.R8(args.R8(0)).R8(args.R8(1)).I2(names.empty() ? 0 : 1).Bstr(names.c_str());
        FireEvent(kOnGMLnglattogeography, event);
        break;
    }
    case kGMGeographytogeographys:
        try {
            // The names come as one string with a comma after each name, including the last.
            const std::wstring names = NamesContaining(std::wstring(TextArg(args, 0)));
            com::EventArgs event;
            event.I2(names.empty() ? 0 : 1).Bstr(names.c_str());
            FireEvent(kOnGMgeographytogeographys, event);
        } catch (const MapxError& error) {
            ShowMapErrorBox(Window(), error.Description().c_str());
        }
        // Answers 1 even when the search raised an error.
        answer = 1;
        break;
    default:
        return false;
    }
    com::SetI2(result, answer);
    return true;
}

// Returns the centre of the first match in the first non-control layer that has one, searching the
// layer's key field. When nothing matches, or there is no map, it returns false and leaves x and y
// untouched.
bool CQuillonCtrl::FindNamedFeature(const std::wstring& text, bool contains, double* x, double* y)
{
    if (!map_)
        return false;
    // The count is read again at each step, as layers may come and go.
    for (long i = 1; i <= map_->GetLayers().GetCount(); ++i) {
        CMapXLayer layer = map_->GetLayers().Item(i);
        if (IsControlLayer(layer.GetName()))
            continue;
        const std::wstring field = layer.GetKeyField();
        const std::wstring condition =
            contains ? ContainsCondition(field, text) : EqualsCondition(field, text);
        const CMapXFeatures found = layer.Search(condition.c_str());
        if (found.GetCount() >= 1) {
            const CMapXFeature first = found.Item(1);
            *x = first.GetCenterX();
            *y = first.GetCenterY();
            return true;
        }
    }
    return false;
}

// Collects every match from every non-control layer, each followed by a comma, for example
// L"A,B,". The same name in two layers appears twice. Returns empty when there is no map or no
// match.
std::wstring CQuillonCtrl::NamesContaining(const std::wstring& text)
{
    std::wstring names;
    if (!map_)
        return names;
    const CMapXLayers layers = map_->GetLayers();
    // The layers collection is read once here, unlike in FindNamedFeature.
    for (long i = 1; i <= layers.GetCount(); ++i) {
        CMapXLayer layer = layers.Item(i);
        if (IsControlLayer(layer.GetName()))
            continue;
        const CMapXFeatures found = layer.Search(ContainsCondition(layer.GetKeyField(), text).c_str());
        for (long j = 1; j <= found.GetCount(); ++j)
            names += found.Item(j).GetKeyValue() + L",";
    }
    return names;
}

} // namespace quillon
