// Sets KESTRIN_DISK_IMAGES for the next ide_init of this process.
#pragma once

#include <cstdlib>
#include <string>

namespace hullgate {

inline void set_image_list(const std::string& value)
{
#if defined(_WIN32)
    _putenv_s("KESTRIN_DISK_IMAGES", value.c_str());
#else
    setenv("KESTRIN_DISK_IMAGES", value.c_str(), 1);
#endif
}

} // namespace hullgate
