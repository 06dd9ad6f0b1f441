// Self-registration of Quillon.ocx: regsvr32 writes the class, ProgID and
// type library keys and those of the property page class, and /u removes
// them; a type library that cannot be registered fails with
// SELFREG_E_TYPELIB and leaves no class behind, one that is gone already
// leaves none behind either; a copy deeper than MAX_PATH registers and
// makes controls.
#include <windows.h>

#include <olectl.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr wchar_t kClassKey[] = L"CLSID\\{F89ED266-5BFA-4A1C-81E8-3255918EEF0F}";
constexpr wchar_t kLibraryKey[] = L"TypeLib\\{4A2FDAAF-F6D7-4E71-8762-017A18B09793}\\1.0";
constexpr wchar_t kProgIdKey[] = L"QUILLON.QuillonCtrl.1";
constexpr wchar_t kPageKey[] = L"CLSID\\{FF8AEA1C-6676-432B-A0EB-21B90BF7E4AA}";
constexpr wchar_t kPageProgIdKey[] = L"QUILLON.QuillonPropPage.1";
constexpr CLSID kClassId = {0xF89ED266, 0x5BFA, 0x4A1C, {0x81, 0xE8, 0x32, 0x55, 0x91, 0x8E, 0xEF, 0x0F}};

using ServerCall = HRESULT(WINAPI*)();
using ClassObjectCall = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);

// DllRegisterServer or DllUnregisterServer of a loaded module.
ServerCall ServerExport(HMODULE module, const char* name)
{
    return reinterpret_cast<ServerCall>(GetProcAddress(module, name));
}

std::wstring OcxPath()
{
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
    std::wstring command = L"regsvr32.exe " + options + L" \"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return -2;
    long code = -1;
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
    wchar_t data[512] = {};
    DWORD size = sizeof data;
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
        return L"<missing>";
    return data;
}

bool KeyExists(HKEY root, const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

struct Entry
{
    std::wstring key;
    const wchar_t* name;
    std::wstring value;
};

TEST(QuillonRegistration, Regsvr32WritesTheKeysAndUnregisterRemovesThem)
{
    const std::wstring path = OcxPath();
    ASSERT_FALSE(path.empty());
    const std::wstring key = kClassKey;
    const std::wstring page = kPageKey;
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
    for (const Entry& entry : entries)
        EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, entry.key, entry.name), entry.value)
            << testing::PrintToString(entry.key);
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, key + L"\\Control"));

    ASSERT_EQ(Regsvr32(L"/s /u", path), 0);
    for (const wchar_t* gone : {kClassKey, kProgIdKey, kLibraryKey, kPageKey, kPageProgIdKey})
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, gone)) << testing::PrintToString(gone);

    // Registered again for the tests that host it.
    EXPECT_EQ(Regsvr32(L"/s", path), 0);
}

TEST(QuillonRegistration, ATypeLibraryThatCannotBeRegisteredRegistersNoClass)
{
    HMODULE module = LoadLibraryW(L"Quillon.ocx");
    ASSERT_NE(module, nullptr);
    const ServerCall register_server = ServerExport(module, "DllRegisterServer");
    ASSERT_NE(register_server, nullptr);
    // A classes root below which nothing lasting can be written.
    SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\KestrinTest");
    HKEY root = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\KestrinTest\\Classes", 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &root, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, root), ERROR_SUCCESS);
    const HRESULT hr = register_server();
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    EXPECT_EQ(hr, SELFREG_E_TYPELIB);
    EXPECT_FALSE(KeyExists(root, kClassKey));
    EXPECT_FALSE(KeyExists(root, kProgIdKey));
    EXPECT_FALSE(KeyExists(root, kPageKey));
    RegCloseKey(root);
    SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\KestrinTest");
    EXPECT_EQ(register_server(), S_OK);
    FreeLibrary(module);
}

TEST(QuillonRegistration, UnregisteringAfterTheTypeLibraryWentStillRemovesTheClasses)
{
    HMODULE module = LoadLibraryW(L"Quillon.ocx");
    ASSERT_NE(module, nullptr);
    const ServerCall register_server = ServerExport(module, "DllRegisterServer");
    const ServerCall unregister_server = ServerExport(module, "DllUnregisterServer");
    ASSERT_EQ(register_server(), S_OK);
    ASSERT_EQ(SHDeleteKeyW(HKEY_CLASSES_ROOT, L"TypeLib\\{4A2FDAAF-F6D7-4E71-8762-017A18B09793}"),
              ERROR_SUCCESS);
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
    while (folder.size() < 300) {
        levels.push_back(folder);
        folder += L"\\" + std::wstring(40, L'd');
    }
    levels.push_back(folder);
    for (const std::wstring& level : levels)
        CreateDirectoryW((L"\\\\?\\" + level).c_str(), nullptr);
    const std::wstring copy = folder + L"\\Quillon.ocx";
    ASSERT_TRUE(CopyFileW((L"\\\\?\\" + original).c_str(), (L"\\\\?\\" + copy).c_str(), FALSE));

    HMODULE module = LoadLibraryW(copy.c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(ServerExport(module, "DllRegisterServer")(), S_OK);
    EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, kClassKey + std::wstring(L"\\InprocServer32"), nullptr), copy);
    // The tests that host the control find it in its own folder again.
    EXPECT_EQ(Regsvr32(L"/s", original), 0);
    auto get_class_object = reinterpret_cast<ClassObjectCall>(GetProcAddress(module, "DllGetClassObject"));
    IClassFactory* factory = nullptr;
    ASSERT_EQ(get_class_object(kClassId, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    IDispatch* control = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&control)), S_OK);
    if (control)
        control->Release();
    factory->Release();
    FreeLibrary(module);

    DeleteFileW((L"\\\\?\\" + copy).c_str());
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        RemoveDirectoryW((L"\\\\?\\" + *level).c_str());
}

} // namespace
