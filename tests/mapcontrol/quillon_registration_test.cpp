// Self-registration of Quillon.ocx: regsvr32 writes the class, ProgID and
// type library keys and those of the property page class, and /u removes
// them; a type library that cannot be registered fails with
// SELFREG_E_TYPELIB and leaves no class behind, one that is gone already
// leaves none behind either; a copy deeper than MAX_PATH registers, makes
// controls and finds its language file in its own folder.
#include "bare_site.h"
#include "standin_switches.h"

#include <windows.h>

#include <olectl.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Paths under the classes root for the control class, its type library version, its ProgID, and
// the property page class and ProgID; registration must write them and unregistration must remove
// them.
constexpr wchar_t kClassKey[] = L"CLSID\\{F89ED266-5BFA-4A1C-81E8-3255918EEF0F}";
constexpr wchar_t kLibraryKey[] = L"TypeLib\\{4A2FDAAF-F6D7-4E71-8762-017A18B09793}\\1.0";
constexpr wchar_t kProgIdKey[] = L"QUILLON.QuillonCtrl.1";
constexpr wchar_t kPageKey[] = L"CLSID\\{FF8AEA1C-6676-432B-A0EB-21B90BF7E4AA}";
constexpr wchar_t kPageProgIdKey[] = L"QUILLON.QuillonPropPage.1";
// Dispatch ids that TrailHint invokes. kGMSethtmlfilepath takes a map path and a language name,
// and kGMVehicleopendrawtrail takes one short.
constexpr DISPID kGMSethtmlfilepath = 1;
constexpr DISPID kGMVehicleopendrawtrail = 48;
// Id of the dialog item whose text TrailHint reads back as the hint.
constexpr int kStatusText = 213;
// The same GUID as kClassKey in binary form, passed straight to the module's DllGetClassObject.
constexpr CLSID kClassId = {0xF89ED266, 0x5BFA, 0x4A1C, {0x81, 0xE8, 0x32, 0x55, 0x91, 0x8E, 0xEF, 0x0F}};

using ServerCall = HRESULT(WINAPI*)();
using ClassObjectCall = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);

// Creates or truncates the file and writes all bytes in one call. Callers pass "\\?\" paths when
// the folder is deeper than MAX_PATH.
void WriteWholeFile(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// Calls a method of texts or of one short.
HRESULT CallMethod(IDispatch* control, DISPID id, std::vector<VARIANT> args)
{
    // Arguments go positionally with no named ones. The vector is taken by value, so this function
    // owns the BSTRs that Text made and frees them after the call.
    DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    VARIANT result;
    VariantInit(&result);
    // A result slot is given and then cleared, so any return value is dropped and only the HRESULT
    // reaches the caller.
    const HRESULT hr = control->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result,
                                       nullptr, nullptr);
    VariantClear(&result);
    // Frees each BSTR made by Text; clearing a VT_I2 from Short frees nothing.
    for (VARIANT& arg : args)
        VariantClear(&arg);
    return hr;
}

// The returned VARIANT owns a fresh BSTR that must be cleared by whoever receives it, as
// CallMethod does.
VARIANT Text(const wchar_t* text)
{
    VARIANT value;
    V_VT(&value) = VT_BSTR;
    V_BSTR(&value) = SysAllocString(text);
    return value;
}

VARIANT Short(short number)
{
    VARIANT value;
    V_VT(&value) = VT_I2;
    V_I2(&value) = number;
    return value;
}

// The trail hint a control of the module shows once it loaded a map: its
// text from the module's language file, or the key when no file was found.
std::wstring TrailHint(IClassFactory* factory, const std::wstring& geoset)
{
    // OLE stays initialized on this thread while the control is hosted and is undone at the end.
    // On failure the "no OLE" text makes the test's comparison fail with a readable value.
    if (FAILED(OleInitialize(nullptr)))
        return L"no OLE";
    const quillon_test::ErrorBoxLog errors;
    // A visible top-level STATIC window of 640 by 480 acts as the container, so in-place
    // activation has a parent window.
    HWND frame = CreateWindowExW(0, L"STATIC", L"container", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                                 nullptr, nullptr, nullptr, nullptr);
    quillon_test::BareSite site(frame);
    IOleObject* control = nullptr;
    // Stays "no control" when creation, activation or the IDispatch query fails, so the caller
    // sees which step went wrong.
    std::wstring hint = L"no control";
    // The factory comes from the loaded module itself, so the control made here is that module's,
    // whatever the registry says.
    if (SUCCEEDED(factory->CreateInstance(nullptr, IID_IOleObject, reinterpret_cast<void**>(&control)))) {
        control->SetClientSite(&site);
        RECT rect{0, 0, 600, 400};
        IDispatch* dispatch = nullptr;
        // Only after in-place activation inside frame does the control have the windows that the
        // hint is read from.
        if (SUCCEEDED(control->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, frame, &rect)) &&
            SUCCEEDED(control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
            // The reverse order of DISPPARAMS: the language first.
            CallMethod(dispatch, kGMSethtmlfilepath, {Text(L"english"), Text(geoset.c_str())});
            CallMethod(dispatch, kGMVehicleopendrawtrail, {Short(0)});
            wchar_t text[200] = {};
            // The hint is read from item kStatusText of a dialog (class "#32770") under frame's
            // first child. The buffer starts zero-filled, so a lookup that finds nothing gives an
            // empty hint.
            GetDlgItemTextW(FindWindowExW(GetWindow(frame, GW_CHILD), nullptr, L"#32770", nullptr),
                            kStatusText, text, 200);
            hint = text;
            dispatch->Release();
        }
        // The control is closed, then its site is dropped, then it is released. This order lets go
        // of site before site leaves scope.
        control->Close(OLECLOSE_NOSAVE);
        control->SetClientSite(nullptr);
        control->Release();
    }
    // The frame is destroyed before OLE is uninitialized, after the control has already been
    // released.
    DestroyWindow(frame);
    OleUninitialize();
    return hint;
}

// DllRegisterServer or DllUnregisterServer of a loaded module.
ServerCall ServerExport(HMODULE module, const char* name)
{
    // Null when the module has no export of that name.
    return reinterpret_cast<ServerCall>(GetProcAddress(module, name));
}

std::wstring OcxPath()
{
    // A bare name follows the normal DLL search order, so the path is that of the Quillon.ocx this
    // process would load. It is empty when none loads, and only the path outlives the FreeLibrary.
    HMODULE module = LoadLibraryW(L"Quillon.ocx");
    wchar_t path[MAX_PATH] = {};
    if (module) {
        GetModuleFileNameW(module, path, MAX_PATH);
        FreeLibrary(module);
    }
    return path;
}

// regsvr32's exit code; -1 when it did not end within a minute.
long Regsvr32(const std::wstring& options, const std::wstring& path)
{
    // The path is quoted so spaces in it survive. The options, such as "/s" or "/s /u", go before
    // it.
    std::wstring command = L"regsvr32.exe " + options + L" \"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // -2 means regsvr32 could not be started, which is kept apart from -1 for a timeout and from
    // regsvr32's own exit codes.
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return -2;
    long code = -1;
    // 60000 ms is the one-minute limit. A process still running then is terminated, and the code
    // stays -1.
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
        DWORD exit_code = 0;
        GetExitCodeProcess(process.hProcess, &exit_code);
        code = static_cast<long>(exit_code);
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// A value of HKCR, or "<missing>".
std::wstring ReadValue(HKEY root, const std::wstring& key, const wchar_t* name)
{
    // The size is given in bytes, as RegGetValueW expects. A value longer than 512 characters, a
    // value that is not REG_SZ, or an absent value all read as "<missing>". A null name reads the
    // key's default value.
    wchar_t data[512] = {};
    DWORD size = sizeof data;
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
        return L"<missing>";
    return data;
}

// Any failure to open for reading counts as absent, whether the key is missing or access is
// denied.
bool KeyExists(HKEY root, const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// One expected string value: the key path, the value name (null for the default value), and the
// text it must hold.
struct Entry
{
    std::wstring key;
    const wchar_t* name;
    std::wstring value;
};

TEST(QuillonRegistration, Regsvr32WritesTheKeysAndUnregisterRemovesThem)
{
    // The real file path, so the InprocServer32 and ToolboxBitmap32 values can be compared to it
    // exactly.
    const std::wstring path = OcxPath();
    ASSERT_FALSE(path.empty());
    const std::wstring key = kClassKey;
    const std::wstring page = kPageKey;
    // /s suppresses regsvr32's message boxes, and exit code 0 is success.
    ASSERT_EQ(Regsvr32(L"/s", path), 0);
    const Entry entries[] = {
        {key, nullptr, L"Quillon Control"},
        {key + L"\\InprocServer32", nullptr, path},
        {key + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {key + L"\\ProgID", nullptr, L"QUILLON.QuillonCtrl.1"},
        {key + L"\\MiscStatus\\1", nullptr, L"131473"},
        {key + L"\\TypeLib", nullptr, L"{4A2FDAAF-F6D7-4E71-8762-017A18B09793}"},
        {key + L"\\Version", nullptr, L"1.0"},
        {key + L"\\ToolboxBitmap32", nullptr, path + L", 1"},
        {kProgIdKey + std::wstring(L"\\CLSID"), nullptr, L"{F89ED266-5BFA-4A1C-81E8-3255918EEF0F}"},
        {kLibraryKey, nullptr, L"Quillon ActiveX Control module"},
        {page, nullptr, L"Quillon Property Page"},
        {page + L"\\InprocServer32", nullptr, path},
        {page + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {page + L"\\ProgID", nullptr, L"QUILLON.QuillonPropPage.1"},
        {kPageProgIdKey, nullptr, L"Quillon Property Page"},
        {kPageProgIdKey + std::wstring(L"\\CLSID"), nullptr, L"{FF8AEA1C-6676-432B-A0EB-21B90BF7E4AA}"},
    };
    // Each mismatch names its key, so one run reports every wrong or missing value.
    for (const Entry& entry : entries)
        EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, entry.key, entry.name), entry.value)
            << testing::PrintToString(entry.key);
    // Only the Control subkey's presence is checked, not any value.
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, key + L"\\Control"));

    // After /u, all five top-level keys are gone, including the type library's version key.
    ASSERT_EQ(Regsvr32(L"/s /u", path), 0);
    for (const wchar_t* gone : {kClassKey, kProgIdKey, kLibraryKey, kPageKey, kPageProgIdKey})
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, gone)) << testing::PrintToString(gone);

    // Registered again for the tests that host it.
    EXPECT_EQ(Regsvr32(L"/s", path), 0);
}

TEST(QuillonRegistration, ATypeLibraryThatCannotBeRegisteredRegistersNoClass)
{
    // The module is loaded in-process so that DllRegisterServer runs in this process, where
    // RegOverridePredefKey below takes effect; the override applies only to the calling process.
    HMODULE module = LoadLibraryW(L"Quillon.ocx");
    ASSERT_NE(module, nullptr);
    const ServerCall register_server = ServerExport(module, "DllRegisterServer");
    ASSERT_NE(register_server, nullptr);
    // A classes root below which nothing lasting can be written.
    SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\KestrinTest");
    HKEY root = nullptr;
    // Under a volatile key, only volatile subkeys can be created, so a registration that creates
    // ordinary keys below it fails.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\KestrinTest\\Classes", 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &root, nullptr),
              ERROR_SUCCESS);
    // HKEY_CLASSES_ROOT now maps to root for this process, so the module's writes land there
    // instead of the real classes root.
    ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, root), ERROR_SUCCESS);
    const HRESULT hr = register_server();
    // The override is lifted right after the call, before any check, so later code and tests see
    // the real classes root again.
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    EXPECT_EQ(hr, SELFREG_E_TYPELIB);
    // These keys are looked up below root, where the class keys would have landed.
    EXPECT_FALSE(KeyExists(root, kClassKey));
    EXPECT_FALSE(KeyExists(root, kProgIdKey));
    EXPECT_FALSE(KeyExists(root, kPageKey));
    RegCloseKey(root);
    SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\KestrinTest");
    // Once the test key is gone, registering against the real classes root must succeed, which
    // also restores the registration for later tests.
    EXPECT_EQ(register_server(), S_OK);
    FreeLibrary(module);
}

TEST(QuillonRegistration, UnregisteringAfterTheTypeLibraryWentStillRemovesTheClasses)
{
    HMODULE module = LoadLibraryW(L"Quillon.ocx");
    ASSERT_NE(module, nullptr);
    const ServerCall register_server = ServerExport(module, "DllRegisterServer");
    const ServerCall unregister_server = ServerExport(module, "DllUnregisterServer");
    // Registers first so that the keys to be removed exist.
    ASSERT_EQ(register_server(), S_OK);
    // Removing the whole type library key, all versions included, makes the module's type library
    // unregistration fail.
    ASSERT_EQ(SHDeleteKeyW(HKEY_CLASSES_ROOT, L"TypeLib\\{4A2FDAAF-F6D7-4E71-8762-017A18B09793}"),
              ERROR_SUCCESS);
    // Unregistration reports SELFREG_E_TYPELIB, yet the loop below requires every class and ProgID
    // key to be gone anyway.
    EXPECT_EQ(unregister_server(), SELFREG_E_TYPELIB);
    for (const wchar_t* gone : {kClassKey, kProgIdKey, kPageKey, kPageProgIdKey})
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, gone)) << testing::PrintToString(gone);
    // Registered again for the tests that host it.
    EXPECT_EQ(register_server(), S_OK);
    FreeLibrary(module);
}

TEST(QuillonRegistration, ACopyInAFolderDeeperThanMaxPathRegistersAndMakesControls)
{
    const std::wstring original = OcxPath();
    // "\\?\" lets the test itself make and fill folders that deep.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"kestrin_deep";
    std::vector<std::wstring> levels;
    // Each pass adds 41 characters (a backslash and 40 'd's) until the path reaches 300. If the
    // start is 40 characters long, levels holds 40, 81, … 286, then 327 is added after the loop,
    // for 8 entries, shallowest first.
    while (folder.size() < 300) {
        levels.push_back(folder);
        folder += L"\\" + std::wstring(40, L'd');
    }
    levels.push_back(folder);
    // Folders are made top down. Failures are ignored, so folders left by an earlier run do no
    // harm.
    for (const std::wstring& level : levels)
        CreateDirectoryW((L"\\\\?\\" + level).c_str(), nullptr);
    const std::wstring copy = folder + L"\\Quillon.ocx";
    // FALSE lets the copy overwrite one left by an earlier run.
    ASSERT_TRUE(CopyFileW((L"\\\\?\\" + original).c_str(), (L"\\\\?\\" + copy).c_str(), FALSE));
    // Its language file beside it, and a map to load.
    const std::wstring languages = folder + L"\\MapInfoLanguage";
    CreateDirectoryW((L"\\\\?\\" + languages).c_str(), nullptr);
    const std::wstring language_file = languages + L"\\english.ini";
    WriteWholeFile(L"\\\\?\\" + language_file,
                   "[String]\r\nDouble click to finish. Right click to cancel=deep hint\r\n");
    // The map file sits directly in the temp folder, short enough to need no prefix.
    const std::wstring geoset = std::wstring(temp) + L"quillon_deep.gst";
    WriteWholeFile(geoset, "centre 116.5 39.5\nzoom 2\n");

    HMODULE module = LoadLibraryW(copy.c_str());
    ASSERT_NE(module, nullptr);
    // The deep copy registers itself. InprocServer32 must then hold its full path of more than 300
    // characters, not a cut one.
    EXPECT_EQ(ServerExport(module, "DllRegisterServer")(), S_OK);
    EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, kClassKey + std::wstring(L"\\InprocServer32"), nullptr), copy);
    // The tests that host the control find it in its own folder again.
    EXPECT_EQ(Regsvr32(L"/s", original), 0);
    auto get_class_object = reinterpret_cast<ClassObjectCall>(GetProcAddress(module, "DllGetClassObject"));
    IClassFactory* factory = nullptr;
    ASSERT_EQ(get_class_object(kClassId, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    IDispatch* control = nullptr;
    // A bare instance with no site, released at once, checks that creation alone succeeds.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&control)), S_OK);
    if (control)
        control->Release();
    // "deep hint" can only come from the language file in the copy's own deep folder. Without that
    // file the hint would be the key text.
    EXPECT_EQ(TrailHint(factory, geoset), L"deep hint");
    // The factory is released before FreeLibrary, because its code lives in the module.
    factory->Release();
    FreeLibrary(module);

    DeleteFileW(geoset.c_str());
    DeleteFileW((L"\\\\?\\" + language_file).c_str());
    RemoveDirectoryW((L"\\\\?\\" + languages).c_str());
    DeleteFileW((L"\\\\?\\" + copy).c_str());
    // Levels are removed deepest first, after the files and the language folder, because
    // RemoveDirectoryW removes only empty folders.
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        RemoveDirectoryW((L"\\\\?\\" + *level).c_str());
}

} // namespace
