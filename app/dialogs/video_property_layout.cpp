/*
 * Computes the picture pop-up's row table, the reordering of engine values into rows and the place
 * of every control, without touching any window.
 */
#include "app/dialogs/video_property_layout.h"

namespace kestrin {

namespace {

constexpr int kRowsWidth = 240, kRowsHeight = 124, kRowStep = 25;
constexpr int kLabelWidth = 60, kTextHeight = 20, kTextDrop = 3;
constexpr int kSliderWidth = 150, kSliderHeight = 19, kGap = 5;
constexpr int kValueWidth = 20;
constexpr int kResetWidth = 70, kResetHeight = 24;

} // namespace

// Each row holds its label, value-text and slider ids, its icon bitmap, its label's language key
// and its PictureValue; IsRowText relies on the labels and value texts having the lowest ids.
const std::array<PictureRow, kPictureRows>& PictureRows()
{
    static const std::array<PictureRow, kPictureRows> rows = {{
        {1117, 1121, 1125, 294, L"Lum", kBrightness},
        {1118, 1122, 1126, 292, L"Contrast", kContrast},
        {1119, 1123, 1127, 291, L"Chroma", kHue},
        {1120, 1124, 1128, 295, L"Saturation", kSaturation},
    }};
    return rows;
}

std::array<int, kPictureRows> PictureRowValues(std::uint32_t brightness, std::uint32_t contrast,
                                               std::uint32_t saturation, std::uint32_t hue)
{
    // Swaps the last two values: an engine answer of 64, 70, 90, 40 (brightness, contrast,
    // saturation, hue) becomes 64, 70, 40, 90.
    return {static_cast<int>(brightness), static_cast<int>(contrast), static_cast<int>(hue),
            static_cast<int>(saturation)};
}

PicturePopUpLayout LayOutPicturePopUp(int width, int height, int icon_width, int icon_height)
{
    // Example: a 280 by 150 client with a 20-wide icon gives x0 = (280 - 20 - 240) / 2 = 10 and y0
    // = 13; the last row starts at y 88, its slider spans 95 to 245, and Reset sits at x 175, y
    // 116.
    const int x0 = (width - icon_width - kRowsWidth) / 2;
    const int y0 = (height - kRowsHeight) / 2;
    PicturePopUpLayout layout{};
    for (int r = 0; r < kPictureRows; ++r) {
        const int y = y0 + kRowStep * r;
        PictureRowPlace& row = layout.rows[static_cast<std::size_t>(r)];
        row.label = {x0, y + kTextDrop, kLabelWidth, kTextHeight};
        row.icon = {x0 + kLabelWidth, y, icon_width, icon_height};
        row.slider = {row.icon.x + icon_width + kGap, y, kSliderWidth, kSliderHeight};
        row.value = {row.slider.Right() + kGap, y + kTextDrop, kValueWidth, kTextHeight};
    }
    const PictureRowPlace& last = layout.rows.back();
    layout.reset = {last.slider.Right() - kResetWidth, last.label.y + last.label.height + kGap, kResetWidth,
                    kResetHeight};
    return layout;
}

} // namespace kestrin
