// Recordings whose key frames' picture items disagree with their pictures,
// written with the tools/mkstream writers from H.264 streams the ffmpeg
// tool makes at build time: every picture reaches the
// display callback at the size it was decoded at, and the picture-size
// callback fires once per change of that size.
#include "engine/core/api/play_api.h"
#include "tests/engine/media_win32/test_window.h"
#include "tests/engine/port_lifetime_win32/recording_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

using port_test::Run;
using port_test::WriteRecording;

struct Shown
{
    std::mutex lock;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
    std::atomic<int> size_changes{0};

    static void PLAY_CALLBACK OnPicture(std::uint32_t, const std::uint8_t* picture, std::uint32_t,
                                        std::uint32_t width, std::uint32_t height, std::uint32_t, std::uint32_t,
                                        void* user)
    {
        if (!picture)
            return;
        auto* shown = static_cast<Shown*>(user);
        std::lock_guard<std::mutex> hold(shown->lock);
        shown->sizes.emplace_back(width, height);
    }
    static void PLAY_CALLBACK OnSizeChange(std::uint32_t, void* user) { ++static_cast<Shown*>(user)->size_changes; }

    std::size_t Count()
    {
        std::lock_guard<std::mutex> hold(lock);
        return sizes.size();
    }
};

// Plays the recording at the top speed until every picture was shown.
void PlayWhole(std::uint32_t port, const std::string& path, std::size_t pictures, Shown* shown)
{
    TestWindow window(0, 0, 352, 288);
    ASSERT_EQ(PLAY_SetDisplayCallBack(port, &Shown::OnPicture, shown), 1u);
    ASSERT_EQ(PLAY_SetEncTypeChangeCallBack(port, &Shown::OnSizeChange, shown), 1u);
    ASSERT_EQ(PLAY_OpenFile(port, path.c_str()), 1u);
    ASSERT_EQ(PLAY_Play(port, window.handle()), 1u);
    for (int i = 0; i < 4; ++i)
        PLAY_Fast(port);
    const DWORD start = GetTickCount();
    while (shown->Count() < pictures && GetTickCount() - start < 30000) {
        window.Pump();
        Sleep(10);
    }
    EXPECT_EQ(PLAY_Stop(port), 1u);
    EXPECT_EQ(PLAY_CloseFile(port), 1u);
    PLAY_SetDisplayCallBack(port, nullptr, nullptr);
    PLAY_SetEncTypeChangeCallBack(port, nullptr, nullptr);
    DeleteFileA(path.c_str());
}

using Size = std::pair<std::uint32_t, std::uint32_t>;
const Size kCif{352, 288};
const Size kD1{720, 576};

struct SizeCase
{
    const char* name;
    std::vector<Run> runs;
    // Pictures, in order, and the size each must reach the callback at.
    std::vector<std::pair<std::size_t, Size>> shown;
};

// The output starts at 352 x 288: in every case the picture-size callback
// fires once, when the pictures become D1.
const std::vector<SizeCase>& Cases()
{
    static const std::vector<SizeCase> cases = {
        {"ItemsSayCifOverD1Pictures", {{"d1_50.h264", 352, 288}}, {{50, kD1}}},
        {"PicturesSwitchFromCifToD1UnderCifItems",
         {{"cif_25.h264", 352, 288}, {"d1_50.h264", 352, 288}},
         {{25, kCif}, {50, kD1}}},
        {"ItemsFollowTheSwitchFromCifToD1",
         {{"cif_25.h264", 352, 288}, {"d1_50.h264", 720, 576}},
         {{25, kCif}, {50, kD1}}},
    };
    return cases;
}

class RecordingPictureSize : public ::testing::TestWithParam<std::size_t>
{
};

TEST_P(RecordingPictureSize, EveryPictureReachesTheDisplayCallbackAtItsDecodedSize)
{
    const SizeCase& c = Cases()[GetParam()];
    std::size_t count = 0;
    const std::string path = WriteRecording(std::string("kestrin_size_") + c.name + ".tqv", c.runs, &count);
    std::vector<Size> expected;
    for (const auto& run : c.shown)
        expected.insert(expected.end(), run.first, run.second);
    ASSERT_EQ(count, expected.size());
    Shown shown;
    PlayWhole(180 + static_cast<std::uint32_t>(GetParam()), path, count, &shown);
    EXPECT_EQ(shown.sizes, expected);
    EXPECT_EQ(shown.size_changes, 1);
}

INSTANTIATE_TEST_SUITE_P(Recordings, RecordingPictureSize, ::testing::Range<std::size_t>(0, 3),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(Cases()[info.param].name);
                         });

} // namespace
