#include "engine/media/field_weave.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A 4 x 4 frame from two 4 x 2 fields: luma lines alternate, and so do the
// single chroma lines of each field.
TEST(FieldWeave, FieldsFillAlternateLinesOfEveryPlane)
{
    std::vector<uint8_t> top, bottom, frame(24, 0);
    for (uint8_t i = 1; i <= 12; ++i) {
        top.push_back(i);
        bottom.push_back(static_cast<uint8_t>(100 + i));
    }
    media::weave_field(top.data(), 4, 2, 0, frame.data());
    media::weave_field(bottom.data(), 4, 2, 1, frame.data());
    EXPECT_THAT(frame,
                testing::ElementsAre(1, 2, 3, 4, 101, 102, 103, 104, 5, 6, 7, 8, 105, 106, 107, 108, // Y
                                     9, 10, 109, 110,                                                // U
                                     11, 12, 111, 112));                                             // V
}

TEST(FieldWeave, WritesOnlyItsOwnParity)
{
    std::vector<uint8_t> field(12, 9), frame(24, 0);
    media::weave_field(field.data(), 4, 2, 1, frame.data());
    EXPECT_THAT(frame,
                testing::ElementsAre(0, 0, 0, 0, 9, 9, 9, 9, 0, 0, 0, 0, 9, 9, 9, 9, 0, 0, 9, 9, 0, 0, 9, 9));
}

} // namespace
