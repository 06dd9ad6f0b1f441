/*
 * Checks the linked libavcodec build: each named decoder exists with the expected media type and
 * opens, two fixture streams decode into four 64x48 pictures each, one MPEG-4 encoded picture
 * decodes back, and the IMA ADPCM decoder's first samples match hand-traced values. The unique_ptr
 * aliases free each context, frame, packet and parser on every path, including an ASSERT's early
 * return. DecodeElementaryStream feeds the bytes through the codec's parser into DecodePacket,
 * then sends a null packet to drain what the decoder still holds.
 */
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/deps/fixture_file.h"

namespace {

struct ContextFree
{
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree
{
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ParserClose
{
    void operator()(AVCodecParserContext* parser) const { av_parser_close(parser); }
};
using Context = std::unique_ptr<AVCodecContext, ContextFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;
using Parser = std::unique_ptr<AVCodecParserContext, ParserClose>;

struct Picture
{
    int width;
    int height;
};

// Sends one packet (null flushes) and collects the pictures that come out.
void DecodePacket(AVCodecContext* decoder, const AVPacket* packet, std::vector<Picture>& pictures)
{
    // An ASSERT here returns only from DecodePacket, so the caller keeps looping after a failed
    // send; the receive loop stops on the first non-zero code.
    ASSERT_EQ(0, avcodec_send_packet(decoder, packet));
    Frame frame(av_frame_alloc());
    while (avcodec_receive_frame(decoder, frame.get()) == 0) {
        pictures.push_back({frame->width, frame->height});
    }
}

// Splits an elementary stream into frames with the codec's parser and decodes them.
std::vector<Picture> DecodeElementaryStream(const char* decoderName, std::vector<unsigned char> bytes)
{
    std::vector<Picture> pictures;
    const AVCodec* codec = avcodec_find_decoder_by_name(decoderName);
    Parser parser(codec ? av_parser_init(codec->id) : nullptr);
    Context decoder(avcodec_alloc_context3(codec));
    if (!parser || !decoder || avcodec_open2(decoder.get(), codec, nullptr) != 0) {
        ADD_FAILURE() << decoderName << ": no parser or decoder";
        return pictures;
    }
    const size_t size = bytes.size();
    // Zeroed padding past the data, since the parser and decoders may read beyond their input;
    // `size` keeps the real length, so the padding is never passed as input.
    bytes.resize(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    Packet packet(av_packet_alloc());
    size_t offset = 0;
    for (;;) {
        // Calls with no input hand out what the parser still holds.
        const bool atEnd = offset == size;
        const int used =
            av_parser_parse2(parser.get(), decoder.get(), &packet->data, &packet->size, bytes.data() + offset,
                             static_cast<int>(size - offset), AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (used < 0) {
            ADD_FAILURE() << decoderName << ": parser error " << used;
            return pictures;
        }
        offset += used;
        if (packet->size > 0) {
            DecodePacket(decoder.get(), packet.get(), pictures);
        } else if (atEnd) {
            break;
        }
    }
    // The null packet drains pictures the decoder held back, which a reordering codec such as
    // H.264 may still have.
    DecodePacket(decoder.get(), nullptr, pictures);
    return pictures;
}

struct DecoderCase
{
    const char* name;
    AVMediaType type;
};

class AvcodecDecoder : public testing::TestWithParam<DecoderCase>
{
};

TEST_P(AvcodecDecoder, IsBuiltInAndOpens)
{
    const AVCodec* codec = avcodec_find_decoder_by_name(GetParam().name);
    ASSERT_NE(nullptr, codec);
    EXPECT_EQ(GetParam().type, codec->type);

    Context context(avcodec_alloc_context3(codec));
    if (codec->type == AVMEDIA_TYPE_AUDIO) {
        // Audio decoders get mono, 8000 Hz and 4 bits per coded sample; adpcm_ima_wav will not
        // open without the layout and bit depth, as the last test shows.
        av_channel_layout_default(&context->ch_layout, 1);
        context->sample_rate = 8000;
        context->bits_per_coded_sample = 4;
    }
    EXPECT_EQ(0, avcodec_open2(context.get(), codec, nullptr));
}

INSTANTIATE_TEST_SUITE_P(
    Engine, AvcodecDecoder,
    testing::Values(DecoderCase{"h264", AVMEDIA_TYPE_VIDEO}, DecoderCase{"mpeg4", AVMEDIA_TYPE_VIDEO},
                    DecoderCase{"aac", AVMEDIA_TYPE_AUDIO}, DecoderCase{"amrnb", AVMEDIA_TYPE_AUDIO},
                    DecoderCase{"adpcm_ima_wav", AVMEDIA_TYPE_AUDIO}),
    [](const testing::TestParamInfo<DecoderCase>& info) { return std::string(info.param.name); });

struct ClipCase
{
    const char* file;
    const char* decoder;
};

class AvcodecClip : public testing::TestWithParam<ClipCase>
{
};

// Four 64x48 pictures, made by the ffmpeg program.
TEST_P(AvcodecClip, DecodesEveryPicture)
{
    std::vector<unsigned char> bytes = ReadFixture(GetParam().file);
    ASSERT_FALSE(bytes.empty()) << GetParam().file;

    std::vector<Picture> pictures = DecodeElementaryStream(GetParam().decoder, bytes);

    ASSERT_EQ(4u, pictures.size());
    for (const Picture& picture : pictures) {
        EXPECT_EQ(64, picture.width);
        EXPECT_EQ(48, picture.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Engine, AvcodecClip,
                         testing::Values(ClipCase{"clip.m4v", "mpeg4"}, ClipCase{"clip.h264", "h264"}),
                         [](const testing::TestParamInfo<ClipCase>& info) {
                             return std::string(info.param.decoder);
                         });

// Re-encoding to AVI: the MPEG-4 encoder takes a picture and its output decodes again.
TEST(Avcodec, Mpeg4EncoderOutputDecodes)
{
    const AVCodec* codec = avcodec_find_encoder_by_name("mpeg4");
    ASSERT_NE(nullptr, codec);
    Context encoder(avcodec_alloc_context3(codec));
    encoder->width = 64;
    encoder->height = 48;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = AVRational{1, 25};
    encoder->bit_rate = 900000;
    ASSERT_EQ(0, avcodec_open2(encoder.get(), codec, nullptr));

    Frame picture(av_frame_alloc());
    picture->width = 64;
    picture->height = 48;
    picture->format = AV_PIX_FMT_YUV420P;
    ASSERT_EQ(0, av_frame_get_buffer(picture.get(), 0));
    for (int plane = 0; plane < 3; ++plane) {
        // 4:2:0 chroma planes have half the rows, 24 of 48; filling linesize times rows also
        // covers any padding at each row's end.
        const int rows = plane == 0 ? 48 : 24;
        std::fill_n(picture->data[plane], picture->linesize[plane] * rows, plane == 0 ? 0x80 : 0x40);
    }
    picture->pts = 0;
    ASSERT_EQ(0, avcodec_send_frame(encoder.get(), picture.get()));
    // A null frame starts draining, so the loop below gets every packet and then stops at end of
    // stream.
    ASSERT_EQ(0, avcodec_send_frame(encoder.get(), nullptr));
    std::vector<unsigned char> stream;
    Packet packet(av_packet_alloc());
    while (avcodec_receive_packet(encoder.get(), packet.get()) == 0) {
        EXPECT_TRUE(packet->flags & AV_PKT_FLAG_KEY);
        stream.insert(stream.end(), packet->data, packet->data + packet->size);
        av_packet_unref(packet.get());
    }

    std::vector<Picture> pictures = DecodeElementaryStream("mpeg4", stream);
    ASSERT_EQ(1u, pictures.size());
    EXPECT_EQ(64, pictures[0].width);
}

// The WAV IMA ADPCM decoder wants one channel and 4-bit codes declared, and
// outputs the block header's predictor as the first sample: a block of n
// bytes gives 2 x (n - 4) + 1 samples.
TEST(Avcodec, ImaAdpcmBlockGivesHeaderSampleThenTwoPerByte)
{
    const AVCodec* codec = avcodec_find_decoder_by_name("adpcm_ima_wav");
    ASSERT_NE(nullptr, codec);
    Context bare(avcodec_alloc_context3(codec));
    EXPECT_NE(0, avcodec_open2(bare.get(), codec, nullptr));

    Context decoder(avcodec_alloc_context3(codec));
    av_channel_layout_default(&decoder->ch_layout, 1);
    decoder->bits_per_coded_sample = 4;
    ASSERT_EQ(0, avcodec_open2(decoder.get(), codec, nullptr));

    // Predictor 16, step index 0, then codes 7 (all magnitude bits, positive).
    std::vector<uint8_t> block(36 + AV_INPUT_BUFFER_PADDING_SIZE, 0x77);
    // Header layout: bytes 0-1 hold the little-endian predictor, byte 2 the step index, byte 3 is
    // unused.
    block[0] = 16;
    block[1] = 0;
    block[2] = 0;
    block[3] = 0;
    Packet packet(av_packet_alloc());
    packet->data = block.data();
    // The size excludes the padding: 36 bytes leave 32 after the header, 64 four-bit codes, plus
    // the header sample gives 65.
    packet->size = 36;
    ASSERT_EQ(0, avcodec_send_packet(decoder.get(), packet.get()));
    Frame frame(av_frame_alloc());
    ASSERT_EQ(0, avcodec_receive_frame(decoder.get(), frame.get()));

    ASSERT_EQ(AV_SAMPLE_FMT_S16P, frame->format);
    ASSERT_EQ(2 * (36 - 4) + 1, frame->nb_samples);
    // Steps 7, 16, 34 (the IMA step table at indexes 0, 8, 16), each code 7
    // adding 15/8 of the step.
    const int16_t* samples = reinterpret_cast<const int16_t*>(frame->data[0]);
    // Every byte 0x77 holds two codes 7, so nibble order does not matter; each difference is 15
    // times the step shifted right by 3, truncating: 105>>3 = 13, 240>>3 = 30, 510>>3 = 63.
    EXPECT_EQ(16, samples[0]);
    EXPECT_EQ(16 + 13, samples[1]);
    EXPECT_EQ(16 + 13 + 30, samples[2]);
    EXPECT_EQ(16 + 13 + 30 + 63, samples[3]);
}

} // namespace
