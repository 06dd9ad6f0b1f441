// The settings file config.ini and the language files beside the executable.
// Every call reads the file anew; missing files or keys give the default.
#pragma once

#include "platform/ui/wide_string.h"

#include <windows.h>

namespace kestrin {

// The folder of the running executable, with its final backslash.
ui::WideString GetModuleFolder();

// Results are cut to 259 characters.
ui::WideString GetConfigString(const wchar_t* section, const wchar_t* key, const wchar_t* def);
int GetConfigInt(const wchar_t* section, const wchar_t* key, int def);
// Note the order: the value comes first.
BOOL WriteConfigString(const wchar_t* value, const wchar_t* section, const wchar_t* key);

// A text of the current language's file, cut to 259 characters.
ui::WideString GetLangString(const wchar_t* section, const wchar_t* key, const wchar_t* def);
// A text of section "Strings"; a missing key gives the key itself.
ui::WideString LoadText(const wchar_t* key);

// The pane layout of config.ini (see pane_layout.h).
int GetLayoutWindowCount();
int GetWindowChannel(int pane);
int GetChannelWindow(int channel);

} // namespace kestrin
