/*
 * Runs a named libavcodec decoder over a list of packets and returns its output as mono 16-bit
 * samples, and compares two sample vectors for tests. oracle_decode opens the decoder at 8000
 * samples per second with one channel. It sends each packet and drains the frames ready after each
 * send through collect, then sends a null packet to flush what the decoder held back. A sample
 * format other than 16-bit is reported with an exception only after everything allocated has been
 * freed. same_samples reports a length mismatch first, then how many samples differ and where the
 * first one is.
 */
#include "tests/engine/media/avcodec_oracle.h"

#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

namespace {

// Mono 16-bit samples, packed or planar; false for any other sample format.
bool collect(AVCodecContext* context, AVFrame* frame, std::vector<int16_t>& samples)
{
    // Drains each frame the decoder has ready; a nonzero return means it needs more input or has
    // ended, which stops the loop.
    while (avcodec_receive_frame(context, frame) == 0) {
        // Only plane 0 is read below, and for one channel it holds all samples in either the
        // packed or planar layout; any other format stops this drain with false.
        if (frame->format != AV_SAMPLE_FMT_S16 && frame->format != AV_SAMPLE_FMT_S16P) {
            return false;
        }
        const auto* data = reinterpret_cast<const int16_t*>(frame->data[0]);
        // nb_samples counts samples per channel, so with one channel this copies the whole frame.
        samples.insert(samples.end(), data, data + frame->nb_samples);
    }
    return true;
}

} // namespace

std::vector<int16_t> oracle_decode(const std::string& decoder_name,
                                   const std::vector<std::vector<uint8_t>>& packets,
                                   const OracleOptions& options)
{
    const AVCodec* codec = avcodec_find_decoder_by_name(decoder_name.c_str());
    if (codec == nullptr) {
        throw std::runtime_error("libavcodec has no decoder " + decoder_name);
    }
    // Rate and layout are set on the context before avcodec_open2, so the decoder opens with them.
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->sample_rate = 8000;
    av_channel_layout_default(&context->ch_layout, 1);
    context->bits_per_coded_sample = options.bits_per_coded_sample;
    AVDictionary* dictionary = nullptr;
    // An empty name leaves the dictionary null, so the decoder keeps its defaults; the dictionary
    // is freed whether or not opening succeeds.
    if (!options.option_name.empty()) {
        av_dict_set(&dictionary, options.option_name.c_str(), options.option_value.c_str(), 0);
    }
    const int opened = avcodec_open2(context, codec, &dictionary);
    av_dict_free(&dictionary);
    // The context is freed before throwing, so nothing allocated here outlives the exception.
    if (opened < 0) {
        avcodec_free_context(&context);
        throw std::runtime_error("libavcodec could not open " + decoder_name);
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::vector<int16_t> samples;
    bool sixteen_bit = true;
    for (const std::vector<uint8_t>& bytes : packets) {
        // Each packet gets a fresh buffer of exactly its size, released again by av_packet_unref
        // after the send.
        av_new_packet(packet, static_cast<int>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), packet->data);
        avcodec_send_packet(context, packet);
        av_packet_unref(packet);
        // collect runs before the &&, so every packet's frames are still drained once a wrong
        // format has already been seen.
        sixteen_bit = collect(context, frame, samples) && sixteen_bit;
    }
    // A null packet puts the decoder into draining, so this last collect gets the frames it held
    // back.
    avcodec_send_packet(context, nullptr);
    sixteen_bit = collect(context, frame, samples) && sixteen_bit;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    // Checked only after all frees, so the throw leaks nothing.
    if (!sixteen_bit) {
        throw std::runtime_error(decoder_name + " gave a sample format other than 16-bit");
    }
    return samples;
}

::testing::AssertionResult same_samples(const std::vector<int16_t>& ours,
                                        const std::vector<int16_t>& expected)
{
    // Different lengths fail at once, so the loop below never indexes past the shorter vector.
    if (ours.size() != expected.size()) {
        return ::testing::AssertionFailure() << "sizes " << ours.size() << " and " << expected.size();
    }
    size_t differing = 0;
    // Starts at size, meaning none yet; min keeps the lowest differing index.
    size_t first = ours.size();
    for (size_t i = 0; i < ours.size(); ++i) {
        if (ours[i] != expected[i]) {
            first = std::min(first, i);
            ++differing;
        }
    }
    if (differing == 0) {
        return ::testing::AssertionSuccess();
    }
    // Example: ours {1, 2, 3} against {1, 5, 6} gives "2 of 3 samples differ, first at 1: 2
    // against 5".
    return ::testing::AssertionFailure() << differing << " of " << ours.size() << " samples differ, first at "
                                         << first << ": " << ours[first] << " against " << expected[first];
}
