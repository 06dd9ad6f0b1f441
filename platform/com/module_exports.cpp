// The four exports of a control module and its entry point; every control
// DLL builds this file with its own ThisModule(). No exception leaves them:
// it becomes their failure result.
#include "platform/com/class_factory.h"
#include "platform/com/property_page.h"
#include "platform/com/registration.h"
#include "platform/com/stopped_exception.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        com::SetModuleInstance(instance);
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return com::AnswerStopped([&] {
        const com::ModuleDescription& module = com::ThisModule();
        for (std::size_t i = 0; i < module.class_count; ++i)
            if (IsEqualCLSID(clsid, *module.classes[i].clsid))
                return com::GetClassFactory(module.classes[i], iid, object);
        for (std::size_t i = 0; i < module.page_count; ++i)
            if (IsEqualCLSID(clsid, *module.pages[i].clsid))
                return com::GetPageFactory(module.pages[i], iid, object);
        return CLASS_E_CLASSNOTAVAILABLE;
    });
}

STDAPI DllCanUnloadNow()
{
    return com::AnswerStopped([] { return com::ModuleInUse() ? S_FALSE : S_OK; });
}

STDAPI DllRegisterServer()
{
    return com::AnswerStopped(&com::RegisterModule);
}

STDAPI DllUnregisterServer()
{
    return com::AnswerStopped(&com::UnregisterModule);
}
