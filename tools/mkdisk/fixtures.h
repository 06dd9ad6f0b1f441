// Named test disks, each a recorder state worth testing, and the manifest
// that says what is on one.
#pragma once

#include "tools/mkdisk/riri_image.h"

#include <string>
#include <vector>

namespace mkdisk {

// Partition 0 of every fixture starts at kFixtureStart.
constexpr std::uint64_t kFixtureStart = 2048;

// "clean", "open", "open-type4", "full", "same-second", "two-days",
// "bad-clusters", "listing", "wrapped", "wrapped-same-channel";
// false for an unknown name.
bool fixture(const std::string& name, DiskSpec* spec);
std::vector<std::string> fixture_names();

// One line per partition and per recording.
std::string manifest(const DiskSpec& spec);

} // namespace mkdisk
