// The in-process server side of a control library: what each control DLL
// describes about itself, and the module-wide object count that decides
// whether the DLL may unload.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <cstddef>
#include <string>

namespace com {

class Control;

// One creatable control class of a module.
struct ControlClass
{
    const CLSID* clsid;
    const wchar_t* prog_id;
    const wchar_t* name;
    DWORD misc_status;
    // Bitmap resource of the toolbox image; 0 for none.
    int toolbox_bitmap;
    Control* (*create)();
};

// A property page class: its dialog template shown inside a property frame.
struct PageClass
{
    const CLSID* clsid;
    const wchar_t* prog_id;
    // String resources of the registered name and of the tab caption.
    UINT name_string;
    UINT caption_string;
    UINT dialog;
};

// What a control DLL defines: its type library (embedded as resource
// TYPELIB 1) and its classes.
struct ModuleDescription
{
    const GUID* libid;
    WORD major;
    WORD minor;
    const ControlClass* classes;
    std::size_t class_count;
    const PageClass* pages;
    std::size_t page_count;
};
const ModuleDescription& ThisModule();

HINSTANCE ModuleInstance();
void SetModuleInstance(HINSTANCE instance);
// Full path of the DLL, of any length; empty on failure.
std::wstring ModulePath();

// Live objects and server locks; DllCanUnloadNow answers S_OK at zero.
void LockModule();
void UnlockModule();
bool ModuleInUse();

// The module's type library, loaded from its own file (a library declared
// for one locale does not load by LIBID with locale 0).
HRESULT LoadModuleTypeLib(ITypeLib** library);

} // namespace com
