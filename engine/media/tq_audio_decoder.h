#pragma once
#include <cstdint>
#include <memory>

#include "engine/media/audio_decoder_host.h"
#include "engine/media/decode_interface.h"
#include "engine/media/g721_decoder.h"
#include "engine/media/ima_adpcm_decoder.h"
#include "engine/media/mpeg_audio_decoder.h"
#include "platform/hi_voice/hi_voice.h"

struct G7231DecoderState;

namespace media {

// The audio encode types of the recordings' frame records.
enum AudioEncodeType : int32_t {
    kAudioImaAdpcm = 9,
    kAudioNone = 11,
    kAudioPcm = 12,
    kAudioAdpcm4 = 13,
    kAudioG711Alaw = 14,
    kAudioAmr = 15,
    kAudioPcm16 = 16,
    kAudioVoiceG711Mulaw = 17,
    kAudioVoiceDvi4 = 18,
    kAudioVoiceG726 = 19,
    kAudioAmr20 = 20,
    kAudioMpeg = 21,
    kAudioG711Mulaw = 22,
    kAudioG7231 = 25,
    kAudioAac = 26,
    kAudioG721 = 28,
    kAudioPcm30 = 30,
    kAudioPcm31 = 31,
    kAudioMp3 = 85,
};

// One audio frame to PCM (16-bit little-endian; the default path 8-bit unsigned).
// Decode's param4 is the audio encode type and param5 the bits per sample.
class TqAudioDecoder : public IDecode
{
  public:
    static constexpr int32_t kAacInputBytes = 8192;
    static constexpr int32_t kMpegCollectionBytes = 1152;

    explicit TqAudioDecoder(AudioDecoderHost& host);
    virtual ~TqAudioDecoder();
    TqAudioDecoder(const TqAudioDecoder&) = delete;
    TqAudioDecoder& operator=(const TqAudioDecoder&) = delete;

    // Bytes written to `out` (room for 16384), 0 for none, -1 when the type cannot be decoded here.
    int32_t Decode(const uint8_t* data, int32_t length, uint8_t* out, int32_t encode_type,
                   int32_t bits_per_sample) override;
    // Ends the AMR handle, drops collected MPEG bytes, forgets the voice state.
    int32_t Reset() override;
    int32_t SetSize(int32_t width, int32_t height) override;
    int32_t GetWidth() override;
    int32_t GetHeight() override;

    // Ends the AAC handle; the next AAC frame opens a new one.
    int32_t CloseCodecs();

  private:
    int32_t decode_by_type(const uint8_t* data, int32_t length, uint8_t* out, int32_t encode_type,
                           int32_t bits_per_sample);
    int32_t decode_voice(const uint8_t* data, int32_t length, uint8_t* out, int32_t encode_type);
    int32_t decode_amr(const uint8_t* data, int32_t length, uint8_t* out);
    int32_t decode_mpeg(const uint8_t* data, int32_t length, uint8_t* out);
    int32_t decode_aac(const uint8_t* data, int32_t length, uint8_t* out, int32_t bits_per_sample);
    int32_t decode_g721(const uint8_t* data, int32_t length, uint8_t* out);
    int32_t decode_g7231(const uint8_t* data, int32_t length, uint8_t* out);

    AudioDecoderHost& host_;
    const AacEntryPoints& aac_;
    bool aac_available_ = false;
    int32_t output_bytes_ = 0;
    ImaAdpcmDecoder ima_adpcm_;
    G7231DecoderState* g7231_ = nullptr;
    HiVoiceState* voice_in_use_ = nullptr;
    AmrDecoderHandle amr_handle_ = 0;
    HiVoiceState voice_state_{};
    MpegAudioDecoder mpeg_;
    std::unique_ptr<uint8_t[]> mpeg_collection_;
    int32_t mpeg_collected_ = 0;
    AacDecoderHandle aac_handle_ = 0;
    std::unique_ptr<uint8_t[]> aac_input_;
    int32_t aac_carried_ = 0;
    std::unique_ptr<G721State> g721_;
};

} // namespace media
