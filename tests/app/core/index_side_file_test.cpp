// Where a recording's index side file lies, and which blobs the engine takes.
#include "app/core/index_side_file.h"

#include <gtest/gtest.h>

namespace {

using kestrin::IndexSidePath;
using kestrin::IsIndexBlobLength;

struct SideCase
{
    const wchar_t* recording;
    bool vehicle;
    const wchar_t* expected;
};

TEST(IndexSideFile, PathsBesideThePcRecordingOrInTheIndexFolder)
{
    const SideCase cases[] = {
        {L"C:\\clips\\ch1_a.tqv", false, L"C:\\clips\\ch1_a.tqi"},
        {L"/mnt/idea0/2026-01-02/001/xxx_ch1_b_FF.tqv", true, L"C:\\app\\Index\\xxx_ch1_b_FF.tqi"},
        // Names that would leave the Index folder get no side file.
        {L"/mnt/idea0/2026-01-02/001/..\\..\\evil.tqv", true, L""},
        {L"/mnt/idea0/2026-01-02/001/C:evil.tqv", true, L""},
        {L"/mnt/idea0/2026-01-02/001/...tqv", true, L""},
        {L"/mnt/idea0/2026-01-02/001/", true, L""},
        {L".tqv", false, L""},
    };
    for (const SideCase& c : cases)
        EXPECT_EQ(IndexSidePath(c.recording, c.vehicle, L"C:\\app\\Index\\").str(), c.expected)
            << c.recording;
}

// Up to one entry a frame of a two-hour recording at 100 frames a second.
TEST(IndexSideFile, OnlyAHeaderWithWholeEntriesIsABlob)
{
    constexpr std::uint64_t kLargest = 20 + 20ull * 720000;
    for (std::uint64_t length : {std::uint64_t{40}, std::uint64_t{60}, std::uint64_t{20 + 20 * 1000}, kLargest})
        EXPECT_TRUE(IsIndexBlobLength(length)) << length;
    for (std::uint64_t length : {std::uint64_t{0}, std::uint64_t{20}, std::uint64_t{30}, std::uint64_t{41},
                                 std::uint64_t{59}, kLargest + 20, std::uint64_t{0x7FFFFFEC}})
        EXPECT_FALSE(IsIndexBlobLength(length)) << length;
}

} // namespace
