/*
 * Wraps libavcodec's MPEG-4 encoder behind the library's encoder records. Open checks the setup
 * and opens a codec context. Each Encode sends one I420 picture, takes back its packet at once,
 * and copies the packet into the caller's bitstream buffer. B-frames and extra threads are off, so
 * every picture yields its packet without delay. The destructor frees whatever Open allocated,
 * even after Open failed partway.
 */
#include "platform/ostrel/mpeg4_encoder.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace standin {

bool Mpeg4Encoder::Open(const Mpeg4EncoderSetup& setup)
{
    // The dimensions must be even because the chroma planes in 4:2:0 are half the width and half
    // the height.
    if (setup.width <= 0 || setup.height <= 0 || setup.width % 2 != 0 || setup.height % 2 != 0 ||
        setup.frameIncrement <= 0 || setup.frameBase <= 0)
        return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (codec == nullptr)
        return false;
    context_ = avcodec_alloc_context3(codec);
    picture_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    // Any allocations that did succeed are left for the destructor to free.
    if (context_ == nullptr || picture_ == nullptr || packet_ == nullptr)
        return false;
    context_->width = setup.width;
    context_->height = setup.height;
    context_->pix_fmt = AV_PIX_FMT_YUV420P;
    // The time base is increment over base, so 1 and 25 give 25 pictures per second.
    context_->time_base = AVRational{setup.frameIncrement, setup.frameBase};
    context_->bit_rate = setup.bitRate;
    // A key interval or minimum quantiser of zero or less falls back to 250 and 2.
    context_->gop_size = setup.maximumKeyInterval > 0 ? setup.maximumKeyInterval : 250;
    context_->qmin = setup.minimumQuantiser > 0 ? setup.minimumQuantiser : 2;
    // qmax falls back to 31 when it is below qmin, then is capped at 31. With a minimum of 4 and a
    // maximum of 3, qmax is 31; with a maximum of 40, it is also 31.
    context_->qmax = setup.maximumQuantiser >= context_->qmin ? setup.maximumQuantiser : 31;
    if (context_->qmax > 31)
        context_->qmax = 31;
    // Without B-frames or frame threads, avcodec_receive_packet can return the packet right after
    // avcodec_send_frame.
    context_->max_b_frames = 0;
    context_->thread_count = 1;
    return avcodec_open2(context_, codec, nullptr) == 0;
}

Mpeg4Encoder::~Mpeg4Encoder()
{
    av_packet_free(&packet_);
    av_frame_free(&picture_);
    avcodec_free_context(&context_);
}

int Mpeg4Encoder::Encode(Mpeg4EncoderFrame& frame, Mpeg4EncoderResult* result)
{
    if (context_ == nullptr || frame.image == nullptr || frame.bitstream == nullptr ||
        frame.colourSpace != kMpeg4EncoderColourI420)
        return -1;
    const int width = context_->width;
    const int height = context_->height;
    auto* image = static_cast<uint8_t*>(frame.image);
    picture_->format = AV_PIX_FMT_YUV420P;
    picture_->width = width;
    picture_->height = height;
    picture_->data[0] = image;
    // The planes are packed one after another. For 320x240, U starts at 76800 and V at 76800 plus
    // a quarter of that, which is 96000.
    picture_->data[1] = image + width * height;
    picture_->data[2] = image + width * height * 5 / 4;
    picture_->linesize[0] = width;
    picture_->linesize[1] = width / 2;
    picture_->linesize[2] = width / 2;
    picture_->pts = pts_++;
    // intra of 1 forces a key frame; any other value leaves the choice to the encoder.
    picture_->pict_type = frame.intra == 1 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    // A positive quantiser is turned into a lambda for this picture; 0 leaves the encoder's own
    // rate control in charge.
    picture_->quality = frame.quantiser > 0 ? frame.quantiser * FF_QP2LAMBDA : 0;
    // One send and one receive per call; any negative return from either, including "needs more
    // input", is a failure.
    if (avcodec_send_frame(context_, picture_) < 0 || avcodec_receive_packet(context_, packet_) < 0)
        return -1;
    // A packet larger than the caller's buffer is refused: nothing is copied, and frame.length and
    // frame.intra stay as they were.
    const bool fits = packet_->size <= kMpeg4BitstreamCapacity;
    if (fits) {
        std::memcpy(frame.bitstream, packet_->data, packet_->size);
        frame.length = packet_->size;
        frame.intra = (packet_->flags & AV_PKT_FLAG_KEY) != 0 ? 1 : 0;
        if (result != nullptr)
            *result = Mpeg4EncoderResult{frame.quantiser, 0, 0, 0, 0};
    }
    // The packet is released on both paths so it can be reused by the next Encode.
    av_packet_unref(packet_);
    return fits ? 0 : -1;
}

} // namespace standin
