// Reading an image back: a dump of its key records and a check that they
// agree with the format's tables.
#pragma once

#include <ostream>
#include <string>

namespace mkdisk {

// Prints sector 0, the partition descriptor and each partition's parameter
// block and disk-log header.
bool dump_image(const std::string& path, std::ostream& out);

// Mirrors equal, check flags present, geometry as a format lays it out,
// disk-log headers sane. Each problem is one line on `out`; true when none.
bool verify_image(const std::string& path, std::ostream& out);

} // namespace mkdisk
