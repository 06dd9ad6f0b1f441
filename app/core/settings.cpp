/*
 * Reads and writes config.ini beside the executable, and reads texts from the current language's
 * file, all through the Windows private-profile calls. Each call reopens the file, and a missing
 * file or key yields the default. The pane-layout queries run the shared layout readers over a
 * ConfigIniSource, which forwards to the same config.ini readers.
 */
#include "app/core/settings.h"

#include "app/core/language.h"
#include "app/core/pane_layout.h"

#include <vector>

namespace kestrin {

namespace {

constexpr DWORD kProfileBuffer = 260;

ui::WideString ReadProfileString(const wchar_t* file, const wchar_t* section, const wchar_t* key,
                                 const wchar_t* def)
{
    wchar_t buffer[kProfileBuffer] = {};
    // The buffer holds 259 characters plus the terminator, so longer values come back cut; def is
    // copied when the key is missing.
    GetPrivateProfileStringW(section, key, def, buffer, kProfileBuffer, file);
    return ui::WideString(buffer);
}

ui::WideString ConfigPath()
{
    return GetModuleFolder() + L"config.ini";
}

class ConfigIniSource : public SettingsSource
{
  public:
    ui::WideString GetString(const wchar_t* section, const wchar_t* key, const wchar_t* def) const override
    {
        return GetConfigString(section, key, def);
    }
    int GetInt(const wchar_t* section, const wchar_t* key, int def) const override
    {
        return GetConfigInt(section, key, def);
    }
};

} // namespace

ui::WideString GetModuleFolder()
{
    std::vector<wchar_t> path(MAX_PATH);
    // Doubles the buffer while the name fills it completely, which means the result was cut: 260,
    // then 520, 1040 and so on.
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return ui::WideString();
        if (length < path.size())
            break;
        path.resize(path.size() * 2); // cut off: try a larger buffer
    }
    const ui::WideString full(path.data());
    return full.Left(full.ReverseFind(L'\\') + 1);
}

ui::WideString GetConfigString(const wchar_t* section, const wchar_t* key, const wchar_t* def)
{
    return ReadProfileString(ConfigPath(), section, key, def);
}

int GetConfigInt(const wchar_t* section, const wchar_t* key, int def)
{
    return static_cast<int>(GetPrivateProfileIntW(section, key, def, ConfigPath()));
}

BOOL WriteConfigString(const wchar_t* value, const wchar_t* section, const wchar_t* key)
{
    return WritePrivateProfileStringW(section, key, value, ConfigPath());
}

ui::WideString GetLangString(const wchar_t* section, const wchar_t* key, const wchar_t* def)
{
    const wchar_t* file = LanguageFileName(CurrentLanguage());
    // Without a language file, the default is cut to the same 259 characters a file read would
    // allow.
    if (!file)
        return ui::WideString(def).Left(kProfileBuffer - 1);
    return ReadProfileString(GetModuleFolder() + file, section, key, def);
}

ui::WideString LoadText(const wchar_t* key)
{
    return GetLangString(L"Strings", key, key);
}

int GetLayoutWindowCount()
{
    // Each call builds a fresh source, so the layout reflects config.ini as it is now.
    return LayoutWindowCount(ConfigIniSource());
}

int GetWindowChannel(int pane)
{
    return WindowChannel(ConfigIniSource(), pane);
}

int GetChannelWindow(int channel)
{
    return ChannelWindow(ConfigIniSource(), channel);
}

} // namespace kestrin
