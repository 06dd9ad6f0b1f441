// Feeds one decoder a sequence of frames: each record is a length byte (the
// length handed to the decoder) followed by that many bytes. Every call must
// give 240 samples and never read beyond what it was handed. Each frame
// costs a whole synthesis, so only an input's first 16 frames are decoded:
// enough to pass through every frame form, lost frames and silence, and
// the fuzzer tries many more sequences a second.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/media/g7231_decoder.h"

namespace {
constexpr int kMaxFrames = 16;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    G7231DecoderState* decoder = nullptr;
    if (G7231DecoderCreate(&decoder) != 0) {
        return 0;
    }
    size_t at = 0;
    for (int frames = 0; at < size && frames < kMaxFrames; ++frames) {
        const size_t length = std::min<size_t>(data[at] % 32, size - at - 1);
        ++at;
        std::unique_ptr<uint8_t[]> frame(new uint8_t[length + 1]);
        std::memcpy(frame.get(), data + at, length);
        at += length;
        int16_t out[kG7231FrameSamples];
        int32_t out_bytes = 0;
        if (G7231DecodeFrame(decoder, frame.get(), out, static_cast<int32_t>(length), &out_bytes) != 0 ||
            out_bytes != 2 * kG7231FrameSamples) {
            __builtin_trap();
        }
    }
    G7231DecoderDestroy(&decoder);
    return 0;
}
