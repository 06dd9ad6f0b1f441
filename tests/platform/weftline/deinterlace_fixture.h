// Drives the deinterlacer the way the play graph does: a picture whose
// planes hold the top field in their first half and the bottom field in their
// second, woven into a work frame field by field.
#pragma once

#include "platform/weftline/weftline.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace weftline::testing {

// A progressive 4:2:0 frame, Y then U then V.
struct Frame
{
    int width;
    int height;
    std::vector<std::uint8_t> planes;

    Frame(int w, int h, std::uint8_t luma = 0, std::uint8_t chroma = 128)
        : width(w), height(h), planes(static_cast<std::size_t>(w) * h, luma)
    {
        planes.resize(planes.size() * 3 / 2, chroma);
    }
    std::uint8_t& Y(int x, int y) { return planes[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t Y(int x, int y) const { return planes[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t* U() { return planes.data() + static_cast<std::size_t>(width) * height; }
    std::uint8_t* V() { return U() + static_cast<std::size_t>(width) * height / 4; }
};

// The frame's lines re-ordered as the recorder stores them: per plane the
// even lines first, then the odd ones.
inline Frame stored_fields(const Frame& frame)
{
    Frame stored(frame.width, frame.height);
    std::size_t offset = 0;
    const auto split = [&](int width, int height) {
        for (int field = 0; field < 2; ++field)
            for (int row = field; row < height; row += 2)
                for (int x = 0; x < width; ++x)
                    stored
                        .planes[offset + static_cast<std::size_t>(row / 2 + field * height / 2) * width + x] =
                        frame.planes[offset + static_cast<std::size_t>(row) * width + x];
        offset += static_cast<std::size_t>(width) * height;
    };
    split(frame.width, frame.height);
    split(frame.width / 2, frame.height / 2);
    split(frame.width / 2, frame.height / 2);
    return stored;
}

class Deinterlacer
{
  public:
    Deinterlacer(int width, int height)
        : width_(width), height_(height), work_(width, height),
          init_result_(HI_InitDeinterlace(
              &handle_,
              HI_DEINTERLACE_SIZE_S{static_cast<uint32_t>(width), static_cast<uint32_t>(height / 2),
                                    static_cast<uint32_t>(width), static_cast<uint32_t>(width / 2),
                                    static_cast<uint32_t>(width), static_cast<uint32_t>(width / 2)}))
    {
    }
    ~Deinterlacer() { HI_ReleaseDeinterlace(handle_); }
    Deinterlacer(const Deinterlacer&) = delete;
    Deinterlacer& operator=(const Deinterlacer&) = delete;

    int32_t init_result() const { return init_result_; }

    // The progressive frame made of the frame's two fields.
    Frame Run(const Frame& frame)
    {
        Frame stored = stored_fields(frame);
        const std::size_t luma = static_cast<std::size_t>(width_) * height_;
        std::uint8_t* p = stored.planes.data();
        std::fill(work_.planes.begin(), work_.planes.end(), 0);
        const HI_DEINTERLACE_FRAME_S target{work_.planes.data(), work_.U(), work_.V()};
        HI_Deinterlace(handle_, target, p, p + luma, p + luma * 5 / 4, HI_DEINTERLACE_TOP_FIELD);
        HI_Deinterlace(handle_, target, p + luma / 2, p + luma * 9 / 8, p + luma * 11 / 8,
                       HI_DEINTERLACE_BOTTOM_FIELD);
        return work_;
    }

  private:
    int width_;
    int height_;
    Frame work_;
    HI_DEINTERLACE_HANDLE handle_ = nullptr;
    int32_t init_result_;
};

} // namespace weftline::testing
