// Records decoded from bytes placed by the format's tables.
#include "fs/dir_item.h"
#include "fs/partition_descriptor.h"
#include "fs/pdp.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace riri {
namespace {

using Bytes = std::array<std::uint8_t, 512>;

void put32(Bytes& s, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void put64(Bytes& s, std::size_t at, std::uint64_t v)
{
    put32(s, at, static_cast<std::uint32_t>(v));
    put32(s, at + 4, static_cast<std::uint32_t>(v >> 32));
}

Bytes pds(std::uint32_t version, std::uint32_t sub, std::uint32_t ext, std::uint32_t check)
{
    Bytes s{};
    put32(s, 40, version);
    put32(s, 44, sub);
    put32(s, 48, ext);
    put32(s, 308, check);
    return s;
}

Bytes sector0(const char* text, std::size_t len)
{
    Bytes s{};
    std::memcpy(s.data(), text, len);
    return s;
}

TEST(DiskVersion, StatesFromDescriptorAndMagic)
{
    const Bytes magic = sector0("RIRI4.1", 8);
    const Bytes magic_not_terminated = sector0("RIRI4.1x", 8);
    const Bytes blank{};
    struct Case
    {
        Bytes pds;
        const Bytes* s0;
        std::uint32_t state;
    } cases[] = {
        {pds(3, 1, 0, 0), &blank, kDiskNoTable}, // no check flag needed
        {pds(3, 1, 2, 0x55aa55aa), &blank, kDiskValid},
        {pds(3, 1, 3, 0x55aa55aa), &magic, kDiskValid},
        {pds(3, 1, 3, 0x55aa55aa), &magic_not_terminated, kDiskInvalid},
        {pds(3, 1, 3, 0x55aa55aa), &blank, kDiskInvalid},
        {pds(3, 1, 7, 0x55aa55aa), &magic, kDiskUnknownExtFlag},
        {pds(3, 1, 2, 0), &magic, kDiskInvalid},          // check flag missing
        {pds(4, 1, 2, 0x55aa55aa), &magic, kDiskInvalid}, // version
        {pds(3, 2, 0, 0x55aa55aa), &magic, kDiskInvalid}, // sub-version, whatever else
    };
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_EQ(disk_version_state(cases[i].pds.data(), cases[i].s0->data()), cases[i].state)
            << "case " << i;
}

TEST(PartitionEntries, NewAndOldLayouts)
{
    Bytes s = pds(3, 1, 2, 0x55aa55aa);
    // Entry 0: new layout.
    put32(s, 72 + 0, 34);
    put32(s, 72 + 20, 1);
    put64(s, 72 + 28, 2048);
    put64(s, 72 + 36, 100000);
    // Entry 1: old layout, size from entry 2's pdp sector.
    put32(s, 136 + 0, 200034);
    put32(s, 136 + 20, 1);
    // Entry 2: old layout, entry 3 empty: size from its end field in 4096-sector units.
    put32(s, 200 + 0, 300034);
    put32(s, 200 + 16, 100); // ends at 409600
    put32(s, 200 + 20, 1);
    TqPartitionEntry e[4];
    decode_partition_entries(s.data(), e);
    EXPECT_EQ(e[0].start, 2048u);
    EXPECT_EQ(e[0].sectors, 100000u);
    EXPECT_EQ(e[1].start, 200000u);
    EXPECT_EQ(e[1].sectors, 100000u);
    EXPECT_EQ(e[2].start, 300000u);
    EXPECT_EQ(e[2].sectors, 109600u);
    EXPECT_EQ(e[3].sectors, 0u);
}

TEST(PartitionEntries, OldLayoutInTheLastSlotAndNonsenseRanges)
{
    Bytes s = pds(3, 1, 2, 0x55aa55aa);
    put32(s, 264 + 0, 1034); // entry 3, start 1000
    put32(s, 264 + 16, 1);   // ends at 4096
    put32(s, 264 + 20, 1);
    put32(s, 72 + 0, 10); // entry 0: pdp sector below 34
    put32(s, 72 + 20, 1);
    put32(s, 136 + 0, 9000034); // entry 1: end field 0 lies before its start
    put32(s, 136 + 20, 1);
    TqPartitionEntry e[4];
    decode_partition_entries(s.data(), e);
    EXPECT_EQ(e[3].start, 1000u);
    EXPECT_EQ(e[3].sectors, 3096u);
    EXPECT_EQ(e[0].sectors, 0u);
    EXPECT_EQ(e[1].sectors, 0u);
}

Bytes formatted_pdp()
{
    Bytes s{};
    put32(s, 12, 0x55);
    put32(s, 24, 1200);
    put32(s, 44, 512);
    put32(s, 48, 64);
    put32(s, 56, 1187);
    put32(s, 60, 12544);
    put32(s, 64, 34);
    put32(s, 68, 187);
    put32(s, 72, 12800);
    put32(s, 76, 59175);
    put32(s, 88, 12800);
    put32(s, 92, 16);
    put32(s, 96, 0x80000);
    put32(s, 100, 1);
    put32(s, 104, 1);
    put32(s, 136, 6400);
    put32(s, 156, 38);
    put64(s, 224, 2048);
    put32(s, 240, 66);
    put32(s, 244, 70);
    put32(s, 248, 12800 + 36864);
    put32(s, 252, 20480);
    put32(s, 256, 12800 + 57344);
    put32(s, 260, 16384);
    put32(s, 328, 0x55aa55aa);
    return s;
}

TEST(ParameterBlock, DecodesFieldsAndKeepsUnnamedBytes)
{
    Bytes s = formatted_pdp();
    s[8] = 7;      // lap counter
    s[130] = 0xAB; // reserved, preserved
    s[200] = 'w';  // work-directory bytes
    const Pdp pdp = pdp_decode(s.data());
    EXPECT_EQ(pdp.lap_counter, 7);
    EXPECT_EQ(pdp.close_state, 0x55u);
    EXPECT_EQ(pdp.current_cluster, 1200u);
    EXPECT_EQ(pdp.sec_pre_clus, 64u);
    EXPECT_EQ(pdp.data_off, 12800u);
    EXPECT_EQ(pdp.total_clus, 59175u);
    EXPECT_EQ(pdp.partition_start, 2048u);
    EXPECT_EQ(pdp.hddlog_off, 49664u);
    EXPECT_EQ(pdp.check_flag, 0x55aa55aau);
    EXPECT_EQ(pdp.work_dir_bytes[8], 'w');
    Bytes out{};
    pdp_encode(pdp, out.data());
    EXPECT_EQ(std::memcmp(out.data(), s.data(), kPdpSize), 0);
    EXPECT_EQ(pdp_defect(pdp, 3800000), nullptr);
}

TEST(ParameterBlock, DamagedValuesAreRefused)
{
    struct Case
    {
        std::size_t at;
        std::uint32_t value;
    } cases[] = {
        {48, 0},                        // sec_pre_clus 0
        {48, 48},                       // not a power of two
        {72, 3800000},                  // data_off at the partition's end
        {72, 100},                      // data_off inside the directory start
        {60, 3700000},                  // index_off beyond the metadata region
        {76, 4000000},                  // clusters beyond the partition
        {56, 0},                        // no reserved cluster
        {160, 129},                     // collision count
        {164, 500},                     // collision position
        {100, 0x80000},                 // ud ring pointers
        {104, 0xFFFFFFFF}, {24, 59175}, // current cluster at total_clus
        {156, 20000},                   // temp sector in the data region
        {248, 100},                     // disk log in the metadata region
        {252, 2},                       // disk log without text
        {248, 3799000},                 // disk log past the end
        {256, 3790000},                 // free-used area past the end
    };
    for (const Case& c : cases) {
        Bytes s = formatted_pdp();
        put32(s, c.at, c.value);
        EXPECT_NE(pdp_defect(pdp_decode(s.data()), 3800000), nullptr) << "offset " << c.at;
    }
}

TEST(DirItem, FieldsFromGoldenBytes)
{
    const std::uint8_t b[32] = {0x01,               // dir_flag: first cluster
                                0x0B | 0x10 | 0x80, // channel low bits 11, AV 1, record type bits 0-1 = 2
                                0x02,
                                0x00, // item_num 2
                                0x78,
                                0x56,
                                0x34,
                                0x12, // start
                                0x79,
                                0x56,
                                0x34,
                                0x12, // end
                                0xFF,
                                0xFF,
                                0xFF,
                                0xFF, // still being written
                                0x10,
                                0x00, // end_length 16
                                0x03,
                                0x00, // index sectors
                                0x09,
                                0x00,
                                0x00,
                                0x00, // ud item 9
                                0x40,
                                0x00,
                                0x00,
                                0x00,        // first cluster 64
                                0x05,        // image
                                0x02 | 0x04, // channel bits 4-5 = 2, record type bits 2-7 = 1
                                0x07,
                                0x00};
    const DirItem item = dir_item_decode(b);
    EXPECT_EQ(dir_item_channel(item), 2u * 16 + 11);
    EXPECT_EQ(dir_item_record_type(item), 1u * 4 + 2);
    EXPECT_EQ(dir_item_av(item), 1u);
    EXPECT_EQ(item.item_num, 2u);
    EXPECT_EQ(item.start_time, 0x12345678u);
    EXPECT_EQ(item.down_cluster_no, 0xFFFFFFFFu);
    EXPECT_EQ(item.end_length, 16u);
    EXPECT_EQ(item.up_cluster, 9u);
    EXPECT_EQ(item.first_cluster_no, 64u);
    EXPECT_EQ(item.repeat_no, 7u);
    std::uint8_t out[32];
    dir_item_encode(item, out);
    EXPECT_EQ(std::memcmp(out, b, 32), 0);
}

TEST(DirItem, RecordTypeLetters)
{
    EXPECT_EQ(record_type_letter(1), 'A');
    EXPECT_EQ(record_type_letter(2), 'M');
    EXPECT_EQ(record_type_letter(3), 'C');
    EXPECT_EQ(record_type_letter(4), 'H');
    EXPECT_EQ(record_type_letter(0), 'R');
    EXPECT_EQ(record_type_letter(9), 'R');
}

} // namespace
} // namespace riri
