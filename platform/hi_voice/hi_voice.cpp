/*
 * Frames voice for the C entry points. Encoding writes the two-word header, works out the payload
 * size from the codec and the sample count, and hands the samples to the G.711, DVI4 or G.726
 * packer. Decoding checks the header against the bytes held, works the sample count back from the
 * payload size, and unpacks. A state has to be reset with a known codec first, because reset is
 * what sets codec_id and every entry point refuses an unknown one. The G.726 adaptation and the
 * DVI4 encoder's predictor carry from frame to frame in the state.
 */
#include "platform/hi_voice/hi_voice.h"

#include <cstring>

#include "platform/hi_voice/g711_law.h"
#include "platform/hi_voice/g726_codec.h"
#include "platform/hi_voice/ima_adpcm.h"

using namespace hi_voice;

namespace {

constexpr int kHeaderMarkMask = 0x0300;
constexpr int kHeaderMark = 0x0100;
constexpr int kSamplesPerBlock = 80; // G.711 and G.726 frames hold whole 10 ms blocks
constexpr int kMaxEncodedSamples = 480;
constexpr int kDvi4HeaderBytes = 4;

bool is_g726(int codec_id)
{
    return codec_id >= HI_VOICE_G726_16K && codec_id <= HI_VOICE_G726_40K;
}

// Maps the four G.726 ids onto 2 to 5 bits per code: 16K (4) gives 2 and 40K (7) gives 5, so the
// enum order has to follow the rates.
int g726_code_bits(int codec_id)
{
    return codec_id - HI_VOICE_G726_16K + kG726MinCodeBits;
}

// Accepts ids 1 to 7. It rejects 0, which is what a zeroed state holds before any reset.
bool is_known(int codec_id)
{
    return codec_id >= HI_VOICE_G711A && codec_id <= HI_VOICE_G726_40K;
}

int32_t reset(HiVoiceState* state, int16_t codec_id)
{
    if (state == nullptr) {
        return HI_VOICE_ERROR;
    }
    // Clears the state before checking the id, so a failed reset leaves codec_id 0 and the encode
    // and decode entry points refuse the state. Clearing also zeroes the DVI4 predictor and step
    // index.
    std::memset(state, 0, sizeof *state);
    if (!is_known(codec_id)) {
        return HI_VOICE_ERROR;
    }
    state->codec_id = codec_id;
    g726_init(state->g726);
    return HI_VOICE_OK;
}

unsigned read_word(const uint8_t* bytes)
{
    return bytes[0] | (bytes[1] << 8);
}

void write_word(uint8_t* bytes, unsigned word)
{
    bytes[0] = static_cast<uint8_t>(word);
    bytes[1] = static_cast<uint8_t>(word >> 8);
}

// Samples a payload of this size carries, or -1 when the codec cannot carry it.
int samples_in_payload(int codec_id, int payload_bytes)
{
    // A DVI4 payload is its 4-byte header plus one nibble per sample, so 244 bytes give 2 * 240 =
    // 480 samples. A payload of 4 bytes or less carries no codes and is refused.
    if (codec_id == HI_VOICE_ADPCM_DVI4) {
        return payload_bytes > kDvi4HeaderBytes ? 2 * (payload_bytes - kDvi4HeaderBytes) : -1;
    }
    // G.726 codes are packed with no padding, so 30 bytes at 24K give 240 / 3 = 80 samples. G.711
    // and G.726 must both come out as whole 80-sample blocks.
    const int samples = is_g726(codec_id) ? payload_bytes * 8 / g726_code_bits(codec_id) : payload_bytes;
    return samples % kSamplesPerBlock == 0 ? samples : -1;
}

// Payload bytes for this many samples, or -1 when the codec cannot frame them.
int payload_for_samples(int codec_id, int samples)
{
    if (samples <= 0 || samples > kMaxEncodedSamples) {
        return -1;
    }
    if (codec_id == HI_VOICE_ADPCM_DVI4) {
        // DVI4 needs a multiple of 4 samples so that the header plus samples / 2 code bytes is
        // even and fills whole words. For example, 4 samples make 6 bytes, which is 3 words.
        return samples % 4 == 0 ? kDvi4HeaderBytes + samples / 2 : -1;
    }
    if (samples % kSamplesPerBlock != 0) {
        return -1;
    }
    // 80 samples at 40K take 80 * 5 / 8 = 50 bytes, and G.711 takes one byte per sample. Multiples
    // of 80 keep every G.726 size a whole, even byte count.
    return is_g726(codec_id) ? samples * g726_code_bits(codec_id) / 8 : samples;
}

void decode_g711(int codec_id, const uint8_t* payload, int samples, int16_t* out)
{
    for (int i = 0; i < samples; ++i) {
        out[i] = codec_id == HI_VOICE_G711A ? alaw_to_linear(payload[i]) : mulaw_to_linear(payload[i]);
    }
}

void encode_g711(int codec_id, const int16_t* pcm, int samples, uint8_t* payload)
{
    for (int i = 0; i < samples; ++i) {
        payload[i] = codec_id == HI_VOICE_G711A ? linear_to_alaw(pcm[i]) : linear_to_mulaw(pcm[i]);
    }
}

void decode_dvi4(const uint8_t* payload, int samples, int16_t* out)
{
    // Starts from the predictor and step index in the frame's own header, not from the state, so
    // each DVI4 frame decodes on its own.
    ImaAdpcmChannel channel;
    channel.predictor = static_cast<int16_t>(read_word(payload));
    channel.step_index = payload[2];
    const uint8_t* codes = payload + kDvi4HeaderBytes;
    for (int i = 0; i < samples; ++i) {
        // Even samples take the low nibble and odd samples the high one. ima_decode keeps only the
        // low four bits, so an even sample can pass the unshifted byte.
        out[i] = ima_decode(channel, (i & 1) ? codes[i / 2] >> 4 : codes[i / 2]);
    }
}

// Each DVI4 frame carries the encoder's running predictor and step index.
void encode_dvi4(HiVoiceState& state, const int16_t* pcm, int samples, uint8_t* payload)
{
    ImaAdpcmChannel channel;
    channel.predictor = state.dvi4_predictor;
    channel.step_index = state.dvi4_step_index;
    // Records the channel as it stands before this frame's first code, which is where a decoder
    // has to start.
    write_word(payload, static_cast<uint16_t>(channel.predictor));
    payload[2] = static_cast<uint8_t>(channel.step_index);
    payload[3] = 0;
    uint8_t* codes = payload + kDvi4HeaderBytes;
    for (int i = 0; i < samples; ++i) {
        const unsigned code = ima_encode(channel, pcm[i]);
        // An even sample stores its code as the whole byte, which clears any old contents, and the
        // odd sample after it ORs into the high nibble.
        codes[i / 2] =
            (i & 1) ? static_cast<uint8_t>(codes[i / 2] | (code << 4)) : static_cast<uint8_t>(code);
    }
    // Saves the channel back so that the next frame's header and codes carry on from this one.
    state.dvi4_predictor = static_cast<int16_t>(channel.predictor);
    state.dvi4_step_index = static_cast<int16_t>(channel.step_index);
}

// G.726 codes are packed from the least significant bit of each byte.
unsigned read_code(const uint8_t* payload, int first_bit, int bits)
{
    unsigned code = 0;
    for (int i = 0; i < bits; ++i) {
        const int bit = first_bit + i;
        // Bit i of the code comes from absolute bit first_bit + i. With 3-bit codes, sample 2
        // spans bits 6 to 8: the top two bits of byte 0 and the lowest bit of byte 1.
        code |= ((payload[bit / 8] >> (bit % 8)) & 1u) << i;
    }
    return code;
}

void write_code(uint8_t* payload, int first_bit, int bits, unsigned code)
{
    for (int i = 0; i < bits; ++i) {
        const int bit = first_bit + i;
        payload[bit / 8] = static_cast<uint8_t>(payload[bit / 8] | (((code >> i) & 1u) << (bit % 8)));
    }
}

void decode_g726(HiVoiceState& state, const uint8_t* payload, int samples, int16_t* out)
{
    const int bits = g726_code_bits(state.codec_id);
    for (int i = 0; i < samples; ++i) {
        out[i] = g726_decode(state.g726, bits, read_code(payload, i * bits, bits));
    }
}

void encode_g726(HiVoiceState& state, const int16_t* pcm, int samples, uint8_t* payload, int payload_bytes)
{
    const int bits = g726_code_bits(state.codec_id);
    // Zeroes the payload first because write_code only ORs bits in.
    std::memset(payload, 0, static_cast<size_t>(payload_bytes));
    for (int i = 0; i < samples; ++i) {
        write_code(payload, i * bits, bits, g726_encode(state.g726, bits, pcm[i]));
    }
}

} // namespace

extern "C" {

int32_t HI_VOICE_API HI_VOICE_EncReset(HiVoiceState* state, int16_t codec_id)
{
    return reset(state, codec_id);
}

int32_t HI_VOICE_API HI_VOICE_DecReset(HiVoiceState* state, int16_t codec_id)
{
    return reset(state, codec_id);
}

int32_t HI_VOICE_API HI_VOICE_EncodeFrame(HiVoiceState* state, const int16_t* pcm, int16_t* frame,
                                          int16_t sample_count)
{
    if (state == nullptr || pcm == nullptr || frame == nullptr || !is_known(state->codec_id)) {
        return HI_VOICE_ERROR;
    }
    const int payload_bytes = payload_for_samples(state->codec_id, sample_count);
    if (payload_bytes < 0) {
        return HI_VOICE_ERROR;
    }
    uint8_t* bytes = reinterpret_cast<uint8_t*>(frame);
    // The second word counts payload words, so 80 G.711 samples give 80 bytes, which is 40 words.
    write_word(bytes, kHeaderMark);
    write_word(bytes + 2, static_cast<unsigned>(payload_bytes / 2));
    uint8_t* payload = bytes + HI_VOICE_HEADER_BYTES;
    if (state->codec_id == HI_VOICE_ADPCM_DVI4) {
        encode_dvi4(*state, pcm, sample_count, payload);
    } else if (is_g726(state->codec_id)) {
        encode_g726(*state, pcm, sample_count, payload, payload_bytes);
    } else {
        encode_g711(state->codec_id, pcm, sample_count, payload);
    }
    return HI_VOICE_OK;
}

int32_t HI_VOICE_API HI_VOICE_DecodeFrame(HiVoiceState* state, const int16_t* frame, int16_t* out,
                                          int16_t* sample_count)
{
    if (frame == nullptr) {
        return HI_VOICE_ERROR;
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(frame);
    const int32_t claimed = HI_VOICE_HEADER_BYTES + 2 * static_cast<int32_t>(read_word(bytes + 2));
    return HI_VOICE_DecodeFrameSized(state, bytes, claimed, out, sample_count);
}

int32_t HI_VOICE_API HI_VOICE_DecodeFrameSized(HiVoiceState* state, const uint8_t* frame, int32_t frame_bytes,
                                               int16_t* out, int16_t* sample_count)
{
    if (state == nullptr || frame == nullptr || out == nullptr || sample_count == nullptr ||
        !is_known(state->codec_id) || frame_bytes < HI_VOICE_HEADER_BYTES) {
        return HI_VOICE_ERROR;
    }
    const unsigned payload_words = read_word(frame + 2);
    // Requires the mark, a non-zero length, and no more payload than the bytes held. With
    // frame_bytes 84, a length of up to 40 words passes.
    if ((read_word(frame) & kHeaderMarkMask) != kHeaderMark || payload_words == 0 ||
        static_cast<int32_t>(payload_words * 2) > frame_bytes - HI_VOICE_HEADER_BYTES) {
        return HI_VOICE_ERROR;
    }
    // The sample count comes from the payload length alone. A length the codec cannot frame, or
    // one over HI_VOICE_MAX_SAMPLES, is refused before anything is written to out.
    const int samples = samples_in_payload(state->codec_id, static_cast<int>(payload_words * 2));
    if (samples < 0 || samples > HI_VOICE_MAX_SAMPLES) {
        return HI_VOICE_ERROR;
    }
    const uint8_t* payload = frame + HI_VOICE_HEADER_BYTES;
    if (state->codec_id == HI_VOICE_ADPCM_DVI4) {
        decode_dvi4(payload, samples, out);
    } else if (is_g726(state->codec_id)) {
        decode_g726(*state, payload, samples, out);
    } else {
        decode_g711(state->codec_id, payload, samples, out);
    }
    *sample_count = static_cast<int16_t>(samples);
    return HI_VOICE_OK;
}

} // extern "C"
