// One recording of the store: a file of the vehicle disk ("/mnt/...") or of
// the PC, with its channel and times.
#pragma once

#include "platform/ui/date_time_value.h"
#include "platform/ui/wide_string.h"

#include <cstdint>
#include <list>
#include <vector>

namespace kestrin {

struct _REC_CORE_INFO
{
    ui::WideString path;
    ui::WideString name;
    int channel = 0; // 0-based; kUnnamedClipChannel for a clip whose name does not parse
    ui::DateTimeValue start;
    ui::DateTimeValue end;
    std::uint32_t size = 0; // low 32 bits of the length
};

using RecordList = std::list<_REC_CORE_INFO>;

constexpr int kUnnamedClipChannel = 100;

// Whole seconds from the day the date type counts from.
inline std::int64_t SecondsOf(const ui::DateTimeValue& t)
{
    return (t - ui::DateTimeValue()).GetTotalSeconds();
}

// Adds records to `ordered` (which runs by start), each before the first
// record that starts later, in their order.
void InsertByStart(std::vector<_REC_CORE_INFO> records, RecordList* ordered);

} // namespace kestrin
