/*
 * Checks that a recording's file name is taken after the last '/' when the flag is true and after
 * the last backslash when false, whole when there is none, and that engine paths must stay under
 * 515 bytes.
 */
#include "app/core/main_window/recording_path.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordingPath, TheNameFollowsTheSourcesSeparator)
{
    using kestrin::RecordingFileName;
    EXPECT_EQ(RecordingFileName(L"/mnt/idea0/2024-05-17/001/ch1_a.tqv", true).str(), L"ch1_a.tqv");
    EXPECT_EQ(RecordingFileName(L"C:\\clips\\ch1_a.tqv", false).str(), L"ch1_a.tqv");
    // A PC path's slashes are not separators of a PC name, and the reverse.
    EXPECT_EQ(RecordingFileName(L"C:\\clips/ch1_a.tqv", false).str(), L"clips/ch1_a.tqv");
    EXPECT_EQ(RecordingFileName(L"plain.tqv", true).str(), L"plain.tqv");
}

TEST(RecordingPath, TheEngineTakesPathsShorterThan515Bytes)
{
    EXPECT_TRUE(kestrin::FitsEnginePath(std::string(514, 'a')));
    EXPECT_FALSE(kestrin::FitsEnginePath(std::string(515, 'a')));
    EXPECT_FALSE(kestrin::FitsEnginePath(std::string(600, 'a')));
}

} // namespace
