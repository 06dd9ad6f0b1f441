// config.ini beside the executable as the settings dialog's store.
#pragma once

#include "app/core/settings.h"
#include "app/dialogs/config/config_store.h"

namespace kestrin {

// Lets the settings save routines use the config-file helpers through the ConfigStore interface.
// Each member forwards directly, with no caching.
class ConfigIniStore : public ConfigStore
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
    // Write takes the value first, in WriteConfigString's argument order, unlike the section-first
    // getters.
    void Write(const wchar_t* value, const wchar_t* section, const wchar_t* key) override
    {
        WriteConfigString(value, section, key);
    }
};

} // namespace kestrin
