/*
 * Writes and removes the HKEY_CLASSES_ROOT keys that make the module's controls and property pages
 * creatable. RegisterModule first registers the type library loaded from the module's own file,
 * then each control class and each page class in table order. On the first class that fails, it
 * deletes the keys of every class tried so far, the failed one included, and unregisters the type
 * library. UnregisterModule removes the type library and every class's keys, and it keeps going
 * after a failure. Every class key names the module's path as its in-process server, with
 * apartment threading.
 */
#include "platform/com/registration.h"

#include "platform/com/module.h"

#include <olectl.h>
#include <shlwapi.h>

#include <cwchar>
#include <string>

namespace com {
namespace {

std::wstring GuidText(const GUID& guid)
{
    wchar_t text[40];
    // StringFromGUID2 writes the braced 38-character form plus a terminator, which fits in 40
    // characters. On failure the result is an empty string.
    return StringFromGUID2(guid, text, 40) ? std::wstring(text) : std::wstring();
}

// Creates HKCR\path with a default value and at most one named value.
bool WriteKey(const std::wstring& path, const std::wstring& value, const wchar_t* name = nullptr,
              const wchar_t* named_value = nullptr)
{
    HKEY key = nullptr;
    // The key is created or, if it exists already, opened. Values written to it replace any that
    // are there.
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const auto set = [key](const wchar_t* value_name, const std::wstring& data) {
        // REG_SZ sizes include the terminator: "Apartment" has 9 characters and takes 20 bytes.
        return RegSetValueExW(key, value_name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                              static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    };
    bool written = set(nullptr, value);
    // The named value is written only after the default value succeeded. The key is closed on
    // every path after it was opened.
    if (written && name)
        written = set(name, named_value);
    RegCloseKey(key);
    return written;
}

bool DeleteKey(const std::wstring& path)
{
    // SHDeleteKeyW removes the whole subtree. A key that is absent already counts as removed, so
    // unregistering twice, or after a partial registration, still succeeds.
    const DWORD status = SHDeleteKeyW(HKEY_CLASSES_ROOT, path.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool DeleteClassKeys(const CLSID& clsid, const wchar_t* prog_id)
{
    // Both deletions are always attempted, even when the first one fails.
    const bool class_key = DeleteKey(L"CLSID\\" + GuidText(clsid));
    const bool prog_id_key = DeleteKey(prog_id);
    return class_key && prog_id_key;
}

bool RegisterControlClass(const ControlClass& control_class, const ModuleDescription& module,
                          const wchar_t* path)
{
    const std::wstring clsid = GuidText(*control_class.clsid);
    const std::wstring key = L"CLSID\\" + clsid;
    wchar_t version[16], misc[16];
    // Major 1 and minor 0 give "1.0". Even 65535.65535 fits in the 16-character buffer.
    std::swprintf(version, 16, L"%u.%u", module.major, module.minor);
    std::swprintf(misc, 16, L"%lu", static_cast<unsigned long>(control_class.misc_status));
    // The && chain stops at the first failed write and leaves the keys already written for the
    // caller to remove. MiscStatus gets "0" as its default and the class's flags, in decimal,
    // under aspect 1.
    bool ok = WriteKey(key, control_class.name) &&
              WriteKey(key + L"\\InprocServer32", path, L"ThreadingModel", L"Apartment") &&
              WriteKey(key + L"\\ProgID", control_class.prog_id) && WriteKey(key + L"\\Control", L"") &&
              WriteKey(key + L"\\MiscStatus", L"0") && WriteKey(key + L"\\MiscStatus\\1", misc) &&
              WriteKey(key + L"\\TypeLib", GuidText(*module.libid)) &&
              WriteKey(key + L"\\Version", version) && WriteKey(control_class.prog_id, control_class.name) &&
              WriteKey(std::wstring(control_class.prog_id) + L"\\CLSID", clsid);
    if (ok && control_class.toolbox_bitmap)
        ok = WriteKey(key + L"\\ToolboxBitmap32",
                      std::wstring(path) + L", " + std::to_wstring(control_class.toolbox_bitmap));
    return ok;
}

bool RegisterPageClass(const PageClass& page_class, const wchar_t* path)
{
    const std::wstring clsid = GuidText(*page_class.clsid);
    const std::wstring key = L"CLSID\\" + clsid;
    wchar_t name[256] = {};
    // The name is cut at 255 characters and is empty when the string resource is missing. Page
    // classes get no Control, MiscStatus, TypeLib or Version keys.
    LoadStringW(ModuleInstance(), page_class.name_string, name, 256);
    return WriteKey(key, name) &&
           WriteKey(key + L"\\InprocServer32", path, L"ThreadingModel", L"Apartment") &&
           WriteKey(key + L"\\ProgID", page_class.prog_id) && WriteKey(page_class.prog_id, name) &&
           WriteKey(std::wstring(page_class.prog_id) + L"\\CLSID", clsid);
}

void UnregisterClasses(const ModuleDescription& module, std::size_t classes, std::size_t pages)
{
    // Removes the first classes control classes and the first pages page classes. Each deletion's
    // result is ignored.
    for (std::size_t i = 0; i < classes; ++i)
        DeleteClassKeys(*module.classes[i].clsid, module.classes[i].prog_id);
    for (std::size_t i = 0; i < pages; ++i)
        DeleteClassKeys(*module.pages[i].clsid, module.pages[i].prog_id);
}

HRESULT UnregisterTypeLibrary()
{
    ITypeLib* library = nullptr;
    // The attributes come from the embedded library itself (guid, version, lcid, syskind), so they
    // match what RegisterTypeLib wrote for this file.
    HRESULT hr = LoadModuleTypeLib(&library);
    if (FAILED(hr))
        return hr;
    TLIBATTR* attributes = nullptr;
    hr = library->GetLibAttr(&attributes);
    if (SUCCEEDED(hr)) {
        hr = UnRegisterTypeLib(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum,
                               attributes->lcid, attributes->syskind);
        library->ReleaseTLibAttr(attributes);
    }
    library->Release();
    return hr;
}

} // namespace

HRESULT RegisterModule()
{
    const ModuleDescription& module = ThisModule();
    std::wstring path = ModulePath();
    ITypeLib* library = nullptr;
    // An empty path or an unloadable library fails before anything is written.
    if (path.empty() || FAILED(LoadModuleTypeLib(&library)))
        return SELFREG_E_TYPELIB;
    // RegisterTypeLib takes a non-const path, hence &path[0].
    const HRESULT hr = RegisterTypeLib(library, &path[0], nullptr);
    library->Release();
    if (FAILED(hr))
        return SELFREG_E_TYPELIB;
    for (std::size_t i = 0; i < module.class_count; ++i) {
        if (!RegisterControlClass(module.classes[i], module, path.c_str())) {
            // i + 1 includes the class that failed partway, so its partial keys go too. A failure
            // at i = 2 removes classes 0, 1 and 2.
            UnregisterClasses(module, i + 1, 0);
            UnregisterTypeLibrary();
            return SELFREG_E_CLASS;
        }
    }
    for (std::size_t i = 0; i < module.page_count; ++i) {
        if (!RegisterPageClass(module.pages[i], path.c_str())) {
            // Every control class was registered by this point, so all of them are removed,
            // together with pages 0 through i.
            UnregisterClasses(module, module.class_count, i + 1);
            UnregisterTypeLibrary();
            return SELFREG_E_CLASS;
        }
    }
    return S_OK;
}

HRESULT UnregisterModule()
{
    // A type library that is gone already (or moved) keeps no class key
    // behind: what can be removed is, and the first failure is reported.
    const bool library_removed = SUCCEEDED(UnregisterTypeLibrary());
    const ModuleDescription& module = ThisModule();
    bool removed = true;
    for (std::size_t i = 0; i < module.class_count; ++i)
        removed = DeleteClassKeys(*module.classes[i].clsid, module.classes[i].prog_id) && removed;
    for (std::size_t i = 0; i < module.page_count; ++i)
        removed = DeleteClassKeys(*module.pages[i].clsid, module.pages[i].prog_id) && removed;
    if (!library_removed)
        return SELFREG_E_TYPELIB;
    return removed ? S_OK : SELFREG_E_CLASS;
}

} // namespace com
