/*
 * Does the per-plane weave. WeaveTop copies the top field into the even frame lines and keeps it
 * in a packed buffer, swapping the older one into previous_top_. WeaveBottom tests each bottom
 * sample against the stored top lines for combing, asks Moved whether the picture changed there
 * since the last frame, and calls Interpolate for samples that did. The top field of a frame must
 * come before its bottom field, because the bottom pass reads the stored top field and then saves
 * itself for the next frame's motion test.
 */
#include "platform/weftline/plane_deinterlacer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace weftline {
namespace {

int distance(int a, int b)
{
    return std::abs(a - b);
}

} // namespace

// Fields are stored packed at width bytes per line, whatever the source stride is.
PlaneDeinterlacer::PlaneDeinterlacer(const PlaneGeometry& geometry)
    : geometry_(geometry), top_(static_cast<std::size_t>(geometry.width) * geometry.field_height),
      previous_top_(top_.size()), previous_bottom_(top_.size())
{
}

void PlaneDeinterlacer::CopyIn(const std::uint8_t* field, Field& target) const
{
    for (std::uint32_t row = 0; row < geometry_.field_height; ++row)
        std::memcpy(target.data() + static_cast<std::size_t>(row) * geometry_.width,
                    field + static_cast<std::size_t>(row) * geometry_.src_stride, geometry_.width);
}

void PlaneDeinterlacer::WeaveTop(const std::uint8_t* field, std::uint8_t* frame)
{
    // Swapping instead of copying keeps the old top field as previous_top_; on the first call
    // there is nothing to keep.
    if (have_top_) {
        top_.swap(previous_top_);
        have_previous_top_ = true;
    }
    CopyIn(field, top_);
    have_top_ = true;
    for (std::uint32_t row = 0; row < geometry_.field_height; ++row)
        std::memcpy(frame + static_cast<std::size_t>(2 * row) * geometry_.dst_stride, Line(top_, row),
                    geometry_.width);
}

// Without a previous frame every sample may have moved.
bool PlaneDeinterlacer::Moved(std::uint32_t row, std::uint32_t x, int bottom_sample) const
{
    // Both previous fields exist only after the second WeaveTop and the first WeaveBottom.
    if (!have_previous_top_ || !have_previous_bottom_)
        return true;
    const std::uint32_t below_row = std::min(row + 1, geometry_.field_height - 1);
    return distance(bottom_sample, Line(previous_bottom_, row)[x]) > kMotionThreshold ||
           distance(Line(top_, row)[x], Line(previous_top_, row)[x]) > kMotionThreshold ||
           distance(Line(top_, below_row)[x], Line(previous_top_, below_row)[x]) > kMotionThreshold;
}

// Edge-directed: of the three pairs through the missing sample (the vertical
// and the two diagonals), the one whose samples agree best is averaged.
std::uint8_t PlaneDeinterlacer::Interpolate(const std::uint8_t* above, const std::uint8_t* below,
                                            std::uint32_t x) const
{
    const std::uint32_t last = geometry_.width - 1;
    int best_a = above[x];
    int best_b = below[x];
    // Slope -1 pairs above[x-1] with below[x+1], and slope 1 pairs above[x+1] with below[x-1]. A
    // pair that leaves the line is skipped, so at x = 0 and x = width-1 only the vertical pair is
    // left. Example: above 90,20,30 and below 35,200,92 around x give distances 180, 2 and 5, so
    // the result is (90+92+1)/2 = 91.
    for (const int slope : {-1, 1}) {
        const std::int64_t xa = static_cast<std::int64_t>(x) + slope;
        const std::int64_t xb = static_cast<std::int64_t>(x) - slope;
        if (xa < 0 || xb < 0 || xa > last || xb > last)
            continue;
        const int a = above[xa];
        const int b = below[xb];
        // With strict less-than, the vertical pair wins any tie.
        if (distance(a, b) < distance(best_a, best_b)) {
            best_a = a;
            best_b = b;
        }
    }
    return static_cast<std::uint8_t>((best_a + best_b + 1) / 2);
}

void PlaneDeinterlacer::WeaveBottom(const std::uint8_t* field, std::uint8_t* frame)
{
    for (std::uint32_t row = 0; row < geometry_.field_height; ++row) {
        const std::uint8_t* source = field + static_cast<std::size_t>(row) * geometry_.src_stride;
        std::uint8_t* target = frame + static_cast<std::size_t>(2 * row + 1) * geometry_.dst_stride;
        // A bottom field that comes before any top field has nothing to compare with, so it is
        // woven unchanged.
        if (!have_top_) {
            std::memcpy(target, source, geometry_.width);
            continue;
        }
        // The last frame line has no top-field line below it: the one above stands in.
        const std::uint8_t* above = Line(top_, row);
        const std::uint8_t* below = Line(top_, std::min(row + 1, geometry_.field_height - 1));
        for (std::uint32_t x = 0; x < geometry_.width; ++x) {
            const int sample = source[x];
            // Example: above 100 and below 120 give the range 90 to 130; a sample of 140 combs and
            // one of 125 does not.
            const int low = std::min(above[x], below[x]) - kCombThreshold;
            const int high = std::max(above[x], below[x]) + kCombThreshold;
            const bool combs = sample < low || sample > high;
            // Because of the short-circuit, Moved is only asked about combing samples.
            target[x] = combs && Moved(row, x, sample) ? Interpolate(above, below, x)
                                                       : static_cast<std::uint8_t>(sample);
        }
    }
    // This is saved after the loop because Moved compares against the previous frame's bottom
    // field during it.
    CopyIn(field, previous_bottom_);
    have_previous_bottom_ = true;
}

} // namespace weftline
