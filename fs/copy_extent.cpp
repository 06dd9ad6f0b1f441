/*
 * Sizes a copy as end minus start, or zero when end is not above start; percent truncates, so 150
 * of 400 gives 37.
 */
#include "fs/copy_extent.h"

namespace riri {

CopyExtent::CopyExtent(std::uint32_t start, std::uint32_t end) : bytes_(end > start ? end - start : 0)
{
}

int CopyExtent::percent(std::uint64_t copied) const
{
    if (complete(copied))
        return 100;
    return static_cast<int>(static_cast<double>(copied) / static_cast<double>(bytes_) * 100.0);
}

} // namespace riri
