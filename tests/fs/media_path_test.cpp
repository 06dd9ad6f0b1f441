/*
 * Checks that ParseMediaPath decodes video and picture paths into root, channel, start and end
 * times, duration, type, word, sequence and extension, and that it refuses malformed and null
 * paths. It also checks how MakeMediaSidePath turns a video path into its index or keyword path.
 * The fixture pins the time zone to UTC0 for each test, so decoded times and the weekday do not
 * depend on the host's zone.
 */
#include "fs/media_path.h"

#include <gtest/gtest.h>

#include "tests/scoped_time_zone.h"
#include <cstring>

namespace riri {
namespace {

class MediaPathTest : public ::testing::Test
{
  protected:
    test_support::ScopedTimeZone zone_{"UTC0"};
};

TEST_F(MediaPathTest, VideoPathDecodesEveryField)
{
    MediaPathInfo info;
    ASSERT_TRUE(
        ParseMediaPath(info, "E:/card/video/003/2013-05-06/23/23.30.00-00.29.59_A---_0000BEEF_017.mp4"));
    EXPECT_EQ(info.root, "E:/card");
    EXPECT_EQ(info.channel, 3u);
    EXPECT_EQ(info.start.year, 2013u);
    EXPECT_EQ(info.start.month, 5u);
    EXPECT_EQ(info.start.day, 6u);
    EXPECT_EQ(info.start.hour, 23u);
    EXPECT_EQ(info.start.minute, 30u);
    EXPECT_EQ(info.start.weekday, 0u);
    EXPECT_EQ(info.end.day, 7u); // past midnight
    EXPECT_EQ(info.end.hour, 0u);
    EXPECT_EQ(info.end.second, 59u);
    // 23:30:00 to 00:29:59 is 3599 seconds, so the end is carried into the next day rather than
    // read as earlier than the start.
    EXPECT_EQ(info.duration, 3599u);
    EXPECT_EQ(info.type[0], 'A');
    EXPECT_EQ(info.type[1], '-');
    // The eight-digit field 0000BEEF is read as hexadecimal.
    EXPECT_EQ(info.word, 0xBEEFu);
    EXPECT_EQ(info.sequence, 17u);
    EXPECT_STREQ(info.extension, "mp4");
}

TEST_F(MediaPathTest, PicturePathLastsOneSecond)
{
    MediaPathInfo info;
    ASSERT_TRUE(ParseMediaPath(info, "/mnt/sd/picture/001/2014-01-02/10/20/30_M---_002.jpg"));
    EXPECT_EQ(info.root, "/mnt/sd");
    EXPECT_EQ(info.channel, 1u);
    EXPECT_EQ(info.start.minute, 20u);
    EXPECT_EQ(info.start.second, 30u);
    // A picture name carries a single time, so the end equals the start and the duration is 1
    // second.
    EXPECT_EQ(info.end.second, 30u);
    EXPECT_EQ(info.duration, 1u);
    EXPECT_EQ(info.sequence, 2u);
    EXPECT_STREQ(info.extension, "jpg");
}

TEST_F(MediaPathTest, RefusedPaths)
{
    const char* refused[] = {
        "/video/003/2013-05-06/23/23.30.00-00.29.59_A---_0000BEEF_017.mp4", // empty root
        "a/b/c/d.jpg",                                                      // picture form, too few slashes
        "x/video/003/2013-05-06/23/bad-name.mp4",                           // fields do not convert
        nullptr,
    };
    for (const char* path : refused) {
        MediaPathInfo info;
        // The path is streamed into the failure message, with "null" standing in for the null
        // entry, so a failure shows which case broke.
        EXPECT_FALSE(ParseMediaPath(info, path)) << (path ? path : "null");
    }
}

TEST_F(MediaPathTest, LongExtensionIsCutToSevenCharacters)
{
    MediaPathInfo info;
    ASSERT_TRUE(
        ParseMediaPath(info, "r/video/003/2013-05-06/23/23.30.00-23.31.00_A---_0000BEEF_017.abcdefghijk"));
    // "abcdefghijk" has 11 characters; only the first 7 are kept.
    EXPECT_STREQ(info.extension, "abcdefg");
}

TEST_F(MediaPathTest, SidePaths)
{
    struct Case
    {
        int kind;
        const char* video;
        const char* side; // null: none
    } cases[] = {
        {kMediaFrameIndex, "r/video/003/d/23/n.mp4", "r/index/003/d/23/n.idx"},
        {kMediaKeyword, "r/video/003/d/23/n.mp4", "r/keyword/003/d/23/n.key"},
        {kMediaFrameIndex, "myvideos/video/003/n.mp4", "myindexs/video/003/n.idx"},
        {3, "r/video/003/n.mp4", nullptr},
        {kMediaFrameIndex, "r/pictures/n.jpg", nullptr},
    };
    // An ordinary root has its "video" folder replaced by "index" or "keyword". A root ending in
    // "videos" has the root word rewritten instead (myvideos becomes myindexs) and keeps "video".
    // Kind 3, and a path without a video folder, give no side path.
    for (const Case& c : cases) {
        char out[260];
        const bool made = MakeMediaSidePath(out, sizeof out, c.kind, c.video, 0);
        ASSERT_EQ(made, c.side != nullptr) << c.video;
        if (made) {
            EXPECT_STREQ(out, c.side);
        }
    }
    char out[260];
    // This path has no channel folder. With the last argument 1 it is refused; below, with 0, it
    // is refused because the result does not fit in 8 bytes.
    EXPECT_FALSE(MakeMediaSidePath(out, sizeof out, kMediaFrameIndex, "r/video/n.mp4", 1));
    char small[8];
    EXPECT_FALSE(MakeMediaSidePath(small, sizeof small, kMediaFrameIndex, "r/video/n.mp4", 0));
}

} // namespace
} // namespace riri
