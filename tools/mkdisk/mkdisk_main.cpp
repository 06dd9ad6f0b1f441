// mkdisk: RIRI test images.
//   mkdisk create IMAGE SECTORS START:SIZE[:SEC_PER_CLUS] ... [--no-magic]
//   mkdisk dump IMAGE
//   mkdisk verify IMAGE
//   mkdisk extract IMAGE OUT SECTOR ...   (the sectors, back to back)
#include "tools/mkdisk/image_check.h"
#include "tools/mkdisk/riri_image.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

int usage()
{
    std::cerr << "usage: mkdisk create IMAGE SECTORS START:SIZE[:SEC_PER_CLUS] ... [--no-magic]\n"
                 "       mkdisk dump IMAGE\n"
                 "       mkdisk verify IMAGE\n"
                 "       mkdisk extract IMAGE OUT SECTOR ...\n";
    return 2;
}

bool parse_partition(const std::string& text, mkdisk::PartitionSpec* p)
{
    char* end = nullptr;
    p->start = std::strtoull(text.c_str(), &end, 0);
    if (*end != ':')
        return false;
    p->sectors = std::strtoull(end + 1, &end, 0);
    if (*end == ':')
        p->sec_pre_clus = static_cast<std::uint32_t>(std::strtoul(end + 1, &end, 0));
    return *end == '\0';
}

int create(int argc, char** argv)
{
    if (argc < 4)
        return usage();
    mkdisk::DiskSpec spec;
    spec.sectors = std::strtoull(argv[3], nullptr, 0);
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-magic") == 0) {
            spec.magic = false;
            continue;
        }
        mkdisk::PartitionSpec p;
        if (!parse_partition(argv[i], &p))
            return usage();
        spec.partitions.push_back(p);
    }
    std::string error;
    if (!mkdisk::write_image(argv[2], spec, &error)) {
        std::cerr << "mkdisk: " << error << "\n";
        return 1;
    }
    return 0;
}

int extract(int argc, char** argv)
{
    if (argc < 5)
        return usage();
    std::ifstream in(argv[2], std::ios::binary);
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    if (!in || !out)
        return 1;
    for (int i = 4; i < argc; ++i) {
        std::array<char, 512> sector{};
        in.seekg(static_cast<std::streamoff>(std::strtoull(argv[i], nullptr, 0) * 512));
        in.read(sector.data(), sector.size());
        in.clear();
        out.write(sector.data(), sector.size());
    }
    return out ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const std::string command = argv[1];
    if (command == "create")
        return create(argc, argv);
    if (command == "dump")
        return mkdisk::dump_image(argv[2], std::cout) ? 0 : 1;
    if (command == "verify")
        return mkdisk::verify_image(argv[2], std::cout) ? 0 : 1;
    if (command == "extract")
        return extract(argc, argv);
    return usage();
}
