/*
 * Pure arithmetic with no engine calls. Each function widens or clamps, so inputs out of range
 * give bounded results instead of wrapped ones.
 */
#include "app/core/playback_arithmetic.h"

#include <utility>

namespace kestrin {

std::uint32_t SeekTargetMs(int permille, std::uint32_t file_seconds)
{
    // 500 permille of a 3600-second file gives 0.5 x 3600 x 1000 = 1,800,000 ms. A negative
    // permille gives 0, and a target past 32 bits saturates.
    const double target = permille / 1000.0 * file_seconds * 1000.0;
    if (target <= 0)
        return 0;
    if (target >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(target);
}

std::uint32_t ThumbnailSecond(int k, int count, int begin_percent, int end_percent,
                              std::uint32_t file_seconds)
{
    if (count <= 0)
        return 0;
    // With k 2 of 4, 10..90 percent and 600 s: span = 80x600x2/4/100 = 240 and start = 60, so the
    // result is second 300. Multiplying before dividing keeps precision.
    const std::int64_t span = std::int64_t(end_percent - begin_percent) * file_seconds * k / count / 100;
    const std::int64_t start = std::int64_t(file_seconds) * begin_percent / 100;
    const std::int64_t second = span + start;
    // An end below the begin, or a negative begin, can make the second negative, and it is then
    // clamped to 0.
    return second < 0 ? 0 : static_cast<std::uint32_t>(second);
}

bool ScaleZoomRect(ZoomRect* rect, long client_width, long client_height, std::uint32_t picture_width,
                   std::uint32_t picture_height)
{
    if (client_width <= 0 || client_height <= 0)
        return false;
    if (rect->left > rect->right)
        std::swap(rect->left, rect->right);
    if (rect->top > rect->bottom)
        std::swap(rect->top, rect->bottom);
    // A left edge of 320 in a 640-wide client on a 1920-wide picture becomes 320x1920/640 = 960.
    // The 64-bit product cannot overflow.
    rect->left = static_cast<long>(std::int64_t(rect->left) * picture_width / client_width);
    rect->right = static_cast<long>(std::int64_t(rect->right) * picture_width / client_width);
    rect->top = static_cast<long>(std::int64_t(rect->top) * picture_height / client_height);
    rect->bottom = static_cast<long>(std::int64_t(rect->bottom) * picture_height / client_height);
    return true;
}

} // namespace kestrin
