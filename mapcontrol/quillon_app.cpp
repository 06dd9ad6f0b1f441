#include "mapcontrol/quillon_app.h"

#include "mapcontrol/mapx/map_error_box.h"
#include "mapcontrol/quillon_ctrl.h"
#include "mapcontrol/quillon_ids.h"
#include "mapcontrol/quillon_resources.h"
#include "platform/com/module.h"
#include "platform/ui/control_host.h"
#include "platform/ui/exception_boundary.h"
#include "platform/ui/resources.h"

namespace quillon {

CQuillonApp& CQuillonApp::Instance()
{
    static CQuillonApp app;
    return app;
}

bool CQuillonApp::InitInstance()
{
    if (initialised_)
        return hosting_;
    initialised_ = true;
    ui::SetResourceModule(com::ModuleInstance());
    ui::SetExceptionReport(&ShowStoppedException);
    // The host window class is the program's when the program hosts controls
    // itself; made here it names this module's procedure, so the module
    // then stays loaded for the process.
    WNDCLASSW existing{};
    const bool made_here = !GetClassInfoW(GetModuleHandleW(nullptr), ui::kControlHostClass, &existing);
    // The host already runs OLE on this thread; this keeps the count even.
    hosting_ = SUCCEEDED(ui::InitControlHosting());
    if (hosting_)
        ui::EndControlHosting();
    if (hosting_ && made_here)
        com::LockModule();
    return hosting_;
}

} // namespace quillon

namespace com {

const ModuleDescription& ThisModule()
{
    static const ControlClass classes[] = {
        {&quillon::kClassId, quillon::kProgId, L"Quillon Control", quillon::kMiscStatus, IDB_QUILLON,
         &quillon::CQuillonCtrl::Create},
    };
    // The map host page's template, registered as the control's property page.
    static const PageClass pages[] = {
        {&quillon::kPageClassId, quillon::kPageProgId, IDS_QUILLON_PPG, IDS_QUILLON_PPG_CAPTION,
         IDD_PROPPAGE_QUILLON},
    };
    static const ModuleDescription module{&quillon::kLibraryId, 1, 0, classes, 1, pages, 1};
    return module;
}

} // namespace com
