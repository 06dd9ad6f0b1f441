// Read and write access to config.ini for what the settings dialog saves,
// so that its rules run over the INI file on Windows and over a table in
// tests.
#pragma once

#include "app/core/settings_source.h"

namespace kestrin {

class ConfigStore : public SettingsSource
{
  public:
    // Note the order, as WriteConfigString's: the value comes first.
    virtual void Write(const wchar_t* value, const wchar_t* section, const wchar_t* key) = 0;
};

} // namespace kestrin
