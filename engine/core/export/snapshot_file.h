// Snapshots as BMP files on the PC: the checks of free space, the missing
// directories of the path, and a pixel buffer with a guard page behind it.
#pragma once

#include <cstdint>

namespace engine {

// PLAY_ConvertToBmpFile: a planar YUV 4:2:0 picture of size bytes. False for
// bad arguments, a picture shorter than its size, too little free space on
// the path's drive, a file that cannot be created or written, no memory or
// a fault while converting. A file created before a failure stays.
bool WriteBmpSnapshot(const std::uint8_t* picture, std::uint32_t size, std::uint32_t width,
                      std::uint32_t height, const char* path);

// PLAY_CatchPic's last step: the port's last picture at the output's size.
bool CatchPicture(const std::uint8_t* picture, std::uint32_t width, std::uint32_t height, const char* path);

} // namespace engine
