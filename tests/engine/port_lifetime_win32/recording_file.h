// PC recordings written with the tools/mkstream writers from the H.264
// streams the ffmpeg tool makes at build time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace port_test {

struct Run
{
    const char* stream; // file of the build's data folder
    std::uint32_t item_width, item_height;
};

// One TQAV frame per access unit, a key frame every 25 with the run's
// picture item, in the temporary folder; the number of pictures is
// answered in *count.
std::string WriteRecording(const std::string& name, const std::vector<Run>& runs, std::size_t* count);

} // namespace port_test
