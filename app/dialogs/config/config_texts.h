// The settings dialog's texts and font.
#pragma once

#include "app/core/settings.h"

namespace kestrin {

// A text of the dialog's own section "ConfigDLG"; empty when missing.
inline ui::WideString ConfigText(const wchar_t* key)
{
    return GetLangString(L"ConfigDLG", key, L"");
}

inline HFONT ConfigFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

} // namespace kestrin
