// The module of the web-map control: one class.
#include "platform/belvash/belvash_ids.h"
#include "platform/belvash/web_map.h"

#include <olectl.h>

namespace com {

const ModuleDescription& ThisModule()
{
    // Function-local statics are built once on the first call and last for the module's life, so
    // the returned reference stays valid. The class count of 1 matches the array's single entry.
    static const ControlClass classes[] = {
        {&belvash::kClassId, belvash::kProgId, L"Belvash Web Map",
         OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT | OLEMISC_SETCLIENTSITEFIRST |
             OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE,
         0, &belvash::WebMap::Create},
    };
    static const ModuleDescription module{&belvash::kLibraryId, 1, 0, classes, 1, nullptr, 0};
    return module;
}

} // namespace com
