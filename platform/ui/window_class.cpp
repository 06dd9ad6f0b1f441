/*
 * Registers one window class for each distinct combination of style, cursor and background brush,
 * with the default window procedure, and caches the class name under a lock so that later calls
 * with the same attributes return the stored string without registering again.
 */
#include "platform/ui/window_class.h"

#include "platform/ui/critical_section.h"

#include <cwchar>
#include <map>
#include <string>
#include <tuple>

namespace ui {

const wchar_t* RegisterPlainClass(UINT style, HCURSOR cursor, HBRUSH background)
{
    // Function-local statics: the map owns the name strings, so a returned pointer stays valid as
    // long as the map keeps that entry.
    static CriticalSection lock;
    static std::map<std::tuple<UINT, HCURSOR, HBRUSH>, std::wstring> names;
    CriticalSectionLock hold(lock);
    const auto key = std::make_tuple(style, cursor, background);
    const auto known = names.find(key);
    if (known != names.end())
        return known->second.c_str();
    wchar_t name[64];
    // The name is built from the three key values, so equal attributes always produce the same
    // class name.
    std::swprintf(name, 64, L"KestrinPlain:%x:%p:%p", style, static_cast<void*>(cursor),
                  static_cast<void*>(background));
    WNDCLASSW wc{};
    wc.style = style;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    // A name that is already registered still counts as success and is cached like a new one.
    if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    return names.emplace(key, name).first->second.c_str();
}

} // namespace ui
