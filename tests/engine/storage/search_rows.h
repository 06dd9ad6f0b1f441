// The records of a recording search as rows that compare whole, and the
// order a search gives them in. Header only: the Wine tests read records
// that Morvant.dll hands out and link none of the storage code.
#pragma once

#include "engine/storage/search_file_info.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace storage::testing {

struct SearchRow
{
    std::uint32_t disk, partition;
    std::vector<std::uint32_t> start, end;
    std::uint32_t channel, cluster;
    std::string name, path;
    std::int64_t start_seconds;
    std::uint64_t size;

    auto Key() const
    {
        return std::tie(disk, partition, start, end, channel, cluster, name, path, start_seconds, size);
    }
    bool operator==(const SearchRow& o) const { return Key() == o.Key(); }
    bool operator<(const SearchRow& o) const { return Key() < o.Key(); }
};

inline std::ostream& operator<<(std::ostream& out, const SearchRow& r)
{
    return out << r.path << " @" << r.cluster << " " << r.size;
}

inline std::vector<SearchRow> RowsOf(const SearchFileInfo* records, std::uint32_t count)
{
    std::vector<SearchRow> rows;
    for (std::uint32_t i = 0; records != nullptr && i < count; ++i) {
        const SearchFileInfo& r = records[i];
        rows.push_back({r.disk, r.partition, std::vector<std::uint32_t>(r.start, r.start + 6),
                        std::vector<std::uint32_t>(r.end, r.end + 6), r.channel, r.find_data.attribute,
                        r.find_data.name, r.path, r.find_data.start_time, r.find_data.size});
    }
    return rows;
}

// Partition by partition, each one's recordings by their start.
inline bool InSearchOrder(const std::vector<SearchRow>& rows)
{
    return std::is_sorted(rows.begin(), rows.end(), [](const SearchRow& a, const SearchRow& b) {
        return std::tie(a.partition, a.start) < std::tie(b.partition, b.start);
    });
}

inline std::vector<SearchRow> Sorted(std::vector<SearchRow> rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace storage::testing
