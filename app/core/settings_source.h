// Read access to the settings of config.ini, so that the readers built on
// them run over the INI file on Windows and over a table in tests.
#pragma once

#include "platform/ui/wide_string.h"

namespace kestrin {

class SettingsSource
{
  public:
    virtual ~SettingsSource() = default;
    virtual ui::WideString GetString(const wchar_t* section, const wchar_t* key, const wchar_t* def) const = 0;
    virtual int GetInt(const wchar_t* section, const wchar_t* key, int def) const = 0;
};

} // namespace kestrin
