// Decodes kit frames with a codec the first byte chooses: each record is a
// length byte pair and that many bytes. A frame is either refused with no
// output or gives at most HI_VOICE_MAX_SAMPLES samples.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/hi_voice/hi_voice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    HiVoiceState state;
    HI_VOICE_DecReset(&state, static_cast<int16_t>(data[0] % 9));
    size_t at = 1;
    while (at + 2 <= size) {
        const size_t length = std::min<size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
        at += 2;
        std::unique_ptr<uint8_t[]> frame(new uint8_t[length + 1]);
        std::memcpy(frame.get(), data + at, length);
        at += length;
        int16_t out[HI_VOICE_MAX_SAMPLES];
        int16_t count = 0;
        const int32_t result =
            HI_VOICE_DecodeFrameSized(&state, frame.get(), static_cast<int32_t>(length), out, &count);
        if (count < 0 || count > HI_VOICE_MAX_SAMPLES || (result != HI_VOICE_OK && count != 0)) {
            __builtin_trap();
        }
    }
    return 0;
}
