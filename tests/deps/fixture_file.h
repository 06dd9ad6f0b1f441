#pragma once

#include <string>
#include <vector>

// Bytes of a media file the build made with the ffmpeg program; empty when
// the file cannot be read.
std::vector<unsigned char> ReadFixture(const std::string& name);
