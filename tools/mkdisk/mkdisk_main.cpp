// mkdisk: RIRI test images.
//   mkdisk create IMAGE SECTORS START:SIZE[:SEC_PER_CLUS] ... [--no-magic]
//                 [--recording PART:FIRST_CLUSTER:CLUSTERS:CHANNEL] ...
//   mkdisk dump IMAGE
//   mkdisk verify IMAGE
//   mkdisk extract IMAGE OUT SECTOR ...   (the sectors, back to back)
#include "tools/mkdisk/image_check.h"
#include "tools/mkdisk/riri_image.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Returns 2, which every argument error passes back as the exit status.
int usage()
{
    std::cerr << "usage: mkdisk create IMAGE SECTORS START:SIZE[:SEC_PER_CLUS] ... [--no-magic]\n"
                 "                     [--recording PART:FIRST_CLUSTER:CLUSTERS:CHANNEL] ...\n"
                 "       mkdisk dump IMAGE\n"
                 "       mkdisk verify IMAGE\n"
                 "       mkdisk extract IMAGE OUT SECTOR ...\n";
    return 2;
}

// Numbers use base 0, so 0x800 and 2048 are equal. "2048:100000" keeps the default sectors per
// cluster, "2048:100000:32" sets 32, and any trailing text fails.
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

// Recordings start at 2013-05-17 10:00:00, one minute per cluster.
bool parse_recording(const std::string& text, mkdisk::RecordingSpec* r)
{
    unsigned part, first, clusters, channel;
    char tail;
    // %c is filled only if text follows the fourth number, so exactly 4 conversions means the
    // whole string was consumed.
    if (std::sscanf(text.c_str(), "%u:%u:%u:%u%c", &part, &first, &clusters, &channel, &tail) != 4)
        return false;
    r->partition = static_cast<int>(part);
    r->first_cluster = first;
    r->clusters = clusters;
    r->channel = channel;
    r->start_time = mkdisk::packed(2013, 5, 17, 10, 0, 0);
    return true;
}

int create(int argc, char** argv)
{
    if (argc < 4)
        return usage();
    mkdisk::DiskSpec spec;
    // SECTORS is the image size in sectors; write_image rejects partitions reaching past it.
    spec.sectors = std::strtoull(argv[3], nullptr, 0);
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-magic") == 0) {
            spec.magic = false;
            continue;
        }
        // --recording as the last argument has no value, so it falls through to parse_partition
        // and fails there.
        if (std::strcmp(argv[i], "--recording") == 0 && i + 1 < argc) {
            mkdisk::RecordingSpec r;
            // Indexes of 4 or more are rejected here; write_image rejects an index without a
            // matching, used partition.
            if (!parse_recording(argv[++i], &r) || r.partition >= 4)
                return usage();
            spec.recordings.push_back(r);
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
        // A sector past the end reads short. The zeroed buffer makes it come out as zeros, and
        // clear() lets the next seek work.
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
    // Every command takes IMAGE as argv[2], so fewer than three arguments fail before dispatch.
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
