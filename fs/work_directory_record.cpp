/*
 * Converts between a partition's pdp fields and the DVRWorkDirectory record. The first 44 bytes
 * carry the work-directory bytes, a word at 32, the type at 36 and the error flag at 40. After
 * them come eight 32-byte time blocks from byte 44: the first and last recording, the start and
 * end of two sections, and two spare blocks written as time 0. Building asks the partition's state
 * afresh at each call. Applying saves the pdp only when a field changed and may call ChangePart.
 */
#include "fs/work_directory_record.h"

#include "fs/driver.h"
#include "fs/driver_table.h"
#include "fs/le_bytes.h"
#include "fs/recording_ring.h"

#include <cstring>

namespace riri {
namespace {

// Eight words: year, month, day, 0, hour, minute, second, 0.
constexpr std::uint32_t kRecordTimeSize = 32;
constexpr std::uint32_t kFirstRecording = 44;
constexpr std::uint32_t kLastRecording = 76;
constexpr std::uint32_t kSection1Start = 108;
constexpr std::uint32_t kSection1End = 140;
constexpr std::uint32_t kSection2Start = 172;
constexpr std::uint32_t kSection2End = 204;
constexpr std::uint32_t kSpare1 = 236;
constexpr std::uint32_t kSpare2 = 268;
constexpr std::uint32_t kPdpFieldsSize = 44;

void put_time(std::uint8_t* at, PackedTime t)
{
    // The year offset sits from bit 26 up, the month in bits 22–25, the day in bits 17–21, the
    // hour in 12–16, the minute in 6–11 and the second in 0–5. Time 0 becomes 2000-01-01 00:00:00,
    // because month and day are forced to 1.
    const std::uint32_t words[8] = {2000 + (t >> 26),
                                    t == 0 ? 1 : t >> 22 & 15,
                                    t == 0 ? 1 : t >> 17 & 31,
                                    0,
                                    t >> 12 & 31,
                                    t >> 6 & 63,
                                    t & 63,
                                    0};
    for (int i = 0; i < 8; ++i)
        store_u32(at + 4 * i, words[i]);
}

void put_pdp_fields(const Driver& d, std::uint8_t* record)
{
    std::memcpy(record, d.pdp.work_dir_bytes, sizeof d.pdp.work_dir_bytes);
    store_u32(record + 32, d.pdp.work_dir_word);
    store_u32(record + 36, d.pdp.type);
    store_u32(record + 40, d.pdp.error_flag);
}

} // namespace

void build_work_directory_record(FileSystem& fs, Driver& d, std::uint8_t* record)
{
    DriverState state{};
    get_driver_state(fs, driver_disk(d), d.pdp.partition_number, &state);
    // Zeroed so that any byte left unfilled reads as 0.
    std::memset(record, 0, kWorkDirectoryRecordSize);
    put_pdp_fields(d, record);
    // Without section 2, the first and last times come from section 1 alone.
    PackedTime first = state.section1_start;
    PackedTime last = state.section1_end;
    if (state.has_section2) {
        // Unsigned comparison of packed times is chronological; a tie takes section 2.
        first = state.section1_start < state.section2_start ? state.section1_start : state.section2_start;
        last = state.section1_end > state.section2_end ? state.section1_end : state.section2_end;
    }
    put_time(record + kFirstRecording, first);
    put_time(record + kLastRecording, last);
    put_time(record + kSection1Start, state.section1_start);
    put_time(record + kSection1End, state.section1_end);
    put_time(record + kSection2Start, state.section2_start);
    put_time(record + kSection2End, state.section2_end);
    put_time(record + kSpare1, 0);
    put_time(record + kSpare2, 0);
}

void apply_work_directory_record(FileSystem& fs, Driver& d, const std::uint8_t* record)
{
    std::uint8_t current[kPdpFieldsSize];
    put_pdp_fields(d, current);
    // A type outside the table of driver types would index past the rings.
    if (load_u32(record + 36) >= kDriverTypeCount)
        return;
    // The pdp is saved only when one of the 44 bytes differs from the current fields.
    if (std::memcmp(current, record, kPdpFieldsSize) != 0) {
        std::memcpy(d.pdp.work_dir_bytes, record, sizeof d.pdp.work_dir_bytes);
        d.pdp.work_dir_word = load_u32(record + 32);
        d.pdp.type = load_u32(record + 36);
        d.pdp.error_flag = load_u32(record + 40);
        save_pdp(fs, d);
    }
    std::uint8_t zero[kRecordTimeSize];
    // A "cleared" block equals the encoding of time 0 (2000-01-01), not all-zero bytes.
    put_time(zero, 0);
    const bool section1_cleared = std::memcmp(record + kSection1Start, zero, kRecordTimeSize) == 0 &&
                                  std::memcmp(record + kSection1End, zero, kRecordTimeSize) == 0;
    // When section 1 is cleared and section 2's start and end differ, ChangePart is called with 0.
    if (section1_cleared && std::memcmp(record + kSection2Start, record + kSection2End, kRecordTimeSize) != 0)
        ChangePart(fs, d, 0);
}

} // namespace riri
