// The module of the video-window control: one class.
#include "platform/casement/casement_ids.h"
#include "platform/casement/video_window.h"

#include <olectl.h>

namespace com {

const ModuleDescription& ThisModule()
{
    // Activate when visible, inside-out, set client site first, recompose on resize.
    static const ControlClass classes[] = {
        {&casement::kClassId, casement::kProgId, L"Casement Video Window",
         OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT | OLEMISC_SETCLIENTSITEFIRST | OLEMISC_RECOMPOSEONRESIZE |
             OLEMISC_CANTLINKINSIDE,
         0, &casement::VideoWindow::Create},
    };
    static const ModuleDescription module{&casement::kLibraryId, 1, 0, classes, 1, nullptr, 0};
    return module;
}

} // namespace com
