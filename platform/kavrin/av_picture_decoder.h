// One libavcodec video decoder with the contract the engine's decoders rely
// on: a picture per access unit, a size change reported before any output,
// pictures repacked to tight I420. Shared by the Kavrin and Ostrel stand-ins.
#pragma once

#include <cstdint>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace standin {

enum class PictureResult {
    Picture,     // a picture of the expected size is in the output
    NoPicture,   // the unit held no picture (a header, a skipped frame)
    SizeChanged, // the stream's size differs; nothing was written
    Failure,     // corrupt or unsupported unit
};

class AvPictureDecoder
{
  public:
    // codecId is an AVCodecID; false when the codec cannot be opened.
    bool Open(int codecId);
    ~AvPictureDecoder();

    // width/height hold the expected size on entry and the stream's size on
    // return. out must hold width * height * 3 / 2 bytes of that size.
    PictureResult Decode(const uint8_t* data, int32_t length, uint8_t* out, int32_t* width, int32_t* height);

    // The last user-data block (start code 0x1B2) seen in the input.
    const std::vector<uint8_t>& LastUserData() const { return userData_; }

  private:
    void KeepUserData(const uint8_t* data, int32_t length);

    AVCodecContext* context_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    std::vector<uint8_t> padded_;
    std::vector<uint8_t> userData_;
};

} // namespace standin
