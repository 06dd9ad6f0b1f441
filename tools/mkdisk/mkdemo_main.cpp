// mkdemo IMAGE STREAM_FOLDER: writes the demo disk (see demo_disk.h) and
// IMAGE.manifest.
#include "tools/mkdisk/demo_disk.h"
#include "tools/mkdisk/fixtures.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: mkdemo IMAGE STREAM_FOLDER\n";
        return 2;
    }
    mkdisk::DiskSpec spec;
    std::string error;
    if (!mkdisk::write_demo_disk(argv[1], argv[2], &spec, &error)) {
        std::cerr << "mkdemo: " << error << "\n";
        return 1;
    }
    std::ofstream manifest(std::string(argv[1]) + ".manifest", std::ios::trunc);
    manifest << mkdisk::manifest(spec);
    return manifest ? 0 : 1;
}
