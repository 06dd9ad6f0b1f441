/*
 * Turns one recorded audio frame into PCM in the caller's buffer. Decode clears the AAC byte
 * count, then decode_by_type picks a path by encode type. Some paths are plain conversions; others
 * call codec libraries that keep state between frames, created either on first use or in the
 * constructor (the G.723.1 state, the first AAC handle and its input buffer). Reset ends the AMR
 * handle, the collected MPEG bytes and the voice choice, and CloseCodecs ends the AAC handle. The
 * destructor calls both before freeing the rest. AMR and AAC library calls run inside the host's
 * run_contained, so a fault ends only that call.
 */
#include "engine/media/tq_audio_decoder.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/media/adpcm4_decoder.h"
#include "engine/media/g711_expansion.h"
#include "engine/media/g7231_decoder.h"

namespace media {
namespace {

constexpr int32_t kPcmCopyLimit = 8192;    // copies refuse this length and more
constexpr int32_t kCodecFrameLimit = 4096; // types 13 and 14 refuse this length and more
constexpr int32_t kSignedPcmLimit = 8192;  // the largest length converted
constexpr int32_t kAmrOutputBytes = 320;
// The AMR library is not told the frame's length and reads what the frame's
// first byte announces; it reads a zero-padded copy of this size instead of
// running past a short frame.
constexpr int32_t kAmrFrameCopyBytes = 64;
// The longest frame the play graph passes; types whose output grows without a
// bound of their own refuse longer ones, which would overrun its 16384 bytes.
constexpr int32_t kLongestFrame = 4096;

int16_t* samples(uint8_t* out)
{
    return reinterpret_cast<int16_t*>(out);
}

int32_t copy_pcm(const uint8_t* data, int32_t length, uint8_t* out)
{
    if (length >= kPcmCopyLimit)
        return 0;
    std::memcpy(out, data, length);
    return length;
}

// Each byte gains 128 with wraparound, so 0x80 (-128) becomes 0x00 and 0x00 becomes 0x80. A frame
// longer than 8192 bytes returns -1 and writes nothing.
int32_t signed_to_unsigned_pcm(const uint8_t* data, int32_t length, uint8_t* out)
{
    if (length > kSignedPcmLimit)
        return -1;
    std::transform(data, data + length, out, [](uint8_t b) { return static_cast<uint8_t>(b + 128); });
    return length;
}

// The arguments are packed into one object so that the capture-free lambda given to run_contained
// can reach them through its void pointer. consumed and output_bytes point back at the caller's
// counters, so results outlive the contained call.
struct AmrFrameCall
{
    AmrDecodeFrameFn decode_frame;
    AmrDecoderHandle handle;
    const uint8_t* data;
    int16_t* out;
};

struct AacDecodeCall
{
    AacDecDecodeFn decode;
    AacDecoderHandle handle;
    const uint8_t* input;
    uint8_t* out;
    int32_t total;
    int32_t* consumed;
    int32_t* output_bytes;
    int32_t bits_per_sample;
};

} // namespace

bool all_known(const AacEntryPoints& entry)
{
    return entry.init && entry.open && entry.decode && entry.close && entry.deinit;
}

// Checked on every AMR frame, since decode_amr asks the host for the entry points each time.
bool all_known(const AmrEntryPoints& entry)
{
    return entry.init && entry.exit && entry.decode_frame;
}

TqAudioDecoder::TqAudioDecoder(AudioDecoderHost& host) : host_(host), aac_(host.load_aac())
{
    // After a failed create g7231_ stays null, and every G.723.1 frame then decodes to 0 bytes.
    if (G7231DecoderCreate(&g7231_) != 0)
        g7231_ = nullptr;
    // AAC counts as available only when all five entry points exist and open returns a nonzero
    // handle. The input buffer is allocated only then, so decode_aac can rely on it whenever
    // aac_available_ is set.
    if (all_known(aac_)) {
        aac_.init();
        aac_.open(&aac_handle_);
        if (aac_handle_ != 0) {
            aac_available_ = true;
            aac_input_ = std::make_unique<uint8_t[]>(kAacInputBytes);
        }
    }
}

TqAudioDecoder::~TqAudioDecoder()
{
    // Handles still open are ended too, so that a graph closed without Reset or
    // CloseCodecs leaves nothing behind in the libraries.
    Reset();
    CloseCodecs();
    G7231DecoderDestroy(&g7231_);
    // deinit runs last, after CloseCodecs has closed the handle.
    if (aac_.deinit)
        aac_.deinit();
}

int32_t TqAudioDecoder::Decode(const uint8_t* data, int32_t length, uint8_t* out, int32_t encode_type,
                               int32_t bits_per_sample)
{
    // Only the AAC library fills output_bytes_, through a pointer; clearing it here keeps an
    // earlier frame's count out of this one.
    output_bytes_ = 0;
    return decode_by_type(data, length, out, encode_type, bits_per_sample);
}

int32_t TqAudioDecoder::decode_by_type(const uint8_t* data, int32_t length, uint8_t* out, int32_t encode_type,
                                       int32_t bits_per_sample)
{
    // Length bounds differ per type. IMA ADPCM, type 22 and G.721 accept up to 4096 bytes
    // inclusive; ADPCM4 and A-law accept only lengths below 4096. A refused frame returns 0, not
    // -1.
    switch (encode_type) {
    case kAudioImaAdpcm:
        return length <= kLongestFrame ? ima_adpcm_.decode(data, length, out) : 0;
    case kAudioNone:
        return 0;
    case kAudioPcm:
    case kAudioPcm16:
    case kAudioPcm30:
    case kAudioPcm31:
        return copy_pcm(data, length, out);
    case kAudioAdpcm4:
        return length < kCodecFrameLimit ? adpcm4_decode_frame(data, length, samples(out)) : 0;
    case kAudioG711Alaw:
        if (length >= kCodecFrameLimit) {
            host_.write_debug_text("len >= MAX_AUDIO_LEN/2");
            return 0;
        }
        return alaw_expand_frame(data, length, samples(out));
    case kAudioAmr:
    case kAudioAmr20:
        return decode_amr(data, length, out);
    case kAudioVoiceG711Mulaw:
    case kAudioVoiceDvi4:
    case kAudioVoiceG726:
        return decode_voice(data, length, out, encode_type);
    case kAudioMpeg:
        return decode_mpeg(data, length, out);
    case kAudioG711Mulaw:
        return length <= kLongestFrame ? mulaw_expand_frame(data, length, samples(out)) : 0;
    case kAudioG7231:
        return decode_g7231(data, length, out);
    case kAudioAac:
        return decode_aac(data, length, out, bits_per_sample);
    case kAudioG721:
        return length <= kLongestFrame ? decode_g721(data, length, out) : 0;
    case kAudioMp3:
        return -1;
    default:
        // Any unlisted type, 0 included, is taken as 8-bit signed PCM.
        return signed_to_unsigned_pcm(data, length, out);
    }
}

int32_t TqAudioDecoder::decode_voice(const uint8_t* data, int32_t length, uint8_t* out, int32_t encode_type)
{
    // The first voice frame after a reset fixes the kit's codec until the next reset.
    if (voice_in_use_ == nullptr) {
        voice_in_use_ = &voice_state_;
        // The kit's codec is the type minus 15: type 17 passes 2, type 19 passes 4.
        HI_VOICE_DecReset(voice_in_use_, static_cast<int16_t>(encode_type - 15));
    }
    int16_t sample_count = 0;
    HI_VOICE_DecodeFrameSized(voice_in_use_, data, length, samples(out), &sample_count);
    // The kit counts 16-bit samples, so 160 samples are reported as 320 bytes.
    return sample_count * 2;
}

int32_t TqAudioDecoder::decode_amr(const uint8_t* data, int32_t length, uint8_t* out)
{
    const AmrEntryPoints& amr = host_.load_amr();
    // The handle is made on the first AMR frame after construction or Reset. A missing entry point
    // or a failed init returns -1 without touching out.
    if (amr_handle_ == 0 && (!all_known(amr) || amr.init(&amr_handle_) != 0))
        return -1;
    uint8_t frame[kAmrFrameCopyBytes] = {};
    // A negative length copies nothing, and at most 64 bytes are copied. A 10-byte frame gives 10
    // data bytes followed by 54 zeros.
    std::memcpy(frame, data, std::clamp(length, 0, kAmrFrameCopyBytes));
    AmrFrameCall call{amr.decode_frame, amr_handle_, frame, samples(out)};
    // A fault inside the library ends only the call; the output keeps what it got.
    const bool completed = host_.run_contained(
        [](void* context) {
            auto* c = static_cast<AmrFrameCall*>(context);
            c->decode_frame(c->handle, c->data, c->out, 0);
        },
        &call);
    if (!completed)
        host_.write_debug_text("Exception: AMR_Decode_Frame exception!\n");
    // 320 is returned whether or not the library call completed.
    return kAmrOutputBytes;
}

int32_t TqAudioDecoder::decode_mpeg(const uint8_t* data, int32_t length, uint8_t* out)
{
    if (!mpeg_collection_) {
        mpeg_collection_ = std::make_unique<uint8_t[]>(kMpegCollectionBytes);
        mpeg_collected_ = 0;
    }
    // A frame that does not fit drops everything collected along with itself. With 1000 bytes
    // held, a 200-byte frame exceeds the 152 free bytes, and the call returns 0 with nothing kept.
    if (length > kMpegCollectionBytes - mpeg_collected_) {
        mpeg_collected_ = 0;
        return 0;
    }
    std::memcpy(mpeg_collection_.get() + mpeg_collected_, data, length);
    mpeg_collected_ += length;
    // Frames are collected until kMinimumFrameBytes are held. Then the whole collection is decoded
    // at once and emptied.
    if (mpeg_collected_ < MpegAudioDecoder::kMinimumFrameBytes)
        return 0;
    const uint8_t* pcm = nullptr;
    const int32_t pcm_bytes = mpeg_.decode(mpeg_collection_.get(), mpeg_collected_, &pcm);
    std::memcpy(out, pcm, pcm_bytes);
    mpeg_collected_ = 0;
    return pcm_bytes;
}

int32_t TqAudioDecoder::decode_aac(const uint8_t* data, int32_t length, uint8_t* out, int32_t bits_per_sample)
{
    // -1 means AAC cannot be decoded at all; every later refusal returns 0.
    if (!aac_available_)
        return -1;
    // A handle ended by CloseCodecs is reopened here, and bytes carried under the old handle are
    // dropped.
    if (aac_handle_ == 0) {
        if (aac_.open(&aac_handle_) != 0)
            return 0;
        aac_carried_ = 0;
    }
    if (length > kAacInputBytes)
        return 0;
    // Carried bytes that would push the frame past the buffer are given up: the
    // library has not found a frame in them.
    if (length > kAacInputBytes - aac_carried_)
        aac_carried_ = 0;
    uint8_t* input = aac_input_.get();
    std::memcpy(input + aac_carried_, data, length);
    const int32_t total = aac_carried_ + length;
    int32_t consumed = 0;
    AacDecodeCall call{aac_.decode, aac_handle_, input,          out,
                       total,       &consumed,   &output_bytes_, bits_per_sample};
    const bool completed = host_.run_contained(
        [](void* context) {
            auto* c = static_cast<AacDecodeCall*>(context);
            c->decode(c->handle, c->input, c->out, c->total, c->consumed, c->output_bytes,
                      c->bits_per_sample);
        },
        &call);
    if (!completed) {
        // The frame is dropped; carried bytes stay for the next one.
        host_.write_debug_text("Exception: AAC_DEC_Decode exception!\n");
        output_bytes_ = 0;
        return 0;
    }
    // The unused tail moves to the front and precedes the next frame. With total 1000 and consumed
    // 600, 400 bytes move, and a following 500-byte frame is decoded from 900. When nothing is
    // consumed, the carried count stays as it was before this frame, so the next frame overwrites
    // this one's bytes.
    if (consumed > 0 && consumed < total) {
        std::memmove(input, input + consumed, total - consumed);
        aac_carried_ = total - consumed;
    } else if (consumed == total) {
        aac_carried_ = 0;
    }
    return output_bytes_;
}

int32_t TqAudioDecoder::decode_g721(const uint8_t* data, int32_t length, uint8_t* out)
{
    // The state is made on the first frame, and Reset does not clear it. A failed allocation
    // returns 0 and is tried again on the next frame.
    if (!g721_) {
        g721_.reset(new (std::nothrow) G721State);
        if (!g721_)
            return 0;
        g721_init(*g721_);
    }
    return g721_decode_frame(*g721_, data, length, samples(out));
}

int32_t TqAudioDecoder::decode_g7231(const uint8_t* data, int32_t length, uint8_t* out)
{
    int32_t bytes = 0;
    // The library reports the bytes written; a null state or a nonzero result gives 0.
    if (g7231_ == nullptr || G7231DecodeFrame(g7231_, data, samples(out), length, &bytes) != 0)
        return 0;
    return bytes;
}

int32_t TqAudioDecoder::Reset()
{
    // The handle is zeroed after exit, so the next AMR frame initialises a new one.
    if (amr_handle_ != 0) {
        host_.load_amr().exit(&amr_handle_);
        amr_handle_ = 0;
    }
    if (mpeg_collected_ != 0) {
        // Only the used part is zeroed; the buffer itself is kept for the next MPEG frame.
        std::memset(mpeg_collection_.get(), 0, mpeg_collected_);
        mpeg_collected_ = 0;
    }
    // The next voice frame sets up the kit again with its own type.
    voice_in_use_ = nullptr;
    return 0;
}

int32_t TqAudioDecoder::SetSize(int32_t, int32_t)
{
    // Audio has no picture size; these calls ignore their input and return 0.
    return 0;
}

int32_t TqAudioDecoder::GetWidth()
{
    return 0;
}

int32_t TqAudioDecoder::GetHeight()
{
    return 0;
}

int32_t TqAudioDecoder::CloseCodecs()
{
    // The library stays initialised and aac_available_ stays set, so the next AAC frame reopens a
    // handle.
    if (aac_handle_ != 0) {
        aac_.close(aac_handle_);
        aac_handle_ = 0;
    }
    return 0;
}

} // namespace media
