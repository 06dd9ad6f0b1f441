/*
 * Merges a batch of recordings into a list ordered by start. The batch is stably sorted, then
 * merged in, so among equal starts the list's own records come first, followed by the batch's in
 * their given order.
 */
#include "app/core/rec_core_info.h"

#include <algorithm>

namespace kestrin {

void InsertByStart(std::vector<_REC_CORE_INFO> records, RecordList* ordered)
{
    const auto earlier = [](const _REC_CORE_INFO& a, const _REC_CORE_INFO& b) { return a.start < b.start; };
    std::stable_sort(records.begin(), records.end(), earlier);
    RecordList sorted(std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
    ordered->merge(sorted, earlier);
}

} // namespace kestrin
