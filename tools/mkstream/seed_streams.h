// Short recordings of every form, a few KiB each, for the fuzz targets'
// seeds: small enough that a mutation often lands on a header, yet holding
// every frame kind the form knows.
#pragma once

#include "tools/mkstream/byte_writer.h"

#include <cstdint>

namespace mkstream {

// Key frames (0xFD with size, codec and check-value items; 0xFB), P- and
// B-frames, audio, data blocks TEXT, JPEG and BMP, GPS, traffic and filler.
Bytes TqavEveryKind();
// Key frames 0xFD, 0xFB and 0xFE, P-frames 0xFC and 0xFA, audio and both
// information frame forms.
Bytes NewEveryKind();
Bytes PacketShort();
Bytes RawShort();
Bytes ProgramShort();
Bytes AviShort();
// Data packets of this size, video on stream 1.
Bytes AsfShort(std::uint32_t packet_size);

} // namespace mkstream
