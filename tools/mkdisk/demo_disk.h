// The demo disk of `make run` and of the program's end-to-end test: two
// sections of four channels (or of up to 16, for measurements), each
// recording a few seconds of H.264 video with a GPS fix every second, and a
// device log.
#pragma once

#include "tools/mkdisk/riri_image.h"
#include "tools/mkstream/byte_writer.h"

#include <string>
#include <vector>

namespace mkdisk {

constexpr int kDemoChannels = 4;
constexpr int kDemoMostChannels = 16;
constexpr int kDemoSections = 2;

// The raw H.264 streams (with access unit delimiters) "<name>.h264" of the
// stream folder, named after the test pictures the build makes them from;
// channel c of every section plays stream c modulo 4.
constexpr const char* kDemoStreamNames[kDemoChannels] = {"testsrc", "smptebars", "testsrc2", "rgbtestsrc"};

// A TQAV recording of 176 x 144 H.264 access units, 25 a second from the
// packed time `start`: a key frame each second, the others P frames; with a
// channel (0-based) a GPS fix of that channel goes before each key frame.
// With bad_crc_frame (0-based) every frame carries a CRC-32 check value of
// its content, and that frame's is wrong. The key frames' picture items say
// the pictures' size, or width x height where a recorder says another.
mkstream::Bytes h264_tqav_recording(const std::vector<mkstream::Bytes>& pictures, std::uint32_t start,
                                    int gps_channel = -1, int bad_crc_frame = -1, std::uint32_t width = 176,
                                    std::uint32_t height = 144);

// False with a reason on failure; *spec receives what was written (for the
// manifest). A section holds `channels` recordings (1 to kDemoMostChannels).
bool write_demo_disk(const std::string& image_path, const std::string& stream_folder, DiskSpec* spec,
                     std::string* error, int channels = kDemoChannels);

} // namespace mkdisk
