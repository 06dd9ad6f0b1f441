// 16 CIF H.264 streams of 10 s each, decoded by the Kavrin stand-in's core
// (padded copy, single-thread low-delay decode, I420 repack) beside plain
// libavcodec decoding the same units into its own frames.
#include "platform/kavrin/av_picture_decoder.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Each iteration opens this many decoders and gives every access unit to each one, so a single
// iteration decodes units().size() * kStreams pictures.
constexpr int kStreams = 16;
constexpr int kWidth = 352;
constexpr int kHeight = 288;

// Splits the file into access units. It scans for a 00 00 01 start code whose next byte has NAL
// type 9 in its low five bits, which H.264 defines as the access-unit delimiter. Each unit runs
// from one delimiter up to the next. Bytes before the first delimiter are dropped, and a missing
// or empty file gives no units.
std::vector<Bytes> access_units()
{
    std::ifstream file(KESTRIN_BENCH_H264_STREAM, std::ios::binary);
    const Bytes stream((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<Bytes> units;
    size_t start = stream.size(); // the first delimiter starts the first unit
    // The bound i + 4 < size keeps stream[i + 3] in range, so a start code that begins in the last
    // four bytes is never matched.
    for (size_t i = 0; i + 4 < stream.size(); ++i) {
        if (stream[i] != 0 || stream[i + 1] != 0 || stream[i + 2] != 1 || (stream[i + 3] & 0x1F) != 9)
            continue;
        // start begins past every index, so the first delimiter closes no empty unit.
        if (start < i)
            units.emplace_back(stream.begin() + start, stream.begin() + i);
        start = i;
    }
    // The last unit runs to the end of the stream.
    if (start < stream.size())
        units.emplace_back(stream.begin() + start, stream.end());
    return units;
}

const std::vector<Bytes>& units()
{
    // Parsed once, on the first call, and then shared by both benchmarks.
    static const std::vector<Bytes> all = access_units();
    return all;
}

void StandInDecoders(benchmark::State& state)
{
    // One I420 buffer is shared by all decoders, and the pictures are not kept. It holds the luma
    // plane plus two quarter-size chroma planes: 352 * 288 * 3 / 2 = 152,064 bytes.
    Bytes picture(kWidth * kHeight * 3 / 2);
    for (auto _ : state) {
        // The decoders are created and opened inside the timed loop, so their setup is counted, as
        // it is in LibavcodecDirect.
        std::vector<std::unique_ptr<standin::AvPictureDecoder>> decoders;
        for (int s = 0; s < kStreams; ++s) {
            decoders.emplace_back(new standin::AvPictureDecoder);
            decoders.back()->Open(AV_CODEC_ID_H264);
        }
        for (const Bytes& unit : units())
            for (auto& decoder : decoders) {
                // Reset before every call, since both go in by pointer.
                int32_t width = kWidth, height = kHeight;
                decoder->Decode(unit.data(), static_cast<int32_t>(unit.size()), picture.data(), &width,
                                &height);
            }
    }
    // kIsIterationInvariantRate multiplies this per-iteration count by the iterations and divides
    // by the elapsed time, which reports pictures decoded per second.
    state.counters["pictures"] = benchmark::Counter(static_cast<double>(units().size() * kStreams),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

void LibavcodecDirect(benchmark::State& state)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    for (auto _ : state) {
        std::vector<AVCodecContext*> contexts;
        for (int s = 0; s < kStreams; ++s) {
            AVCodecContext* context = avcodec_alloc_context3(codec);
            // One thread per context, matching the single-thread decode it is compared against.
            context->thread_count = 1;
            avcodec_open2(context, codec, nullptr);
            contexts.push_back(context);
        }
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        for (const Bytes& unit : units()) {
            // libavcodec needs AV_INPUT_BUFFER_PADDING_SIZE zeroed bytes past the data. The padded
            // copy is made once per unit and shared by all 16 contexts, and the packet size leaves
            // the padding out.
            Bytes padded(unit.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
            std::copy(unit.begin(), unit.end(), padded.begin());
            for (AVCodecContext* context : contexts) {
                packet->data = padded.data();
                packet->size = static_cast<int>(unit.size());
                // Return codes are ignored. Every frame that is ready after each packet is drained
                // and released.
                avcodec_send_packet(context, packet);
                while (avcodec_receive_frame(context, frame) == 0)
                    av_frame_unref(frame);
            }
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
        for (AVCodecContext* context : contexts)
            avcodec_free_context(&context);
    }
    state.counters["pictures"] = benchmark::Counter(static_cast<double>(units().size() * kStreams),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

// Times are per iteration, which is one full pass of every unit through all 16 streams.
BENCHMARK(StandInDecoders)->Unit(benchmark::kMillisecond);
BENCHMARK(LibavcodecDirect)->Unit(benchmark::kMillisecond);

} // namespace
