// Trace of the driver table after initialisation.
#pragma once

namespace riri {

struct FileSystem;

void print_driver_tables(FileSystem& fs);

} // namespace riri
