/*
 * Wraps one libavcodec decoder behind the engine's decoder contract. Open finds the codec and
 * allocates the context, frame and packet, which the destructor frees. Each call to Decode first
 * keeps any user-data block found in the input. It then copies the unit into a padded buffer,
 * sends it, and takes at most one frame back. Frames of the expected size are repacked into tight
 * I420 (Y, then U, then V). A frame of a different size only updates width and height, so the
 * caller can resize and decode again.
 */
#include "platform/kavrin/av_picture_decoder.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace standin {

namespace {

constexpr uint32_t kUserDataStartCode = 0x000001B2;
constexpr size_t kUserDataLimit = 127; // the engine's text buffer keeps a terminating zero

// Copies width bytes from each row and drops the padding that sourceStride adds past them.
void copy_plane(const uint8_t* source, int sourceStride, int width, int height, uint8_t* destination)
{
    for (int line = 0; line < height; ++line)
        std::memcpy(destination + static_cast<size_t>(line) * width,
                    source + static_cast<size_t>(line) * sourceStride, width);
}

bool is_planar_420(int format)
{
    // Only 4:2:0 planar frames can be repacked into the caller's I420 layout; the J variant has
    // the same planes.
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P;
}

} // namespace

bool AvPictureDecoder::Open(int codecId)
{
    const AVCodec* codec = avcodec_find_decoder(static_cast<AVCodecID>(codecId));
    if (codec == nullptr)
        return false;
    context_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    // A partial allocation fails here; the destructor still frees whatever was allocated.
    if (context_ == nullptr || frame_ == nullptr || packet_ == nullptr)
        return false;
    // One picture out for every unit in: no frame threads, no reorder delay.
    context_->thread_count = 1;
    context_->flags |= AV_CODEC_FLAG_LOW_DELAY;
    // Open fails unless the codec accepts the settings.
    return avcodec_open2(context_, codec, nullptr) == 0;
}

AvPictureDecoder::~AvPictureDecoder()
{
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&context_);
}

void AvPictureDecoder::KeepUserData(const uint8_t* data, int32_t length)
{
    // The word starts as all ones so that no start code can match before four bytes have been
    // shifted in.
    uint32_t word = 0xFFFFFFFF;
    for (int32_t i = 0; i < length; ++i) {
        word = (word << 8) | data[i];
        if (word != kUserDataStartCode)
            continue;
        int32_t end = i + 1;
        // The block ends at the end of the input, after 127 bytes, or where the next 00 00 01
        // prefix begins.
        while (end < length && end - (i + 1) < static_cast<int32_t>(kUserDataLimit) &&
               !(end + 2 < length && data[end] == 0 && data[end + 1] == 0 && data[end + 2] == 1))
            ++end;
        // For input 00 00 01 B2 41 42 00 00 01 B6, the match is at index 3, end stops at 6, and
        // the kept block is 41 42.
        userData_.assign(data + i + 1, data + end);
        // Only the first block in a unit is kept; a unit with none leaves the previous block in
        // place.
        return;
    }
}

PictureResult AvPictureDecoder::Decode(const uint8_t* data, int32_t length, uint8_t* out, int32_t* width,
                                       int32_t* height)
{
    // An unopened decoder also fails here, since context_ stays null.
    if (context_ == nullptr || data == nullptr || length <= 0 || out == nullptr)
        return PictureResult::Failure;
    KeepUserData(data, length);
    // libavcodec reads up to its padding size past the end; the caller keeps
    // only 4 bytes there.
    padded_.assign(static_cast<size_t>(length) + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    // The padding bytes after the data stay zero, as assigned above.
    std::memcpy(padded_.data(), data, length);
    packet_->data = padded_.data();
    packet_->size = length;
    int sent = avcodec_send_packet(context_, packet_);
    av_packet_unref(packet_);
    // EAGAIN, meaning the decoder is still full, is tolerated; the receive below may drain it.
    if (sent < 0 && sent != AVERROR(EAGAIN))
        return PictureResult::Failure;
    // Only one frame is taken per call, keeping one picture out per unit in.
    int received = avcodec_receive_frame(context_, frame_);
    if (received == AVERROR(EAGAIN))
        return PictureResult::NoPicture;
    if (received < 0)
        return PictureResult::Failure;
    PictureResult result = PictureResult::Picture;
    // A frame that is not 4:2:0 or has no area fails without touching out or the size.
    if (!is_planar_420(frame_->format) || frame_->width <= 0 || frame_->height <= 0)
        result = PictureResult::Failure;
    else if (frame_->width != *width || frame_->height != *height) {
        *width = frame_->width;
        *height = frame_->height;
        // Nothing is written to out, because its size was chosen for the old dimensions.
        result = PictureResult::SizeChanged;
    } else {
        const int w = frame_->width;
        const int h = frame_->height;
        // For 176×144, luma takes 25344 bytes, U starts at 25344, V at 31680, and the total is
        // 38016, which is width × height × 3 / 2.
        const size_t lumaSize = static_cast<size_t>(w) * h;
        copy_plane(frame_->data[0], frame_->linesize[0], w, h, out);
        copy_plane(frame_->data[1], frame_->linesize[1], w / 2, h / 2, out + lumaSize);
        // Each chroma plane is a quarter of luma, so V begins at luma plus a quarter.
        copy_plane(frame_->data[2], frame_->linesize[2], w / 2, h / 2, out + lumaSize * 5 / 4);
    }
    // The frame is released on every path, so the next receive starts clean.
    av_frame_unref(frame_);
    return result;
}

} // namespace standin
