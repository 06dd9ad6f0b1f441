// A vehicle-disk image with one recording of channel 1: the H.264 pictures
// of a stream file, one per TQAV frame, laid into the recording's clusters.
#pragma once

#include <string>

namespace screens {

// False with a reason when the stream cannot be read or the image written.
bool WriteDiskWithRecording(const std::string& h264_path, const std::string& image_path, std::string* error);

// Writes that image, mounts it in the engine and finds the recording's path
// by the engine's search; false with a reason otherwise.
bool PrepareDiskRecording(const std::string& h264_path, const std::string& image_path, std::string* path,
                          std::string* error);

} // namespace screens
