// The extent of a copy from a handle's position to the end of its file: what
// counts as complete and the percents on the way.
#include "fs/copy_extent.h"

#include <gtest/gtest.h>

namespace riri {
namespace {

TEST(CopyExtent, MeasuresFromWhereTheCopyStarts)
{
    struct Case
    {
        std::uint32_t start, end;
        std::uint64_t copied;
        bool complete;
        int percent;
    };
    const Case cases[] = {
        // 95,232 bytes behind a 262,144-byte index part.
        {262144, 357376, 0, false, 0},      {262144, 357376, 47616, false, 50},
        {262144, 357376, 95231, false, 99}, {262144, 357376, 95232, true, 100},
        {0, 1026048, 512000, false, 49},    {0, 0, 0, true, 100}, // an empty file
        {262144, 262144, 0, true, 100},                           // nothing behind the index part
        {4096, 1000, 0, true, 100}, // a position past the end leaves nothing to copy
        {0, 1000, 1500, true, 100}, // the file grew while it was copied
    };
    for (const Case& c : cases) {
        const CopyExtent extent(c.start, c.end);
        EXPECT_EQ(extent.complete(c.copied), c.complete) << c.start << ".." << c.end << " " << c.copied;
        EXPECT_EQ(extent.percent(c.copied), c.percent) << c.start << ".." << c.end << " " << c.copied;
    }
}

} // namespace
} // namespace riri
