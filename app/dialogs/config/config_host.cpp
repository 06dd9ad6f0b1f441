/*
 * Holds the one registered settings host in a file-level pointer, which each set replaces.
 */
#include "app/dialogs/config/config_host.h"

namespace kestrin {

namespace {

ConfigHost* g_host = nullptr;

} // namespace

void SetConfigHost(ConfigHost* host)
{
    g_host = host;
}

ConfigHost* CurrentConfigHost()
{
    return g_host;
}

} // namespace kestrin
