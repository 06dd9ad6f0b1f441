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

TEST(IndexSideFile, OnlyAHeaderWithWholeEntriesIsABlob)
{
    for (std::uint64_t length : {40u, 60u, 20u + 20u * 1000u})
        EXPECT_TRUE(IsIndexBlobLength(length)) << length;
    for (std::uint64_t length : {0u, 20u, 30u, 41u, 59u})
        EXPECT_FALSE(IsIndexBlobLength(length)) << length;
}

} // namespace
