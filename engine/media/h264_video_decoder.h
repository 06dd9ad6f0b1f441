// H.264 pictures through the outside library Kavrin.
#pragma once

#include "engine/media/decode_interface.h"

#include <cstdint>
#include <memory>

namespace media {

class H264VideoDecoder : public IDecode
{
  public:
    H264VideoDecoder() = default;
    H264VideoDecoder(const H264VideoDecoder&) = delete;
    H264VideoDecoder& operator=(const H264VideoDecoder&) = delete;

    // Loads the library on the process's first call; 0 or -1.
    int32_t Open();
    // 0, or -1 with the instance kept when the library faulted.
    int32_t Close();

    int32_t Decode(const uint8_t* data, int32_t length, uint8_t* out, int32_t param4,
                   int32_t param5) override;
    int32_t Reset() override;
    int32_t SetSize(int32_t width, int32_t height) override;
    int32_t GetWidth() override { return reportedWidth_; }
    int32_t GetHeight() override { return reportedHeight_; }

  private:
    int32_t CallDecodeFrame(const uint8_t* data, int32_t length, uint8_t* out, int32_t* width,
                            int32_t* height, int32_t mode);
    bool WeaveFits() const;

    uint32_t ownerThread_ = 0;
    void* instance_ = nullptr;
    int32_t status_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t reportedWidth_ = 0;
    int32_t reportedHeight_ = 0;
    std::unique_ptr<uint8_t[]> weaveBuffer_;
};

} // namespace media
