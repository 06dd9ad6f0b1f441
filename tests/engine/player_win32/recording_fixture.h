// Recordings for the player tests: the pictures of an H.264 stream made by
// the ffmpeg tool at build time, wrapped one per TQAV frame.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace player_test {

constexpr std::uint32_t kFixtureFrames = 250;
constexpr std::uint32_t kFixtureFrameRate = 25;
constexpr std::uint32_t kFixtureWidth = 176;
constexpr std::uint32_t kFixtureHeight = 144;

// Writes the recording into the temporary folder and answers its path.
// Without a time (timed false) no index can be built for it; padding puts
// a data frame of that many bytes behind each picture, so that a read chunk
// holds less play time.
std::string WriteRecording(const std::string& name, bool timed = true, std::uint32_t padding = 0);

// 125 pictures at 176 x 144, then 125 at 352 x 288.
std::string WriteResizingRecording(const std::string& name);

std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

} // namespace player_test

namespace player_test {

// Polls `done` until it holds or `ms` pass, handling this thread's window
// messages except the application's own (WM_APP and above), which the
// tests count.
template <typename Done> bool WaitUntil(Done done, unsigned ms)
{
    for (unsigned waited = 0;; waited += 10) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, WM_APP - 1, PM_REMOVE))
            DispatchMessageA(&msg);
        if (done())
            return true;
        if (waited >= ms)
            return false;
        Sleep(10);
    }
}

} // namespace player_test
