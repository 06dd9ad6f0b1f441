// Deinterlacing of one picture plane whose two fields arrive one at a time.
// The top field is woven in as it is. A bottom-field sample is woven too,
// unless it combs (lies outside the range of the top-field samples above and
// below it by more than a margin) where the picture moved since the previous
// frame; there it is interpolated from the top field along the edge
// direction whose two samples agree best. A still picture therefore keeps
// its full vertical detail, and a moving edge loses its comb teeth.
#pragma once

#include <cstdint>
#include <vector>

namespace weftline {

struct PlaneGeometry
{
    std::uint32_t width = 0;
    std::uint32_t field_height = 0; // lines per field
    std::uint32_t src_stride = 0;
    std::uint32_t dst_stride = 0;
};

class PlaneDeinterlacer
{
  public:
    // Samples further apart than this count as different.
    static constexpr int kMotionThreshold = 10;
    static constexpr int kCombThreshold = 10;

    explicit PlaneDeinterlacer(const PlaneGeometry& geometry);

    // Field lines to the even frame lines.
    void WeaveTop(const std::uint8_t* field, std::uint8_t* frame);
    // Field lines to the odd frame lines, combing samples of moving parts
    // replaced by interpolation.
    void WeaveBottom(const std::uint8_t* field, std::uint8_t* frame);

  private:
    using Field = std::vector<std::uint8_t>;

    void CopyIn(const std::uint8_t* field, Field& target) const;
    const std::uint8_t* Line(const Field& field, std::uint32_t row) const
    {
        return field.data() + static_cast<std::size_t>(row) * geometry_.width;
    }
    bool Moved(std::uint32_t row, std::uint32_t x, int bottom_sample) const;
    std::uint8_t Interpolate(const std::uint8_t* above, const std::uint8_t* below, std::uint32_t x) const;

    PlaneGeometry geometry_;
    Field top_;
    Field previous_top_;
    Field previous_bottom_;
    bool have_top_ = false;
    bool have_previous_top_ = false;
    bool have_previous_bottom_ = false;
};

} // namespace weftline
