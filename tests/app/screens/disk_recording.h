// A vehicle-disk image with one recording on each of the first `channels`
// channels at the same time: the H.264 pictures of a stream file, one per
// TQAV frame, laid into each recording's clusters.
#pragma once

#include "tools/mkstream/byte_writer.h"

#include <string>

namespace screens {

// The image with a recording of each of the first `channels` channels made
// of the given TQAV stream, starting 2013-05-17 10:00:00.
bool WriteDiskWithStream(const mkstream::Bytes& stream, const std::string& image_path, std::string* error,
                         int channels = 1);

// False with a reason when the stream cannot be read or the image written.
bool WriteDiskWithRecording(const std::string& h264_path, const std::string& image_path, std::string* error,
                            int channels = 1);

// Writes that image, mounts it in the engine and finds the recordings'
// paths (paths[c] of channel c) by the engine's search; false with a reason
// otherwise.
bool PrepareDiskRecording(const std::string& h264_path, const std::string& image_path, std::string* paths,
                          std::string* error, int channels = 1);

// Mounts the image of KESTRIN_DISK_IMAGES in the engine and finds the
// recordings of that day by the engine's search (paths[c] of channel c).
bool FindDiskRecordings(std::string* paths, std::string* error, int channels = 1);

} // namespace screens
