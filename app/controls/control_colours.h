// The colour set of the drawn controls, as COLORREF values (red in the low byte).
#pragma once

#include <cstdint>

namespace kestrin {

constexpr std::uint32_t Rgb(int r, int g, int b)
{
    // Packs red into bits 0-7, green into 8-15 and blue into 16-23. For example, Rgb(216, 226,
    // 238) is 216 + 226*256 + 238*65536 = 0xEEE2D8.
    return static_cast<std::uint32_t>(r | g << 8 | b << 16);
}

// The combo's separator pen passes these same three numbers to Rgb itself.
constexpr std::uint32_t kFieldBackground = Rgb(216, 226, 238);
constexpr std::uint32_t kDisabledFieldBackground = Rgb(166, 176, 188);
constexpr std::uint32_t kOuterFrame = Rgb(104, 113, 128);
constexpr std::uint32_t kInnerFrame = Rgb(199, 199, 213);
constexpr std::uint32_t kFieldText = Rgb(0, 0, 0);
constexpr std::uint32_t kDisabledText = Rgb(100, 100, 100);
constexpr std::uint32_t kSelectedText = Rgb(255, 255, 255);
// Together with kSelectedText, this is the selected field's opaque background in the date-time
// field.
constexpr std::uint32_t kSelectedTextBackground = Rgb(0, 0, 255);
constexpr std::uint32_t kComboFocus = Rgb(70, 80, 250);
constexpr std::uint32_t kComboFocusText = Rgb(250, 250, 250);
constexpr std::uint32_t kButtonFrameOuter = Rgb(93, 106, 122);
constexpr std::uint32_t kButtonFrameInner = Rgb(240, 245, 250);
constexpr std::uint32_t kDisabledButtonText = Rgb(128, 128, 128);

} // namespace kestrin
