// A vehicle-disk image with one recording of channel 1: the H.264 pictures
// of a stream file, one per TQAV frame, laid into the recording's clusters.
#pragma once

#include "tools/mkstream/byte_writer.h"

#include <string>

namespace screens {

// The image with a recording of channel 1 made of the given TQAV stream,
// starting 2013-05-17 10:00:00.
bool WriteDiskWithStream(const mkstream::Bytes& stream, const std::string& image_path, std::string* error);

// False with a reason when the stream cannot be read or the image written.
bool WriteDiskWithRecording(const std::string& h264_path, const std::string& image_path, std::string* error);

// Writes that image, mounts it in the engine and finds the recording's path
// by the engine's search; false with a reason otherwise.
bool PrepareDiskRecording(const std::string& h264_path, const std::string& image_path, std::string* path,
                          std::string* error);

// Mounts the image of KESTRIN_DISK_IMAGES in the engine and finds the one
// recording of that day by the engine's search.
bool FindDiskRecording(std::string* path, std::string* error);

} // namespace screens
