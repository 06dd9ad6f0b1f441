/*
 * Returns the module set by SetResourceModule; when none is set it falls back to the program's own
 * module.
 */
#include "platform/ui/resources.h"

namespace ui {
namespace {

HINSTANCE g_module = nullptr;

} // namespace

HINSTANCE ResourceModule()
{
    return g_module ? g_module : GetModuleHandleW(nullptr);
}

void SetResourceModule(HINSTANCE module)
{
    g_module = module;
}

} // namespace ui
