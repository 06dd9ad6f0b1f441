// mkdemo [--channels N] IMAGE STREAM_FOLDER: writes the demo disk (see
// demo_disk.h) and IMAGE.manifest; --channels (1 to 16, default 4) sets the
// recordings of each section, as for measuring 16 channels playing at once.
#include "tools/mkdisk/demo_disk.h"
#include "tools/mkdisk/fixtures.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    int channels = mkdisk::kDemoChannels;
    if (argc == 5 && std::strcmp(argv[1], "--channels") == 0) {
        channels = std::atoi(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if (argc != 3) {
        std::cerr << "usage: mkdemo [--channels N] IMAGE STREAM_FOLDER\n";
        return 2;
    }
    mkdisk::DiskSpec spec;
    std::string error;
    if (!mkdisk::write_demo_disk(argv[1], argv[2], &spec, &error, channels)) {
        std::cerr << "mkdemo: " << error << "\n";
        return 1;
    }
    std::ofstream manifest(std::string(argv[1]) + ".manifest", std::ios::trunc);
    manifest << mkdisk::manifest(spec);
    return manifest ? 0 : 1;
}
