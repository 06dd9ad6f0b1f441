// MPEG-4 Part 2 pictures through the outside library Ostrel, with access to
// the user data (the recorder's watermark) carried in the stream.
#pragma once

#include "engine/media/decode_interface.h"
#include "engine/media/picture_quality_source.h"
#include "platform/ostrel/ostrel.h"

#include <windows.h>

#include <cstdint>

namespace media {

class Mpeg4Decoder : public IDecode
{
  public:
    Mpeg4Decoder() = default;
    Mpeg4Decoder(const Mpeg4Decoder&) = delete;
    Mpeg4Decoder& operator=(const Mpeg4Decoder&) = delete;

    // A null window keeps the earlier one; a null quality source reads as
    // quality 0. 0 or -1.
    int32_t Open(const PictureQualitySource* quality, HWND window);
    int32_t Close();
    // Sub-operations: 0 user data off, 1 on, 2 read into record, 3 done.
    int32_t UserDataOp(int32_t operation, Mpeg4UserDataRecord* record);

    int32_t Decode(const uint8_t* data, int32_t length, uint8_t* out, int32_t param4,
                   int32_t param5) override;
    int32_t Reset() override;
    int32_t SetSize(int32_t width, int32_t height) override;
    int32_t GetWidth() override { return reportedWidth_; }
    int32_t GetHeight() override { return reportedHeight_; }

  private:
    int32_t CallUserData(int32_t operation, Mpeg4UserDataRecord* record);
    int32_t PostProcessingFlags() const;

    int32_t width_ = 352;
    int32_t height_ = 288;
    HWND window_ = nullptr;
    const PictureQualitySource* quality_ = nullptr;
    int32_t reportedWidth_ = 0;
    int32_t reportedHeight_ = 0;
    Mpeg4DecodeRecord decodeRecord_ = {};
    Mpeg4CreateRecord createRecord_ = {};
    bool userDataEnabled_ = true;
};

} // namespace media
