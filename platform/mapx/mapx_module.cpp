// The module of the MapX stand-in: the map control and the objects a
// client creates by ProgID are registered; the others are handed out.
#include "platform/mapx/map_control.h"
#include "platform/mapx/mapx_ids.h"

#include <olectl.h>

namespace mapx {

constexpr DWORD kMapMiscStatus = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT |
                                 OLEMISC_SETCLIENTSITEFIRST | OLEMISC_RECOMPOSEONRESIZE |
                                 OLEMISC_CANTLINKINSIDE;

const com::ControlClass kMapClass{&kMapClassId,   kMapProgId, L"MapX stand-in map",
                                  kMapMiscStatus, 0,          &Map::Create};
const com::ControlClass kFeatureClass{&kFeatureClassId, kFeatureProgId, L"MapX stand-in feature", 0, 0,
                                      &Feature::Create};
const com::ControlClass kFieldsClass{&kFieldsClassId, kFieldsProgId, L"MapX stand-in fields", 0, 0,
                                     &Fields::Create};
const com::ControlClass kPointClass{&kPointClassId, kPointProgId, L"MapX stand-in point", 0, 0,
                                    &Point::Create};
const com::ControlClass kPointsClass{&kPointsClassId, kPointsProgId, L"MapX stand-in points", 0, 0,
                                     &Points::Create};
const com::ControlClass kLayerInfoClass{
    &kLayerInfoClassId, kLayerInfoProgId, L"MapX stand-in layer info", 0, 0, &LayerInfo::Create};

// Handed out by other objects only: no factory.
const com::ControlClass kLayersClass{&kLayersClassId, kLayersProgId, L"", 0, 0, nullptr};
const com::ControlClass kLayerClass{&kLayerClassId, kLayerProgId, L"", 0, 0, nullptr};
const com::ControlClass kLabelPropertiesClass{
    &kLabelPropertiesClassId, kLabelPropertiesProgId, L"", 0, 0, nullptr};
const com::ControlClass kFeaturesClass{&kFeaturesClassId, kFeaturesProgId, L"", 0, 0, nullptr};
const com::ControlClass kStyleClass{&kStyleClassId, kStyleProgId, L"", 0, 0, nullptr};
const com::ControlClass kPartsClass{&kPartsClassId, kPartsProgId, L"", 0, 0, nullptr};
const com::ControlClass kFeatureFactoryClass{
    &kFeatureFactoryClassId, kFeatureFactoryProgId, L"", 0, 0, nullptr};
const com::ControlClass kDatasetsClass{&kDatasetsClassId, kDatasetsProgId, L"", 0, 0, nullptr};
const com::ControlClass kDatasetClass{&kDatasetClassId, kDatasetProgId, L"", 0, 0, nullptr};

} // namespace mapx

namespace com {

const ModuleDescription& ThisModule()
{
    static const ControlClass classes[] = {mapx::kMapClass,   mapx::kFeatureClass, mapx::kFieldsClass,
                                           mapx::kPointClass, mapx::kPointsClass,  mapx::kLayerInfoClass};
    static const ModuleDescription module{
        &mapx::kLibraryId, 5, 0, classes, sizeof classes / sizeof classes[0], nullptr, 0};
    return module;
}

} // namespace com
