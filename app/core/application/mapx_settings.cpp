/*
 * Points the map component at the MapInfo folder beside the executable by writing its settings
 * under HKEY_LOCAL_MACHINE.
 */
#include "app/core/application/mapx_settings.h"

#include "app/core/settings.h"

namespace kestrin {

const wchar_t kMapXSettingsKey[] = L"SOFTWARE\\MapInfo\\MapX\\5.0";

namespace {

bool WriteText(HKEY key, const wchar_t* name, const ui::WideString& value)
{
    // REG_SZ sizes are in bytes and include the terminating zero: a 5-character value takes 12
    // bytes.
    const DWORD bytes = static_cast<DWORD>((value.GetLength() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes) ==
           ERROR_SUCCESS;
}

} // namespace

BOOL RegisterMapXSettings()
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kMapXSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    const ui::WideString mapinfo = GetModuleFolder() + L"map\\MapInfo";
    const bool written = WriteText(key, L"CommonDLLDir", mapinfo) && WriteText(key, L"ProgramDir", mapinfo) &&
                         WriteText(key, L"GeoDictionary", mapinfo + L"\\maps\\GeoDict.DCT") &&
                         WriteText(key, L"SearchPaths", L"") && WriteText(key, L"VersionCode", L"5.02");
    // The key is closed whether or not the writes succeeded.
    RegCloseKey(key);
    return written ? TRUE : FALSE;
}

} // namespace kestrin
