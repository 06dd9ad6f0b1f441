// Frames of every audio encode type, as a recording could hold them, into one
// decoder: the first byte picks the type, the rest is the frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/media/tq_audio_decoder.h"

namespace {

class NoLibraries : public media::AudioDecoderHost
{
  public:
    const media::AacEntryPoints& load_aac() override { return aac_; }
    const media::AmrEntryPoints& load_amr() override { return amr_; }
    bool run_contained(void (*call)(void*), void* context) override
    {
        call(context);
        return true;
    }
    void write_debug_text(const char*) override {}

  private:
    media::AacEntryPoints aac_{};
    media::AmrEntryPoints amr_{};
};

constexpr int32_t kTypes[] = {9, 11, 12, 13, 14, 16, 17, 18, 19, 21, 22, 25, 28, 31, 85, 40};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static NoLibraries host;
    static media::TqAudioDecoder decoder(host);
    // The play graph's limits: frames of 1 to 4096 bytes into a 16384-byte output.
    if (size < 2 || size > 4097)
        return 0;
    if (data[0] == 0xFF) {
        decoder.Reset();
        return 0;
    }
    const int32_t type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
    const std::vector<uint8_t> frame(data + 1, data + size);
    std::vector<uint8_t> out(16384);
    decoder.Decode(frame.data(), static_cast<int32_t>(frame.size()), out.data(), type, 16);
    return 0;
}
