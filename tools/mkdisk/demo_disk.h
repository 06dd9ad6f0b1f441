// The demo disk of `make run` and of the program's end-to-end test: two
// sections of four channels, each recording a few seconds of H.264 video
// with a GPS fix every second, and a device log.
#pragma once

#include "tools/mkdisk/riri_image.h"

#include <string>

namespace mkdisk {

constexpr int kDemoChannels = 4;
constexpr int kDemoSections = 2;

// The raw H.264 streams (with access unit delimiters) "<name>.h264" of the
// stream folder, one per channel, named after the test pictures the build
// makes them from; channel c of every section plays stream c.
constexpr const char* kDemoStreamNames[kDemoChannels] = {"testsrc", "smptebars", "testsrc2", "rgbtestsrc"};

// False with a reason on failure; *spec receives what was written (for the
// manifest).
bool write_demo_disk(const std::string& image_path, const std::string& stream_folder, DiskSpec* spec,
                     std::string* error);

} // namespace mkdisk
