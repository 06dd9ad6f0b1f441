// A vehicle-disk image with one recording on each of the first `channels`
// channels at the same time: the H.264 pictures of a stream file, one per
// TQAV frame, laid into each recording's clusters.
#pragma once

#include <string>

namespace screens {

// False with a reason when the stream cannot be read or the image written.
bool WriteDiskWithRecording(const std::string& h264_path, const std::string& image_path, std::string* error,
                            int channels = 1);

// Writes that image, mounts it in the engine and finds the recordings'
// paths (paths[c] of channel c) by the engine's search; false with a reason
// otherwise.
bool PrepareDiskRecording(const std::string& h264_path, const std::string& image_path, std::string* paths,
                          std::string* error, int channels = 1);

} // namespace screens
